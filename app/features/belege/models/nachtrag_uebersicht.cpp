/*
 * Reads a project's change orders with the summary sent beside them, and filters out the discarded
 * ones. Each entry keeps its full map next to id and status, so other pages can take more fields
 * from it. An entry without an id is kept with id 0.
 */
#include "nachtrag_uebersicht.h"

#include "core/parse.h"

namespace quorvel {

namespace {

// A flag that counts only when the server sent it.
std::optional<bool> nachtragFlagOderNichts(const JsonWert &json, const char *schluessel)
{
    // Missing and null both give nothing, which a plain bool could not tell from a sent false.
    if (!json.enthaelt(schluessel) || json[schluessel].isNull())
        return std::nullopt;
    return parse::asBool(json[schluessel]);
}

} // namespace

NachtragLage NachtragLage::fromJson(const JsonWert &json)
{
    NachtragLage l;
    l.sichtbar = nachtragFlagOderNichts(json, "sichtbar");
    l.kannAnlegen = nachtragFlagOderNichts(json, "kann_anlegen");
    l.satz = parse::asText(json["satz"]);
    l.pille = parse::asText(json["pille"]);
    l.zahl = parse::asInt(json["zahl"]).value_or(0);
    l.achtung = parse::asBool(json["achtung"]);
    l.positionenGesperrt = parse::asBool(json["positionen_gesperrt"]);
    l.grund = parse::asText(json["grund"]);
    return l;
}

NachtragEintrag NachtragEintrag::fromJson(const JsonWert &json)
{
    NachtragEintrag n;
    n.id = parse::asInt(json["id"]).value_or(0);
    n.status = parse::asText(json["status"]).value_or(QString());
    n.roh = parse::asMap(json);
    return n;
}

NachtragUebersicht NachtragUebersicht::fromJson(const JsonWert &json)
{
    NachtragUebersicht u;
    for (const JsonObjekt &n : parse::asMapList(json["nachtraege"]))
        u.nachtraege.append(NachtragEintrag::fromJson(n));
    // Without this check an answer lacking "lage" would yield a summary made of defaults.
    if (json["lage"].isMap())
        u.lage = NachtragLage::fromJson(json["lage"]);
    return u;
}

QList<NachtragEintrag> NachtragUebersicht::offene() const
{
    QList<NachtragEintrag> offen;
    for (const NachtragEintrag &n : nachtraege) {
        // An empty or unknown status counts as open.
        if (n.status != u"verworfen")
            offen.append(n);
    }
    return offen;
}

} // namespace quorvel
