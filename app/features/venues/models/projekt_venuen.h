#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

// The venues of one project as GET "/projekte/{id}/venues" and every project-venue action answer
// them. Ids of assignments ("pv", an entry's "venue_id", "zoll_id", "mail_id") name a
// ProjektVenue, never a venue's master record; 0 or absent means the main place.
namespace quorvel::venues {

// The project's own copy of a venue's data. Every text is "" when missing.
struct VenueKopie
{
    QString name;
    QString street;
    QString zip;
    QString city;
    QString country;
    QString phone;
    QString accessInfo;

    static VenueKopie fromJson(const JsonWert &json);

    // Street and "<zip> <city>" joined by ", ", empty parts left out; "" when all are empty.
    QString anschrift() const;
    // The address followed by " · " and the country's German name (the code itself for one the
    // built-in list lacks); "" without an address, also when a country is set.
    QString anschriftMitLand() const;
};

// A field in which the copy differs from the venue's master data now.
struct KopieUnterschied
{
    QString feld; // the key in the copy: "name", "street", …
    QString kopie;
    QString venue;
    QString bezeichnung; // the server's label of the field

    static KopieUnterschied fromJson(const JsonWert &json);
};

// A phase or milestone of the project's schedule with the assignment it takes place at.
struct VenueEintrag
{
    QString typ = QStringLiteral("phase"); // or "meilenstein"
    qint64 id = 0;
    QString name;
    QString von;
    QString bis;
    std::optional<qint64> venueId; // an assignment id; absent or 0: the main place

    static VenueEintrag fromJson(const JsonWert &json);
};

// One venue assigned to the project. Reading fails only for a missing or unusable "id".
struct ProjektVenue
{
    qint64 id = 0;      // of the assignment
    qint64 venueId = 0; // of the venue's master record; 0: none known
    bool hauptort = false;
    bool inDispo = false; // listed on the dispatch sheet (the main place always is)
    VenueKopie kopie;
    QString kopiertAm;
    QList<KopieUnterschied> unterschiede;
    bool venueAktiv = true;
    QString status; // of the master record: "aktiv", "stillgelegt", "geloescht" or ""

    static ProjektVenue fromJson(const JsonWert &json);

    bool hatUnterschied() const { return !unterschiede.isEmpty(); }
};

// The venues of one project.
struct ProjektVenuen
{
    QList<ProjektVenue> venues;
    std::optional<qint64> zollId; // the assignment whose country counts for customs
    std::optional<qint64> mailId; // the assignment that fills the mail placeholders
    QList<VenueEintrag> eintraege;

    static ProjektVenuen fromJson(const JsonWert &json);

    // The first venue flagged as the main place, or none.
    std::optional<ProjektVenue> hauptort() const;
    // The assignment with this id, or none.
    std::optional<ProjektVenue> verbindung(std::optional<qint64> id) const;
    // Neither main place nor on the dispatch sheet.
    QList<ProjektVenue> ausgeblendet() const;
    // The main places first, then the others on the dispatch sheet, each in the answer's order.
    QList<ProjektVenue> inDerDispo() const;
    // The entries bound to an assignment of this record that is not a main place.
    QList<VenueEintrag> orteImZeitplan() const;
};

} // namespace quorvel::venues
