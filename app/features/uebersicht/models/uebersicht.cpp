/*
 * Reads the dashboard's answer into plain values and supplies the tolerant readers that the
 * evaluation and the audit log share. Uebersicht::fromJson walks the top level and sends each list
 * through uebersichtZeilen, which calls the row type's own fromJson. A field that cannot be read
 * ends as a default, so one bad entry leaves the rest of the answer usable. The derived figures
 * are computed from the stored values at each call.
 */
#include "uebersicht.h"

#include "core/parse.h"

#include <QRegularExpression>

#include <cmath>

namespace quorvel {

using namespace uebersicht_lesen;

namespace uebersicht_lesen {

QString _t(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

double _d(const JsonWert &wert)
{
    return parse::asDouble(wert).value_or(0.0);
}

qint64 _i(const JsonWert &wert)
{
    return parse::asInt(wert).value_or(0);
}

QList<JsonObjekt> _zeilen(const JsonWert &wert)
{
    return parse::asMapList(wert);
}

JsonObjekt _karte(const JsonWert &wert)
{
    return parse::asMap(wert);
}

} // namespace uebersicht_lesen

namespace {

// T needs a static fromJson that takes a JsonWert; that is why each object is wrapped again. The
// rows keep the order of the answer.
template<class T>
QList<T> uebersichtZeilen(const JsonWert &wert)
{
    QList<T> zeilen;
    for (const JsonObjekt &zeile : _zeilen(wert))
        zeilen.append(T::fromJson(JsonWert(zeile)));
    return zeilen;
}

} // namespace

namespace uebersicht {

KnapperArtikel KnapperArtikel::fromJson(const JsonWert &json)
{
    // The values are matched to the members by position, here and in the other rows returned as a
    // braced list. Moving a field in the struct without moving it here would swap values of the
    // same type without a compile error.
    return {_i(json["id"]), _t(json["name"]), _i(json["frei"]), _i(json["bestand"]), _i(json["anteil"])};
}

Termin Termin::fromJson(const JsonWert &json)
{
    return {_t(json["tag"]), _t(json["was"]), _t(json["art"]), _t(json["projekt"]), _i(json["id"])};
}

UebersichtProjekt UebersichtProjekt::fromJson(const JsonWert &json)
{
    UebersichtProjekt p;
    p.id = _i(json["id"]);
    p.number = _t(json["number"]);
    p.name = _t(json["name"]);
    p.kunde = _t(json["kunde"]);
    p.status = _t(json["status"]);
    p.gruppe = _t(json["gruppe"]);
    p.von = _t(json["von"]);
    p.bis = _t(json["bis"]);
    p.ort = _t(json["ort"]);
    // The progress sits in an object of its own; without it the percentage is 0 and the list of
    // open points is empty.
    const JsonObjekt stand = _karte(json["stand"]);
    p.standProzent = _i(stand["prozent"]);
    for (const JsonWert &offen : parse::asList(stand["offen"]))
        p.standOffen.append(_t(offen));
    return p;
}

Einsatzzeile Einsatzzeile::fromJson(const JsonWert &json)
{
    return {_t(json["name"]), parse::asBool(json["offen"]), _t(json["funktion"]), _t(json["gewerk"]),
            _t(json["projekt"]),  _i(json["pid"]),            _t(json["von"]),      _t(json["bis"])};
}

OffeneZumietung OffeneZumietung::fromJson(const JsonWert &json)
{
    OffeneZumietung z;
    z.pid = _i(json["pid"]);
    // An empty supplier stays empty; only a missing one falls back to the recipients.
    const JsonWert &lieferant = json["lieferant"];
    const JsonWert &empfaenger = json["recipient_names"];
    // Tested with isNull() and not read with _t, because _t returns "" for a missing and for an
    // empty supplier alike.
    if (!lieferant.isNull())
        z.lieferant = lieferant.alsText().trimmed();
    else if (!empfaenger.isNull())
        z.lieferant = empfaenger.alsText().trimmed();
    else
        z.lieferant = QStringLiteral("Lieferant");
    const JsonWert &position = json["position"];
    // The same distinction as for the supplier: an empty position stays empty, only a missing one
    // gets the placeholder.
    z.position = position.isNull() ? QStringLiteral("Position") : position.alsText();
    z.number = _t(json["number"]);
    z.requestedAt = _t(json["requested_at"]);
    return z;
}

Engpass Engpass::fromJson(const JsonWert &json)
{
    return {_i(json["item_id"]), _t(json["name"]), _t(json["project"]), _i(json["project_id"]),
            _i(json["needed"]),  _i(json["free"]),  _i(json["short"]),   _t(json["worst_day"])};
}

DefektesGeraet DefektesGeraet::fromJson(const JsonWert &json)
{
    // The item's name stands in when the device has no label text of its own.
    const QString label = parse::asText(json["label"]).value_or(_t(json["item_name"]));
    return {_i(json["item_id"]), label, _t(json["status"]), _t(json["serial"])};
}

MindestbestandZeile MindestbestandZeile::fromJson(const JsonWert &json)
{
    return {_i(json["id"]), _t(json["name"]), _i(json["ist"]), _i(json["min"])};
}

PruefZeile PruefZeile::fromJson(const JsonWert &json)
{
    return {_i(json["item_id"]), _t(json["name"]), _t(json["serial"]), _t(json["datum"]),
            parse::asBool(json["ueberfaellig"])};
}

} // namespace uebersicht

using namespace uebersicht;

Uebersicht Uebersicht::fromJson(const JsonWert &json)
{
    Uebersicht u;
    // The counters are kept under the server's names, so a new one needs no change here; zahl()
    // looks them up.
    for (const JsonMitglied &eintrag : _karte(json["zahlen"]))
        u.zahlen.insert(eintrag.schluessel, _i(eintrag.wert));
    u.lage = _t(json["lage"]);
    u.gruss = _t(json["gruss"]);
    for (const JsonObjekt &punkt : _zeilen(json["verlauf"]))
        u.verlauf.append(VerlaufsPunkt{_t(punkt["label"]), _i(punkt["anzahl"])});
    const JsonObjekt material = _karte(json["material"]);
    // A missing percentage counts as 100, as in the struct's default, while a 0 that was sent
    // stays 0.
    u.materialProzent = parse::asInt(material["prozent"]).value_or(100);
    u.materialFrei = _i(material["frei"]);
    u.materialGesamt = _i(material["gesamt"]);
    u.materialKnapp = uebersichtZeilen<KnapperArtikel>(material["knapp"]);
    u.termine = uebersichtZeilen<Termin>(json["termine"]);
    u.projekte = uebersichtZeilen<UebersichtProjekt>(json["projekte"]);
    u.crew = uebersichtZeilen<Einsatzzeile>(json["crew"]);
    u.zumietungen = uebersichtZeilen<OffeneZumietung>(json["zumietungen"]);
    u.engpaesse = uebersichtZeilen<Engpass>(json["engpaesse"]);
    u.defekte = uebersichtZeilen<DefektesGeraet>(json["defekte"]);
    const JsonObjekt lager = _karte(json["lager_hinweise"]);
    u.lagerKnapp = uebersichtZeilen<MindestbestandZeile>(lager["knapp"]);
    u.lagerPruefung = uebersichtZeilen<PruefZeile>(lager["pruefung"]);
    u.benutzer = _t(json["benutzer"]);
    u.heute = _t(json["heute"]);
    return u;
}

qint64 Uebersicht::zahl(const QString &name) const
{
    return zahlen.value(name, 0);
}

int Uebersicht::personalProzent() const
{
    const qint64 plaetze = zahl(QStringLiteral("plaetze_30"));
    // Without places there is nothing left to staff, and the division below would have 0 as its
    // divisor.
    if (plaetze <= 0)
        return 100;
    // Computed as double, since an integer division would drop the fraction: 7 of 9 places give
    // 77.8 and round to 78. The result is not capped, so 12 of 10 gives 120.
    return int(std::lround(double(zahl(QStringLiteral("besetzt_30"))) / double(plaetze) * 100.0));
}

QString Uebersicht::vorname() const
{
    static const QRegularExpression leerraum(QStringLiteral("\\s+"));
    // Trimmed before the split, because leading blanks would otherwise make the first piece empty.
    const QString name = benutzer.trimmed();
    if (name.isEmpty())
        return {};
    return name.split(leerraum).first();
}

} // namespace quorvel
