/*
 * Wires up the data of the freelancer area: one repository over the shared API client, a filter,
 * and two asynchronous reads that watch them. Watching drives the reloads: a changed filter or
 * repository runs the list again, while a detail depends on the repository and its id alone. The
 * last constant adds the list to what is invalidated after the trades change.
 */
#include "freelancer_providers.h"

#include "core/api/api_providers.h"
#include "core/storage/storage_providers.h"
#include "features/stammdaten/presentation/gewerk_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<FreelancerRepository>> freelancerRepositoryProvider{
    QStringLiteral("freelancerRepository"),
    [](Ref &ref) { return std::make_shared<FreelancerRepository>(ref.watch(apiClientProvider)); }};

FreelancerFilter FreelancerFilterController::build(Ref ref)
{
    // The value itself is not used; watching it makes build run again, which replaces the filter
    // by an empty one.
    ref.watch(sitzungProvider);
    return FreelancerFilter{};
}

const NotifierProvider<FreelancerFilterController> freelancerFilterProvider{QStringLiteral("freelancerFilter")};

const FutureProvider<FreelancerListe> freelancerListeProvider{
    QStringLiteral("freelancerListe"),
    [](Ref ref) -> QCoro::Task<FreelancerListe> {
        const FreelancerFilter filter = ref.watch(freelancerFilterProvider);
        const auto repository = ref.watch(freelancerRepositoryProvider);
        FreelancerListe liste = co_await repository->liste(filter.gewerk, filter.status, filter.suche);
        co_return liste;
    },
    {.autoDispose = true}};

const FutureProviderFamily<Freelancer, qint64> freelancerDetailProvider{
    QStringLiteral("freelancerDetail"),
    [](Ref ref, qint64 id) -> QCoro::Task<Freelancer> {
        const auto repository = ref.watch(freelancerRepositoryProvider);
        Freelancer freelancer = co_await repository->detail(id);
        co_return freelancer;
    },
    {.autoDispose = true}};

// The list shows each freelancer's trades.
const bool freelancerListeNachGewerken =
    gewerkeFolgen().dazu([](ProviderContainer &container) { container.invalidate(freelancerListeProvider); });

} // namespace quorvel
