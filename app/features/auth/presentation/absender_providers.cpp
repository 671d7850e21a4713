/*
 * Wires the sender setting into the providers: one builds the repository on the API client, the
 * other loads the setting through it.
 */
#include "absender_providers.h"

#include "core/api/api_providers.h"
#include "core/storage/storage_providers.h"
#include "features/auth/data/absenderrepository.h"

namespace quorvel {

const Provider<std::shared_ptr<AbsenderRepository>> absenderRepositoryProvider(
    QStringLiteral("absenderRepository"),
    [](Ref &ref) { return std::make_shared<AbsenderRepository>(ref.watch(apiClientProvider)); });

// Ref is taken by value, so that the coroutine has its own copy while it waits.
const FutureProvider<std::optional<AbsenderInfo>> absenderProvider(
    QStringLiteral("absender"), [](Ref ref) -> QCoro::Task<std::optional<AbsenderInfo>> {
        // The session's value is not used; the watch alone ties the setting to it.
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(absenderRepositoryProvider);
        std::optional<AbsenderInfo> info = co_await repository->laden();
        co_return info;
    });

} // namespace quorvel
