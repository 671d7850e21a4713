#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "navigation/bereich.h"

#include <QString>

#include <functional>

namespace quorvel {
class NavigationController;
}

namespace quorvel::uebersicht {

// Where the dashboard leads: every way asks the leave guard first and then moves. The ways of
// one tile or card run in its own scope, which ends with it.
class Wege
{
public:
    explicit Wege(ProviderContainer &container) : m_container(container) {}

    ProviderContainer &container() const { return m_container; }

    void geheZu(Bereich bereich);
    // With its tab, or its page alone when the project cannot be loaded.
    void oeffneProjekt(qint64 projektId);
    void zeigeArtikel(qint64 artikelId);
    void zeigeKosten(qint64 projektId);
    // The form of a new project.
    void zeigeProjektFormular();
    // The equipment list with nothing but this hint ("knapp" or "pruefung"): search, category,
    // kind and period are dropped.
    void zurListe(const QString &hinweis);

private:
    // Runs the step once the leave guard allows it.
    void nachFrage(std::function<void(NavigationController &)> schritt);

    ProviderContainer &m_container;
    TaskScope m_scope{QStringLiteral("Übersicht")};
};

} // namespace quorvel::uebersicht
