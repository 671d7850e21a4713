/*
 * Reads the firm's standing in the network and the result of a connection check.
 * NetzStand::fromJson() hands the nested parts to the small readers above it, and
 * NetzPruefung::fromJson() reuses it for the state a check may bring along. Missing values become
 * empty texts, 0 or false, except where an optional tells of the absence.
 */
#include "netz_stand.h"

#include "core/parse.h"

namespace quorvel {

namespace {

QString wortlaut(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

} // namespace

NetzFehlt NetzFehlt::fromJson(const JsonWert &json)
{
    // Filled by position: the order must match the members in the header, and two swapped texts
    // would still compile.
    return {wortlaut(json["feld"]), wortlaut(json["wo"])};
}

NetzBedingungen NetzBedingungen::fromJson(const JsonWert &json)
{
    NetzBedingungen b;
    b.titel = wortlaut(json["titel"]);
    b.fassung = wortlaut(json["fassung"]);
    b.geprueft = parse::asBool(json["geprueft"]);
    b.text = wortlaut(json["text"]);
    b.offen = parse::asBool(json["offen"]);
    // A member of anything but an object reads as null, so a missing "bestaetigt" reads empty.
    const JsonWert &bestaetigt = json["bestaetigt"];
    b.bestaetigtFassung = wortlaut(bestaetigt["fassung"]);
    b.bestaetigtZeit = wortlaut(bestaetigt["zeit"]);
    b.bestaetigtBenutzer = wortlaut(bestaetigt["benutzer"]);
    return b;
}

NetzBenutzer NetzBenutzer::fromJson(const JsonWert &json)
{
    return {parse::asInt(json["id"]).value_or(0), wortlaut(json["name"]), wortlaut(json["email"])};
}

NetzIndexStand NetzIndexStand::fromJson(const JsonWert &json)
{
    return {wortlaut(json["stand"]), wortlaut(json["teilnahme"]), wortlaut(json["beigetreten"])};
}

NetzStand NetzStand::fromJson(const JsonWert &json)
{
    NetzStand s;
    s.eingerichtet = parse::asBool(json["eingerichtet"]);
    s.kennung = wortlaut(json["kennung"]);
    s.index = wortlaut(json["index"]);
    s.dabei = parse::asBool(json["dabei"]);
    s.abweichung = wortlaut(json["abweichung"]);
    s.fehlt = parse::asListeVon<NetzFehlt>(json["fehlt"]);
    // Tested first, because reading a missing value would produce empty terms that look as if they
    // had been sent.
    if (json["bedingungen"].isMap())
        s.bedingungen = NetzBedingungen::fromJson(json["bedingungen"]);
    const JsonWert &einstellungen = json["einstellungen"];
    s.ansprechpartner = parse::asInt(einstellungen["netz_ansprechpartner"]).value_or(0);
    s.verfallStunden = parse::asInt(einstellungen["netz_verfall_stunden"]);
    s.mailBeiAnfrage = parse::asBool(einstellungen["netz_mail_bei_anfrage"]);
    s.benutzer = parse::asListeVon<NetzBenutzer>(json["benutzer"]);
    s.indexStand = NetzIndexStand::fromJson(json["index_stand"]);
    s.indexZeit = wortlaut(json["index_zeit"]);
    return s;
}

NetzPruefung NetzPruefung::fromJson(const JsonWert &json)
{
    NetzPruefung p;
    // An unreadable sentence stays as an empty entry, so the list is as long as the one sent.
    for (const JsonWert &satz : parse::asList(json["saetze"]))
        p.saetze.append(parse::asText(satz).value_or(QString()));
    const JsonWert &netz = json["netz"];
    // An empty object would read as a firm that is not set up and not taking part, so it counts as
    // no state.
    if (netz.isMap() && netz.size() > 0)
        p.netz = NetzStand::fromJson(netz);
    return p;
}

} // namespace quorvel
