#include "finanzen.h"

#include "core/parse.h"

namespace quorvel {

namespace {

QString text(const JsonWert &json, const QString &sonst = QString())
{
    return parse::asText(json).value_or(sonst);
}

double betragVon(const JsonWert &json)
{
    return parse::asDouble(json).value_or(0);
}

int anzahl(const JsonWert &json, int sonst = 0)
{
    return int(parse::asInt(json).value_or(sonst));
}

// Keys with labels from a map: each key stays, labelled by its value's text or by itself;
// `vorgabe` when the map is missing or empty.
Beschriftungen beschriftungen(const JsonWert &json, const Beschriftungen &vorgabe)
{
    const JsonObjekt objekt = parse::asMap(json);
    if (objekt.isEmpty())
        return vorgabe;
    Beschriftungen liste;
    liste.reserve(objekt.size());
    for (const JsonMitglied &m : objekt)
        liste.append({m.schluessel, parse::asText(m.wert).value_or(m.schluessel)});
    return liste;
}

} // namespace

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
    s.offen = betragVon(json["offen"]);
    s.ueberfaellig = betragVon(json["ueberfaellig"]);
    s.anzahlUeberfaellig = anzahl(json["anzahl_ueberfaellig"]);
    return s;
}

OffenerPosten OffenerPosten::fromJson(const JsonWert &json)
{
    OffenerPosten p;
    p.id = parse::requireInt(json["id"], QStringLiteral("id"));
    p.nummer = text(json["nummer"]);
    p.kunde = text(json["kunde"]);
    p.projekt = text(json["projekt"]);
    p.faellig = parse::asText(json["faellig"]);
    p.brutto = betragVon(json["brutto"]);
    p.gezahlt = betragVon(json["gezahlt"]);
    p.offen = betragVon(json["offen"]);
    p.tage = anzahl(json["tage"]);
    p.stand = text(json["stand"], QStringLiteral("offen"));
    p.zahlungenAnzahl = anzahl(json["zahlungen_anzahl"]);
    p.zahlungZuletzt = parse::asText(json["zahlung_zuletzt"]);
    return p;
}

const Beschriftungen &PostenListe::standardZeitraeume()
{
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
    l.summen = FinanzSummen::fromJson(parse::asMap(json["summen"]));
    l.zeitraeume = beschriftungen(json["zeitraeume"], standardZeitraeume());
    return l;
}

Zahlung Zahlung::fromJson(const JsonWert &json)
{
    Zahlung z;
    z.id = parse::requireInt(json["id"], QStringLiteral("id"));
    z.betrag = betragVon(json["betrag"]);
    z.wertstellung = text(json["wertstellung"]);
    z.restDanach = betragVon(json["rest_danach"]);
    z.zweck = text(json["zweck"]);
    z.quelle = text(json["quelle"], QStringLiteral("hand"));
    z.notiz = text(json["notiz"]);
    z.eingetragenAm = text(json["eingetragen_am"]);
    z.eingetragenVon = text(json["eingetragen_von"]);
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
    if (const auto t = beschriftung(quellen, quelle))
        return *t;
    return beschriftung(standardQuellen(), quelle).value_or(quelle);
}

ZahlungsVerlauf ZahlungsVerlauf::fromJson(const JsonWert &json)
{
    ZahlungsVerlauf v;
    const JsonObjekt rechnung = parse::asMap(json["rechnung"]);
    v.nummer = text(rechnung["nummer"]);
    v.datum = parse::asText(rechnung["datum"]);
    v.faellig = parse::asText(rechnung["faellig"]);
    v.brutto = betragVon(rechnung["brutto"]);
    v.gezahlt = betragVon(rechnung["gezahlt"]);
    v.offen = betragVon(rechnung["offen"]);
    v.zahlungen = parse::asJedesVon<Zahlung>(json["zahlungen"]);
    v.quellen = beschriftungen(json["quellen"], standardQuellen());
    return v;
}

MahnPosten MahnPosten::fromJson(const JsonWert &json)
{
    return {text(json["was"]), betragVon(json["betrag"])};
}

