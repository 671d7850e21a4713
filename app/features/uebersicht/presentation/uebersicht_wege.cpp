/*
 * Carries the dashboard's clicks over to the app's navigation. Most ways hand a small step to
 * nachFrage, which runs it in the object's task scope once the leave guard has said yes. Opening a
 * project is the exception: it awaits a helper that also looks after the project's tab.
 */
#include "uebersicht_wege.h"

#include "features/material/models/material_filter.h"
#include "features/material/presentation/material_providers.h"
#include "features/projekte/presentation/projekt_oeffnen.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"

namespace quorvel::uebersicht {

void Wege::nachFrage(std::function<void(NavigationController &)> schritt)
{
    m_scope.starte([this, schritt = std::move(schritt)]() -> QCoro::Task<> {
        const bool darf = co_await navigation::darfVerlassen(m_container);
        if (darf)
            schritt(m_container.read(navigationProvider.notifier()));
    });
}

void Wege::geheZu(Bereich bereich)
{
    nachFrage([bereich](NavigationController &nav) { nav.geheZu(bereich); });
}

void Wege::oeffneProjekt(qint64 projektId)
{
    m_scope.starte([this, projektId]() -> QCoro::Task<> {
        co_await projekt_oeffnen::oeffneProjektMitKarte(m_container, projektId);
    });
}

void Wege::zeigeArtikel(qint64 artikelId)
{
    nachFrage([artikelId](NavigationController &nav) { nav.zeigeArtikel(artikelId); });
}

void Wege::zeigeKosten(qint64 projektId)
{
    nachFrage([projektId](NavigationController &nav) { nav.zeigeKosten(projektId); });
}

void Wege::zeigeProjektFormular()
{
    nachFrage([](NavigationController &nav) { nav.zeigeProjektFormular(); });
}

void Wege::zurListe(const QString &hinweis)
{
    nachFrage([this, hinweis](NavigationController &nav) {
        // The filter starts from an empty MaterialFilter, not from the current one, so only the
        // hint is left in it. It is set before geheZu, so the list opens already filtered, and
        // inside the step, so a refusal by the guard leaves the old filter alone.
        material::MaterialFilter::Aenderung nurHinweis;
        nurHinweis.hinweis = hinweis;
        m_container.read(material::materialFilterProvider.notifier()).setze(material::MaterialFilter().mit(nurHinweis));
        nav.geheZu(Bereich::material);
    });
}

} // namespace quorvel::uebersicht
