/*
 * Reads projects, the data of a project page, list pages and picker hits from JSON and builds
 * their short display texts. Most values are read leniently, with empty texts or fixed defaults
 * for what is missing. The strict spots are the "id" of a project or hit and the lists of a
 * project list page, where a wrong value fails the whole read. The helpers in projekt_json carry
 * these rules and are also open to other models.
 */
#include "projekt.h"

#include "core/format.h"
#include "core/formatfehler.h"
#include "core/parse.h"

namespace quorvel {

namespace projekt_json {

QList<JsonObjekt> listeVonMaps(const JsonWert &wert)
{
    QList<JsonObjekt> maps;
    for (const JsonWert &element : parse::asList(wert)) {
        if (element.isMap())
            maps.append(element.toMap());
    }
    return maps;
}

JsonListe pflichtListe(const JsonWert &wert, const QString &schluessel)
{
    // Null passes as an empty list, but a text or a map throws, so a malformed answer cannot pass
    // for a list without entries.
    if (wert.isNull())
        return {};
    if (!wert.isList())
        throw FormatFehler(QStringLiteral("Feld \"%1\" ist keine Liste: %2").arg(schluessel, wert.alsText()));
    return wert.toList();
}

// No range is applied: 0 and negative numbers are returned as they are, so a caller that needs a
// page of at least 1 must check that itself.
qint64 zahl(const JsonWert &wert, qint64 vorgabe)
{
    if (wert.isInt())
        return wert.toInt();
    // A number that asInt cannot turn into an integer ends as `vorgabe`.
    if (wert.isDouble()) {
        const std::optional<qint64> ganz = parse::asInt(wert);
        return ganz.value_or(vorgabe);
    }
    const QString text = wert.alsText();
    // The view serves only the check; the conversion below reads the whole text with its sign.
    // "-7" gives -7, while "+", " 7" and "7a" give `vorgabe`.
    QStringView ziffern(text);
    if (ziffern.startsWith(u'+') || ziffern.startsWith(u'-'))
        ziffern = ziffern.mid(1);
    if (ziffern.isEmpty())
        return vorgabe;
    // toLongLong alone would accept blanks around the number, so each character must be one of 0
    // to 9.
    for (QChar c : ziffern) {
        if (c < u'0' || c > u'9')
            return vorgabe;
    }
    // Digits alone can still exceed the range of qint64, as 9223372036854775808 does; `ok` is then
    // false and `vorgabe` applies.
    bool ok = false;
    const qint64 gelesen = text.toLongLong(&ok);
    return ok ? gelesen : vorgabe;
}

} // namespace projekt_json

namespace {

QString projektTextOderLeer(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

} // namespace

Projekt Projekt::fromJson(const JsonWert &json)
{
    Projekt p;
    p.roh = parse::asMap(json);
    const JsonWert &m = json;
    p.id = parse::requireInt(m["id"], QStringLiteral("id"));
    p.number = projektTextOderLeer(m["number"]);
    p.name = projektTextOderLeer(m["name"]);
    p.status = projektTextOderLeer(m["status"]);
    p.company = parse::asText(m["company"]);
    p.location = parse::asText(m["location"]);
    if (!p.location)
        p.location = parse::asText(m["location_city"]);
    p.reserveStart = parse::asText(m["reserve_start"]);
    p.reserveEnd = parse::asText(m["reserve_end"]);
    p.usageStart = parse::asText(m["usage_start"]);
    p.usageEnd = parse::asText(m["usage_end"]);
    p.billingType = parse::asText(m["billing_type"]);
    return p;
}

QString Projekt::titel() const
{
    return number.isEmpty() ? name : number + QStringLiteral(" · ") + name;
}

QString Projekt::kurzinfo() const
{
    // Collecting the parts first keeps a separator from standing next to a missing one. The status
    // is a plain text, so it counts as missing when empty; the other two are optionals.
    QStringList teile;
    if (!status.isEmpty())
        teile.append(format::statusText(status));
    if (company)
        teile.append(*company);
    if (location)
        teile.append(*location);
    return teile.isEmpty() ? format::strich.toString() : teile.join(QStringLiteral(" · "));
}

AmpelPunkt AmpelPunkt::fromJson(const JsonWert &json)
{
    return {parse::asText(json["stufe"]).value_or(QStringLiteral("info")), projektTextOderLeer(json["text"]),
            projektTextOderLeer(json["ziel"])};
}

AmpelStand AmpelStand::fromJson(const JsonWert &json)
{
    AmpelStand a;
    // A missing level means "ok" for the whole light, but "info" for a single point.
    a.stufe = parse::asText(json["stufe"]).value_or(QStringLiteral("ok"));
    for (const JsonObjekt &punkt : projekt_json::listeVonMaps(json["punkte"])) {
        AmpelPunkt p = AmpelPunkt::fromJson(punkt);
        if (!p.text.isEmpty())
            a.punkte.append(std::move(p));
    }
    return a;
}

ProjektDetail ProjektDetail::fromJson(const JsonWert &json)
{
    ProjektDetail d;
    // The project must carry a usable "id", or the whole detail fails to read.
    d.projekt = Projekt::fromJson(parse::asMap(json["projekt"]));
    if (json["kunde"].isMap())
        d.kunde = json["kunde"].toMap();
    d.kontakte = projekt_json::listeVonMaps(json["kontakte"]);
    d.seitenspalte = parse::asMap(json["seitenspalte"]);

    const JsonWert anzahl = parse::asMap(json["anzahl"]);
    d.positionen = parse::asInt(anzahl["positionen"]).value_or(0);
    d.belege = parse::asInt(anzahl["belege"]).value_or(0);
    d.plaetze = parse::asInt(anzahl["plaetze"]).value_or(0);
    d.plaetzeOffen = parse::asInt(anzahl["plaetze_offen"]).value_or(0);
    // Stays absent when not sent, as does `unterlagen`, whereas the counts above become 0.
    d.zeitplan = parse::asInt(anzahl["zeitplan"]);
    // The answer holds a count, but only whether it is above 0 is kept: 1 and 3 late entries look
    // the same.
    d.zeitplanSpaet = parse::asInt(anzahl["zeitplan_spaet"]).value_or(0) > 0;
    d.unterlagen = parse::asInt(anzahl["unterlagen"]);

    const JsonWert &nachberechnen = json["nachberechnen"];
    // Both the map and its key must be there; reading the flag regardless would make "not told"
    // look like an answer.
    if (nachberechnen.isMap() && nachberechnen.enthaelt("sichtbar"))
        d.nachberechnenSichtbar = parse::asBool(nachberechnen["sichtbar"]);

    d.ampel = AmpelStand::fromJson(parse::asMap(json["ampel"]));
    return d;
}

ProjekteSeite ProjekteSeite::fromJson(const JsonWert &json)
{
    ProjekteSeite s;
    // Elements that are no maps are skipped, but one project without a usable "id" fails the whole
    // page.
    for (const JsonWert &element : projekt_json::pflichtListe(json["projekte"], QStringLiteral("projekte"))) {
        if (element.isMap())
            s.projekte.append(Projekt::fromJson(element));
    }
    // The fallbacks match the member defaults: page 1 of 1 with no hits.
    s.seite = projekt_json::zahl(json["seite"], 1);
    s.seiten = projekt_json::zahl(json["seiten"], 1);
    s.gesamt = projekt_json::zahl(json["gesamt"], 0);
    for (const JsonWert &code : projekt_json::pflichtListe(json["status_liste"], QStringLiteral("status_liste")))
        s.statusListe.append(code.alsText());
    return s;
}

ProjektVorschlag ProjektVorschlag::fromJson(const JsonWert &json)
{
    ProjektVorschlag v;
    v.id = parse::requireInt(json["id"], QStringLiteral("id"));
    v.nummer = projektTextOderLeer(json["nummer"]);
    v.name = projektTextOderLeer(json["name"]);
    v.kunde = parse::asText(json["kunde"]);
    v.status = projektTextOderLeer(json["status"]);
    return v;
}

QString ProjektVorschlag::namenszeile() const
{
    return kunde ? name + QStringLiteral(" · ") + *kunde : name;
}

// An entry without name or count is still read, with an empty name and 0 pieces.
Materialkonflikt Materialkonflikt::fromJson(const JsonWert &json)
{
    return {projektTextOderLeer(json["name"]), parse::asInt(json["short"]).value_or(0)};
}

} // namespace quorvel
