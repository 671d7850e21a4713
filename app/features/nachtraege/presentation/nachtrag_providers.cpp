/*
 * Supplies the change-order screens with their data and decides whether the tab "Nachberechnen"
 * shows. The overview, the detail and the positions come through the repository and are fetched
 * again on each polling tick. nachberechnenSichtbarProvider combines rights, project detail,
 * overview and documents, and nachtraegeLageProvider builds on its answer. After an action
 * nachtraegeNeuLaden invalidates what may have changed. A static initializer also hands the
 * positions editor its functions for reading, writing and reloading.
 */
#include "nachtrag_providers.h"

#include "core/api/api_providers.h"
#include "core/api/apiexception.h"
#include "core/polling.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/nachtraege/data/nachtrag_wege.h"
#include "features/projekte/presentation/positionen_nahtstellen.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <concepts>

namespace quorvel {

// The values the ticks fetch again compare with ==, so that an answer equal to the last one
// changes nothing on screen.
static_assert(std::equality_comparable<NachtragUebersicht>);
static_assert(std::equality_comparable<NachtragDetail>);

const Provider<std::shared_ptr<NachtragRepository>> nachtragRepositoryProvider{
    QStringLiteral("nachtragRepository"),
    [](Ref &ref) { return std::make_shared<NachtragRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<NachtragUebersicht, qint64> nachtraegeListeProvider{
    QStringLiteral("nachtraegeListe"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<NachtragUebersicht> {
        // The tick's value is not used; watching it is what makes the fetch run again.
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(nachtragRepositoryProvider);
        NachtragUebersicht uebersicht = co_await repository->liste(projektId);
        co_return uebersicht;
    },
    {.autoDispose = true}};

const FutureProviderFamily<NachtragDetail, qint64> nachtragDetailProvider{
    QStringLiteral("nachtragDetail"),
    [](Ref ref, qint64 nachtragId) -> QCoro::Task<NachtragDetail> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(nachtragRepositoryProvider);
        NachtragDetail detail = co_await repository->detail(nachtragId);
        co_return detail;
    },
    {.autoDispose = true}};

const FutureProviderFamily<PositionenStand, qint64> nachtragPositionenProvider{
    QStringLiteral("nachtragPositionen"),
    [](Ref ref, qint64 nachtragId) -> QCoro::Task<PositionenStand> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(nachtragRepositoryProvider);
        PositionenStand stand = co_await repository->positionen(nachtragId);
        co_return stand;
    },
    {.autoDispose = true}};

const FutureProviderFamily<bool, qint64> nachtraegeVorhandenProvider{
    QStringLiteral("nachtraegeVorhanden"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<bool> {
        const auto repository = ref.watch(nachtragRepositoryProvider);
        bool vorhanden = false;
        try {
            // The overview itself is dropped, since only its arrival counts. Errors other than an
            // ApiException are not caught and pass on to the provider.
            co_await repository->liste(projektId);
            vorhanden = true;
        } catch (const ApiException &) {
            // A server that refuses the overview (404 without change orders, 403) hides the tab.
        }
        co_return vorhanden;
    },
    {.autoDispose = true}};

bool hatFestgeschriebeneRechnung(const QList<BelegZeile> &belege)
{
    for (const BelegZeile &b : belege) {
        // Any status besides these two counts, an unknown one included: a draft and a cancelled
        // invoice followed by a sent one give true, an empty list gives false.
        if (b.type == u"rechnung" && !b.istNachtrag() && b.status != u"entwurf" && b.status != u"storniert")
            return true;
    }
    return false;
}

const ProviderFamily<bool, qint64> nachberechnenSichtbarProvider{
    QStringLiteral("nachberechnenSichtbar"),
    [](Ref &ref, qint64 projektId) {
        // The order of the checks matters for the load: without this right the function returns
        // before it watches any of the project's data.
        if (!ref.watch(darfProvider(QStringLiteral("projects.view"))))
            return false;
        if (!ref.watch(serverKenntProvider(QStringLiteral("nachtraege.view")))) {
            const AsyncValue<bool> vorhanden = ref.watch(nachtraegeVorhandenProvider(projektId));
            if (!(vorhanden.hasValue() && vorhanden.value()))
                return false;
        }
        // Both are watched before either is asked, so the answer is worked out again when either
        // changes, whichever one decided last time.
        const AsyncValue<NachtragUebersicht> uebersicht = ref.watch(nachtraegeListeProvider(projektId));
        const AsyncValue<ProjektDetail> detail = ref.watch(projektDetailProvider(projektId));
        // A value that is present decides even when it is false: a detail that says false hides
        // the tab though the overview says true. Only an absent value passes the question on.
        if (detail.hasValue() && detail.value().nachberechnenSichtbar)
            return *detail.value().nachberechnenSichtbar;
        if (uebersicht.hasValue() && uebersicht.value().lage.sichtbar)
            return *uebersicht.value().lage.sichtbar;
        // The documents are watched only when neither the detail nor the overview has decided.
        const AsyncValue<ProjektBelege> belege = ref.watch(projektBelegeProvider(projektId));
        if (belege.hasValue() && hatFestgeschriebeneRechnung(belege.value().belege))
            return true;
        return uebersicht.hasValue() && !uebersicht.value().nachtraege.isEmpty();
    },
    {.autoDispose = true}};

const ProviderFamily<std::optional<NachtragLage>, qint64> nachtraegeLageProvider{
    QStringLiteral("nachtraegeLage"),
    [](Ref &ref, qint64 projektId) -> std::optional<NachtragLage> {
        if (!ref.watch(nachberechnenSichtbarProvider(projektId)))
            return std::nullopt;
        // This is the same provider and project id as in the visibility check, so both read one
        // shared overview.
        const AsyncValue<NachtragUebersicht> uebersicht = ref.watch(nachtraegeListeProvider(projektId));
        if (!uebersicht.hasValue())
            return std::nullopt;
        return uebersicht.value().lage;
    },
    {.autoDispose = true}};

// The positions editor of a change order reads, writes and reloads through these.
const bool nachtragImPositionenEditor = (positionen_nahtstellen::nachtrag() = {
    .positionen = [](qint64 nachtragId) { return nachtragPositionenProvider(nachtragId); },
    .wege = [](Ref &ref, qint64 nachtragId) -> std::shared_ptr<PositionenWege> {
        // Binds the id to the repository, so the caller gets PositionenWege that need no id
        // passed.
        return std::make_shared<NachtragWege>(ref.watch(nachtragRepositoryProvider), nachtragId);
    },
    .neuLaden = [](ProviderContainer &container, qint64 projektId, qint64 nachtragId) {
        // Narrower than nachtraegeNeuLaden: the project detail, its documents and the documents
        // list are not invalidated by this function.
        container.invalidate(nachtragPositionenProvider(nachtragId));
        container.invalidate(nachtragDetailProvider(nachtragId));
        container.invalidate(nachtraegeListeProvider(projektId));
    }}, true);

void nachtraegeNeuLaden(ProviderContainer &container, qint64 projektId, std::optional<qint64> nachtragId)
{
    // Without an id the details and positions of the single change orders stay as they are.
    if (nachtragId) {
        container.invalidate(nachtragDetailProvider(*nachtragId));
        container.invalidate(nachtragPositionenProvider(*nachtragId));
    }
    container.invalidate(nachtraegeListeProvider(projektId));
    container.invalidate(projektDetailProvider(projektId));
    container.invalidate(projektBelegeProvider(projektId));
    container.invalidate(belegListeProvider);
}

} // namespace quorvel
