#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

// What the server sends about venues, read once and never changed: a screen that changes a
// venue shows the fresh record of the write's answer instead.
namespace quorvel::venues {

// One venue as lists and the detail answer carry it. Reading fails only for a missing or
// unusable "id"; every other value takes its default.
struct Venue
{
    qint64 id = 0;
    QString name;
    QString street;
    QString zip;
    QString city;
    QString country; // a two-letter code such as "DE"; empty for none
    QString phone;
    QString accessInfo;
    QString siteInfo;
    std::optional<double> lat;
    std::optional<double> lng;
    bool geoAuto = true; // the server finds the position from the address
    QString geoAt;       // ISO date-time of the last determination
    QString geoStatus;   // "nicht_gefunden", "fehler", "aus" or empty
    bool isActive = true; // false: deactivated ("stillgelegt")
    qint64 kontakte = 0;
    qint64 fotos = 0;
    qint64 plaene = 0;
    qint64 projekte = 0;

    static Venue fromJson(const JsonWert &json);

    // Street and ortZeile joined by ", ", empty parts left out (a part of blanks stays).
    QString anschrift() const;
    // Zip and city joined by a blank, empty parts left out.
    QString ortZeile() const;
    // The sentence that explains where the position comes from.
    QString geoText() const;
    // The same venue, active or deactivated.
    Venue mitAktiv(bool aktiv) const;
    bool hatPosition() const { return lat && lng; }
};

// One page of the venue list.
struct VenueSeite
{
    QList<Venue> venues;
    qint64 gesamt = 0;
    qint64 seite = 1;
    qint64 seiten = 1;

    static VenueSeite fromJson(const JsonWert &json);
};

// A free property of a venue.
struct VenueEigenschaft
{
    QString name;
    QString wert;

    static VenueEigenschaft fromJson(const JsonWert &json);
};

// A contact person at the venue.
struct VenueKontakt
{
    std::optional<qint64> id; // absent for a contact not stored yet
    QString name;
    QString rolle;
    QString telefon;
    QString email;
    bool crew = false; // given to the crew

    static VenueKontakt fromJson(const JsonWert &json);

    // The contact as a venue write sends it: the four texts always, "crew" "1" only when set,
    // never the id.
    JsonWert nutzlast() const;
};

// A photo, plan or other file of the venue.
struct VenueDatei
{
    qint64 id = 0;
    QString art = QStringLiteral("sonstiges"); // "foto" for a photo; anything else is a plan
    QString titel;
    QString name; // the stored file name
    QString typ;  // the extension, such as "pdf"
    qint64 bytes = 0;
    bool crew = false; // visible to the crew in the portal
    bool hatVorschau = false;

    static VenueDatei fromJson(const JsonWert &json);

    bool istFoto() const { return art == u"foto"; }
    // The title, else the file name, else "Foto" or "Plan".
    QString anzeige() const;
};

// A project that uses the venue.
struct VenueProjekt
{
    qint64 id = 0;
    QString nummer;
    QString name;
    QString von;
    QString bis;
    bool hauptort = false;

    static VenueProjekt fromJson(const JsonWert &json);
};

// Everything about one venue: the detail answer and the answer of every write that changes it.
struct VenueDetail
{
    Venue venue;
    QList<VenueEigenschaft> eigenschaften;
    QList<VenueKontakt> kontakte;
    QList<VenueDatei> dateien;
    std::optional<QString> karteUrl; // the server-made map image; none without
    std::optional<QString> osmUrl;
    QList<VenueProjekt> projekte;

    static VenueDetail fromJson(const JsonWert &json);

    QList<VenueDatei> fotos() const;
    // Every file that is no photo, "sonstiges" included.
    QList<VenueDatei> plaene() const;
};

} // namespace quorvel::venues
