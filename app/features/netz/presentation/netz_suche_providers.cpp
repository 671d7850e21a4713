/*
 * Provides the search's repository, the probe for whether the server offers the search, and the
 * two pieces of state that outlast the widgets: the pending pre-fill and the last search. The
 * probe and both states watch the session, so a change there runs the probe again and empties the
 * states.
 */
#include "netz_suche_providers.h"

#include "core/api/api_providers.h"
#include "core/storage/storage_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<NetzSucheRepository>> netzSucheRepositoryProvider{
    QStringLiteral("netzSucheRepository"),
    [](Ref &ref) { return std::make_shared<NetzSucheRepository>(ref.watch(apiClientProvider)); }};

// Not disposed when nobody watches: the probe runs once per server.
const FutureProvider<bool> netzSucheDaProvider{QStringLiteral("netzSucheDa"), [](Ref ref) -> QCoro::Task<bool> {
                                                   // The value is not needed, only the dependency; it
                                                   // is registered before the coroutine first waits.
                                                   ref.watch(sitzungProvider);
                                                   const auto repository = ref.watch(netzSucheRepositoryProvider);
                                                   const bool da = co_await repository->verfuegbar();
                                                   co_return da;
                                               }};

const NotifierProvider<NetzSucheVorgabeController> netzSucheVorgabeProvider{QStringLiteral("netzSucheVorgabe")};

const NotifierProvider<NetzSucheVerlaufController> netzSucheVerlaufProvider{QStringLiteral("netzSucheVerlauf")};

std::optional<NetzSucheVorgabe> NetzSucheVorgabeController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    return std::nullopt;
}

std::optional<NetzSucheVerlauf> NetzSucheVerlaufController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    return std::nullopt;
}

void NetzSucheVerlaufController::eingeladen(qint64 firmaId)
{
    // mitEingeladen() yields a changed history, and setting it as the state is what tells the
    // watchers about the invitation.
    if (const auto &verlauf = state())
        setState(verlauf->mitEingeladen(firmaId));
}

} // namespace quorvel
