#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// A project as the server lists it. Reading fails only for a missing or unusable "id".
struct Projekt
{
    qint64 id = 0;
    QString number;
    QString name;
    QString status; // a code of format::projektStatus
    std::optional<QString> company;
    std::optional<QString> location; // "location", else "location_city"
    std::optional<QString> reserveStart;
    std::optional<QString> reserveEnd;
    std::optional<QString> usageStart;
    std::optional<QString> usageEnd;
    std::optional<QString> billingType;
    // The whole map it was read from: other pages and the form read further keys.
    JsonObjekt roh;

    bool operator==(const Projekt &) const = default;

    static Projekt fromJson(const JsonWert &json);

    // "<number> · <name>", or the name alone without a number.
    QString titel() const;
    // Status label, company and location, as far as present, joined by " · "; else "–".
    QString kurzinfo() const;
};

// One point of a project's traffic light; `ziel` names the project tab it leads to.
struct AmpelPunkt
{
    QString stufe; // "err", "warn" or "info"
    QString text;
    QString ziel;

    bool operator==(const AmpelPunkt &) const = default;

    static AmpelPunkt fromJson(const JsonWert &json);
};

struct AmpelStand
{
    QString stufe;
    QList<AmpelPunkt> punkte; // without the points whose text is empty

    bool operator==(const AmpelStand &) const = default;

    static AmpelStand fromJson(const JsonWert &json);
};

// One project with what its page shows besides the positions. An absent count shows no number
// on the project tab.
struct ProjektDetail
{
    Projekt projekt;
    std::optional<JsonObjekt> kunde;
    QList<JsonObjekt> kontakte;
    JsonObjekt seitenspalte;
    qint64 positionen = 0;
    qint64 belege = 0;
    qint64 plaetze = 0;
    qint64 plaetzeOffen = 0;
    std::optional<qint64> zeitplan;
    bool zeitplanSpaet = false;
    std::optional<qint64> unterlagen;
    // Absent when the server does not know the key: the change-order tab then decides itself.
    std::optional<bool> nachberechnenSichtbar;
    AmpelStand ampel;

    bool operator==(const ProjektDetail &) const = default;

    static ProjektDetail fromJson(const JsonWert &json);
};

// One page of the project list.
struct ProjekteSeite
{
    QList<Projekt> projekte;
    qint64 seite = 1;
    qint64 seiten = 1;
    qint64 gesamt = 0;
    // The status codes the list's status choice offers besides "nur offene" and "alle".
    QStringList statusListe;

    bool operator==(const ProjekteSeite &) const = default;

    // Fails (FormatFehler) when "projekte" or "status_liste" is present but no list.
    static ProjekteSeite fromJson(const JsonWert &json);
};

// A short project hit for pickers.
struct ProjektVorschlag
{
    qint64 id = 0;
    QString nummer;
    QString name;
    std::optional<QString> kunde;
    QString status;

    static ProjektVorschlag fromJson(const JsonWert &json);

    // "<name> · <kunde>", or the name alone.
    QString namenszeile() const;
};

// One article that lacks stock after a status change.
struct Materialkonflikt
{
    QString name;
    qint64 zuWenig = 0; // "short": pieces missing

    static Materialkonflikt fromJson(const JsonWert &json);
};

namespace projekt_json {

// The maps of a list value, other elements skipped; a non-list reads as the values of a map or
// as empty.
QList<JsonObjekt> listeVonMaps(const JsonWert &wert);

// A list value that must be a list when present: the FormatFehler names the key otherwise.
JsonListe pflichtListe(const JsonWert &wert, const QString &schluessel);

// A lenient count or page number: an int as it is, another number truncated, a text of decimal
// digits (with an optional sign, not trimmed) read; anything else `vorgabe`.
qint64 zahl(const JsonWert &wert, qint64 vorgabe);

} // namespace projekt_json

} // namespace quorvel
