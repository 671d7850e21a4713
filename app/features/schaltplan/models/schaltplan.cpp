#include "schaltplan.h"

#include "core/parse.h"

#include <algorithm>

namespace quorvel {

SchaltplanEintrag SchaltplanEintrag::fromJson(const JsonWert &json)
{
    SchaltplanEintrag e;
    e.plan = parse::asInt(json["plan"]).value_or(0);
    e.name = parse::asText(json["name"]).value_or(QString());
    e.geraete = parse::asInt(json["geraete"]).value_or(0);
    e.kabel = parse::asInt(json["kabel"]).value_or(0);
    e.benutzer = parse::asText(json["benutzer"]).value_or(QString());
    e.geaendert = parse::asText(json["geaendert"]);
    e.projekt = parse::asInt(json["projekt"]);
    e.projektName = parse::asText(json["projekt_name"]).value_or(QString());
    return e;
}

SchaltplanListe SchaltplanListe::fromJson(const JsonWert &json)
{
    SchaltplanListe l;
    for (const JsonObjekt &e : parse::asMapList(json["schaltplaene"]))
        l.schaltplaene.append(SchaltplanEintrag::fromJson(e));
    for (const JsonWert &format : parse::asList(json["formate"])) {
        if (const auto text = parse::asText(format))
            l.formate.append(*text);
    }
    return l;
}

qsizetype SchaltplanListe::anzahlFuer(qint64 projektId) const
{
    return std::count_if(schaltplaene.begin(), schaltplaene.end(),
                         [projektId](const SchaltplanEintrag &e) { return e.projekt == projektId; });
}

} // namespace quorvel
