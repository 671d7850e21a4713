/*
 * Turns the evaluation's JSON into values and answers questions about them. Auswertung::fromJson
 * reads the year, hands each row to Auswertungszeile::fromJson and sorts the months; the totals
 * stay a raw object that betrag() and prozent() look into on demand.
 */
#include "auswertung.h"

#include "core/parse.h"
#include "features/uebersicht/models/uebersicht.h"

#include <algorithm>

namespace quorvel {

using namespace uebersicht_lesen;

namespace {

// Falls back when the first text is empty, not only when it is missing. Start and end are chosen
// separately, so a project may show its usage start with its reservation end.
QString auswertungVorrang(const JsonWert &projekt, const char *erst, const char *dann)
{
    const QString wert = _t(projekt[QLatin1String(erst)]);
    return wert.isEmpty() ? _t(projekt[QLatin1String(dann)]) : wert;
}

} // namespace

Auswertungszeile Auswertungszeile::fromJson(const JsonObjekt &json)
{
    Auswertungszeile z;
    const JsonObjekt projekt = _karte(json["projekt"]);
    z.id = _i(projekt["id"]);
    z.number = _t(projekt["number"]);
    z.name = _t(projekt["name"]);
    z.status = _t(projekt["status"]);
    z.start = auswertungVorrang(projekt, "usage_start", "reserve_start");
    z.end = auswertungVorrang(projekt, "usage_end", "reserve_end");
    z.umsatz = _d(json["umsatz"]);
    z.kosten = _d(json["kosten"]);
    z.db = _d(json["db"]);
    // Not read with _d, which would turn a missing percentage into 0.
    z.prozent = parse::asDouble(json["prozent"]);
    const JsonObjekt nachArt = _karte(json["nach_art"]);
    z.zumietung = _d(nachArt["zumietung"]);
    z.personal = _d(nachArt["personal"]);
    return z;
}

QList<qint64> Auswertung::jahresAuswahl() const
{
    if (jahre.isEmpty())
        return {jahr};
    QList<qint64> auswahl = jahre;
    auswahl.append(jahr);
    // std::unique only removes equal neighbours, so the sort must come first: 2023, 2024 plus 2024
    // becomes 2024, 2024, 2023 and then 2024, 2023.
    std::sort(auswahl.begin(), auswahl.end(), std::greater<>());
    auswahl.erase(std::unique(auswahl.begin(), auswahl.end()), auswahl.end());
    return auswahl;
}

double Auswertung::betrag(const QString &schluessel) const
{
    return parse::asDouble(summe[schluessel]).value_or(0);
}

std::optional<double> Auswertung::prozent() const
{
    return parse::asDouble(summe["prozent"]);
}

Auswertung Auswertung::fromJson(const JsonObjekt &json)
{
    Auswertung a;
    a.jahr = _i(json["jahr"]);
    for (const JsonWert &j : parse::asList(json["jahre"]))
        a.jahre.append(parse::asInt(j).value_or(0));
    a.alle = parse::asBool(json["alle"]);
    for (const JsonObjekt &z : _zeilen(json["zeilen"]))
        a.zeilen.append(Auswertungszeile::fromJson(z));
    a.summe = _karte(json["summe"]);
    const JsonObjekt monate = _karte(json["monate"]);
    for (const auto &[schluessel, wert] : monate) {
        const JsonObjekt m = _karte(wert);
        a.monate.append({schluessel, _i(m["anzahl"]), _d(m["umsatz"]), _d(m["kosten"]), _d(m["db"])});
    }
    // Comparing the keys as text gives calendar order because year and month are zero-padded:
    // "2025-07" comes before "2025-11".
    std::sort(a.monate.begin(), a.monate.end(),
              [](const Monatswert &x, const Monatswert &y) { return x.schluessel < y.schluessel; });
    for (const auto &[schluessel, wert] : _karte(json["arten"]))
        a.arten.append({schluessel, parse::asText(wert).value_or(QString())});
    return a;
}

} // namespace quorvel
