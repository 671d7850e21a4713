#pragma once

#include "features/personal/models/anfrage.h"
#include "features/personal/models/anfrage_ergebnis.h"
#include "features/personal/models/bedarf.h"
#include "features/personal/models/kandidat.h"

#include <QByteArray>

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

#include <utility>

#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// Reads and writes the crew demands of the firm's server. Every call asks the client once,
// passes its ApiException on unchanged and keeps nothing; only `ask` carries an idempotency key.
class PersonalRepository
{
public:
    explicit PersonalRepository(std::shared_ptr<ApiClient> client);

    // GET "/personal/{id}".
    QCoro::Task<Bedarf> show(qint64 bedarfId);
    // GET "/projekte/{id}/personal": the demands in the server's order.
    QCoro::Task<QList<Bedarf>> listForProject(qint64 projektId);
    // POST "/projekte/{id}/personal" with "title", "trade_id" only with a trade and "bezug" only
    // when keys are given.
    QCoro::Task<Bedarf> create(qint64 projektId, QString title, std::optional<qint64> tradeId, QStringList bezug);
    // POST "/personal/{id}/zeitbezug" with "bezug", also when empty (that releases every binding).
    QCoro::Task<BedarfMitTagen> saveRefs(qint64 bedarfId, QStringList bezug);

    // The writes of the demand page's cards; those that answer with the demand read it as `show`.
    // POST "/personal/{id}/bearbeiten" with the changed fields.
    QCoro::Task<Bedarf> update(qint64 bedarfId, JsonObjekt aenderungen);
    // POST "/personal/{id}/weg" with an empty object, or {"trotzdem":"1"} to delete a demand with
    // open requests.
    QCoro::Task<> destroy(qint64 bedarfId, bool trotzdem = false);
    // POST "/personal/{id}/zeiten" with "tage": one member per day, keyed by its date.
    QCoro::Task<BedarfMitTagen> saveDays(qint64 bedarfId, QList<std::pair<QString, BedarfZeit>> tage);
    // GET "/personal/{id}/kandidaten".
    QCoro::Task<KandidatenResult> kandidaten(qint64 bedarfId);
    // GET "/personal/{id}/anfragen".
    QCoro::Task<AnfragenStand> anfragen(qint64 bedarfId);
    // POST "/personal/{id}/anfragen" with "crew_ids", "ohne_zeiten" only without working times and
    // "antwort_an" only when chosen; the only call with an idempotency key. The answer must carry
    // the demand (else FormatFehler); its results are handed on.
    QCoro::Task<AnfrageAntwort> ask(qint64 bedarfId, QList<qint64> crewIds, std::optional<QString> antwortAn,
                                    bool ohneZeiten, QString idempotenzSchluessel);
    // POST "/personal/anfrage/{id}" with "was": "bestaetigen", "absagen" or "zurueckziehen".
    QCoro::Task<Bedarf> decide(qint64 anfrageId, QString was);
    // GET "/personal/anfrage/{id}/angebot": the offer file's bytes.
    QCoro::Task<QByteArray> anfrageAngebot(qint64 anfrageId);
    // POST "/personal/{id}/besetzen" with "crew_id".
    QCoro::Task<Bedarf> assignCrew(qint64 bedarfId, qint64 crewId);
    // POST "/personal/{id}/extern" with all five "ext_" keys as given (the caller trims).
    QCoro::Task<Bedarf> assignExternal(qint64 bedarfId, QString nachname, QString vorname, QString firma,
                                       QString email, QString telefon);
    // POST "/personal/{id}/extern/weg" without a body.
    QCoro::Task<Bedarf> clearExternal(qint64 bedarfId);

    // The readers of the answers, also for the writes of the demand page's cards.
    // The object under "platz" when there is one, else the answer; an answer that is no object
    // reads as an empty one.
    static JsonObjekt _extractMap(const JsonWert &antwort);
    // A list as it is; of an object the first list under "plaetze", "personal", "data", "items".
    static JsonListe _extractList(const JsonWert &antwort);
    // The demand of the answer must be readable (else FormatFehler); "tage" at the top, 0 when absent.
    static BedarfMitTagen _mitTagen(const JsonWert &antwort);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
