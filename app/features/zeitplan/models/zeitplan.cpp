#include "zeitplan.h"

#include "core/parse.h"

#include <algorithm>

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

QList<ZeitplanEintrag> Zeitplan::nachDatum() const
{
    QList<ZeitplanEintrag> liste = phasen;
    std::stable_sort(liste.begin(), liste.end(), [](const ZeitplanEintrag &a, const ZeitplanEintrag &b) {
        if (a.dateFrom.has_value() != b.dateFrom.has_value())
            return a.dateFrom.has_value();
        return a.dateFrom.value_or(QString()) < b.dateFrom.value_or(QString());
    });
    return liste;
}

} // namespace quorvel
