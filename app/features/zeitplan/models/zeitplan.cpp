#include "zeitplan.h"

#include "core/parse.h"

namespace quorvel {

ZeitplanEintrag ZeitplanEintrag::phaseAusJson(const JsonWert &json)
{
    ZeitplanEintrag e;
    e.id = parse::requireInt(json["id"], QStringLiteral("id"));
    e.name = parse::asText(json["name"]).value_or(QString());
    e.dateFrom = parse::asText(json["date_from"]);
    e.dateTo = parse::asText(json["date_to"]);
    return e;
}

Zeitplan Zeitplan::fromJson(const JsonWert &json)
{
    Zeitplan plan;
    if (!json.isMap() || !json["phasen"].isList())
        return plan;
    for (const JsonWert &phase : json["phasen"].toList())
        plan.phasen.append(ZeitplanEintrag::phaseAusJson(phase));
    return plan;
}

} // namespace quorvel
