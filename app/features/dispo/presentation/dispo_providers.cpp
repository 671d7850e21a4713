#include "dispo_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"

#include <concepts>

namespace quorvel {

// The values the ticks fetch again compare with ==, so that an answer equal to the last one
// changes nothing on screen.
static_assert(std::equality_comparable<Dispo>);

const Provider<std::shared_ptr<DispoRepository>> dispoRepositoryProvider{
    QStringLiteral("dispoRepository"),
    [](Ref &ref) { return std::make_shared<DispoRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<Dispo, qint64> dispoProvider{
    QStringLiteral("dispo"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<Dispo> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(dispoRepositoryProvider);
        Dispo dispo = co_await repository->dispo(projektId);
        co_return dispo;
    },
    {.autoDispose = true}};

} // namespace quorvel
