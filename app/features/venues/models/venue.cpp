/*
 * Reads venues, their pages and their details from JSON and derives the texts shown for them.
 * VenueDetail::fromJson is the widest entry point: it reads the venue itself and then the lists of
 * properties, contacts, files and projects through their own fromJson. Missing texts, numbers and
 * flags take defaults, while a venue, file or project needs a usable id. The display methods work
 * on the values already read and change nothing.
 */
#include "venue.h"

#include "venue_lesen.h"

#include "core/parse.h"

#include <QStringList>

namespace quorvel::venues {

namespace {

// A truth value whose missing key (or null) means true.
bool wahrOhneAngabe(const JsonWert &json, QAnyStringView schluessel)
{
    // The null test has to come first, because it is what separates "not stated" from a stated
    // false.
    const JsonWert &wert = json[schluessel];
    return wert.isNull() || parse::asBool(wert);
}

// "2023-11-02…" as "02.11.2023"; fewer than ten characters as "heute".
QString geoDatum(const QString &geoAt)
{
    if (geoAt.size() < 10)
        return QStringLiteral("heute");
    // Keeps only the day: "2023-11-02T09:15:00" is cut to "2023-11-02", split into three parts and
    // joined in reverse as "02.11.2023". Ten characters that do not split into exactly three parts
    // are returned unchanged. The digits themselves are not checked.
    const QString tag = geoAt.left(10);
    const QStringList teile = tag.split(u'-');
    if (teile.size() != 3)
        return tag;
    return teile.at(2) + u'.' + teile.at(1) + u'.' + teile.at(0);
}

} // namespace

Venue Venue::fromJson(const JsonWert &json)
{
    Venue v;
    v.id = parse::requireInt(json["id"], QStringLiteral("id"));
    v.name = lesen::text(json["name"]);
    v.street = lesen::text(json["street"]);
    v.zip = lesen::text(json["zip"]);
    v.city = lesen::text(json["city"]);
    v.country = lesen::text(json["country"]);
    v.phone = lesen::text(json["phone"]);
    v.accessInfo = lesen::text(json["access_info"]);
    v.siteInfo = lesen::text(json["site_info"]);
    // The coordinates stay optional so that a real 0.0 differs from no value. hatPosition tests
    // for presence and needs both, so a latitude alone counts as no position.
    v.lat = parse::asDouble(json["lat"]);
    v.lng = parse::asDouble(json["lng"]);
    v.geoAuto = wahrOhneAngabe(json, "geo_auto");
    v.geoAt = lesen::text(json["geo_at"]);
    v.geoStatus = lesen::text(json["geo_status"]);
    v.isActive = wahrOhneAngabe(json, "is_active");
    // These four are counts sent by the server, not derived from any list; the lists of the same
    // names belong to VenueDetail.
    v.kontakte = parse::asInt(json["kontakte"]).value_or(0);
    v.fotos = parse::asInt(json["fotos"]).value_or(0);
    v.plaene = parse::asInt(json["plaene"]).value_or(0);
    v.projekte = parse::asInt(json["projekte"]).value_or(0);
    return v;
}

QString Venue::ortZeile() const
{
    return lesen::verbunden({zip, city}, QStringLiteral(" "));
}

QString Venue::anschrift() const
{
    return lesen::anschrift(street, zip, city);
}

// The order of the checks decides the sentence. Manual mode comes first and ignores geoStatus
// altogether. In automatic mode an existing position wins over the status, so "fehler" beside
// valid coordinates still yields the sentence with the date. The status only matters when there is
// no position.
QString Venue::geoText() const
{
    if (!geoAuto) {
        return hatPosition() ? QStringLiteral("Von Hand gesetzt. Eine neue Anschrift ändert die Position nicht.")
                             : QStringLiteral("Noch keine Koordinaten eingetragen.");
    }
    if (hatPosition())
        return QStringLiteral("Bestimmt aus der Anschrift am ") + geoDatum(geoAt)
               + QStringLiteral(". Ändert sich die Anschrift, wird sie neu bestimmt.");
    if (geoStatus == u"nicht_gefunden")
        return QStringLiteral("Zu dieser Anschrift wurde keine Position gefunden. Anschrift prüfen oder den Schalter "
                              "ausschalten und die Koordinaten selbst eintragen.");
    if (geoStatus == u"fehler" || geoStatus == u"aus")
        return QStringLiteral("Die Ortssuche war nicht erreichbar. Beim nächsten Speichern oder mit «Position jetzt "
                              "bestimmen» wird es erneut versucht.");
    // Reached in automatic mode without a position, for an empty status and for any value not
    // handled above.
    return QStringLiteral("Noch keine Position. Beim Speichern wird sie aus der Anschrift bestimmt.");
}

// Works on a copy, so the original keeps its state, and nothing is sent to the server.
Venue Venue::mitAktiv(bool aktiv) const
{
    Venue v = *this;
    v.isActive = aktiv;
    return v;
}

VenueSeite VenueSeite::fromJson(const JsonWert &json)
{
    VenueSeite s;
    s.venues = parse::asJedesVon<Venue>(json["venues"]);
    s.gesamt = parse::asInt(json["gesamt"]).value_or(0);
    // Page numbers start at 1, so an answer without paging values reads as page 1 of 1, while the
    // total falls back to 0.
    s.seite = parse::asInt(json["seite"]).value_or(1);
    s.seiten = parse::asInt(json["seiten"]).value_or(1);
    return s;
}

VenueEigenschaft VenueEigenschaft::fromJson(const JsonWert &json)
{
    return {lesen::text(json["name"]), lesen::text(json["wert"])};
}

VenueKontakt VenueKontakt::fromJson(const JsonWert &json)
{
    VenueKontakt k;
    // Optional here, unlike the required id of a file or project, so a contact without one can
    // still be read.
    k.id = parse::asInt(json["id"]);
    k.name = lesen::text(json["name"]);
    k.rolle = lesen::text(json["rolle"]);
    k.telefon = lesen::text(json["telefon"]);
    k.email = lesen::text(json["email"]);
    k.crew = parse::asBool(json["crew"]);
    return k;
}

JsonWert VenueKontakt::nutzlast() const
{
    JsonWert json = JsonWert::objekt({{"name", name}, {"rolle", rolle}, {"telefon", telefon}, {"email", email}});
    if (crew)
        json.setze(QStringLiteral("crew"), QStringLiteral("1"));
    return json;
}

VenueDatei VenueDatei::fromJson(const JsonWert &json)
{
    VenueDatei d;
    d.id = parse::requireInt(json["id"], QStringLiteral("id"));
    // A file without "art" becomes "sonstiges" and therefore counts as a plan in istFoto, plaene
    // and anzeige.
    d.art = parse::asText(json["art"]).value_or(QStringLiteral("sonstiges"));
    d.titel = lesen::text(json["titel"]);
    d.name = lesen::text(json["name"]);
    d.typ = lesen::text(json["typ"]);
    d.bytes = parse::asInt(json["bytes"]).value_or(0);
    d.crew = parse::asBool(json["crew"]);
    // Only whether a preview exists is kept; the address itself is dropped.
    d.hatVorschau = !lesen::text(json["vorschau_url"]).isEmpty();
    return d;
}

QString VenueDatei::anzeige() const
{
    if (!titel.isEmpty())
        return titel;
    if (!name.isEmpty())
        return name;
    return istFoto() ? QStringLiteral("Foto") : QStringLiteral("Plan");
}

VenueProjekt VenueProjekt::fromJson(const JsonWert &json)
{
    VenueProjekt p;
    p.id = parse::requireInt(json["id"], QStringLiteral("id"));
    p.nummer = lesen::text(json["nummer"]);
    p.name = lesen::text(json["name"]);
    p.von = lesen::text(json["von"]);
    p.bis = lesen::text(json["bis"]);
    p.hauptort = parse::asBool(json["hauptort"]);
    return p;
}

VenueDetail VenueDetail::fromJson(const JsonWert &json)
{
    VenueDetail d;
    // The venue's id is required, so a detail answer without a usable one fails as a whole and no
    // half-filled record comes back.
    d.venue = Venue::fromJson(parse::asMap(json["venue"]));
    d.eigenschaften = parse::asJedesVon<VenueEigenschaft>(json["eigenschaften"]);
    d.kontakte = parse::asJedesVon<VenueKontakt>(json["kontakte"]);
    d.dateien = parse::asJedesVon<VenueDatei>(json["dateien"]);
    // Kept optional where other texts fall back to "", so a missing address can be told from an
    // empty one.
    d.karteUrl = parse::asText(json["karte_url"]);
    d.osmUrl = parse::asText(json["osm_url"]);
    d.projekte = parse::asJedesVon<VenueProjekt>(json["projekte"]);
    return d;
}

QList<VenueDatei> VenueDetail::fotos() const
{
    QList<VenueDatei> liste;
    for (const VenueDatei &d : dateien) {
        if (d.istFoto())
            liste.append(d);
    }
    return liste;
}

// The exact complement of fotos: both test istFoto, so each file lands in one of the two lists, in
// the order of dateien.
QList<VenueDatei> VenueDetail::plaene() const
{
    QList<VenueDatei> liste;
    for (const VenueDatei &d : dateien) {
        if (!d.istFoto())
            liste.append(d);
    }
    return liste;
}

} // namespace quorvel::venues
