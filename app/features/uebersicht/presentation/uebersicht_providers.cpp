#include "uebersicht_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"

namespace quorvel {

const Provider<std::shared_ptr<UebersichtRepository>> uebersichtRepositoryProvider{
    QStringLiteral("uebersichtRepository"),
    [](Ref &ref) { return std::make_shared<UebersichtRepository>(ref.watch(apiClientProvider)); }};

const FutureProvider<Uebersicht> uebersichtProvider{
    QStringLiteral("uebersicht"),
    [](Ref ref) -> QCoro::Task<Uebersicht> {
        ref.watch(langsamerTickProvider);
        const auto repository = ref.watch(uebersichtRepositoryProvider);
        Uebersicht uebersicht = co_await repository->uebersicht();
        co_return uebersicht;
    },
    {.autoDispose = true}};

} // namespace quorvel
