/*
 * Reads the requests of a demand with their counters and words the counters as one short line.
 * AnfragenStand reads the list and the counters side by side; the counters are taken from the
 * answer and not recounted from the list, so the two need not agree.
 */
#include "anfrage.h"

#include "core/parse.h"

#include <QStringList>

namespace quorvel {

// "  Ja " becomes "Ja", while "   " becomes absent, so callers need to test only for presence.
std::optional<QString> Anfrage::_ohneLeer(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString getrimmt = text->trimmed();
    if (getrimmt.isEmpty())
        return std::nullopt;
    return getrimmt;
}

Anfrage Anfrage::fromJson(const JsonWert &json)
{
    Anfrage a;
    a.id = parse::requireInt(json["id"], QStringLiteral("id"));
    a.status = parse::asText(json["status"]).value_or(QString());
    // Falls back to a.status, which therefore has to be read first.
    a.statusText = parse::asText(json["status_text"]).value_or(a.status);
    a.name = parse::asText(json["name"]).value_or(QStringLiteral("Ohne Namen"));
    a.city = parse::asText(json["city"]);
    a.dayRate = parse::asDouble(json["day_rate"]);
    a.distanceKm = parse::asDouble(json["distance_km"]);
    a.angefragtAm = parse::asText(json["angefragt_am"]);
    if (!a.angefragtAm)
        a.angefragtAm = parse::asText(json["created_at"]);
    a.nachricht = _ohneLeer(parse::asText(json["nachricht"]));
    // Stricter than a plain conversion: a 1 or the text "true" does not count as an offer.
    a.hatAngebot = json["hat_angebot"].isBool() && json["hat_angebot"].toBool();
    a.angebotName = parse::asText(json["angebot_name"]);
    return a;
}

AnfragenZaehler AnfragenZaehler::fromJson(const JsonWert &json)
{
    const auto zahl = [&json](const char *schluessel) { return parse::asInt(json[QLatin1String(schluessel)]).value_or(0); };
    // Filled by position, so the order has to follow the members of the struct; all four are
    // qint64 and a swap would go unnoticed.
    return {zahl("gesamt"), zahl("offen"), zahl("zugesagt"), zahl("bestaetigt")};
}

QString AnfragenZaehler::kurzfassung() const
{
    if (gesamt == 0)
        return {};
    QStringList teile{QString::number(gesamt) + QStringLiteral(" gefragt")};
    if (zugesagt > 0)
        teile.append(QString::number(zugesagt) + QStringLiteral(" zugesagt"));
    if (bestaetigt > 0)
        teile.append(QString::number(bestaetigt) + QStringLiteral(" bestätigt"));
    // The waiting note appears only while nobody has agreed: 3 asked, 2 open and 1 agreed gives "3
    // gefragt · 1 zugesagt" without it.
    if (zugesagt == 0 && bestaetigt == 0 && offen > 0)
        teile.append(QStringLiteral("wartet auf Antwort"));
    return teile.join(QStringLiteral(" · "));
}

AnfragenStand AnfragenStand::fromJson(const JsonWert &antwort)
{
    const JsonWert json = parse::asMap(antwort);
    AnfragenStand s;
    s.anfragen = parse::asListeVon<Anfrage>(json["anfragen"]);
    s.zaehler = AnfragenZaehler::fromJson(parse::asMap(json["zaehler"]));
    return s;
}

} // namespace quorvel
