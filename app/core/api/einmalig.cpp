#include "einmalig.h"

#include "core/ui/dialog.h"
#include "core/ui/knopf.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <array>
#include <cstring>

namespace quorvel::einmalig {

QString neuerSchluessel()
{
    std::array<quint32, 4> zufall{};
    QRandomGenerator::system()->fillRange(zufall.data(), zufall.size());
    std::array<quint8, 16> bytes{};
    std::memcpy(bytes.data(), zufall.data(), bytes.size());
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);

    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())).toHex();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-'
                               + hex.mid(20, 12));
}

bool nochDa(const QPointer<QWidget> &context)
{
    return context && context->window()->isVisible();
}

namespace {

// The retry question. The dialog is the caller's to free; it may die with its window first.
class NochmalDialog final : public QDialog
{
public:
    NochmalDialog(QWidget *eltern, bool inArbeit) : QDialog(eltern)
    {
        setObjectName(QStringLiteral("nochmal-frage"));
        setWindowTitle(inArbeit ? QStringLiteral("Läuft noch") : QStringLiteral("Keine Antwort vom Server"));
        auto *layout = new QVBoxLayout(this);
        auto *text = new QLabel(
            inArbeit ? QStringLiteral("Der Server arbeitet noch an dieser Aktion. Einen Moment warten und dann erneut versuchen – "
                                      "sie wird dabei nicht doppelt ausgeführt.")
                     : QStringLiteral("Ob die Aktion angekommen ist, lässt sich nicht sagen. «Erneut versuchen» ist gefahrlos: "
                                      "der Server führt sie höchstens einmal aus."),
            this);
        text->setObjectName(QStringLiteral("nochmal-text"));
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);

        KnopfParameter abbrechenParameter;
        abbrechenParameter.text = QStringLiteral("Abbrechen");
        abbrechenParameter.onPressed = [this] { reject(); };
        auto *abbrechen = new Knopf(abbrechenParameter, this);
        abbrechen->setObjectName(QStringLiteral("nochmal-abbrechen"));
        KnopfParameter erneutParameter;
        erneutParameter.text = QStringLiteral("Erneut versuchen");
        erneutParameter.onPressed = [this] { accept(); };
        erneutParameter.art = KnopfArt::primaer;
        auto *erneut = new Knopf(erneutParameter, this);
        erneut->setObjectName(QStringLiteral("nochmal-erneut"));

        auto *knoepfe = new QHBoxLayout;
        knoepfe->addStretch();
        knoepfe->addWidget(abbrechen);
        knoepfe->addWidget(erneut);
        layout->addLayout(knoepfe);
    }
};

class DialogFreigabe
{
public:
    explicit DialogFreigabe(QDialog *dialog) : m_dialog(dialog) {}
    ~DialogFreigabe()
    {
        if (m_dialog)
            m_dialog->deleteLater();
    }

private:
    QPointer<QDialog> m_dialog;
};

} // namespace

QCoro::Task<bool> frageNochmal(QWidget *context, ApiException fehler)
{
    auto *dialog = new NochmalDialog(context ? context->window() : nullptr, fehler.error() == QLatin1String("in_arbeit"));
    DialogFreigabe freigabe(dialog);
    const int ergebnis = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    co_return ergebnis == QDialog::Accepted;
}

} // namespace quorvel::einmalig
