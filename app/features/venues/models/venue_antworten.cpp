/*
 * Turns the JSON answers of the venue calls into plain records, each field read by its key through
 * the shared parse helpers. A count that cannot be read becomes 0.
 */
#include "venue_antworten.h"

#include "venue_lesen.h"

#include "core/parse.h"

namespace quorvel::venues {

VenueOptionen VenueOptionen::fromJson(const JsonWert &json)
{
    VenueOptionen o;
    o.venues = parse::asJedesVon<Venue>(json["venues"]);
    o.venuesGekuerzt = parse::asBool(json["venues_gekuerzt"]);
    return o;
}

UploadErgebnis UploadErgebnis::fromJson(const JsonWert &json)
{
    UploadErgebnis e;
    e.hochgeladen = parse::asInt(json["hochgeladen"]).value_or(0);
    for (const JsonWert &text : parse::asList(json["fehler"]))
        e.fehler.append(text.alsText());
    return e;
}

LoeschErgebnis LoeschErgebnis::fromJson(const JsonWert &json)
{
    // The braces fill the members by position, so this order must match the struct. The first two
    // are both bool: swapping them would still compile.
    return {parse::asBool(json["geloescht"]), parse::asBool(json["stillgelegt"]),
            parse::asInt(json["projekte"]).value_or(0)};
}

QList<Land> laenderAusJson(const JsonWert &json)
{
    QList<Land> laender;
    for (const JsonWert &eintrag : parse::asList(json["laender"])) {
        const JsonObjekt land = parse::asMap(eintrag);
        const QString code = lesen::text(land["code"]);
        // Only the code decides; an entry with a code but no name stays, with an empty name.
        if (!code.isEmpty())
            laender.append({code, lesen::text(land["name"])});
    }
    return laender;
}

} // namespace quorvel::venues
