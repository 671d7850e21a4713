/*
 * Supplies the document pages with their data and ties each fetch to what should repeat it. The
 * repository hangs on the API client, and the three fetching providers hang on the repository and
 * the polling tick, so a change in either runs them again. The list also follows the filter, which
 * in turn is reset with the session. The last definition hooks the preview loader into the
 * positions editor while the program's globals are initialised.
 */
#include "beleg_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"
#include "core/storage/storage_providers.h"
#include "features/projekte/presentation/positionen_nahtstellen.h"

#include <concepts>

namespace quorvel {

// The values the ticks fetch again compare with ==, so that an answer equal to the last one
// changes nothing on screen.
static_assert(std::equality_comparable<Beleg>);
static_assert(std::equality_comparable<BelegListe>);
static_assert(std::equality_comparable<ProjektBelege>);

const Provider<std::shared_ptr<BelegRepository>> belegRepositoryProvider{
    QStringLiteral("belegRepository"),
    [](Ref &ref) { return std::make_shared<BelegRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<Beleg, qint64> belegDetailProvider{
    QStringLiteral("belegDetail"),
    [](Ref ref, qint64 id) -> QCoro::Task<Beleg> {
        // The value is not used; watching it is what repeats the fetch. The watches stand before
        // the co_await, so they are registered before the request is waited for.
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(belegRepositoryProvider);
        Beleg beleg = co_await repository->detail(id);
        co_return beleg;
    },
    {.autoDispose = true}};

BelegFilter BelegFilterController::build(Ref ref)
{
    // Watched only for its effect: a new session runs build() again and drops the old filter.
    ref.watch(sitzungProvider);
    return BelegFilter{};
}

const NotifierProvider<BelegFilterController> belegFilterProvider{QStringLiteral("belegFilter")};

const FutureProvider<BelegListe> belegListeProvider{
    QStringLiteral("belegListe"),
    [](Ref ref) -> QCoro::Task<BelegListe> {
        ref.watch(pollingTickProvider);
        const BelegFilter filter = ref.watch(belegFilterProvider);
        const auto repository = ref.watch(belegRepositoryProvider);
        BelegListe liste = co_await repository->liste(filter.art, filter.status);
        co_return liste;
    },
    {.autoDispose = true}};

const FutureProviderFamily<ProjektBelege, qint64> projektBelegeProvider{
    QStringLiteral("projektBelege"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<ProjektBelege> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(belegRepositoryProvider);
        ProjektBelege belege = co_await repository->fuerProjekt(projektId);
        co_return belege;
    },
    {.autoDispose = true}};

// The previews of the positions editor of a project.
const bool vorschauImPositionenEditor = (positionen_nahtstellen::vorschau() =
    [](Ref &ref, qint64 projektId) -> ProjektWege::VorschauLader {
        // The loader returned below shares ownership of the repository, so it can be called long
        // after this function has ended.
        const std::shared_ptr<BelegRepository> belege = ref.watch(belegRepositoryProvider);
        return [belege, projektId](QString art) { return belege->vorschau(projektId, std::move(art)); };
    }, true);

} // namespace quorvel
