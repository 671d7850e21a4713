#include "venue_providers.h"

#include "core/api/api_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<ProjektVenueRepository>> projektVenueRepositoryProvider{
    QStringLiteral("projektVenueRepository"),
    [](Ref &ref) { return std::make_shared<ProjektVenueRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<ProjektVenuen, qint64> projektVenuenProvider{
    QStringLiteral("projektVenuen"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<ProjektVenuen> {
        const auto repository = ref.watch(projektVenueRepositoryProvider);
        ProjektVenuen venuen = co_await repository->laden(projektId);
        co_return venuen;
    },
    {.autoDispose = true, .retry = false}};

} // namespace quorvel
