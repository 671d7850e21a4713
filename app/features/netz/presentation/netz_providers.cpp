/*
 * Provides the repository for the firm's participation in the network and the controller holding
 * its state. build loads that state; pruefen and speichern put the server's answer straight into
 * it, without another load.
 */
#include "netz_providers.h"

#include "core/api/api_providers.h"
#include "core/storage/storage_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<NetzRepository>> netzRepositoryProvider{
    QStringLiteral("netzRepository"),
    [](Ref &ref) { return std::make_shared<NetzRepository>(ref.watch(apiClientProvider)); }};

const NotifierProvider<NetzController> netzProvider{QStringLiteral("netz"), {.autoDispose = true}};

QCoro::Task<std::optional<NetzStand>> NetzController::build(Ref ref)
{
    // The value is not used: watching it makes a change there run build again.
    ref.watch(sitzungProvider);
    const auto repository = ref.watch(netzRepositoryProvider);
    std::optional<NetzStand> stand = co_await repository->laden();
    co_return stand;
}

QCoro::Task<NetzPruefung> NetzController::pruefen()
{
    // Taken before the co_await, so that lebt() can tell afterwards whether the provider, which is
    // disposed of automatically, still stands.
    const Ref r = ref();
    const auto repository = r.read(netzRepositoryProvider);
    NetzPruefung pruefung = co_await repository->pruefen();
    if (pruefung.netz && r.lebt())
        setState(AsyncValue<std::optional<NetzStand>>::data(pruefung.netz));
    co_return pruefung;
}

QCoro::Task<NetzStand> NetzController::speichern(JsonWert felder)
{
    const Ref r = ref();
    const auto repository = r.read(netzRepositoryProvider);
    NetzStand stand = co_await repository->speichern(std::move(felder));
    if (r.lebt())
        setState(AsyncValue<std::optional<NetzStand>>::data(stand));
    co_return stand;
}

} // namespace quorvel
