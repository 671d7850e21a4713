/*
 * Reads a project's document list from the server's JSON into plain row values. The list reader
 * accepts a bare array or an object holding one under "belege" and passes each map in it to the
 * row reader. One row without a usable id makes the whole read fail, since nothing here skips it.
 */
#include "beleg_zeile.h"

#include "core/parse.h"

namespace quorvel {

BelegZeile BelegZeile::fromJson(const JsonWert &json)
{
    BelegZeile b;
    b.id = parse::requireInt(json["id"], QStringLiteral("id"));
    b.projectId = parse::asInt(json["project_id"]).value_or(0);
    b.type = parse::asText(json["type"]).value_or(QString());
    // Needs b.type from the line before: type "angebot" without a type_label is labelled
    // "angebot".
    b.typeLabel = parse::asText(json["type_label"]).value_or(b.type);
    b.number = parse::asText(json["number"]).value_or(QString());
    b.status = parse::asText(json["status"]).value_or(QString());
    b.docDate = parse::asText(json["doc_date"]);
    b.totalGross = parse::asDouble(json["total_gross"]).value_or(0);
    // Stays absent instead of 0, so a net total that was not sent differs from one of zero.
    b.totalNet = parse::asDouble(json["total_net"]);
    b.company = parse::asText(json["company"]);
    b.projectNumber = parse::asText(json["project_number"]);
    b.projectName = parse::asText(json["project_name"]);
    b.nachtragNr = parse::asInt(json["nachtrag_nr"]);
    b.vermerk = parse::asText(json["vermerk"]);
    b.acceptedAt = parse::asText(json["accepted_at"]);
    b.validUntil = parse::asText(json["valid_until"]);
    b.abgelaufen = parse::asBool(json["abgelaufen"]);
    return b;
}

ProjektBelege ProjektBelege::fromJson(const JsonWert &json)
{
    // A bare list reads as the list of documents.
    const JsonWert &liste = json.isList() ? json : json["belege"];
    ProjektBelege p;
    for (const JsonObjekt &zeile : parse::asMapList(liste))
        p.belege.append(BelegZeile::fromJson(zeile));
    return p;
}

} // namespace quorvel
