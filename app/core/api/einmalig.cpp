/*
 * Keeps a repeated write from being carried out twice by tying its idempotency key to the bytes it
 * sends. postEinmal and hochladenEinmal take the holder kept for their path and send through
 * mitSchluessel, which asks the holder for the key and afterwards tells it how the attempt ended.
 * lageVon turns that end into the decision whether the key survives for the next attempt. The
 * dialog functions only ask the user and send nothing themselves.
 */
#include "einmalig.h"

#include "core/async/taskscope.h"
#include "core/formatfehler.h"
#include "core/ui/dialog.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"

#include <QHash>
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
    // The high four bits of byte 6 hold the UUID version: 0xAB becomes 0x4B, so the third group
    // starts with 4.
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 must be 10: 0xFF becomes 0xBF, so the fourth group starts with 8,
    // 9, a or b.
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);

    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())).toHex();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-'
                               + hex.mid(20, 12));
}

bool nochDa(const QPointer<QWidget> &context)
{
    // The pointer is null once the widget is destroyed. Visibility is asked of the window, so a
    // widget hidden inside a shown window still counts.
    return context && context->window()->isVisible();
}

Lage lageVon(std::exception_ptr fehler)
{
    // Rethrowing a null exception_ptr is undefined, so success has to leave here.
    if (!fehler)
        return Lage::erledigt;
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        if (e.antwortUnlesbar())
            return Lage::erledigt;
        return e.abgelehnt() ? Lage::abgelehnt : Lage::offen;
    } catch (const FormatFehler &) {
        // Only an answer is read that way: the server answered 2xx, so the write happened.
        return Lage::erledigt;
    } catch (...) {
    }
    // Whatever tells nothing about the server, a cancelled wait included, stays open: keeping the
    // key costs nothing if the write never arrived, while a new key could repeat one that did.
    return Lage::offen;
}

QString erledigtOhneAntwort()
{
    return QStringLiteral("Erledigt – die Antwort des Servers liess sich aber nicht lesen. Der aktuelle Stand wird neu "
                          "geladen.");
}

QString Schluesselpfand::fuer(const QByteArray &koerper)
{
    // An empty body equals the initial m_koerper, so the missing key needs its own test. Only the
    // last body is remembered: A gives K1, A again K1, B gives K2, and A after that K3.
    if (m_schluessel.isEmpty() || koerper != m_koerper) {
        m_schluessel = neuerSchluessel();
        m_koerper = koerper;
    }
    return m_schluessel;
}

void Schluesselpfand::nach(std::exception_ptr fehler)
{
    if (lageVon(fehler) != Lage::offen)
        erledigt();
}

void Schluesselpfand::erledigt()
{
    m_schluessel.clear();
    m_koerper.clear();
}

std::shared_ptr<Schluesselpfand> pfandFuer(const QString &zweck)
{
    static QHash<QString, std::shared_ptr<Schluesselpfand>> ablage;
    // A new purpose gets a null entry here; the reference lets the assignment below fill the table
    // itself, so later calls share the same holder.
    std::shared_ptr<Schluesselpfand> &pfand = ablage[zweck];
    if (!pfand)
        pfand = std::make_shared<Schluesselpfand>();
    return pfand;
}

QCoro::Task<JsonWert> postEinmal(std::shared_ptr<ApiClient> client, QString pfad, JsonWert koerper,
                                 std::optional<ApiClient::Dauer> wartezeit)
{
    const auto senden = [client, pfad, koerper, wartezeit](QString key) {
        return client->post(pfad, koerper, key, wartezeit);
    };
    JsonWert antwort = co_await mitSchluessel(pfandFuer(pfad), koerper.alsJson(), senden);
    co_return antwort;
}

QCoro::Task<JsonWert> hochladenEinmal(std::shared_ptr<ApiClient> client, QString pfad, ApiClient::Dateien dateien,
                                      ApiClient::Werte felder, ApiClient::MehrereDateien mehrere,
                                      std::optional<ApiClient::Dauer> wartezeit)
{
    const auto senden = [client, pfad, dateien, felder, mehrere, wartezeit](QString key) {
        return client->hochladen(pfad, dateien, felder, mehrere, key, wartezeit);
    };
    // The waiting time is left out of the comparison, so the same upload with another limit keeps
    // its key.
    const QByteArray was = inhalt(dateien, felder, mehrere);
    JsonWert antwort = co_await mitSchluessel(pfandFuer(pfad), was, senden);
    co_return antwort;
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
    // Escape and "Abbrechen" both count as no, which leaves the write unrepeated.
    co_return ergebnis == QDialog::Accepted;
}

} // namespace quorvel::einmalig
