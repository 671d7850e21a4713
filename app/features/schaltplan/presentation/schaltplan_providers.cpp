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

} // namespace quorvel
