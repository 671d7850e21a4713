#include "einmalig.h"

#include "core/ui/dialog.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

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

QCoro::Task<bool> frageNochmal(QWidget *context, ApiException fehler)
{
    const bool inArbeit = fehler.error() == QLatin1String("in_arbeit");
    const QString titel = inArbeit ? QStringLiteral("Läuft noch") : QStringLiteral("Keine Antwort vom Server");
    const QString text =
        inArbeit ? QStringLiteral("Der Server arbeitet noch an dieser Aktion. Einen Moment warten und dann erneut versuchen – "
                                  "sie wird dabei nicht doppelt ausgeführt.")
                 : QStringLiteral("Ob die Aktion angekommen ist, lässt sich nicht sagen. «Erneut versuchen» ist gefahrlos: "
                                  "der Server führt sie höchstens einmal aus.");
    const bool nochmal = co_await frageWiederholen(context, titel, text);
    co_return nochmal;
}

QCoro::Task<bool> frageWiederholen(QWidget *context, QString titel, QString text)
{
    auto *dialog = new Dialogfenster(titel, context ? context->window() : nullptr);
    DialogWeg weg{dialog};
    dialog->setObjectName(QStringLiteral("nochmal-frage"));
    dialog->setMaximumWidth(560);
    auto *inhalt = textLabel(text, Schrift::text(), dialog);
    inhalt->setObjectName(QStringLiteral("nochmal-text"));
    inhalt->setWordWrap(true);
    dialog->inhalt()->addWidget(inhalt);

    auto *abbrechen = new Knopf({.text = QStringLiteral("Abbrechen"), .onPressed = [dialog] { dialog->reject(); }}, dialog);
    abbrechen->setObjectName(QStringLiteral("nochmal-abbrechen"));
    dialog->knoepfe()->addWidget(abbrechen);
    auto *erneut = new Knopf(
        {.text = QStringLiteral("Erneut versuchen"), .onPressed = [dialog] { dialog->accept(); }, .art = KnopfArt::primaer},
        dialog);
    erneut->setObjectName(QStringLiteral("nochmal-erneut"));
    dialog->knoepfe()->addWidget(erneut);

    // Only the buttons and Escape answer it; a click beside it does not.
    const int ergebnis = co_await zeigeDialog(dialog, KlickDaneben::bleibt);
    co_return ergebnis == QDialog::Accepted;
}

} // namespace quorvel::einmalig
