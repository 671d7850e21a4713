#include "aufgabe.h"

#include "core/parse.h"

namespace quorvel {

Aufgabe Aufgabe::fromJson(const JsonWert &json)
{
    Aufgabe a;
    a.id = parse::asInt(json["id"]).value_or(0);
    a.title = parse::asText(json["title"]).value_or(QString());
    a.done = parse::asBool(json["done"]);
    a.note = parse::asText(json["note"]);
    a.bezug = parse::asText(json["bezug"]).value_or(QString());
    a.dueOffset = parse::asInt(json["due_offset"]);
    a.faellig = parse::asText(json["faellig"]);
    a.spaet = parse::asBool(json["spaet"]);
    a.owner = parse::asText(json["owner"]);
    return a;
}

} // namespace quorvel
