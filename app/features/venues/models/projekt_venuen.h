#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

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
};

// One venue assigned to a project. Reading fails only for a missing or unusable "id".
struct ProjektVenue
{
    qint64 id = 0; // of the assignment
    qint64 venueId = 0;
    bool hauptort = false;
    bool inDispo = false;
    VenueKopie kopie;

    static ProjektVenue fromJson(const JsonWert &json);
};

// The venues of one project ("GET /projekte/{id}/venues").
struct ProjektVenuen
{
    QList<ProjektVenue> venues;
    std::optional<qint64> zollId;
    std::optional<qint64> mailId;
    QList<JsonObjekt> eintraege; // the schedule's entries with their venue, for the venues tab

    static ProjektVenuen fromJson(const JsonWert &json);

    // The first venue flagged as the main place, or none.
    std::optional<ProjektVenue> hauptort() const;
};

} // namespace quorvel
