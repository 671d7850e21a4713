/*
 * Connects the finance repository to the interface through providers. The open items, the payment
 * history and the dunning run are fetched again on each polling tick, and the open items also when
 * the filter changes. The filter and the statement reading are controllers that start afresh when
 * the session provider changes. AuszugController numbers its runs with m_lauf, so that a late
 * answer cannot replace a newer state.
 */
#include "finanzen_providers.h"

#include "core/api/api_providers.h"
#include "core/async/taskscope.h"
#include "core/polling.h"
#include "core/storage/storage_providers.h"

#include <concepts>

namespace quorvel {

// The values the ticks fetch again compare with ==, so that an answer equal to the last one
// changes nothing on screen.
static_assert(std::equality_comparable<PostenListe>);
static_assert(std::equality_comparable<ZahlungsVerlauf>);
static_assert(std::equality_comparable<Mahnlauf>);

const Provider<std::shared_ptr<FinanzenRepository>> finanzenRepositoryProvider{
    QStringLiteral("finanzenRepository"),
    [](Ref &ref) { return std::make_shared<FinanzenRepository>(ref.watch(apiClientProvider)); }};

PostenFilter PostenFilterController::build(Ref ref)
{
    // The value is not used; watching it is what resets the filter to its defaults when the
    // session changes.
    ref.watch(sitzungProvider);
    return PostenFilter{};
}

const NotifierProvider<PostenFilterController> postenFilterProvider{QStringLiteral("postenFilter")};

const FutureProvider<PostenListe> postenListeProvider{
    QStringLiteral("postenListe"),
    [](Ref ref) -> QCoro::Task<PostenListe> {
        // Watched only to run this fetch again on each tick. All watches stand before the
        // co_await, so every dependency is registered before the wait begins.
        ref.watch(pollingTickProvider);
        const PostenFilter filter = ref.watch(postenFilterProvider);
        const auto repository = ref.watch(finanzenRepositoryProvider);
        PostenListe liste = co_await repository->posten(filter.alle, filter.zeit);
        co_return liste;
    },
    {.autoDispose = true}};

// Keeps a separate history for each invoice id.
const FutureProviderFamily<ZahlungsVerlauf, qint64> zahlungsVerlaufProvider{
    QStringLiteral("zahlungsVerlauf"),
    [](Ref ref, qint64 id) -> QCoro::Task<ZahlungsVerlauf> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(finanzenRepositoryProvider);
        ZahlungsVerlauf verlauf = co_await repository->verlauf(id);
        co_return verlauf;
    },
    {.autoDispose = true}};

const FutureProvider<Mahnlauf> mahnlaufProvider{
    QStringLiteral("mahnlauf"),
    [](Ref ref) -> QCoro::Task<Mahnlauf> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(finanzenRepositoryProvider);
        Mahnlauf lauf = co_await repository->mahnlauf();
        co_return lauf;
    },
    {.autoDispose = true}};

QCoro::Task<AuszugZeiger> AuszugController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    // Makes any reading still under way outdated, so its result does not appear in the new
    // session. The state then starts as a null pointer, meaning no statement.
    ++m_lauf;
    co_return AuszugZeiger();
}

void AuszugController::lesen(QString pfad)
{
    // Each run remembers its own number. If run 2 is still uploading when run 3 starts, m_lauf is
    // 3 when run 2 ends, and its result is dropped by the comparison at the end.
    const quint64 lauf = ++m_lauf;
    setState(AsyncValue<AuszugZeiger>::loading());
    // Read once rather than watched, since this is an action and not a build. The shared pointer
    // captured below keeps the repository alive during the upload.
    const auto repository = ref().container().read(finanzenRepositoryProvider);
    m_scope.starte([this, lauf, repository, pfad]() -> QCoro::Task<> {
        AsyncValue<AuszugZeiger> neu = AsyncValue<AuszugZeiger>::loading();
        try {
            AuszugErgebnis ergebnis = co_await repository->auszugLesen(pfad);
            neu = AsyncValue<AuszugZeiger>::data(std::make_shared<const AuszugErgebnis>(std::move(ergebnis)));
        } catch (const Abgebrochen &) {
            // A cancellation is passed on and not stored as an error, so it never shows up as a
            // failed reading.
            throw;
        } catch (...) {
            neu = AsyncValue<AuszugZeiger>::error(std::current_exception());
        }
        if (lauf == m_lauf)
            setState(std::move(neu));
    });
}

void AuszugController::verwerfen()
{
    // The upload itself is not stopped here; raising the number only keeps its result from
    // bringing the discarded statement back.
    ++m_lauf;
    setState(AsyncValue<AuszugZeiger>::data(AuszugZeiger()));
}

const NotifierProvider<AuszugController> auszugProvider{QStringLiteral("auszug")};

} // namespace quorvel
