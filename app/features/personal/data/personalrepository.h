#pragma once

#include "features/personal/models/bedarf.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// Reads and writes the crew demands of the firm's server. Every call asks the client once,
// passes its ApiException on unchanged and keeps nothing; none carries an idempotency key.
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
