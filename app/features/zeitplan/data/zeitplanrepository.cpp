#include "zeitplanrepository.h"

#include "core/api/apiclient.h"

namespace quorvel {

ZeitplanRepository::ZeitplanRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<Zeitplan> ZeitplanRepository::fuerProjekt(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte/%1/zeitplan").arg(projektId));
    co_return Zeitplan::fromJson(antwort);
}

} // namespace quorvel
