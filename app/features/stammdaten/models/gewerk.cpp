/*
 * Turns one JSON entry into a trade or a skill, with fallbacks for everything but the id.
 */
#include "gewerk.h"

#include "core/parse.h"

namespace quorvel {

Gewerk Gewerk::fromJson(const JsonWert &json)
{
    Gewerk g;
    g.id = parse::requireInt(json["id"], QStringLiteral("id"));
    g.name = parse::asText(json["name"]).value_or(QStringLiteral("(ohne Namen)"));
    g.sortOrder = parse::asInt(json["sort_order"]).value_or(0);
    g.isActive = parse::asBool(json["is_active"]);
    // Stays optional, because an unknown count and a count of 0 are treated differently by the
    // table.
    g.anzahl = parse::asInt(json["anzahl"]);
    return g;
}

Skill Skill::fromJson(const JsonWert &json)
{
    const Gewerk g = Gewerk::fromJson(json);
    return {g.id, g.name, g.sortOrder, g.isActive, g.anzahl};
}

} // namespace quorvel
