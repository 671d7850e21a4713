/*
 * Fetches a project's schedule, calendar and tasks through one shared repository and marks them
 * stale after a write. The three families watch the slow tick and the repository, so a change in
 * either starts a new fetch. Other features attach their own reloads through the two Folgen lists
 * and need not be known here.
 */
#include "zeitplan_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"

#include <concepts>

namespace quorvel {

// The values the ticks fetch again compare with ==, so that an answer equal to the last one
// changes nothing on screen.
static_assert(std::equality_comparable<Zeitplan>);
static_assert(std::equality_comparable<Kalender>);
static_assert(std::equality_comparable<AufgabenStand>);

const Provider<std::shared_ptr<ZeitplanRepository>> zeitplanRepositoryProvider{
    QStringLiteral("zeitplanRepository"),
    [](Ref &ref) { return std::make_shared<ZeitplanRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<Zeitplan, qint64> zeitplanProvider{
    QStringLiteral("zeitplan"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<Zeitplan> {
        // The tick's value is not used; watching it is what makes the fetch run again.
        ref.watch(langsamerTickProvider);
        const auto repository = ref.watch(zeitplanRepositoryProvider);
        Zeitplan plan = co_await repository->fuerProjekt(projektId);
        co_return plan;
    },
    {.autoDispose = true}};

const FutureProviderFamily<Kalender, qint64> kalenderProvider{
    QStringLiteral("kalender"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<Kalender> {
        ref.watch(langsamerTickProvider);
        const auto repository = ref.watch(zeitplanRepositoryProvider);
        Kalender kalender = co_await repository->kalender(projektId);
        co_return kalender;
    },
    {.autoDispose = true}};

const FutureProviderFamily<AufgabenStand, qint64> aufgabenProvider{
    QStringLiteral("aufgaben"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<AufgabenStand> {
        ref.watch(langsamerTickProvider);
        const auto repository = ref.watch(zeitplanRepositoryProvider);
        AufgabenStand stand = co_await repository->aufgaben(projektId);
        co_return stand;
    },
    {.autoDispose = true}};

// Affects this project only, as each family is asked for the instance with its id.
void zeitplanGeaendert(ProviderContainer &container, qint64 projektId)
{
    container.invalidate(zeitplanProvider(projektId));
    zeitplanFolgen().melde(container, projektId);
    container.invalidate(kalenderProvider(projektId));
    container.invalidate(aufgabenProvider(projektId));
}

Folgen<qint64> &zeitplanFolgen()
{
    // Created on the first call, so features can register during static initialisation, whatever
    // the order of the source files.
    static Folgen<qint64> folgen;
    return folgen;
}

// A list of its own: zeitplanGeaendert reports to zeitplanFolgen only.
Folgen<qint64> &aufgabenFolgen()
{
    static Folgen<qint64> folgen;
    return folgen;
}

} // namespace quorvel
