#include "projekt_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"

namespace quorvel {

const Provider<std::shared_ptr<ProjektRepository>> projektRepositoryProvider{
    QStringLiteral("projektRepository"),
    [](Ref &ref) { return std::make_shared<ProjektRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<ProjektDetail, qint64> projektDetailProvider{
    QStringLiteral("projektDetail"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<ProjektDetail> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(projektRepositoryProvider);
        ProjektDetail detail = co_await repository->detail(projektId);
        co_return detail;
    },
    {.autoDispose = true}};

} // namespace quorvel
