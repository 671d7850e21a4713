/*
 * Reads rights, form options and category rows for managing the catalogue from JSON. Lists and
 * nested objects go to the parsers of their element types, while numbers read here get a fallback
 * and optional texts stay unset.
 */
#include "verwaltungsdaten.h"

#include "core/parse.h"

namespace quorvel::material {

TechnikStand TechnikStand::fromJson(const JsonWert &json)
{
    return {TechnikRechte::fromJson(parse::asMap(json["rechte"]))};
}

FormularOptionen FormularOptionen::fromJson(const JsonWert &json)
{
    FormularOptionen o;
    o.kategorien = parse::asListeVon<Kategorie>(json["kategorien"]);
    // A null name becomes an empty string and is not skipped.
    for (const JsonWert &name : parse::asList(json["hersteller"]))
        o.hersteller.append(name.isNull() ? QString() : name.alsText());
    // A supplier whose id cannot be read is kept with id 0, and one without a readable name with
    // an empty text.
    for (const JsonObjekt &l : parse::asMapList(json["lieferanten"]))
        o.lieferanten.append({parse::asInt(l["id"]).value_or(0), parse::asText(l["name"]).value_or(QString())});
    // value_or steps in only when parsing yields nothing, so a parsed 0 is kept and does not turn
    // into 19.
    o.mwstStandard = parse::asDouble(json["mwst_standard"]).value_or(19);
    o.faktor3Tage = parse::asDouble(json["faktor_3_tage"]).value_or(1);
    o.ampelGelbTage = parse::asInt(json["ampel_gelb_tage"]).value_or(5);
    o.maxUploadBytes = parse::asInt(json["max_upload_bytes"]).value_or(0);
    return o;
}

KategorieZeile KategorieZeile::fromJson(const JsonWert &json)
{
    KategorieZeile z;
    // The category is not nested under a key: the same object feeds it and the row's own fields.
    z.kategorie = Kategorie::fromJson(json);
    z.itemCount = parse::asInt(json["item_count"]).value_or(0);
    z.sortOrder = parse::asInt(json["sort_order"]).value_or(0);
    z.webSlug = parse::asText(json["web_slug"]);
    z.webLabel = parse::asText(json["web_label"]);
    z.netzFreigabe = parse::asText(json["netz_freigabe"]);
    return z;
}

KategorienVerwaltung KategorienVerwaltung::fromJson(const JsonWert &json)
{
    KategorienVerwaltung v;
    v.kategorien = parse::asListeVon<KategorieZeile>(json["kategorien"]);
    v.netzWahlen = material_json::beschriftungen(json["netz_wahlen"]);
    v.netzDarf = parse::asBool(json["netz_darf"]);
    return v;
}

} // namespace quorvel::material
