#include "beleg_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"

namespace quorvel {

const Provider<std::shared_ptr<BelegRepository>> belegRepositoryProvider{
    QStringLiteral("belegRepository"),
    [](Ref &ref) { return std::make_shared<BelegRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<ProjektBelege, qint64> projektBelegeProvider{
    QStringLiteral("projektBelege"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<ProjektBelege> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(belegRepositoryProvider);
        ProjektBelege belege = co_await repository->projektBelege(projektId);
        co_return belege;
    },
    {.autoDispose = true}};

} // namespace quorvel
