#pragma once

#include "core/json/jsonwert.h"
#include "features/projekte/models/positionenstand.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quorvel {

class ApiClient;

// The change orders of the firm's server. For now it reads only what the positions editor
// needs of them: the positions of a change order, and its detail and the project's overview as
// the server sends them, which the editor has fetched anew after a write.
class NachtragRepository
{
public:
    explicit NachtragRepository(std::shared_ptr<ApiClient> client);

    // GET "/nachtraege/{id}/positionen". The server marks services with "ist_dienst"; they are
    // read as lines of the kind "service".
    QCoro::Task<PositionenStand> positionen(qint64 nachtragId);
    // GET "/nachtraege/{id}", as sent.
    QCoro::Task<JsonWert> detail(qint64 nachtragId);
    // GET "/projekte/{id}/nachtraege", as sent.
    QCoro::Task<JsonWert> liste(qint64 projektId);

    // The answer of a change order's positions as the project's positions are read.
    static JsonWert positionenJson(const JsonWert &antwort);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
