/*
 * Supplies the pages of released articles to the interface: a repository built on the API client,
 * and a family of results keyed by page number, which asks that repository for one page at a time.
 */
#include "netz_freigaben_providers.h"

#include "core/api/api_providers.h"
#include "core/storage/storage_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<NetzFreigabenRepository>> netzFreigabenRepositoryProvider{
    QStringLiteral("netzFreigabenRepository"),
    [](Ref &ref) { return std::make_shared<NetzFreigabenRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<std::optional<FreigabenUebersicht>, qint64> netzFreigabenProvider{
    QStringLiteral("netzFreigaben"),
    [](Ref ref, qint64 seite) -> QCoro::Task<std::optional<FreigabenUebersicht>> {
        // The result is not used; watching the session makes a page load again when the session
        // changes.
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(netzFreigabenRepositoryProvider);
        std::optional<FreigabenUebersicht> uebersicht = co_await repository->uebersicht(seite);
        co_return uebersicht;
    },
    {.autoDispose = true}};

} // namespace quorvel
