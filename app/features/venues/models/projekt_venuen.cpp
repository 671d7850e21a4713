/*
 * Reads a project's venue state from JSON and answers questions about it. ProjektVenuen::fromJson
 * builds the assignments and the schedule entries separately; they are tied together only by id,
 * which verbindung resolves when asked. The queries derive their lists from the flags "hauptort"
 * and "in_dispo" on each call and return copies, so changing a result leaves the record as it was.
 */
#include "projekt_venuen.h"

#include "venue_lesen.h"
#include "venue_pruefung.h"

#include "core/parse.h"

namespace quorvel::venues {

namespace {

// A recognised "venue_status" wins; otherwise a set "venue_geloescht" means deleted.
QString venueStatus(const JsonWert &json)
{
    const QString status = lesen::text(json["venue_status"]);
    // A status outside these three is not passed on but falls through to the older-style flag
    // below: "archiv" with a set "venue_geloescht" becomes "geloescht", without it "". A
    // recognised "aktiv" wins even over a set flag.
    if (status == u"aktiv" || status == u"stillgelegt" || status == u"geloescht")
        return status;
    const JsonWert &geloescht = json["venue_geloescht"];
    if (!geloescht.isNull() && parse::asBool(geloescht))
        return QStringLiteral("geloescht");
    return QString();
}

} // namespace

VenueKopie VenueKopie::fromJson(const JsonWert &json)
{
    VenueKopie k;
    k.name = lesen::text(json["name"]);
    k.street = lesen::text(json["street"]);
    k.zip = lesen::text(json["zip"]);
    k.city = lesen::text(json["city"]);
    k.country = lesen::text(json["country"]);
    k.phone = lesen::text(json["phone"]);
    k.accessInfo = lesen::text(json["access_info"]);
    return k;
}

QString VenueKopie::anschrift() const
{
    return lesen::anschrift(street, zip, city);
}

QString VenueKopie::anschriftMitLand() const
{
    const QString text = anschrift();
    // Without a country the plain address is returned, so no separator is left dangling at the
    // end.
    if (text.isEmpty() || country.isEmpty())
        return text;
    return text + QStringLiteral(" · ") + venue_pruefung::landName(country);
}

KopieUnterschied KopieUnterschied::fromJson(const JsonWert &json)
{
    KopieUnterschied u;
    u.feld = lesen::text(json["feld"]);
    u.kopie = lesen::text(json["kopie"]);
    u.venue = lesen::text(json["venue"]);
    u.bezeichnung = lesen::text(json["bezeichnung"]);
    return u;
}

VenueEintrag VenueEintrag::fromJson(const JsonWert &json)
{
    VenueEintrag e;
    e.typ = parse::asText(json["typ"]).value_or(QStringLiteral("phase"));
    e.id = parse::requireInt(json["id"], QStringLiteral("id"));
    e.name = lesen::text(json["name"]);
    e.von = lesen::text(json["von"]);
    e.bis = lesen::text(json["bis"]);
    // Stays optional, unlike the venueId of ProjektVenue, which falls back to 0. The two also name
    // different things: this one an assignment, that one a master record.
    e.venueId = parse::asInt(json["venue_id"]);
    return e;
}

ProjektVenue ProjektVenue::fromJson(const JsonWert &json)
{
    ProjektVenue v;
    v.id = parse::requireInt(json["id"], QStringLiteral("id"));
    v.venueId = parse::asInt(json["venue_id"]).value_or(0);
    v.hauptort = parse::asBool(json["hauptort"]);
    v.inDispo = parse::asBool(json["in_dispo"]);
    v.kopie = VenueKopie::fromJson(parse::asMap(json["kopie"]));
    v.kopiertAm = lesen::text(json["kopiert_am"]);
    v.unterschiede = parse::asJedesVon<KopieUnterschied>(json["unterschiede"]);
    const JsonWert &aktiv = json["venue_aktiv"];
    // An answer that does not mention "venue_aktiv" counts as active. The value is read
    // independently of the status below, and neither corrects the other.
    v.venueAktiv = aktiv.isNull() || parse::asBool(aktiv);
    v.status = venueStatus(json);
    return v;
}

ProjektVenuen ProjektVenuen::fromJson(const JsonWert &json)
{
    ProjektVenuen p;
    p.venues = parse::asJedesVon<ProjektVenue>(json["venues"]);
    p.zollId = parse::asInt(json["zoll_id"]);
    p.mailId = parse::asInt(json["mail_id"]);
    p.eintraege = parse::asJedesVon<VenueEintrag>(json["eintraege"]);
    return p;
}

std::optional<ProjektVenue> ProjektVenuen::hauptort() const
{
    for (const ProjektVenue &v : venues) {
        if (v.hauptort)
            return v;
    }
    return std::nullopt;
}

// Compares ids only. An id of 0 is not translated into the main place; a caller who wants that
// meaning has to ask hauptort.
std::optional<ProjektVenue> ProjektVenuen::verbindung(std::optional<qint64> id) const
{
    if (!id)
        return std::nullopt;
    for (const ProjektVenue &v : venues) {
        if (v.id == *id)
            return v;
    }
    return std::nullopt;
}

QList<ProjektVenue> ProjektVenuen::ausgeblendet() const
{
    QList<ProjektVenue> liste;
    for (const ProjektVenue &v : venues) {
        if (!v.hauptort && !v.inDispo)
            liste.append(v);
    }
    return liste;
}

// Two passes put main places in front without sorting. With A on the sheet, B as main place and C
// neither, the result is B, A, and ausgeblendet returns C. A main place is listed even when its
// inDispo is false, and the second pass skips it so that it does not appear twice.
QList<ProjektVenue> ProjektVenuen::inDerDispo() const
{
    QList<ProjektVenue> liste;
    for (const ProjektVenue &v : venues) {
        if (v.hauptort)
            liste.append(v);
    }
    for (const ProjektVenue &v : venues) {
        if (!v.hauptort && v.inDispo)
            liste.append(v);
    }
    return liste;
}

QList<VenueEintrag> ProjektVenuen::orteImZeitplan() const
{
    QList<VenueEintrag> liste;
    for (const VenueEintrag &e : eintraege) {
        const std::optional<ProjektVenue> ort = verbindung(e.venueId);
        // Drops entries with no id or one that matches no assignment, as well as those at a main
        // place, so what remains takes place somewhere else.
        if (ort && !ort->hauptort)
            liste.append(e);
    }
    return liste;
}

} // namespace quorvel::venues
