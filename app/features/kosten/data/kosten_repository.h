#pragma once

#include "features/kosten/models/kosten.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QMap>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel {
class ApiClient;
}

namespace quorvel::kosten {

// The sub-hire of one article position as typed on the cost page.
struct ZumietWerte
{
    QString gesamt;
    qint64 lieferant = 0; // 0: none
    QString menge;
    QString satz;
};

// The one road of the cost page to the server. It holds the shared client and nothing else;
// every write is answered by a KostenAntwort. Idempotency keys come from the caller (einmalig),
// so that a repetition after a lost answer carries the same key. Failures are the client's
// ApiException or the reading's FormatFehler, handed on unchanged.
class KostenRepository
{
public:
    // Writes that mail suppliers wait this long for their answer.
    static constexpr std::chrono::milliseconds mailWartezeit{120000};

    explicit KostenRepository(std::shared_ptr<ApiClient> client);

    // "/projekte/<id>".
    static QString _p(qint64 projektId);

    // GET "/projekte/<pid>/kosten".
    QCoro::Task<KostenSeite> laden(qint64 pid);
    // Saves the prices as typed (trimmed, not checked: the server reads German numbers).
    QCoro::Task<KostenAntwort> angabenSpeichern(qint64 pid, qint64 aid, QString total, QString dayRate);
    // "bestaetigt" awards the request, "zurueckgezogen" withdraws it.
    QCoro::Task<KostenAntwort> entscheiden(qint64 pid, qint64 aid, QString was);
    // Mails a reminder.
    QCoro::Task<KostenAntwort> nachfassen(qint64 pid, qint64 aid, QString schluessel);
    // Stores the supplier's offer (field "beleg"); the server reads its total.
    QCoro::Task<KostenAntwort> angebotHochladen(qint64 pid, qint64 aid, QString pfad);
    // Takes the total read from the offer as the request's total.
    QCoro::Task<KostenAntwort> gelesenUebernehmen(qint64 pid, qint64 aid);
    QCoro::Task<QByteArray> angebot(qint64 pid, qint64 aid);
    QCoro::Task<QByteArray> bestellPdf(qint64 pid, qint64 aid);
    // New requests, one mail per firm: `lieferanten` in the page's order, `kontakte` the chosen
    // contacts per firm (0: the general address; a firm without any is left out of "kontakt"),
    // no template as "", "antwort_an" only when there is a choice.
    QCoro::Task<KostenAntwort> anfragen(qint64 pid, std::optional<QString> antwortAn, QList<qint64> lieferanten,
                                        QList<std::pair<qint64, QList<qint64>>> kontakte, QString menge, QString notiz,
                                        qint64 position, QString schluessel, QString titel, std::optional<qint64> vorlage);
    // Asks the supplier stored with the article of each of these positions:
    // {"frage": {"<position id>": "1"}}.
    QCoro::Task<KostenAntwort> ausPositionen(qint64 pid, QList<qint64> positionen, QString schluessel);
    // The order mail after an award: to `adressen`, subject and message as typed, a cancellation
    // to each request of `absagen` ("absage": {"<id>": "1"}, {} when none), "antwort_an" only
    // when there is a choice.
    QCoro::Task<KostenAntwort> bestellen(qint64 pid, qint64 rid, QList<qint64> absagen, QStringList adressen,
                                         std::optional<QString> antwortAn, QString betreff, QString schluessel, QString text);
    // Answers the repeat question with the user's choice per firm (its rid → "nichts",
    // "erneut" or "korrektur").
    QCoro::Task<KostenAntwort> nochmal(qint64 pid, Rueckfrage frage, QMap<qint64, QString> wahl, QString schluessel);

    // Saves the sub-hire of every position (in the page's order), the texts as typed without
    // surrounding blanks: {"zum": {"<position id>": {"qty", "supplier", "rate", "total"}}}.
    QCoro::Task<KostenAntwort> zumieteSpeichern(qint64 pid, QList<std::pair<qint64, ZumietWerte>> werte);
    // Stores the lessor's offer of a position (only the file, field "beleg").
    QCoro::Task<KostenAntwort> positionsAngebotAblegen(qint64 pid, qint64 posId, QString pfad);
    QCoro::Task<KostenAntwort> positionsAngebotEntfernen(qint64 pid, qint64 posId);
    QCoro::Task<QByteArray> positionsAngebot(qint64 pid, qint64 posId);

    // Further cost lines: the values as JSON, or with a receipt as the fields of a multipart
    // upload beside the file "beleg".
    using Nutzlast = QList<std::pair<QString, QString>>;
    QCoro::Task<KostenAntwort> kostenAnlegen(qint64 pid, Nutzlast nutzlast, std::optional<QString> beleg);
    QCoro::Task<KostenAntwort> kostenAendern(qint64 pid, qint64 zid, Nutzlast nutzlast, std::optional<QString> beleg);
    QCoro::Task<KostenAntwort> kostenLoeschen(qint64 pid, qint64 zid);
    QCoro::Task<QByteArray> kostenBeleg(qint64 pid, qint64 zid);

    // Awaits a write and reads its answer (anything but an object reads as an empty one).
    static QCoro::Task<KostenAntwort> _antwort(QCoro::Task<JsonWert> anfrage);

private:
    // `neu`: a new line, sent under an idempotency key (einmalig::postEinmal).
    QCoro::Task<KostenAntwort> kostenSchreiben(QString pfad, Nutzlast nutzlast, std::optional<QString> beleg,
                                               bool neu = false);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel::kosten
