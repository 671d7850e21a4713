/*
 * Connects the customer pages to the server through a chain of providers: the API client feeds the
 * repository, and the repository together with a filter feeds a list. Because a list watches its
 * filter, setting the filter is enough to load again. Lists and details are disposed of when
 * unused, whereas the filters and the letterheads are declared without autoDispose and outlast the
 * page.
 */
#include "kunden_providers.h"

#include "core/api/api_providers.h"
#include "core/async/taskscope.h"
#include "core/storage/storage_providers.h"

namespace quorvel {

// The session's value isn't used. Watching it makes build() run again when the session changes,
// which puts the filter back to its defaults.
KundenFilter KundenFilterController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    return {};
}

const Provider<std::shared_ptr<KundenRepository>> kundenRepositoryProvider{
    QStringLiteral("kundenRepository"),
    [](Ref &ref) { return std::make_shared<KundenRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<KundeDetail, qint64> kundeDetailProvider{
    QStringLiteral("kundeDetail"),
    [](Ref ref, qint64 id) -> QCoro::Task<KundeDetail> {
        const auto repository = ref.watch(kundenRepositoryProvider);
        KundeDetail detail = co_await repository->detail(id);
        co_return detail;
    },
    {.autoDispose = true}};

const NotifierProvider<KundenFilterController> kundenFilterProvider{QStringLiteral("kundenFilter")};
const NotifierProvider<KundenFilterController> lieferantenFilterProvider{QStringLiteral("lieferantenFilter")};

const FutureProvider<KundenSeite> kundenListeProvider{
    QStringLiteral("kundenListe"),
    [](Ref ref) -> QCoro::Task<KundenSeite> {
        // Filter and repository are watched before the first co_await, and `f` is a copy, so a
        // running request keeps the values it started with.
        const KundenFilter f = ref.watch(kundenFilterProvider);
        const auto repository = ref.watch(kundenRepositoryProvider);
        KundenSeite seite = co_await repository->liste(f.seite, f.stillgelegte, f.suche);
        co_return seite;
    },
    {.autoDispose = true}};

const FutureProvider<KundenSeite> lieferantenListeProvider{
    QStringLiteral("lieferantenListe"),
    [](Ref ref) -> QCoro::Task<KundenSeite> {
        const KundenFilter f = ref.watch(lieferantenFilterProvider);
        const auto repository = ref.watch(kundenRepositoryProvider);
        // The last argument restricts the answer to suppliers; apart from it and the filter, this
        // matches the customer list.
        KundenSeite seite = co_await repository->liste(f.seite, f.stillgelegte, f.suche, true);
        co_return seite;
    },
    {.autoDispose = true}};

const FutureProvider<std::optional<QList<BriefkopfWahl>>> briefkopfOptionenProvider{
    QStringLiteral("briefkopfOptionen"),
    [](Ref ref) -> QCoro::Task<std::optional<QList<BriefkopfWahl>>> {
        const auto repository = ref.watch(kundenRepositoryProvider);
        std::optional<QList<BriefkopfWahl>> optionen;
        try {
            optionen = co_await repository->briefkopfOptionen();
        } catch (const Abgebrochen &) {
            // Cancellation has to pass through ahead of the catch-all. Otherwise an aborted load
            // would count as a finished one without letterheads, and that result would be kept.
            throw;
        } catch (...) {
            // An old or failing server: the form then offers the standard letterhead only.
            optionen = std::nullopt;
        }
        co_return optionen;
    }};

// Both lists are marked stale because a supplier is a customer record too, so one write can change
// either of them.
void kundenListenNeuHolen(ProviderContainer &container)
{
    container.invalidate(kundenListeProvider);
    container.invalidate(lieferantenListeProvider);
}

} // namespace quorvel
