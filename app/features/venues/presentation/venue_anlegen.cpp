#include "venue_anlegen.h"

#include "venue_aktionen.h"
#include "venue_providers.h"

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/async/taskscope.h"

#include <QPointer>

#include <variant>

namespace quorvel::venues {

QCoro::Task<AnlegeAusgang> VenueAnlage::anlegen(QWidget *kontext, ProviderContainer &container, JsonWert koerper,
                                               QString nehmenText)
{
    const QPointer<QWidget> da(kontext);
    const QList<AehnlicheVenue> aehnliche = co_await venue_aktionen::sucheAehnliche(
        container, koerper["city"].toText(), koerper["name"].toText(), koerper["street"].toText(), koerper["zip"].toText());
    if (!da)
        co_return AnlegeAusgang{};
    if (!aehnliche.isEmpty()) {
        const std::optional<DublettenAntwort> antwort = co_await venue_aktionen::frageDubletten(kontext, aehnliche, nehmenText);
        if (!da || !antwort)
            co_return AnlegeAusgang{};
        if (const auto *nehmen = std::get_if<DieseNehmen>(&*antwort)) {
            AnlegeAusgang ausgang;
            ausgang.id = nehmen->id;
            co_return ausgang;
        }
    }

    // A changed body is another creation: it gets its own key.
    const QByteArray text = koerper.alsJson();
    if (m_schluessel.isEmpty() || text != m_koerper) {
        m_schluessel = einmalig::neuerSchluessel();
        m_koerper = text;
    }
    const auto repository = container.read(venueRepositoryProvider);
    const auto vorgang = [repository, koerper](QString schluessel) { return repository->anlegen(koerper, schluessel); };
    const QString schluessel = m_schluessel;
    std::exception_ptr fehler;
    bool wiederholbar = false;
    try {
        const VenueDetail neu = co_await einmalig::einmalig(kontext, vorgang, schluessel);
        AnlegeAusgang ausgang;
        ausgang.id = neu.venue.id;
        co_return ausgang;
    } catch (const Abgebrochen &) {
        throw;
    } catch (const ApiException &e) {
        wiederholbar = e.wiederholbar();
        fehler = std::current_exception();
    } catch (...) {
        fehler = std::current_exception();
    }
    // The server may still hold a repeatable attempt: the next press sends the same key.
    if (!wiederholbar)
        m_schluessel.clear();
    AnlegeAusgang ausgang;
    ausgang.fehler = venue_aktionen::fehlerSaetze(fehler);
    co_return ausgang;
}

} // namespace quorvel::venues
