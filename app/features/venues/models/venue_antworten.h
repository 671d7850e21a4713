#pragma once

#include "venue.h"
#include "venue_pruefung.h"

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

// The small answers of the venue calls beside the records.
namespace quorvel::venues {

// The venues a choice offers; `venuesGekuerzt` when the server cut the list short.
struct VenueOptionen
{
    QList<Venue> venues;
    bool venuesGekuerzt = false;

    static VenueOptionen fromJson(const JsonWert &json);
};

// What an upload stored: the number of files, and one text per refused file.
struct UploadErgebnis
{
    qint64 hochgeladen = 0;
    QStringList fehler;

    static UploadErgebnis fromJson(const JsonWert &json);
};

// What deleting did: a venue in use is deactivated instead, `projekte` says by how many.
struct LoeschErgebnis
{
    bool geloescht = false;
    bool stillgelegt = false;
    qint64 projekte = 0;

    static LoeschErgebnis fromJson(const JsonWert &json);
};

// The server does not offer the place search (HTTP 404 or 405).
class SucheNichtDa : public std::exception
{
public:
    const char *what() const noexcept override { return "SucheNichtDa"; }
};

// The countries of "laender" in their order; an entry without a code is skipped.
QList<Land> laenderAusJson(const JsonWert &json);

} // namespace quorvel::venues
