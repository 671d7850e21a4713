/*
 * Turns the server's answer about candidates for a demand into records. KandidatenResult reads the
 * list and hands its entries to Kandidat::fromJson, which in turn reads the bookings through
 * KandidatBuchung.
 */
#include "kandidat.h"

#include "core/formatfehler.h"
#include "core/parse.h"
#include "features/freelancer/models/freelancer.h"

namespace quorvel {

// A missing number or name becomes an empty string, so a booking with gaps still counts in
// `belegt`.
KandidatBuchung KandidatBuchung::fromJson(const JsonWert &json)
{
    return {parse::asText(json["number"]).value_or(QString()), parse::asText(json["name"]).value_or(QString())};
}

Kandidat Kandidat::fromJson(const JsonWert &json)
{
    Kandidat k;
    k.id = parse::requireInt(json["id"], QStringLiteral("id"));
    k.firstName = parse::asText(json["first_name"]).value_or(QString());
    k.lastName = parse::asText(json["last_name"]).value_or(QString());
    k.serverName = parse::asText(json["name"]);
    k.city = parse::asText(json["city"]);
    k.gewerkPasst = parse::asBool(json["gewerk_passt"]);
    k.dayRate = parse::asDouble(json["day_rate"]);
    k.tradeNote = parse::asText(json["trade_note"]);
    k.distanceKm = parse::asDouble(json["distance_km"]);
    k.schonGefragt = parse::asBool(json["schon_gefragt"]);
    k.belegt = parse::asListeVon<KandidatBuchung>(json["belegt"]);
    // Just the length is kept, the entries are not read: a list of two gives 2, and abwesend() is
    // then true.
    k.abwesenheiten = int(parse::asList(json["abwesend"]).size());
    k.ohneZugang = parse::asBool(json["ohne_zugang"]);
    return k;
}

QString Kandidat::name() const
{
    return Freelancer::anzeigeName(id, firstName, lastName, serverName);
}

KandidatenResult KandidatenResult::fromJson(const JsonWert &antwort)
{
    KandidatenResult r;
    if (!antwort.isMap())
        return r;
    // A missing or null key leaves the list empty and goes on to "hat_zeiten"; another value that
    // is no list throws.
    if (antwort.enthaelt("kandidaten") && !antwort["kandidaten"].isNull()) {
        if (!antwort["kandidaten"].isList())
            throw FormatFehler{QStringLiteral("Feld \"kandidaten\" ist keine Liste")};
        r.kandidaten = parse::asListeVon<Kandidat>(antwort["kandidaten"]);
    }
    r.hatZeiten = parse::asBool(antwort["hat_zeiten"]);
    return r;
}

} // namespace quorvel
