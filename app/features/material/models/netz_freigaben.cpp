/*
 * Turns JSON answers about network releases into plain value structs. FreigabenUebersicht and
 * NetzArtikel read their own fields and hand nested objects to the fromJson of the smaller
 * structs. Helpers put defaults in place of most texts and numbers that cannot be read, whereas
 * the "id" of a row or an article is required and fails the parse. The choices collected by
 * netzWahlenAus are what netzWahlText searches for a label.
 */
#include "netz_freigaben.h"

#include "core/parse.h"

namespace quorvel {

namespace {

QString textVon(const JsonWert &wert, const QString &vorgabe = {})
{
    return parse::asText(wert).value_or(vorgabe);
}

qint64 zahl(const JsonWert &wert)
{
    return parse::asInt(wert).value_or(0);
}

} // namespace

NetzWahlen netzWahlenAus(const JsonWert &json)
{
    NetzWahlen wahlen;
    // A label that cannot be read becomes empty while its key stays, so such an entry still counts
    // as a choice.
    for (const auto &[schluessel, beschriftung] : parse::asMap(json))
        wahlen.append({schluessel, textVon(beschriftung)});
    // The defaults replace the list as a whole: a single entry in the answer is enough to keep all
    // three out.
    if (wahlen.isEmpty())
        wahlen = {{QStringLiteral("aus"), QStringLiteral("Nicht im Netz")},
                  {QStringLiteral("partner"), QStringLiteral("Nur für Partner")},
                  {QStringLiteral("alle"), QStringLiteral("Für alle im Netz")}};
    return wahlen;
}

std::optional<QString> netzWahlText(const NetzWahlen &wahlen, const QString &schluessel)
{
    // The first match wins. A choice with an empty label returns that empty text, which differs
    // from the absent result for an unknown key.
    for (const auto &[wert, beschriftung] : wahlen) {
        if (wert == schluessel)
            return beschriftung;
    }
    return std::nullopt;
}

PartnerSicht PartnerSicht::fromJson(const JsonWert &json)
{
    PartnerSicht p;
    p.gesamt = zahl(json["gesamt"]);
    // A sentence that cannot be read stays as an empty string, so `saetze` keeps one entry for
    // each element of the list.
    for (const JsonWert &satz : parse::asList(json["saetze"]))
        p.saetze.append(textVon(satz));
    return p;
}

UebertragungsMarke UebertragungsMarke::fromJson(const JsonWert &json)
{
    UebertragungsMarke m;
    m.art = textVon(json["art"], QStringLiteral("info"));
    m.text = textVon(json["text"]);
    return m;
}

NetzLage NetzLage::fromJson(const JsonWert &json)
{
    NetzLage l;
    l.letzterLauf = textVon(json["letzter_lauf"]);
    l.offen = zahl(json["offen"]);
    l.fehler = zahl(json["fehler"]);
    return l;
}

FreigabeZeile FreigabeZeile::fromJson(const JsonWert &json)
{
    FreigabeZeile z;
    z.id = parse::requireInt(json["id"], QStringLiteral("id"));
    z.name = textVon(json["name"]);
    z.kategorie = textVon(json["kategorie"]);
    z.wirksam = textVon(json["wirksam"], QStringLiteral("aus"));
    z.herkunft = textVon(json["herkunft"]);
    z.preis = textVon(json["preis"]);
    z.reserve = zahl(json["reserve"]);
    z.heute = textVon(json["heute"]);
    // Stays optional, unlike the counts around it, so that an absent figure is not mistaken for 0
    // free.
    z.heuteFrei = parse::asInt(json["heute_frei"]);
    z.tageRot = zahl(json["tage_rot"]);
    z.tageGelb = zahl(json["tage_gelb"]);
    // With an empty object the marker still gets its defaults: "info" and no text.
    z.stand = UebertragungsMarke::fromJson(parse::asMap(json["stand"]));
    return z;
}

FreigabenUebersicht FreigabenUebersicht::fromJson(const JsonWert &json)
{
    FreigabenUebersicht u;
    u.zeilen = parse::asListeVon<FreigabeZeile>(json["zeilen"]);
    u.gesamt = zahl(json["gesamt"]);
    // Both fall back to 1 and not to the 0 of `zahl`, so an answer without paging reads as page 1
    // of 1.
    u.seite = parse::asInt(json["seite"]).value_or(1);
    u.seiten = parse::asInt(json["seiten"]).value_or(1);
    u.partner = PartnerSicht::fromJson(parse::asMap(json["partner"]));
    u.beigetreten = parse::asBool(json["beigetreten"]);
    u.demo = parse::asBool(json["demo"]);
    u.lauf = NetzLage::fromJson(parse::asMap(json["lauf"]));
    u.darfManage = parse::asBool(json["darf_manage"]);
    u.wahlen = netzWahlenAus(json["wahlen"]);
    return u;
}

AmpelTag AmpelTag::fromJson(const JsonWert &json)
{
    AmpelTag t;
    // Without a readable level and count the day is red with 0 free, so absent data does not look
    // like available stock.
    t.stufe = textVon(json["stufe"], QStringLiteral("rot"));
    t.frei = zahl(json["frei"]);
    return t;
}

AmpelWoche AmpelWoche::fromJson(const JsonWert &json)
{
    AmpelWoche w;
    w.kw = textVon(json["kw"]);
    w.von = textVon(json["von"]);
    w.bis = textVon(json["bis"]);
    w.stufe = textVon(json["stufe"], QStringLiteral("rot"));
    w.frei = zahl(json["frei"]);
    return w;
}

NetzArtikel NetzArtikel::fromJson(const JsonWert &json)
{
    NetzArtikel n;
    n.id = parse::requireInt(json["id"], QStringLiteral("id"));
    n.name = textVon(json["name"]);
    n.grund = textVon(json["grund"]);
    // Has no "aus" as fallback, unlike the two releases below: empty stands for following the
    // category, "aus" would be a choice of the article's own.
    n.freigabe = textVon(json["freigabe"]);
    n.kategorie = textVon(json["kategorie"]);
    n.kategorieWahl = textVon(json["kategorie_wahl"], QStringLiteral("aus"));
    n.wirksam = textVon(json["wirksam"], QStringLiteral("aus"));
    n.herkunft = textVon(json["herkunft"]);
    n.preis = textVon(json["preis"]);
    n.reserve = zahl(json["reserve"]);
    n.bestand = zahl(json["bestand"]);
    n.wochen = parse::asListeVon<AmpelWoche>(json["wochen"]);
    // The check keeps `heute` unset when there is no object. AmpelTag::fromJson alone would make a
    // red day with 0 free of it.
    if (json["heute"].isMap())
        n.heute = AmpelTag::fromJson(json["heute"]);
    n.partner = PartnerSicht::fromJson(parse::asMap(json["partner"]));
    n.uebertragung = UebertragungsMarke::fromJson(parse::asMap(json["uebertragung"]));
    n.beigetreten = parse::asBool(json["beigetreten"]);
    n.demo = parse::asBool(json["demo"]);
    n.darfManage = parse::asBool(json["darf_manage"]);
    n.wahlen = netzWahlenAus(json["wahlen"]);
    // Optional, so that an answer without a message can be told from one that brings a text.
    n.meldung = parse::asText(json["meldung"]);
    return n;
}

} // namespace quorvel
