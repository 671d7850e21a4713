/*
 * Brings a project on screen from two entries: oeffneProjektMitKarte starts from an id and must
 * fetch the project before it can open the tab, while the hook registered at static initialisation
 * gets the project as JSON and opens it without a request. The optional projekt carries the
 * outcome of the fetch past the catch blocks to the choice at the end.
 */
#include "projekt_oeffnen.h"

#include "core/async/taskscope.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "core/providers/zukunft.h"
#include "features/material/presentation/artikel_nahtstellen.h"
#include "features/projekte/models/projekt.h"
#include "features/projekte/presentation/projekt_providers.h"

namespace quorvel::projekt_oeffnen {

QCoro::Task<> oeffneProjektMitKarte(ProviderContainer &container, qint64 projektId)
{
    const bool darf = co_await navigation::darfVerlassen(container);
    if (!darf)
        co_return;
    std::optional<Projekt> projekt;
    try {
        // Named first: g++ 12 miscompiles aggregates made inside a co_await operand.
        const auto quelle = projektDetailProvider(projektId);
        const ProjektDetail detail = co_await zukunft(container, quelle);
        projekt = detail.projekt;
    } catch (const Abgebrochen &) {
        // Cancellation goes on to the caller; the catch-all below would turn it into a page
        // change.
        throw;
    } catch (...) {
        // The page shows the failure itself.
    }
    NavigationController &navigation = container.read(navigationProvider.notifier());
    if (projekt)
        navigation.oeffneProjekt(*projekt);
    else
        navigation.zeigeProjekt(projektId);
}

// The bookings on an article's page open their project.
const bool projektAusBelegung = (material::artikel_nahtstellen::projektOeffnen() =
    [](ProviderContainer &container, const JsonWert &projekt) {
        container.read(navigationProvider.notifier()).oeffneProjekt(Projekt::fromJson(projekt));
    }, true);

} // namespace quorvel::projekt_oeffnen
