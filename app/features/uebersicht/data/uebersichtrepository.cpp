/*
 * Fetches the dashboard, the evaluation and the audit log through the shared ApiClient, one
 * coroutine per request. Each method builds its query, suspends until the answer is there, reduces
 * the body to an object with parse::asMap and leaves the reading to the model's fromJson.
 */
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

QCoro::Task<Auswertung> UebersichtRepository::auswertung(bool alle, std::optional<qint64> jahr)
{
    ApiClient::Werte query;
    if (jahr)
        query.append({QStringLiteral("jahr"), *jahr});
    if (alle)
        query.append({QStringLiteral("alle"), QStringLiteral("1")});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/auswertung"), query);
    co_return Auswertung::fromJson(parse::asMap(antwort));
}

// `bereich` comes by value, so the coroutine frame owns its copy while the request is under way.
QCoro::Task<Protokollseite> UebersichtRepository::protokoll(QString bereich, qint64 seite)
{
    ApiClient::Werte query;
    if (seite > 1)
        query.append({QStringLiteral("seite"), seite});
    if (!bereich.isEmpty())
        query.append({QStringLiteral("bereich"), bereich});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/protokoll"), query);
    co_return Protokollseite::fromJson(parse::asMap(antwort));
}

} // namespace quorvel
