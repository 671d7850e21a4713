/*
 * Connects the dashboard, the evaluation and the audit log to the repository that fetches them.
 * Each fetching provider watches whatever should make it fetch again: the dashboard a tick, the
 * other two their stored selection. The selections are notifiers that return to their defaults
 * when the session provider changes.
 */
#include "uebersicht_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"
#include "core/storage/storage_providers.h"

#include <concepts>

namespace quorvel {

// The values the ticks fetch again compare with ==, so that an answer equal to the last one
// changes nothing on screen.
static_assert(std::equality_comparable<Uebersicht>);

const Provider<std::shared_ptr<UebersichtRepository>> uebersichtRepositoryProvider{
    QStringLiteral("uebersichtRepository"),
    [](Ref &ref) { return std::make_shared<UebersichtRepository>(ref.watch(apiClientProvider)); }};

const FutureProvider<Uebersicht> uebersichtProvider{
    QStringLiteral("uebersicht"),
    [](Ref ref) -> QCoro::Task<Uebersicht> {
        // The value of the tick is not used; watching it is what makes this function run again.
        // The watches stand before the co_await, so they are registered before the fetch suspends.
        ref.watch(langsamerTickProvider);
        const auto repository = ref.watch(uebersichtRepositoryProvider);
        Uebersicht uebersicht = co_await repository->uebersicht();
        co_return uebersicht;
    },
    {.autoDispose = true}};

AuswertungsWahl AuswertungsWahlController::build(Ref ref)
{
    // Watched just for its change: build() then runs anew and its default selection replaces what
    // setze() had stored.
    ref.watch(sitzungProvider);
    return {};
}

const NotifierProvider<AuswertungsWahlController> auswertungsWahlProvider{QStringLiteral("auswertungsWahl")};

const FutureProvider<Auswertung> auswertungProvider{
    QStringLiteral("auswertung"),
    [](Ref ref) -> QCoro::Task<Auswertung> {
        const AuswertungsWahl wahl = ref.watch(auswertungsWahlProvider);
        const auto repository = ref.watch(uebersichtRepositoryProvider);
        Auswertung auswertung = co_await repository->auswertung(wahl.alle, wahl.jahr);
        co_return auswertung;
    },
    {.autoDispose = true}};

ProtokollWahl ProtokollWahlController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    return {};
}

const NotifierProvider<ProtokollWahlController> protokollWahlProvider{QStringLiteral("protokollWahl")};

const FutureProvider<Protokollseite> protokollProvider{
    QStringLiteral("protokoll"),
    [](Ref ref) -> QCoro::Task<Protokollseite> {
        // The selection is a copy in the coroutine's own frame, so it stays unchanged while the
        // request is under way.
        const ProtokollWahl wahl = ref.watch(protokollWahlProvider);
        const auto repository = ref.watch(uebersichtRepositoryProvider);
        Protokollseite seite = co_await repository->protokoll(wahl.bereich, wahl.seite);
        co_return seite;
    },
    {.autoDispose = true}};

} // namespace quorvel
