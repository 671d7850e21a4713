#include "projekt_venuen.h"

#include "core/parse.h"

#include <QStringList>

namespace quorvel {

namespace {

QString venueText(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

// The present parts, joined; nothing is trimmed, so blanks count as present.
QString venueVerbunden(const QStringList &teile, const QString &trenner)
{
    QStringList da;
    for (const QString &teil : teile) {
        if (!teil.isEmpty())
            da.append(teil);
    }
    return da.join(trenner);
}

} // namespace

VenueKopie VenueKopie::fromJson(const JsonWert &json)
{
    return {venueText(json["name"]),    venueText(json["street"]), venueText(json["zip"]),
            venueText(json["city"]),    venueText(json["country"]), venueText(json["phone"]),
            venueText(json["access_info"])};
}

QString VenueKopie::anschrift() const
{
    return venueVerbunden({street, venueVerbunden({zip, city}, QStringLiteral(" "))}, QStringLiteral(", "));
}

ProjektVenue ProjektVenue::fromJson(const JsonWert &json)
{
    ProjektVenue v;
    v.id = parse::requireInt(json["id"], QStringLiteral("id"));
    v.venueId = parse::asInt(json["venue_id"]).value_or(0);
    v.hauptort = parse::asBool(json["hauptort"]);
    v.inDispo = parse::asBool(json["in_dispo"]);
    v.kopie = VenueKopie::fromJson(parse::asMap(json["kopie"]));
    return v;
}

ProjektVenuen ProjektVenuen::fromJson(const JsonWert &json)
{
    ProjektVenuen p;
    for (const JsonWert &v : parse::asList(json["venues"]))
        p.venues.append(ProjektVenue::fromJson(parse::asMap(v)));
    p.zollId = parse::asInt(json["zoll_id"]);
    p.mailId = parse::asInt(json["mail_id"]);
    p.eintraege = parse::asMapList(json["eintraege"]);
    return p;
}

std::optional<ProjektVenue> ProjektVenuen::hauptort() const
{
    for (const ProjektVenue &v : venues) {
        if (v.hauptort)
            return v;
    }
    return std::nullopt;
}

} // namespace quorvel
