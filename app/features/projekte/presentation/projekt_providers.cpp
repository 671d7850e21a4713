/*
 * Wires the project data into the provider graph: each read provider watches the repository and
 * fetches through it, and those that also watch the polling tick are fetched again on every tick.
 * The list provider watches the filter too, so a filter change is enough to load another page. For
 * positions, PositionenQuelle decides between the project's own provider and the one registered
 * for change orders, and reading and writing must take the same side. The two constants at the end
 * register invalidations during static initialisation, so schedule and task writes reach the
 * project's data.
 */
#include "projekt_providers.h"

#include "positionen_nahtstellen.h"

#include "core/api/api_providers.h"
#include "features/projekte/data/projektwege.h"
#include "core/polling.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"

#include <concepts>

namespace quorvel {

// The values the ticks fetch again compare with ==, so that an answer equal to the last one
// changes nothing on screen.
static_assert(std::equality_comparable<ProjektDetail>);
static_assert(std::equality_comparable<PositionenStand>);
static_assert(std::equality_comparable<ProjekteSeite>);

const Provider<std::shared_ptr<ProjektRepository>> projektRepositoryProvider{
    QStringLiteral("projektRepository"),
    [](Ref &ref) { return std::make_shared<ProjektRepository>(ref.watch(apiClientProvider)); }};

// The coroutine takes ref by value, because a reference to the caller's object could dangle after
// the first co_await.
const FutureProviderFamily<ProjektDetail, qint64> projektDetailProvider{
    QStringLiteral("projektDetail"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<ProjektDetail> {
        // The tick's value is not used; watching it is what makes the provider run again.
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(projektRepositoryProvider);
        ProjektDetail detail = co_await repository->detail(projektId);
        co_return detail;
    },
    {.autoDispose = true}};

const FutureProviderFamily<PositionenStand, qint64> positionenProvider{
    QStringLiteral("positionen"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<PositionenStand> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(projektRepositoryProvider);
        PositionenStand stand = co_await repository->positionen(projektId);
        co_return stand;
    },
    {.autoDispose = true}};

PositionenLesen positionenVon(const PositionenQuelle &quelle)
{
    // A set nachtrag wins over quelle.projekt; positionenWegeProvider tests in the same order, so
    // a write goes to the list that is being read.
    if (quelle.nachtrag)
        return positionen_nahtstellen::nachtrag().positionen(*quelle.nachtrag);
    return positionenProvider(quelle.projekt);
}

const ProviderFamily<std::shared_ptr<PositionenWege>, PositionenQuelle> positionenWegeProvider{
    QStringLiteral("positionenWege"), [](Ref &ref, const PositionenQuelle &quelle) -> std::shared_ptr<PositionenWege> {
        if (quelle.nachtrag)
            return positionen_nahtstellen::nachtrag().wege(ref, *quelle.nachtrag);
        const std::shared_ptr<ProjektRepository> projekte = ref.watch(projektRepositoryProvider);
        ProjektWege::VorschauLader vorschau;
        // The preview loader is registered from elsewhere; without one vorschau stays empty and
        // ProjektWege is built with that.
        if (const auto &lader = positionen_nahtstellen::vorschau())
            vorschau = lader(ref, quelle.projekt);
        return std::make_shared<ProjektWege>(projekte, std::move(vorschau), quelle.projekt);
    }};

const FutureProviderFamily<FormularOptionen, FormularOptionenSchluessel> formularOptionenProvider{
    QStringLiteral("formularOptionen"),
    [](Ref ref, FormularOptionenSchluessel schluessel) -> QCoro::Task<FormularOptionen> {
        const auto repository = ref.watch(projektRepositoryProvider);
        FormularOptionen optionen = co_await repository->formularOptionen(schluessel.kunde, schluessel.projekt);
        co_return optionen;
    },
    {.autoDispose = true}};

const NotifierProvider<ProjektFilterController> projektFilterProvider{QStringLiteral("projektFilter")};

const FutureProvider<ProjekteSeite> projektListeProvider{
    QStringLiteral("projektListe"),
    [](Ref ref) -> QCoro::Task<ProjekteSeite> {
        ref.watch(pollingTickProvider);
        // All three request parameters come from this one filter value, so a change of several at
        // once leads to one consistent request.
        const ProjektFilter filter = ref.watch(projektFilterProvider);
        const auto repository = ref.watch(projektRepositoryProvider);
        ProjekteSeite seite = co_await repository->liste(filter.seite, filter.status, filter.suche);
        co_return seite;
    },
    {.autoDispose = true}};

// A schedule write moves the periods of the equipment positions and the dates in the detail.
const bool projektNachZeitplan = zeitplanFolgen().dazu([](ProviderContainer &container, qint64 projektId) {
    container.invalidate(positionenProvider(projektId));
    container.invalidate(projektDetailProvider(projektId));
});

// The detail carries the next tasks that the side column lists.
const bool projektNachAufgaben = aufgabenFolgen().dazu(
    [](ProviderContainer &container, qint64 projektId) { container.invalidate(projektDetailProvider(projektId)); });

} // namespace quorvel
