#include "projekt_venue_repository.h"

#include "core/api/apiclient.h"

namespace quorvel {

ProjektVenueRepository::ProjektVenueRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<ProjektVenuen> ProjektVenueRepository::laden(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte/%1/venues").arg(projektId));
    co_return ProjektVenuen::fromJson(antwort);
}

} // namespace quorvel
