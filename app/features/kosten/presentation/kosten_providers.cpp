/*
 * Supplies the cost page of a project, loaded through a shared repository and cut down to reading
 * when the user lacks the right to edit.
 */
#include "kosten_providers.h"

#include "core/api/api_providers.h"
#include "features/auth/presentation/auth_providers.h"

namespace quorvel::kosten {

const Provider<std::shared_ptr<KostenRepository>> kostenRepositoryProvider{
    QStringLiteral("kostenRepository"),
    [](Ref &ref) { return std::make_shared<KostenRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<KostenSeite, qint64> kostenProvider{
    QStringLiteral("kosten"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<KostenSeite> {
        // Watched, so a change of the right builds the page anew. With the right, the page passes
        // through as loaded.
        const bool darf = ref.watch(darfProvider(QStringLiteral("projects.edit")));
        const auto repository = ref.watch(kostenRepositoryProvider);
        const KostenSeite seite = co_await repository->laden(projektId);
        if (darf)
            co_return seite;
        co_return seite.nurLesen();
    },
    {.autoDispose = true, .retry = false}};

} // namespace quorvel::kosten
