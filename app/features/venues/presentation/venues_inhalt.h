#pragma once

#include "core/providers/provider.h"
#include "features/venues/models/venue.h"

#include <QWidget>

#include <optional>

namespace quorvel {
class Haken;
class ListenKoerper;
class NavigationController;
class Seitenkopf;
class SuchFeld;
} // namespace quorvel

namespace quorvel::venues {

struct VenueFilter;

// The page of the area "Venues" (key "bereich-venues"): the firm's venues one server page at a
// time, with the waiting search and the two boxes for venues without a position and deactivated
// ones. It holds nothing itself: it shows venueListeProvider and replaces venueFilterProvider's
// filter, which outlives the page until the user signs in to another server.
class VenuesInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit VenuesInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    Seitenkopf *kopf() const { return m_kopf; }
    SuchFeld *suche() const { return m_suche; }
    ListenKoerper *tabelle() const { return m_tabelle; }

private:
    VenueFilter filter() const;
    void setze(const VenueFilter &filter);
    NavigationController &navigation() const;
    void zeigeTitel();
    void zeigeRecht(bool darf);
    QWidget *zeigeListe(const VenueSeite &seite);

    ProviderContainer &m_container;
    Seitenkopf *m_kopf;
    SuchFeld *m_suche;
    Haken *m_ohnePosition;
    Haken *m_stillgelegte;
    ListenKoerper *m_tabelle;
    std::optional<qint64> m_gesamt;
};

} // namespace quorvel::venues
