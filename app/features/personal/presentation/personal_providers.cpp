/*
 * Provides the repository for demands and four families that load from it: a project's list, one
 * demand, its candidates and its requests. Each loader watches the polling tick and the repository
 * before it awaits the answer, so a new tick or a new repository makes it load again. A hook on
 * the schedule's follow-ups, registered during static initialization, invalidates lists and
 * demands when the schedule changes.
 */
#include "personal_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"

#include <concepts>

namespace quorvel {

// The values the ticks fetch again compare with ==, so that an answer equal to the last one
// changes nothing on screen.
static_assert(std::equality_comparable<QList<Bedarf>>);
static_assert(std::equality_comparable<Bedarf>);
static_assert(std::equality_comparable<KandidatenResult>);
static_assert(std::equality_comparable<AnfragenStand>);

// Watching the client means that a new client brings a new repository, and through it a new load
// in the families below.
const Provider<std::shared_ptr<PersonalRepository>> personalRepositoryProvider{
    QStringLiteral("personalRepository"),
    [](Ref &ref) { return std::make_shared<PersonalRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<QList<Bedarf>, qint64> personalListProvider{
    QStringLiteral("personalList"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<QList<Bedarf>> {
        // The tick's value is not used; watching it is what repeats the request.
        ref.watch(pollingTickProvider);
        // This local shared pointer keeps the repository alive across the co_await, even if the
        // provider replaces it meanwhile.
        const auto repository = ref.watch(personalRepositoryProvider);
        QList<Bedarf> liste = co_await repository->listForProject(projektId);
        co_return liste;
    },
    {.autoDispose = true}};

const FutureProviderFamily<Bedarf, qint64> bedarfDetailProvider{
    QStringLiteral("bedarfDetail"),
    [](Ref ref, qint64 bedarfId) -> QCoro::Task<Bedarf> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(personalRepositoryProvider);
        Bedarf bedarf = co_await repository->show(bedarfId);
        co_return bedarf;
    },
    {.autoDispose = true}};

const FutureProviderFamily<KandidatenResult, qint64> kandidatenProvider{
    QStringLiteral("kandidaten"),
    [](Ref ref, qint64 bedarfId) -> QCoro::Task<KandidatenResult> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(personalRepositoryProvider);
        KandidatenResult kandidaten = co_await repository->kandidaten(bedarfId);
        co_return kandidaten;
    },
    {.autoDispose = true}};

const FutureProviderFamily<AnfragenStand, qint64> anfragenProvider{
    QStringLiteral("anfragen"),
    [](Ref ref, qint64 bedarfId) -> QCoro::Task<AnfragenStand> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(personalRepositoryProvider);
        AnfragenStand stand = co_await repository->anfragen(bedarfId);
        co_return stand;
    },
    {.autoDispose = true}};

// Demands bound to phases or milestones take their period from the schedule.
const bool personalNachZeitplan = zeitplanFolgen().dazu([](ProviderContainer &container, qint64 projektId) {
    // The hook learns the project but not which demands hang on the schedule, so one list is
    // invalidated by its id and the single demands all together.
    container.invalidate(personalListProvider(projektId));
    container.invalidateAll(bedarfDetailProvider);
});

} // namespace quorvel
