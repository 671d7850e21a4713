/*
 * Chains two providers: the start data watches the repository, which in turn watches the API
 * client, so a new client leads to a fresh load.
 */
#include "import_providers.h"

#include "core/api/api_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<ImportRepository>> importRepositoryProvider{
    QStringLiteral("importRepository"),
    [](Ref &ref) { return std::make_shared<ImportRepository>(ref.watch(apiClientProvider)); }};

const FutureProvider<ImportStart> importStartProvider{
    QStringLiteral("importStart"),
    [](Ref ref) -> QCoro::Task<ImportStart> {
        // The local shared pointer keeps the repository alive while the call is suspended.
        const auto repository = ref.watch(importRepositoryProvider);
        ImportStart start = co_await repository->start();
        co_return start;
    },
    {.autoDispose = true, .retry = false}};

} // namespace quorvel
