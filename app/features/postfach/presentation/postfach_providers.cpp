/*
 * Wires the mailbox of a project to the API: loading watches the repository provider, which in
 * turn is built over the watched client.
 */
#include "postfach_providers.h"

#include "core/api/api_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<PostfachRepository>> postfachRepositoryProvider{
    QStringLiteral("postfachRepository"),
    [](Ref &ref) { return std::make_shared<PostfachRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<Postfach, qint64> postfachProvider{
    QStringLiteral("postfach"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<Postfach> {
        // The shared_ptr copy keeps the repository alive while laden is suspended.
        const auto repository = ref.watch(postfachRepositoryProvider);
        Postfach postfach = co_await repository->laden(projektId);
        co_return postfach;
    },
    {.autoDispose = true}};

} // namespace quorvel
