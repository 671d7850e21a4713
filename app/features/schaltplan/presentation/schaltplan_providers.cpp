/*
 * Connects the API client, the repository and the two loads built on it, the plan list and the
 * single plan. Both loads watch the repository, so they follow it when the client is replaced.
 */
#include "schaltplan_providers.h"

#include "core/api/api_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<SchaltplanRepository>> schaltplanRepositoryProvider{
    QStringLiteral("schaltplanRepository"),
    [](Ref &ref) { return std::make_shared<SchaltplanRepository>(ref.watch(apiClientProvider)); }};

const FutureProvider<SchaltplanListe> schaltplanListeProvider{
    QStringLiteral("schaltplanListe"),
    [](Ref ref) -> QCoro::Task<SchaltplanListe> {
        const auto repository = ref.watch(schaltplanRepositoryProvider);
        SchaltplanListe liste = co_await repository->liste();
        co_return liste;
    },
    {.autoDispose = true}};

// The plan id is the key, so a page can invalidate plan 7 to load it again without touching plan
// 8.
const FutureProviderFamily<SchaltplanDetail, qint64> schaltplanDetailProvider{
    QStringLiteral("schaltplanDetail"),
    [](Ref ref, qint64 plan) -> QCoro::Task<SchaltplanDetail> {
        const auto repository = ref.watch(schaltplanRepositoryProvider);
        SchaltplanDetail detail = co_await repository->detail(plan);
        co_return detail;
    },
    {.autoDispose = true}};

} // namespace quorvel
