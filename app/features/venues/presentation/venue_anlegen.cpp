/*
 * Creates a venue in two steps: a search for similar venues, which can end with the user taking an
 * existing one, then the write itself. The fields of the result tell how it ended: an id, failure
 * sentences, or neither. The key's holder `m_pfand` outlives the single call, so a repeated
 * attempt has to go through the same VenueAnlage object to reuse its key.
 */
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
    // The widget can be destroyed during the search or the question; the pointer then turns null
    // and the creation stops before anything is written.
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

    const auto repository = container.read(venueRepositoryProvider);
    // Holds its own copies of repository and body, because it is handed on and called from there
    // with the key.
    const auto vorgang = [repository, koerper](QString schluessel) { return repository->anlegen(koerper, schluessel); };
    std::exception_ptr fehler;
    try {
        const VenueDetail neu = co_await einmalig::einmalig(kontext, vorgang, m_pfand, koerper.alsJson());
        AnlegeAusgang ausgang;
        ausgang.id = neu.venue.id;
        co_return ausgang;
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        fehler = std::current_exception();
    }
    AnlegeAusgang ausgang;
    ausgang.fehler = venue_aktionen::fehlerSaetze(fehler);
    ausgang.erledigt = einmalig::lageVon(fehler) == einmalig::Lage::erledigt;
    if (ausgang.erledigt)
        container.invalidate(venueListeProvider);
    co_return ausgang;
}

} // namespace quorvel::venues
