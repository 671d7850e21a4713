/*
 * Turns the JSON block of one article into a NetzArtikel, putting a default in place of each value
 * that cannot be read, except the id, which has to be there.
 */
#include "netzartikel.h"

#include "core/parse.h"

namespace quorvel {

namespace {

QString netzText(const JsonWert &wert, const QString &vorgabe = {})
{
    return parse::asText(wert).value_or(vorgabe);
}

} // namespace

NetzArtikel NetzArtikel::fromJson(const JsonWert &json)
{
    NetzArtikel n;
    n.roh = parse::asMap(json);
    // The id has no default: a failure here ends the reading, so no half-filled article is
    // returned.
    n.id = parse::requireInt(json["id"], QStringLiteral("id"));
    n.name = netzText(json["name"]);
    n.grund = netzText(json["grund"]);
    n.freigabe = netzText(json["freigabe"]);
    n.kategorie = netzText(json["kategorie"]);
    n.kategorieWahl = netzText(json["kategorie_wahl"], QStringLiteral("aus"));
    n.wirksam = netzText(json["wirksam"], QStringLiteral("aus"));
    n.herkunft = netzText(json["herkunft"]);
    n.preis = netzText(json["preis"]);
    n.reserve = parse::asInt(json["reserve"]).value_or(0);
    n.bestand = parse::asInt(json["bestand"]).value_or(0);
    n.beigetreten = parse::asBool(json["beigetreten"]);
    n.demo = parse::asBool(json["demo"]);
    n.darfManage = parse::asBool(json["darf_manage"]);
    for (const auto &[schluessel, text] : parse::asMap(json["wahlen"]))
        n.wahlen.append({schluessel, text.isNull() ? QString() : text.alsText()});
    // With no choices in the block the three releases are offered here; the first key, "aus", is
    // also the default of `wirksam` and `kategorieWahl`, so the default has a label.
    if (n.wahlen.isEmpty())
        n.wahlen = {{QStringLiteral("aus"), QStringLiteral("Nicht im Netz")},
                    {QStringLiteral("partner"), QStringLiteral("Nur für Partner")},
                    {QStringLiteral("alle"), QStringLiteral("Für alle im Netz")}};
    n.meldung = netzText(json["meldung"]);
    return n;
}

} // namespace quorvel
