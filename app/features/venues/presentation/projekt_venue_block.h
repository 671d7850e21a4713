#pragma once

#include "features/venues/models/projekt_venuen.h"
#include "features/venues/models/venue.h"

#include "core/providers/asyncvalue.h"
#include "core/providers/provider.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quorvel {
class Beschreibungsliste;
class Haken;
class Knopf;
class Kasten;
class TextKnopf;
class Verweis;
} // namespace quorvel

namespace quorvel::venues {

class Sperre;
class VenueMarke;

// What the live view shows of a venue on request: contacts, properties, site notes, plans and
// photos, which are never copied into a project. It watches the venue's detail only while
// shown, so every showing loads it anew.
class LiveAusVenue : public QWidget
{
    Q_OBJECT
public:
    explicit LiveAusVenue(qint64 venueId, QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    qint64 venueId() const { return m_venueId; }
    bool gezeigt() const { return m_gezeigt; }
    void schalte();

private:
    void zeige(const AsyncValue<VenueDetail> &wert);

    ProviderContainer &m_container;
    qint64 m_venueId;
    bool m_gezeigt = false;
    QObject *m_abo = nullptr;
    TextKnopf *m_knopf;
    QVBoxLayout *m_unten;
};

// What the tab hands a venue block: the assignment, the number of assignments, the rights and
// its busy flag.
struct VenueBlockDaten
{
    ProjektVenue pv;
    qsizetype anzahl = 0;
    bool darfAendern = false;     // "projects.edit"
    bool darfVenuesSehen = false; // "venues.view"
    bool beschaeftigt = false;
};

// The four actions of a block, run by the tab with the assignment's id.
struct VenueBlockAktionen
{
    std::function<void(qint64)> zumHauptort;
    std::function<void(qint64)> aktualisieren;
    std::function<void(qint64)> entfernen;
    std::function<void(qint64, bool)> dispo;
};

// One venue assigned to the project (key "pv-<id>"): star, name and badges, the actions on the
// assignment, the project's copy of the address data, its drift from the venue, the dispatch
// choice and the live view. It sends nothing itself; a reload hands it new data in place, so an
// open live view stays open.
class VenueBlock : public QWidget
{
    Q_OBJECT
public:
    VenueBlock(VenueBlockAktionen aktionen, QWidget *parent = nullptr,
               ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const VenueBlockDaten &daten);
    LiveAusVenue *live() const { return m_live; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void zeigeKopf(const VenueBlockDaten &d);
    void zeigeKnoepfe(const VenueBlockDaten &d);
    void zeigeUnterschiede(const ProjektVenue &pv);

    ProviderContainer &m_container;
    VenueBlockAktionen m_aktionen;
    qint64 m_id = 0;
    qint64 m_venueId = 0;
    bool m_hauptort = false;
    QLabel *m_stern;
    Verweis *m_link;
    QLabel *m_name;
    VenueMarke *m_marke;
    VenueMarke *m_status;
    QWidget *m_knopfZeile;
    Knopf *m_haupt;
    Knopf *m_aktualisieren;
    Knopf *m_weg;
    QLabel *m_pflicht;
    Beschreibungsliste *m_werte;
    QWidget *m_unterschied;
    QVBoxLayout *m_unterschiedZeilen;
    QLabel *m_immerDispo;
    Haken *m_dispo;
    Sperre *m_dispoSperre;
    QVBoxLayout *m_spalte;
    LiveAusVenue *m_live = nullptr;
};

namespace venue_block {

// The label of a differing field: the server's, else the German one of the field, else the
// field's key.
QString feldBezeichnung(const KopieUnterschied &u);
// The heading of the drift box, with the date of the copy when "kopiert_am" carries one.
QString unterschiedTitel(const QString &kopiertAm);

} // namespace venue_block
} // namespace quorvel::venues
