/*
 * Turns the server's answer to a task call into plain values and words the day offset for display.
 * AufgabenStand::fromJson reads both lists of an answer through the fromJson of their element
 * types; the remaining methods work on the values read and keep no state between calls.
 */
#include "aufgabe.h"

#include "core/parse.h"

#include <algorithm>
#include <cstdlib>

namespace quorvel {

Aufgabe Aufgabe::fromJson(const JsonWert &json)
{
    Aufgabe a;
    a.id = parse::asInt(json["id"]).value_or(0);
    a.title = parse::asText(json["title"]).value_or(QString());
    a.done = parse::asBool(json["done"]);
    a.note = parse::asText(json["note"]);
    a.bezug = parse::asText(json["bezug"]).value_or(QString());
    // Left optional instead of falling back to 0, because 0 is an offset of its own that
    // versatzText shows as "0 Tage".
    a.dueOffset = parse::asInt(json["due_offset"]);
    a.faellig = parse::asText(json["faellig"]);
    a.spaet = parse::asBool(json["spaet"]);
    a.owner = parse::asText(json["owner"]);
    return a;
}

std::optional<QString> Aufgabe::versatzText() const
{
    // Tests for presence, not for the number: an offset of 0 passes and gets no plus sign, as that
    // needs a value above 0.
    if (!dueOffset)
        return std::nullopt;
    // A negative offset shows its own sign; one day before or after is "Tag".
    return (*dueOffset > 0 ? QStringLiteral("+") : QString()) + QString::number(*dueOffset)
           + (std::abs(*dueOffset) == 1 ? QStringLiteral(" Tag") : QStringLiteral(" Tage"));
}

Bezugspunkt Bezugspunkt::fromJson(const JsonWert &json)
{
    Bezugspunkt p;
    p.typ = parse::asText(json["typ"]).value_or(QString());
    p.id = parse::asInt(json["id"]).value_or(0);
    p.name = parse::asText(json["name"]).value_or(QString());
    p.von = parse::asText(json["von"]).value_or(QString());
    return p;
}

QString Bezugspunkt::schluessel() const
{
    return typ + QLatin1Char(':') + QString::number(id);
}

AufgabenStand AufgabenStand::fromJson(const JsonWert &json)
{
    AufgabenStand stand;
    if (!json.isMap())
        return stand;
    stand.aufgaben = parse::asListeVon<Aufgabe>(json["aufgaben"]);
    stand.punkte = parse::asListeVon<Bezugspunkt>(json["punkte"]);
    return stand;
}

int AufgabenStand::offen() const
{
    return int(std::count_if(aufgaben.cbegin(), aufgaben.cend(), [](const Aufgabe &a) { return !a.done; }));
}

} // namespace quorvel
