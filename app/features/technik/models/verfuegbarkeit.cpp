/*
 * Copies an availability answer into its record, one JSON key per field; no key is demanded here
 * the way a trade demands its "id".
 */
#include "verfuegbarkeit.h"

#include "core/parse.h"

namespace quorvel {

Verfuegbarkeit Verfuegbarkeit::fromJson(const JsonWert &json)
{
    Verfuegbarkeit v;
    v.unlimited = parse::asBool(json["unlimited"]);
    v.days = parse::asMap(json["days"]);
    v.stock = parse::asInt(json["stock"]);
    v.free = parse::asInt(json["free"]);
    v.freeHard = parse::asInt(json["free_hard"]);
    v.worstDay = parse::asText(json["worst_day"]);
    v.subhireStock = parse::asInt(json["subhire_stock"]);
    v.subhireFree = parse::asInt(json["subhire_free"]);
    v.subhireWorstDay = parse::asText(json["subhire_worst_day"]);
    return v;
}

} // namespace quorvel
