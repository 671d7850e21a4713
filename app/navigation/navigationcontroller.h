#pragma once

#include "navigationsstand.h"

#include "core/api/sitzungsstelle.h"
#include "core/providers/provider.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace quorvel {

struct Projekt;

// Tells a sign-in as another user from the return of the one before: the account of each
// sign-in is compared with the last one seen, across sign-outs and the time a sign-in runs.
class NeuesKonto
{
public:
    // Starts from the account known now.
    void beginne(Ref &ref);
    // Whether `konto` is someone else than the last account seen; remembers it.
    bool istAnderes(const std::optional<Konto> &konto);

private:
    std::optional<Konto> m_letztes;
};

// The one way to move between pages. Every operation replaces the whole state at once; none
// asks the leave guard (callers await navigation::darfVerlassen first). The state starts at
// "Übersicht" and starts there again for the next person: whenever the session counter changes
// (a sign-in to another server) and on a sign-in as another user of the same server. A sign-out
// alone keeps it, and so does a sign-in as the same user.
class NavigationController final : public Notifier<NavigationsStand>
{
public:
    static constexpr int verlaufGrenze = 30;

    NavigationsStand build(Ref ref) override;

    void geheZu(Bereich bereich);
    // Without `reiter`: the last page of the project's tab, else its positions.
    void zeigeProjekt(qint64 projektId, std::optional<Reiter> reiter = std::nullopt);
    void zeigeBeleg(qint64 belegId, std::optional<qint64> projektId = std::nullopt);
    void zeigeBedarf(qint64 bedarfId, qint64 projektId);
    void zeigeNachtrag(qint64 nachtragId, qint64 projektId);
    void zeigeKosten(qint64 projektId);
    void zeigeKunde(qint64 kundeId);
    void zeigeKundenFormular(std::optional<qint64> kundeId = std::nullopt, bool lieferant = false);
    void zeigeProjektFormular(std::optional<qint64> kundeId = std::nullopt,
                              std::optional<qint64> projektId = std::nullopt);
    void zeigeArtikel(qint64 artikelId);
    void zeigeArtikelFormular(std::optional<qint64> artikelId = std::nullopt, bool dienst = false,
                              std::optional<QString> preisart = std::nullopt);
    void zeigeVenue(qint64 venueId);
    void zeigeVenueFormular();
    void zeigeFreelancer(qint64 freelancerId);
    void zeigeFreelancerFormular(std::optional<qint64> freelancerId = std::nullopt);
    void zeigeGewerke();
    void zeigeBriefkopfFormular(std::optional<qint64> briefkopfId = std::nullopt);
    void zeigeVorlageFormular(std::optional<qint64> vorlageId = std::nullopt);
    void zeigeBenutzerFormular(std::optional<qint64> benutzerId = std::nullopt);

    // Opens the project in a tab (an existing tab is kept as it is), remembers it as recently
    // opened and shows the tab's last page.
    void oeffneProjekt(const Projekt &projekt);
    // Closes the tab and drops the project's pages from the history. When it was shown, the
    // positions of the rightmost remaining tab follow, or "Projekte".
    void schliesseProjekt(qint64 projektId);
    // Switches the tab of the project page in place, without a history entry.
    void waehleReiter(Reiter reiter);
    // Makes sure the project has a tab, without moving.
    void stelleReiterSicher(const Projekt &projekt);
    // Number, name and customer of the project's tab after an edit.
    void aktualisiereOffenes(const Projekt &projekt);
    void vor();
    void zurueck();

private:
    void gehe(const Ziel &ziel);
    void gehe(const Ziel &ziel, QList<OffenesProjekt> offene);

    NeuesKonto m_konto;
};

// The ids of the five projects opened last, newest first. Emptied for the next person, as the
// navigation state is.
class ZuletztGeoeffnet final : public Notifier<QList<qint64>>
{
public:
    static constexpr int grenze = 5;

    QList<qint64> build(Ref ref) override;

    void merke(qint64 projektId);
    void vergiss(const QList<qint64> &ids);

private:
    NeuesKonto m_konto;
};

extern const NotifierProvider<NavigationController> navigationProvider;
extern const NotifierProvider<ZuletztGeoeffnet> zuletztGeoeffnetProvider;

namespace navigation {

// Goes to a sidebar area once the leave guard allows it (a breadcrumb's link back).
QCoro::Task<> geheZuNachFrage(Bereich bereich, ProviderContainer &container = ProviderContainer::aktuell());

} // namespace navigation

} // namespace quorvel
