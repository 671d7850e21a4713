#include "uebersichtrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

namespace quorvel {

UebersichtRepository::UebersichtRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<Uebersicht> UebersichtRepository::uebersicht()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/uebersicht"));
    co_return Uebersicht::fromJson(JsonWert(parse::asMap(antwort)));
}

} // namespace quorvel
