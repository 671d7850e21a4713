/*
 * Connects change orders to the provider system: a repository over the API client, fetches keyed
 * by id, and values derived from them for the project page. A provider is computed anew when
 * something it watched changes, so the fetches watch the polling tick to repeat themselves. The
 * derived providers read the overview through nachtraegeListeProvider and so share one fetch per
 * project.
 */
#include "nachtrag_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/belege/data/nachtragwege.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/projekte/data/projektwege.h"
#include "features/projekte/presentation/projekt_providers.h"

namespace quorvel {

// A set `nachtrag` decides, whatever `projekt` holds. nachtragRepositoryProvider is defined
// further down; that works because the lambda runs when the provider is read, not while it is
// being constructed.
const ProviderFamily<std::shared_ptr<PositionenWege>, PositionenQuelle> positionenWegeProvider{
    QStringLiteral("positionenWege"), [](Ref &ref, const PositionenQuelle &quelle) -> std::shared_ptr<PositionenWege> {
        if (quelle.nachtrag)
            return std::make_shared<NachtragWege>(ref.watch(nachtragRepositoryProvider), *quelle.nachtrag);
        return std::make_shared<ProjektWege>(ref.watch(projektRepositoryProvider), ref.watch(belegRepositoryProvider),
                                             quelle.projekt);
    }};

const Provider<std::shared_ptr<NachtragRepository>> nachtragRepositoryProvider{
    QStringLiteral("nachtragRepository"),
    [](Ref &ref) { return std::make_shared<NachtragRepository>(ref.watch(apiClientProvider)); }};

// `ref` and the id are taken by value: the coroutine goes on after the caller has returned, and
// references would dangle. All watching is done before the co_await, and `repository` keeps its
// object alive during the wait. The two fetches below follow the same pattern.
const FutureProviderFamily<PositionenStand, qint64> nachtragPositionenProvider{
    QStringLiteral("nachtragPositionen"),
    [](Ref ref, qint64 nachtragId) -> QCoro::Task<PositionenStand> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(nachtragRepositoryProvider);
        PositionenStand stand = co_await repository->positionen(nachtragId);
        co_return stand;
    },
    {.autoDispose = true}};

const FutureProviderFamily<JsonWert, qint64> nachtragDetailProvider{
    QStringLiteral("nachtragDetail"),
    [](Ref ref, qint64 nachtragId) -> QCoro::Task<JsonWert> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(nachtragRepositoryProvider);
        JsonWert detail = co_await repository->detail(nachtragId);
        co_return detail;
    },
    {.autoDispose = true}};

const FutureProviderFamily<NachtragUebersicht, qint64> nachtraegeListeProvider{
    QStringLiteral("nachtraegeListe"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<NachtragUebersicht> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(nachtragRepositoryProvider);
        NachtragUebersicht uebersicht = co_await repository->liste(projektId);
        co_return uebersicht;
    },
    {.autoDispose = true}};

namespace {

// An overview that has no value, because it is still loading or failed, counts as no change
// orders.
bool hatNachtraege(Ref &ref, qint64 projektId)
{
    const AsyncValue<NachtragUebersicht> uebersicht = ref.watch(nachtraegeListeProvider(projektId));
    return uebersicht.hasValue() && !uebersicht.value().nachtraege.isEmpty();
}

} // namespace

// The first source with an answer wins, and a later one is not even watched then: without
// "projects.view" nothing is fetched for this.
const ProviderFamily<bool, qint64> nachberechnenSichtbarProvider{
    QStringLiteral("nachberechnenSichtbar"),
    [](Ref &ref, qint64 projektId) {
        if (!ref.watch(darfProvider(QStringLiteral("projects.view"))))
            return false;
        if (!ref.watch(serverKenntProvider(QStringLiteral("nachtraege.view"))))
            return hatNachtraege(ref, projektId);
        const AsyncValue<ProjektDetail> detail = ref.watch(projektDetailProvider(projektId));
        // Asks whether the detail gives an answer, not whether that is yes. A false hides the tab
        // even if the overview lists three change orders.
        if (detail.hasValue() && detail.value().nachberechnenSichtbar)
            return *detail.value().nachberechnenSichtbar;
        const AsyncValue<NachtragUebersicht> uebersicht = ref.watch(nachtraegeListeProvider(projektId));
        if (uebersicht.hasValue() && uebersicht.value().lage && uebersicht.value().lage->sichtbar)
            return *uebersicht.value().lage->sichtbar;
        return hatNachtraege(ref, projektId);
    },
    {.autoDispose = true}};

// Empty in three cases: the tab is hidden, the overview has no value, or it came without a state.
const ProviderFamily<std::optional<NachtragLage>, qint64> nachtraegeLageProvider{
    QStringLiteral("nachtraegeLage"),
    [](Ref &ref, qint64 projektId) -> std::optional<NachtragLage> {
        if (!ref.watch(nachberechnenSichtbarProvider(projektId)))
            return std::nullopt;
        const AsyncValue<NachtragUebersicht> uebersicht = ref.watch(nachtraegeListeProvider(projektId));
        return uebersicht.hasValue() ? uebersicht.value().lage : std::nullopt;
    },
    {.autoDispose = true}};

} // namespace quorvel
