/*
 * Asks the server for its version info and publishes it together with the app's own version as one
 * UpdateStand. pruefen() runs the actual check, pruefe(), inside m_scope; listeners see a result
 * only through setState().
 */
#include "updatecontroller.h"

#include "core/api/api_providers.h"
#include "core/api/apiexception.h"
#include "core/async/warten.h"
#include "core/parse.h"
#include "core/storage/storage_providers.h"
#include "update_providers.h"

namespace quorvel {

namespace {

QString fehlertext(const std::exception &e)
{
    if (const auto *api = dynamic_cast<const ApiException *>(&e))
        return api->toString();
    return QString::fromUtf8(e.what());
}

} // namespace

// Watching the session makes a change of it run build() again, which drops the old server's state.
UpdateStand UpdateController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    return UpdateStand{};
}

QCoro::Task<> UpdateController::pruefen()
{
    // Named first: g++ 12 miscompiles a capturing lambda made inside a co_await operand.
    auto arbeit = [this] { return pruefe(); };
    co_await laufeIn(m_scope, std::move(arbeit));
}

QCoro::Task<> UpdateController::pruefe()
{
    // Remembered before the first suspension and compared after the answer, as the session may
    // change while the check waits.
    const int sitzung = ref().read(sitzungProvider);
    const std::optional<AppVersion> eigene = co_await ref().future(eigeneVersionProvider);
    const auto client = ref().read(apiClientProvider);
    try {
        const ApiClient::Werte query{{QStringLiteral("plattform"), QString(versionsPlattform)}};
        const JsonWert antwort = co_await client->get(QStringLiteral("/version"), query);
        const VersionsInfo info = VersionsInfo::fromJson(JsonWert(parse::asMap(antwort)));
        // The answer of a server the user has left since says nothing about the new one.
        if (ref().read(sitzungProvider) != sitzung)
            co_return;
        // Built from scratch, so nothing of an earlier answer remains.
        UpdateStand neu;
        neu.eigene = eigene;
        neu.info = info;
        neu.download = info.download();
        setState(std::move(neu));
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Versionsprüfung nicht möglich: ") + fehlertext(e);
        // Fills in only a missing own version, and only for the same session; the info already
        // held is kept.
        if (!state().eigene && eigene && ref().read(sitzungProvider) == sitzung) {
            UpdateStand mitVersion;
            mitVersion.eigene = eigene;
            mitVersion.info = state().info;
            setState(std::move(mitVersion));
        }
    }
}

} // namespace quorvel
