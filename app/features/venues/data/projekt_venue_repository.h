#pragma once

#include "features/venues/models/projekt_venuen.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quorvel {

class ApiClient;

// The venues of a project on the firm's server. For now it only reads them, for the project
// page's header and tab strip.
class ProjektVenueRepository
{
public:
    explicit ProjektVenueRepository(std::shared_ptr<ApiClient> client);

    // GET "/projekte/{id}/venues". A server without venues answers 404 or 405 (ApiException).
    QCoro::Task<ProjektVenuen> laden(qint64 projektId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
