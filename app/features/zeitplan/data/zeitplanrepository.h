#pragma once

#include "features/zeitplan/models/zeitplan.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quorvel {

class ApiClient;

// The schedules of the firm's server; for now only the reading of a project's schedule.
class ZeitplanRepository
{
public:
    explicit ZeitplanRepository(std::shared_ptr<ApiClient> client);

    // GET "/projekte/{id}/zeitplan".
    QCoro::Task<Zeitplan> fuerProjekt(qint64 projektId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
