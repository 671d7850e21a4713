#include "schaltplan_repository.h"

#include "core/api/apiclient.h"

namespace quorvel {

SchaltplanRepository::SchaltplanRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<SchaltplanListe> SchaltplanRepository::liste()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/schaltplan"));
    co_return SchaltplanListe::fromJson(antwort);
}

} // namespace quorvel
