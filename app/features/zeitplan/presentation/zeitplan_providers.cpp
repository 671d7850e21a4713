#include "zeitplan_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"

namespace quorvel {

const Provider<std::shared_ptr<ZeitplanRepository>> zeitplanRepositoryProvider{
    QStringLiteral("zeitplanRepository"),
    [](Ref &ref) { return std::make_shared<ZeitplanRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<Zeitplan, qint64> zeitplanProvider{
    QStringLiteral("zeitplan"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<Zeitplan> {
        ref.watch(langsamerTickProvider);
        const auto repository = ref.watch(zeitplanRepositoryProvider);
        Zeitplan plan = co_await repository->fuerProjekt(projektId);
        co_return plan;
    },
    {.autoDispose = true}};

} // namespace quorvel
