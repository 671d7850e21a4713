/*
 * Loads the partner state and runs partner actions, each answered one followed by a fresh load.
 * handeln() sends the action through the repository, lets neuLaden() replace the state and returns
 * the message. A failed action reaches the caller as an exception, whereas a failed load
 * afterwards is just logged, so that a finished action does not look like a failed one.
 */
#include "netz_partner_providers.h"

#include "core/api/api_providers.h"
#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/async/taskscope.h"
#include "core/storage/storage_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<NetzPartnerRepository>> netzPartnerRepositoryProvider{
    QStringLiteral("netzPartnerRepository"),
    [](Ref &ref) { return std::make_shared<NetzPartnerRepository>(ref.watch(apiClientProvider)); }};

const NotifierProvider<NetzPartnerController> netzPartnerProvider{QStringLiteral("netzPartner")};

namespace {

// The action is done; only the list shown may be out of date.
void loggeNeuladen(std::exception_ptr fehler)
{
    QString text;
    try {
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        text = e.displayMessage();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("unbekannter Fehler");
    }
    qCWarning(quorvelLog).noquote() << QStringLiteral("Partnerstand nach der Aktion nicht geladen: ") + text;
}

} // namespace

QCoro::Task<std::optional<NetzPartnerStand>> NetzPartnerController::build(Ref ref)
{
    // The value is not used; watching ties the state to the session, so that a change of session
    // loads it again.
    ref.watch(sitzungProvider);
    const auto repository = ref.watch(netzPartnerRepositoryProvider);
    std::optional<NetzPartnerStand> stand = co_await repository->laden();
    co_return stand;
}

QCoro::Task<QString> NetzPartnerController::handeln(QString aktion, JsonWert daten)
{
    const Ref r = ref();
    const auto repository = r.read(netzPartnerRepositoryProvider);
    QString meldung;
    // Errors are carried out of the handlers because co_await is not allowed inside a catch block,
    // and the reload has to come after it.
    std::exception_ptr schreibfehler;
    try {
        const NetzPartnerAntwort antwort = co_await repository->handeln(std::move(aktion), std::move(daten));
        meldung = antwort.meldung;
    } catch (...) {
        schreibfehler = std::current_exception();
    }
    // Done, but its answer unreadable: the partners are read again as after any answer.
    if (schreibfehler) {
        if (einmalig::lageVon(schreibfehler) != einmalig::Lage::erledigt)
            std::rethrow_exception(schreibfehler);
        meldung = einmalig::erledigtOhneAntwort();
    }
    // If the controller went away during the request, the message still counts but there is no
    // state left to reload.
    if (!r.lebt())
        co_return meldung;
    std::exception_ptr fehler;
    try {
        co_await neuLaden();
    } catch (const Abgebrochen &) {
        // Cancellation has to reach the caller and must not end up in the log as a load error.
        throw;
    } catch (...) {
        fehler = std::current_exception();
    }
    if (fehler)
        loggeNeuladen(fehler);
    co_return meldung;
}

QCoro::Task<> NetzPartnerController::neuLaden()
{
    const Ref r = ref();
    const auto repository = r.read(netzPartnerRepositoryProvider);
    std::optional<NetzPartnerStand> stand = co_await repository->laden();
    // Checked again because the controller may have gone while the load was waiting.
    if (r.lebt())
        setState(AsyncValue<std::optional<NetzPartnerStand>>::data(std::move(stand)));
}

} // namespace quorvel
