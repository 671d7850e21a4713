/*
 * Loads the state of the network participation, saves its settings and runs the connection check,
 * with one call on the shared client each.
 */
#include "netz_repository.h"

#include "core/api/apiclient.h"
#include "core/api/apiexception.h"

namespace quorvel {

NetzRepository::NetzRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<std::optional<NetzStand>> NetzRepository::laden()
{
    JsonWert antwort;
    try {
        antwort = co_await m_client->get(QStringLiteral("/netz"));
    } catch (const ApiException &e) {
        // Only 404 becomes an empty result; a caller can thus tell a server without this function
        // from a failed call.
        if (e.statusCode() != 404)
            throw;
        co_return std::nullopt;
    }
    co_return NetzStand::fromJson(antwort);
}

QCoro::Task<NetzStand> NetzRepository::speichern(JsonWert felder)
{
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/netz/einstellungen"), std::move(felder));
    co_return NetzStand::fromJson(antwort);
}

QCoro::Task<NetzPruefung> NetzRepository::pruefen()
{
    // The check may take up to `pruefWartezeit` (45 s); loading and saving keep the client's
    // default waiting time.
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/netz/pruefen"), JsonWert(), QString(), pruefWartezeit);
    co_return NetzPruefung::fromJson(antwort);
}

} // namespace quorvel