MahnRechnung MahnRechnung::fromJson(const JsonWert &json)
{
    MahnRechnung r;
    r.zeilen = parse::asJedesVon<MahnPosten>(json["zeilen"]);
    r.summe = betragVon(json["summe"]);
    r.zusatz = betragVon(json["zusatz"]);
    r.frist = parse::asText(json["frist"]);
    return r;
}

MahnZeile MahnZeile::fromJson(const JsonWert &json)
{
    MahnZeile z;
    z.id = parse::requireInt(json["id"], QStringLiteral("id"));
    z.nummer = text(json["nummer"]);
    z.kunde = text(json["kunde"]);
    z.privat = parse::asBool(json["privat"]);
    z.offen = betragVon(json["offen"]);
    z.tage = anzahl(json["tage"]);
    z.bisher = text(json["bisher"]);
    z.bisherAm = text(json["bisher_am"]);
    z.schritt = text(json["schritt"]);
    z.warum = text(json["warum"]);
    const JsonWert &rechnung = json["rechnung"];
    if (!rechnung.isNull())
        z.rechnung = MahnRechnung::fromJson(parse::asMap(rechnung));
    return z;
}

MahnRegeln MahnRegeln::fromJson(const JsonWert &json)
{
    MahnRegeln r;
    r.erinnerungTage = anzahl(json["erinnerung_tage"], 7);
    r.mahnungTage = anzahl(json["mahnung_tage"], 14);
    r.fristTage = anzahl(json["frist_tage"], 14);
    r.gebuehr = betragVon(json["gebuehr"]);
    r.pauschaleAn = parse::asBool(json["pauschale_an"]);
    r.pauschale = betragVon(json["pauschale"]);
    r.zinsenAn = parse::asBool(json["zinsen_an"]);
    r.basiszins = betragVon(json["basiszins"]);
    r.zinssatzB2b = betragVon(json["zinssatz_b2b"]);
    r.zinssatzB2c = betragVon(json["zinssatz_b2c"]);
    return r;
}

QList<MahnZeile> Mahnlauf::faellige() const
{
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
    return {parse::requireInt(json["document_id"], QStringLiteral("document_id")), betragVon(json["betrag"])};
}

Vorschlag Vorschlag::fromJson(const JsonWert &json)
{
    Vorschlag v;
    v.wertstellung = text(json["wertstellung"]);
    v.betrag = betragVon(json["betrag"]);
    v.zweck = text(json["zweck"]);
    v.ampel = text(json["ampel"], QStringLiteral("grau"));
    v.grund = text(json["grund"]);
    v.teile = parse::asJedesVon<VorschlagTeil>(json["teile"]);
    return v;
}

AuszugErgebnis AuszugErgebnis::fromJson(const JsonWert &json)
{
    AuszugErgebnis a;
    a.format = text(json["format"]);
    a.von = parse::asText(json["von"]);
    a.bis = parse::asText(json["bis"]);
    for (const JsonWert &h : parse::asList(json["hinweise"])) {
        if (const auto t = parse::asText(h))
            a.hinweise.append(*t);
    }
    a.vorschlaege = parse::asJedesVon<Vorschlag>(json["vorschlaege"]);
    return a;
}

ZuordnungErgebnis ZuordnungErgebnis::fromJson(const JsonWert &json)
{
    return {anzahl(json["gebucht"]), betragVon(json["summe"]), anzahl(json["uebergangen"])};
}

MahnErgebnis MahnErgebnis::fromJson(const JsonWert &json)
{
    MahnErgebnis e;
    for (const JsonWert &eintrag : parse::asList(json["erzeugt"])) {
        const JsonObjekt o = parse::asMap(eintrag);
        e.erzeugt.append({parse::asInt(o["id"]).value_or(0), text(o["nummer"]), text(o["stufe"]), text(o["zu"])});
    }
    for (const JsonWert &eintrag : parse::asList(json["fehler"])) {
        const JsonObjekt o = parse::asMap(eintrag);
        e.fehler.append({text(o["grund"]), text(o["nummer"])});
    }
    return e;
}

} // namespace quorvel
