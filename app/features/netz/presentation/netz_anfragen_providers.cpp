#include "netz_anfragen_providers.h"

#include "core/api/api_providers.h"
#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/formatfehler.h"
#include "core/storage/storage_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<NetzAnfragenRepository>> netzAnfragenRepositoryProvider{
    QStringLiteral("netzAnfragenRepository"),
    [](Ref &ref) { return std::make_shared<NetzAnfragenRepository>(ref.watch(apiClientProvider)); }};

const NotifierProvider<NetzAnfragenController> netzAnfragenProvider{QStringLiteral("netzAnfragen"), {.autoDispose = true}};

const NotifierProvider<NetzReiterWunschController> netzReiterWunschProvider{QStringLiteral("netzReiterWunsch")};

QCoro::Task<std::optional<NetzAnfragenStand>> NetzAnfragenController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    const auto repository = ref.watch(netzAnfragenRepositoryProvider);
    std::optional<NetzAnfragenStand> stand = co_await repository->laden();
    co_return stand;
}

void NetzAnfragenController::einsetzen(const NetzAnfrageErgebnis &ergebnis)
{
    const auto *stand = state().valueOrNull();
    if (!stand || !stand->has_value())
        return;
    NetzAnfragenStand neu = (*stand)->mit(ergebnis.roh);
    setState(AsyncValue<std::optional<NetzAnfragenStand>>::data(std::move(neu)));
}

namespace {

// Merges the answer into the list when it is alive, else lets whoever watches it next load it.
// A write the server carried out is not reported as failed because its answer holds a row that
// cannot be read: the list then loads afresh.
void netzStand(ProviderContainer &container, const NetzAnfrageErgebnis &ergebnis)
{
    if (!container.existiert(netzAnfragenProvider)) {
        container.invalidate(netzAnfragenProvider);
        return;
    }
    try {
        container.read(netzAnfragenProvider.notifier()).einsetzen(ergebnis);
    } catch (const FormatFehler &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Antwort auf die Netzanfrage unlesbar: ") + e.text;
        container.invalidate(netzAnfragenProvider);
    }
}

// A write whose answer could not be read was carried out all the same: the requests are read
// again, and the user reads the kit's words for it. Any other failure passes on.
QString erledigtOderWeiter(ProviderContainer &container, const std::weak_ptr<bool> &lebt, std::exception_ptr fehler)
{
    if (einmalig::lageVon(fehler) != einmalig::Lage::erledigt)
        std::rethrow_exception(fehler);
    if (!lebt.expired())
        container.invalidate(netzAnfragenProvider);
    return einmalig::erledigtOhneAntwort();
}

} // namespace

QCoro::Task<QString> netzAnfrageStellen(ProviderContainer &container, NetzTexte daten)
{
    const std::weak_ptr<bool> lebt = container.lebenszeichen();
    const auto repository = container.read(netzAnfragenRepositoryProvider);
    std::exception_ptr fehler;
    try {
        const NetzAnfrageErgebnis ergebnis = co_await repository->stellen(std::move(daten));
        if (!lebt.expired())
            netzStand(container, ergebnis);
        co_return ergebnis.meldung;
    } catch (...) {
        fehler = std::current_exception();
    }
    co_return erledigtOderWeiter(container, lebt, fehler);
}

QCoro::Task<QString> netzAnfrageHandeln(ProviderContainer &container, qint64 id, QString aktion, NetzTexte felder)
{
    const std::weak_ptr<bool> lebt = container.lebenszeichen();
    const auto repository = container.read(netzAnfragenRepositoryProvider);
    std::exception_ptr fehler;
    try {
        const NetzAnfrageErgebnis ergebnis = co_await repository->handeln(id, std::move(aktion), std::move(felder));
        if (!lebt.expired())
            netzStand(container, ergebnis);
        co_return ergebnis.meldung;
    } catch (...) {
        fehler = std::current_exception();
    }
    co_return erledigtOderWeiter(container, lebt, fehler);
}

} // namespace quorvel
