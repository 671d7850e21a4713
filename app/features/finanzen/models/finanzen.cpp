/*
 * Builds the finance models from the server's JSON. The small readers at the top put a fallback in
 * place of a missing text, amount or count, and the fromJson functions apply them field by field,
 * from the outer object of an answer down to its rows. Ids read with parse::requireInt have no
 * fallback. Key and label lists come from the server when it sends one and otherwise from the
 * built-in tables, and beschriftung looks labels up in either.
 */
#include "finanzen.h"

#include "core/parse.h"

namespace quorvel {

namespace {

// The fallback stands in only when asText yields nothing; a text it does yield is kept, even an
// empty one.
QString finanzText(const JsonWert &json, const QString &sonst = QString())
{
    return parse::asText(json).value_or(sonst);
}

double finanzBetrag(const JsonWert &json)
{
    return parse::asDouble(json).value_or(0);
}

// The result is narrowed to int, which suits counts and days. Ids must not be read this way; they
// stay qint64.
int finanzAnzahl(const JsonWert &json, int sonst = 0)
{
    return int(parse::asInt(json).value_or(sonst));
}

// Keys with labels from a map: each key stays, labelled by its value's text or by itself;
// `vorgabe` when the map is missing or empty.
Beschriftungen finanzBeschriftungen(const JsonWert &json, const Beschriftungen &vorgabe)
{
    const JsonObjekt objekt = parse::asMap(json);
    // A non-empty map replaces the default list as a whole; the two are not merged, so a key the
    // server leaves out has no entry in the result.
    if (objekt.isEmpty())
        return vorgabe;
    Beschriftungen liste;
    liste.reserve(objekt.size());
    for (const JsonMitglied &m : objekt)
        liste.append({m.schluessel, parse::asText(m.wert).value_or(m.schluessel)});
    return liste;
}

} // namespace

// Searches from the front, so the first entry wins if a key occurs twice. The list form is what
// keeps the display order.
std::optional<QString> beschriftung(const Beschriftungen &liste, const QString &schluessel)
{
    for (const auto &[k, v] : liste) {
        if (k == schluessel)
            return v;
    }
    return std::nullopt;
}

FinanzSummen FinanzSummen::fromJson(const JsonWert &json)
{
    FinanzSummen s;
    s.offen = finanzBetrag(json["offen"]);
    s.ueberfaellig = finanzBetrag(json["ueberfaellig"]);
    s.anzahlUeberfaellig = finanzAnzahl(json["anzahl_ueberfaellig"]);
    return s;
}

OffenerPosten OffenerPosten::fromJson(const JsonWert &json)
{
    OffenerPosten p;
    // The id is required because the calls for the history and for marking as paid are built from
    // it; a default of 0 would address the wrong invoice.
    p.id = parse::requireInt(json["id"], QStringLiteral("id"));
    p.nummer = finanzText(json["nummer"]);
    p.kunde = finanzText(json["kunde"]);
    p.projekt = finanzText(json["projekt"]);
    // Stays optional, so that a missing due date can be told from an empty text.
    p.faellig = parse::asText(json["faellig"]);
    p.brutto = finanzBetrag(json["brutto"]);
    p.gezahlt = finanzBetrag(json["gezahlt"]);
    p.offen = finanzBetrag(json["offen"]);
    p.tage = finanzAnzahl(json["tage"]);
    p.stand = finanzText(json["stand"], QStringLiteral("offen"));
    p.zahlungenAnzahl = finanzAnzahl(json["zahlungen_anzahl"]);
    p.zahlungZuletzt = parse::asText(json["zahlung_zuletzt"]);
    return p;
}

const Beschriftungen &PostenListe::standardZeitraeume()
{
    // Built on first use and then shared, so the returned reference stays valid until the program
    // ends. The empty key stands for no restriction and fits FinanzenRepository::posten, which
    // leaves out "zeit" when it is empty.
    static const Beschriftungen zeitraeume{
        {QString(), QStringLiteral("ohne Einschränkung")},
        {QStringLiteral("monat"), QStringLiteral("dieser Monat")},
        {QStringLiteral("vormonat"), QStringLiteral("letzter Monat")},
        {QStringLiteral("quartal"), QStringLiteral("dieses Quartal")},
        {QStringLiteral("jahr"), QStringLiteral("dieses Jahr")},
        {QStringLiteral("vorjahr"), QStringLiteral("letztes Jahr")},
    };
    return zeitraeume;
}

PostenListe PostenListe::fromJson(const JsonWert &json)
{
    PostenListe l;
    l.posten = parse::asJedesVon<OffenerPosten>(json["posten"]);
    // The totals are taken as the server sends them and not added up from the rows.
    l.summen = FinanzSummen::fromJson(parse::asMap(json["summen"]));
    l.zeitraeume = finanzBeschriftungen(json["zeitraeume"], standardZeitraeume());
    return l;
}

Zahlung Zahlung::fromJson(const JsonWert &json)
{
    Zahlung z;
    z.id = parse::requireInt(json["id"], QStringLiteral("id"));
    z.betrag = finanzBetrag(json["betrag"]);
    z.wertstellung = finanzText(json["wertstellung"]);
    z.restDanach = finanzBetrag(json["rest_danach"]);
    z.zweck = finanzText(json["zweck"]);
    // The fallback is a key of standardQuellen, so a payment without a source can still be
    // labelled "von Hand".
    z.quelle = finanzText(json["quelle"], QStringLiteral("hand"));
    z.notiz = finanzText(json["notiz"]);
    z.eingetragenAm = finanzText(json["eingetragen_am"]);
    z.eingetragenVon = finanzText(json["eingetragen_von"]);
    return z;
}

const Beschriftungen &ZahlungsVerlauf::standardQuellen()
{
    static const Beschriftungen quellen{
        {QStringLiteral("camt"), QStringLiteral("camt.053")},
        {QStringLiteral("mt940"), QStringLiteral("MT940")},
        {QStringLiteral("csv"), QStringLiteral("CSV")},
        {QStringLiteral("hand"), QStringLiteral("von Hand")},
    };
    return quellen;
}

QString ZahlungsVerlauf::quellenText(const QString &quelle) const
{
    // The second lookup matters because a server list replaces the built-in one completely. If the
    // server labels only "camt", then "mt940" is found in the built-in table as "MT940", and an
    // unknown "xyz" is shown as "xyz".
    if (const auto t = beschriftung(quellen, quelle))
        return *t;
    return beschriftung(standardQuellen(), quelle).value_or(quelle);
}

ZahlungsVerlauf ZahlungsVerlauf::fromJson(const JsonWert &json)
{
    ZahlungsVerlauf v;
    // The invoice's own figures sit in the nested object "rechnung", while the payments and source
    // labels lie beside it at the top level.
    const JsonObjekt rechnung = parse::asMap(json["rechnung"]);
    v.nummer = finanzText(rechnung["nummer"]);
    v.datum = parse::asText(rechnung["datum"]);
    v.faellig = parse::asText(rechnung["faellig"]);
    v.brutto = finanzBetrag(rechnung["brutto"]);
    v.gezahlt = finanzBetrag(rechnung["gezahlt"]);
    v.offen = finanzBetrag(rechnung["offen"]);
    v.zahlungen = parse::asJedesVon<Zahlung>(json["zahlungen"]);
    v.quellen = finanzBeschriftungen(json["quellen"], standardQuellen());
    return v;
}

MahnPosten MahnPosten::fromJson(const JsonWert &json)
{
    // Filled by position, so the order has to follow the members of MahnPosten.
    return {finanzText(json["was"]), finanzBetrag(json["betrag"])};
}

MahnRechnung MahnRechnung::fromJson(const JsonWert &json)
{
    MahnRechnung r;
    r.zeilen = parse::asJedesVon<MahnPosten>(json["zeilen"]);
    r.summe = finanzBetrag(json["summe"]);
    r.zusatz = finanzBetrag(json["zusatz"]);
    r.frist = parse::asText(json["frist"]);
    return r;
}

MahnZeile MahnZeile::fromJson(const JsonWert &json)
{
    MahnZeile z;
    z.id = parse::requireInt(json["id"], QStringLiteral("id"));
    z.nummer = finanzText(json["nummer"]);
    z.kunde = finanzText(json["kunde"]);
    z.privat = parse::asBool(json["privat"]);
    z.offen = finanzBetrag(json["offen"]);
    z.tage = finanzAnzahl(json["tage"]);
    z.bisher = finanzText(json["bisher"]);
    z.bisherAm = finanzText(json["bisher_am"]);
    z.schritt = finanzText(json["schritt"]);
    z.warum = finanzText(json["warum"]);
    const JsonWert &rechnung = json["rechnung"];
    // With a null the optional stays empty, which keeps "no claim stated" apart from a claim whose
    // amounts are all 0.
    if (!rechnung.isNull())
        z.rechnung = MahnRechnung::fromJson(parse::asMap(rechnung));
    return z;
}

MahnRegeln MahnRegeln::fromJson(const JsonWert &json)
{
    MahnRegeln r;
    // The fallbacks for the three day counts repeat the member defaults of MahnRegeln. Both places
    // must change together, since reading overwrites the members even when a key is missing.
    r.erinnerungTage = finanzAnzahl(json["erinnerung_tage"], 7);
    r.mahnungTage = finanzAnzahl(json["mahnung_tage"], 14);
    r.fristTage = finanzAnzahl(json["frist_tage"], 14);
    r.gebuehr = finanzBetrag(json["gebuehr"]);
    r.pauschaleAn = parse::asBool(json["pauschale_an"]);
    r.pauschale = finanzBetrag(json["pauschale"]);
    r.zinsenAn = parse::asBool(json["zinsen_an"]);
    r.basiszins = finanzBetrag(json["basiszins"]);
    r.zinssatzB2b = finanzBetrag(json["zinssatz_b2b"]);
    r.zinssatzB2c = finanzBetrag(json["zinssatz_b2c"]);
    return r;
}

QList<MahnZeile> Mahnlauf::faellige() const
{
    // Returns copies in the order of `rechnungen`. Rows with the steps "mahnung", "" and
    // "zahlungserinnerung" give the first and the third. The count on the dunning tab is the size
    // of this list.
    QList<MahnZeile> liste;
    for (const MahnZeile &z : rechnungen) {
        if (z.stehtAn())
            liste.append(z);
    }
    return liste;
}

Mahnlauf Mahnlauf::fromJson(const JsonWert &json)
{
    Mahnlauf m;
    m.regeln = MahnRegeln::fromJson(parse::asMap(json["regeln"]));
    m.rechnungen = parse::asJedesVon<MahnZeile>(json["rechnungen"]);
    return m;
}

VorschlagTeil VorschlagTeil::fromJson(const JsonWert &json)
{
    // The document id is required, as it names the invoice this part of the payment belongs to.
    return {parse::requireInt(json["document_id"], QStringLiteral("document_id")), finanzBetrag(json["betrag"])};
}

Vorschlag Vorschlag::fromJson(const JsonWert &json)
{
    Vorschlag v;
    v.wertstellung = finanzText(json["wertstellung"]);
    v.betrag = finanzBetrag(json["betrag"]);
    v.zweck = finanzText(json["zweck"]);
    // Without a rating the proposal reads as "grau", the same as the member default.
    v.ampel = finanzText(json["ampel"], QStringLiteral("grau"));
    v.grund = finanzText(json["grund"]);
    v.teile = parse::asJedesVon<VorschlagTeil>(json["teile"]);
    return v;
}

AuszugErgebnis AuszugErgebnis::fromJson(const JsonWert &json)
{
    AuszugErgebnis a;
    a.format = finanzText(json["format"]);
    a.von = parse::asText(json["von"]);
    a.bis = parse::asText(json["bis"]);
    // Entries that yield no text are dropped, so they leave no blank hints in the list.
    for (const JsonWert &h : parse::asList(json["hinweise"])) {
        if (const auto t = parse::asText(h))
            a.hinweise.append(*t);
    }
    a.vorschlaege = parse::asJedesVon<Vorschlag>(json["vorschlaege"]);
    return a;
}

ZuordnungErgebnis ZuordnungErgebnis::fromJson(const JsonWert &json)
{
    // Filled by position: booked count, sum, skipped count. Exchanging the two counts would still
    // compile.
    return {finanzAnzahl(json["gebucht"]), finanzBetrag(json["summe"]), finanzAnzahl(json["uebergangen"])};
}

MahnErgebnis MahnErgebnis::fromJson(const JsonWert &json)
{
    MahnErgebnis e;
    for (const JsonWert &eintrag : parse::asList(json["erzeugt"])) {
        const JsonObjekt o = parse::asMap(eintrag);
        // The id falls back to 0 here instead of being required, so one entry without an id does
        // not discard the report on all the others. The three texts are filled by position as
        // number, step and recipient, and a wrong order would compile unnoticed.
        e.erzeugt.append({parse::asInt(o["id"]).value_or(0), finanzText(o["nummer"]), finanzText(o["stufe"]), finanzText(o["zu"])});
    }
    for (const JsonWert &eintrag : parse::asList(json["fehler"])) {
        const JsonObjekt o = parse::asMap(eintrag);
        // By position again: the reason comes before the number, as in MahnErgebnis::Fehler.
        e.fehler.append({finanzText(o["grund"]), finanzText(o["nummer"])});
    }
    return e;
}

} // namespace quorvel
