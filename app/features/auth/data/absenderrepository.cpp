/*
 * Reads and writes the sender setting over the shared ApiClient and turns the answers into
 * AbsenderInfo. Nothing is cached here: both calls go to the server.
 */
#include "absenderrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

namespace quorvel {

AbsenderRepository::AbsenderRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client))
{
}

QCoro::Task<std::optional<AbsenderInfo>> AbsenderRepository::laden()
{
    JsonWert antwort;
    try {
        antwort = co_await m_client->get(QStringLiteral("/auth/absender"));
    } catch (const ApiException &e) {
        // Only a 404 becomes an absent value, which the dialog tells apart from a failed load.
        if (e.statusCode() == 404)
            co_return std::nullopt;
        throw;
    }
    std::optional<AbsenderInfo> info = AbsenderInfo::fromJson(JsonWert(parse::asMap(antwort)));
    co_return info;
}

// The texts are taken by value, so that the coroutine owns them while it waits. The choice is sent
// as given, without a check.
QCoro::Task<AbsenderInfo> AbsenderRepository::speichern(QString adresse, QString vorgabe)
{
    const JsonWert koerper = JsonWert::objekt(
        {{QStringLiteral("antwort_adresse"), adresse.trimmed()}, {QStringLiteral("vorgabe"), vorgabe}});
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/auth/absender"), koerper);
    co_return AbsenderInfo::fromJson(JsonWert(parse::asMap(antwort)));
}

} // namespace quorvel
