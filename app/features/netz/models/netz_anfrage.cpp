/*
 * Turns the server's JSON about sub-hire requests into value types and merges the answer of an
 * action into lists already held. The readers nest: NetzAnfragenStand reads its rows, a row its
 * references, change and actions, an action its fields. Missing values become defaults, except
 * that a row without a readable "id" fails, and that failure leaves through the readers above it.
 * NetzAnfrageErgebnis keeps the answer of a write as an object, the form in which
 * NetzAnfragenStand::mit() takes new lists.
 */
#include "netz_anfrage.h"

#include "core/parse.h"

namespace quorvel {

namespace {

// An empty text also gives `vorgabe`, so a caller cannot tell it from a missing key; fields where
// absence matters, such as the row's price, call parse::asText directly and stay optional.
QString anfrageText(const JsonWert &wert, const QString &vorgabe = {})
{
    return parse::asText(wert).value_or(vorgabe);
}

// A nested record only from an object.
template<class T>
std::optional<T> netzObjekt(const JsonWert &wert)
{
    // Without this check a missing value would become a record of defaults and the optional would
    // look filled, for example with a project of id 0. An empty object passes and does give such a
    // record.
    if (!wert.isMap())
        return std::nullopt;
    return T::fromJson(wert);
}

} // namespace

NetzProjektRef NetzProjektRef::fromJson(const JsonWert &json)
{
    NetzProjektRef p;
    p.id = parse::asInt(json["id"]).value_or(0);
    p.nummer = anfrageText(json["nummer"]);
    p.name = anfrageText(json["name"]);
    return p;
}

NetzAngebotRef NetzAngebotRef::fromJson(const JsonWert &json)
{
    NetzAngebotRef a;
    a.nr = parse::asText(json["nr"]);
    // Just the exact text "nummer" ends the draft: a missing "art", a number or "Nummer" leaves it
    // one. isText() comes first so that toText() runs on nothing but a text.
    a.entwurf = !(json["art"].isText() && json["art"].toText() == u"nummer");
    a.url = anfrageText(json["url"]);
    return a;
}

NetzVerfuegbar NetzVerfuegbar::fromJson(const JsonWert &json)
{
    NetzVerfuegbar v;
    v.farbe = anfrageText(json["farbe"], QStringLiteral("info"));
    v.text = anfrageText(json["text"]);
    return v;
}

NetzAenderung NetzAenderung::fromJson(const JsonWert &json)
{
    NetzAenderung a;
    a.menge = parse::asInt(json["menge"]).value_or(0);
    a.zeitraum = anfrageText(json["zeitraum"]);
    a.bemerkung = anfrageText(json["bemerkung"]);
    for (const JsonWert &eintrag : parse::asList(json["konflikt"])) {
        // Entries without a readable text are skipped, not kept as blanks, so ["Halle 1", "",
        // null] gives one entry.
        if (const auto ort = parse::asText(eintrag))
            a.konflikt.append(*ort);
    }
    a.von = anfrageText(json["von"]);
    a.bis = anfrageText(json["bis"]);
    return a;
}

NetzAktionFeld NetzAktionFeld::fromJson(const JsonWert &json)
{
    NetzAktionFeld f;
    f.name = anfrageText(json["name"]);
    f.label = anfrageText(json["label"]);
    f.typ = anfrageText(json["typ"], QStringLiteral("text"));
    f.wert = anfrageText(json["wert"]);
    // The limits stay optional because 0 is a possible limit: a field without "min" must differ
    // from one with "min" 0.
    f.min = parse::asInt(json["min"]);
    f.max = parse::asInt(json["max"]);
    f.pflicht = parse::asBool(json["pflicht"]);
    f.laengeMin = parse::asInt(json["laenge_min"]);
    f.laengeMax = parse::asInt(json["laenge_max"]);
    return f;
}

NetzAktion NetzAktion::fromJson(const JsonWert &json)
{
    NetzAktion a;
    a.id = anfrageText(json["id"]);
    a.label = anfrageText(json["label"]);
    a.primaer = json["art"].isText() && json["art"].toText() == u"primaer";
    a.bestaetigung = anfrageText(json["bestaetigung"]);
    a.hinweis = anfrageText(json["hinweis"]);
    a.felder = parse::asJedesVon<NetzAktionFeld>(json["felder"]);
    return a;
}

NetzAnfrageZeile NetzAnfrageZeile::fromJson(const JsonWert &json)
{
    NetzAnfrageZeile z;
    z.rolle = anfrageText(json["rolle"], QStringLiteral("rein"));
    // The one required value. Without it a whole list fails, since NetzAnfragenStand::fromJson()
    // does not catch the failure. A list entry that is no object reads as an empty one and so
    // fails here too.
    z.id = parse::requireInt(json["id"], QStringLiteral("id"));
    z.nr = anfrageText(json["nr"]);
    z.partnerName = anfrageText(json["partner_name"]);
    z.partnerOrt = anfrageText(json["partner_ort"]);
    z.name = anfrageText(json["name"]);
    z.menge = parse::asInt(json["menge"]).value_or(0);
    z.zugesagtMenge = parse::asInt(json["zugesagt_menge"]);
    z.zeitraum = anfrageText(json["zeitraum"]);
    z.referenz = anfrageText(json["referenz"]);
    z.bemerkung = anfrageText(json["bemerkung"]);
    z.zustand = anfrageText(json["zustand"]);
    z.marke = anfrageText(json["marke"]);
    z.farbe = anfrageText(json["farbe"], QStringLiteral("info"));
    z.satz = anfrageText(json["satz"]);
    z.brauchtAntwort = parse::asBool(json["braucht_antwort"]);
    z.preis = parse::asText(json["preis"]);
    z.summe = parse::asText(json["summe"]);
    z.projekt = netzObjekt<NetzProjektRef>(json["projekt"]);
    z.angebot = netzObjekt<NetzAngebotRef>(json["angebot"]);
    z.verfuegbar = netzObjekt<NetzVerfuegbar>(json["verfuegbar"]);
    z.hinweis = anfrageText(json["hinweis"]);
    z.fehler = anfrageText(json["fehler"]);
    z.aenderung = netzObjekt<NetzAenderung>(json["aenderung"]);
    z.aktionen = parse::asJedesVon<NetzAktion>(json["aktionen"]);
    return z;
}

NetzAnfragenStand NetzAnfragenStand::fromJson(const JsonWert &json)
{
    const JsonObjekt objekt = parse::asMap(json);
    NetzAnfragenStand s;
    s.beigetreten = parse::asBool(objekt["beigetreten"]);
    s.demo = parse::asBool(objekt["demo"]);
    s.darf = parse::asBool(objekt["darf"]);
    s.rein = parse::asJedesVon<NetzAnfrageZeile>(objekt["rein"]);
    s.raus = parse::asJedesVon<NetzAnfrageZeile>(objekt["raus"]);
    s.offen = parse::asInt(objekt["offen"]).value_or(0);
    return s;
}

NetzAnfragenStand NetzAnfragenStand::mit(const JsonObjekt &antwort) const
{
    NetzAnfragenStand s = *this;
    // The key decides, not the value: {"rein": null, "offen": 3} empties rein, keeps raus and sets
    // offen to 3. The work is done on a copy, so a row that fails leaves this object as it was.
    if (antwort.enthaelt("rein"))
        s.rein = parse::asJedesVon<NetzAnfrageZeile>(antwort["rein"]);
    if (antwort.enthaelt("raus"))
        s.raus = parse::asJedesVon<NetzAnfrageZeile>(antwort["raus"]);
    // An unreadable count keeps the old one instead of falling to 0 as in fromJson().
    s.offen = parse::asInt(antwort["offen"]).value_or(offen);
    return s;
}

NetzAnfrageErgebnis NetzAnfrageErgebnis::fromJson(const JsonWert &json, const QString &vorgabe)
{
    NetzAnfrageErgebnis e;
    // Must be set before the message, which is read from it. An answer that is no object gives an
    // empty `roh`, and the message is then `vorgabe`.
    e.roh = parse::asMap(json);
    e.meldung = anfrageText(e.roh["meldung"], vorgabe);
    return e;
}

NetzProjektWahl NetzProjektWahl::fromJson(const JsonWert &json)
{
    NetzProjektWahl p;
    p.id = parse::asInt(json["id"]).value_or(0);
    p.nummer = anfrageText(json["nummer"]);
    p.name = anfrageText(json["name"]);
    p.text = anfrageText(json["text"]);
    return p;
}

NetzPositionWahl NetzPositionWahl::fromJson(const JsonWert &json)
{
    NetzPositionWahl p;
    p.id = parse::asInt(json["id"]).value_or(0);
    p.name = anfrageText(json["name"]);
    p.menge = parse::asInt(json["menge"]).value_or(0);
    return p;
}

NetzAnfrageVorbereitung NetzAnfrageVorbereitung::fromJson(const JsonWert &json)
{
    NetzAnfrageVorbereitung v;
    // asMap gives an empty object for a missing block, so partner, technik and vorgaben fall to
    // their defaults field by field, whereas `projekt` below stays absent.
    const JsonObjekt partner = parse::asMap(json["partner"]);
    v.partner.firmaId = parse::asInt(partner["firma_id"]).value_or(0);
    v.partner.name = anfrageText(partner["name"]);
    v.partner.ort = anfrageText(partner["ort"]);
    const JsonObjekt technik = parse::asMap(json["technik"]);
    v.technik.kennung = anfrageText(technik["kennung"]);
    v.technik.name = anfrageText(technik["name"]);
    const JsonObjekt vorgaben = parse::asMap(json["vorgaben"]);
    v.vorgaben.von = anfrageText(vorgaben["von"]);
    v.vorgaben.bis = anfrageText(vorgaben["bis"]);
    v.vorgaben.menge = parse::asInt(vorgaben["menge"]).value_or(1);
    v.vorgaben.position = parse::asInt(vorgaben["position"]).value_or(0);
    v.vorgaben.referenz = anfrageText(vorgaben["referenz"]);
    v.projekt = netzObjekt<NetzProjektWahl>(json["projekt"]);
    v.projekte = parse::asJedesVon<NetzProjektWahl>(json["projekte"]);
    v.positionen = parse::asJedesVon<NetzPositionWahl>(json["positionen"]);
    v.sichtsatz = anfrageText(json["sichtsatz"]);
    v.kann = parse::asBool(json["kann"]);
    return v;
}

} // namespace quorvel
