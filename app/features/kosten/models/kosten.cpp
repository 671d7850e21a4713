/*
 * Turns the server's JSON for the cost page, and for the answers to its writes, into plain value
 * structs. KostenSeite::fromJson and KostenAntwort::fromJson are the outermost readers; they hand
 * sub-objects down to the fromJson of the nested types, lists going through kostenListe. Small
 * helpers replace unreadable values by defaults, while requireInt throws a FormatFehler for a
 * missing id. That error escapes from the page reading, but in an answer it is caught per
 * follow-up, so the messages survive. Nothing here keeps state between calls.
 */
#include "kosten.h"

#include "core/async/taskscope.h"
#include "core/formatfehler.h"
#include "core/parse.h"

namespace quorvel::kosten {

namespace {

// The scalar helpers serve fields where absent and empty may look the same. Where the difference
// matters, the fromJson methods call parse directly and keep the optional: a missing total stays
// none, while a sent 0 stays 0.
QString kostenText(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

qint64 kostenGanz(const JsonWert &wert)
{
    return parse::asInt(wert).value_or(0);
}

double kostenZahl(const JsonWert &wert)
{
    return parse::asDouble(wert).value_or(0.0);
}

// T needs a static fromJson that takes a JsonObjekt. One element that throws ends the whole list:
// for a type that requires its id, entries with the ids 4, none and 6 give a FormatFehler, not a
// list of two. Entries that are no objects never reach T, because _maps drops them first.
template<class T>
QList<T> kostenListe(const JsonWert &wert)
{
    QList<T> liste;
    for (const JsonObjekt &objekt : _maps(wert))
        liste.append(T::fromJson(objekt));
    return liste;
}

// Texts of a list or of an object's values; null gives "".
QStringList kostenTexte(const JsonWert &wert)
{
    QStringList liste;
    for (const JsonWert &eintrag : parse::asList(wert))
        liste.append(kostenText(eintrag));
    return liste;
}

// A follow-up of an answer, or none when it is no object or cannot be read.
template<class T>
std::optional<T> kostenFolgefrage(const JsonWert &wert, const char *name)
{
    // No object simply means no follow-up, so this path logs nothing; only an object that fails to
    // read reaches the warning below.
    if (!wert.isMap())
        return std::nullopt;
    // Only FormatFehler is caught, other exceptions pass on. Because kostenListe gives up on one
    // bad element, a single firm without its rid drops the whole repeat question, not just that
    // firm.
    try {
        return T::fromJson(wert.toMap());
    } catch (const FormatFehler &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Folgefrage \"%1\" einer Kostenantwort nicht lesbar: %2")
                                               .arg(QLatin1String(name), e.text);
        return std::nullopt;
    }
}

} // namespace

QList<JsonObjekt> _maps(const JsonWert &wert)
{
    return parse::asMapList(wert);
}

QList<Meldung> meldungenAus(const JsonWert &wert)
{
    QList<Meldung> meldungen;
    for (const JsonObjekt &eintrag : _maps(wert))
        meldungen.append({kostenText(eintrag["text"])});
    return meldungen;
}

QStringList meldungsTexte(const QList<Meldung> &meldungen)
{
    QStringList texte;
    for (const Meldung &m : meldungen)
        texte.append(m.text);
    return texte;
}

ZumietPosition ZumietPosition::fromJson(const JsonObjekt &json)
{
    ZumietPosition p;
    p.id = parse::requireInt(json["id"], QStringLiteral("id"));
    p.name = kostenText(json["name"]);
    p.quantity = kostenGanz(json["quantity"]);
    // A missing factor reads as 1, the neutral multiplier; kostenZahl would turn it into 0.
    p.factor = parse::asDouble(json["factor"]).value_or(1.0);
    p.subhireQty = kostenGanz(json["subhire_qty"]);
    p.purchaseDayRate = parse::asDouble(json["purchase_day_rate"]);
    p.purchaseTotal = parse::asDouble(json["purchase_total"]);
    p.supplierId = parse::asInt(json["supplier_id"]);
    p.supplierName = parse::asText(json["supplier_name"]);
    p.offerName = parse::asText(json["offer_name"]);
    p.hatAngebot = parse::asBool(json["hat_angebot"]);
    p.kosten = parse::asDouble(json["kosten"]);
    return p;
}

LieferantKontakt LieferantKontakt::fromJson(const JsonObjekt &json)
{
    LieferantKontakt k;
    k.id = parse::requireInt(json["id"], QStringLiteral("id"));
    k.name = kostenText(json["name"]);
    k.email = kostenText(json["email"]);
    k.position = kostenText(json["position"]);
    k.haupt = parse::asBool(json["haupt"]);
    return k;
}

Lieferant Lieferant::fromJson(const JsonObjekt &json)
{
    Lieferant l;
    l.id = parse::requireInt(json["id"], QStringLiteral("id"));
    l.name = kostenText(json["name"]);
    l.kontakte = kostenListe<LieferantKontakt>(json["kontakte"]);
    return l;
}

Anfrage Anfrage::fromJson(const JsonObjekt &json)
{
    Anfrage a;
    a.id = parse::requireInt(json["id"], QStringLiteral("id"));
    a.supplier = parse::asText(json["supplier"]);
    a.supplierMail = parse::asText(json["supplier_mail"]);
    a.recipients = parse::asText(json["recipients"]);
    a.recipientNames = parse::asText(json["recipient_names"]);
    a.title = kostenText(json["title"]);
    a.quantity = kostenGanz(json["quantity"]);
    a.offeredQty = parse::asInt(json["offered_qty"]);
    a.status = kostenText(json["status"]);
    a.statusLabel = kostenText(json["status_label"]);
    a.abgeschlossen = parse::asBool(json["abgeschlossen"]);
    a.reply = parse::asText(json["reply"]);
    a.dayRate = parse::asDouble(json["day_rate"]);
    a.total = parse::asDouble(json["total"]);
    a.offerName = parse::asText(json["offer_name"]);
    a.hatAngebot = parse::asBool(json["hat_angebot"]);
    a.readTotal = parse::asDouble(json["read_total"]);
    a.readNote = parse::asText(json["read_note"]);
    a.requestedAt = parse::asText(json["requested_at"]);
    a.correctedAt = parse::asText(json["corrected_at"]);
    a.remindedAt = parse::asText(json["reminded_at"]);
    a.orderNumber = parse::asText(json["order_number"]);
    a.orderSentAt = parse::asText(json["order_sent_at"]);
    // A missing block becomes an empty object, so both reads below give their defaults: 0 for the
    // percentage, which AnfrageZeile takes as no reduction to show, and none for the net amount.
    const JsonObjekt preis = parse::asMap(json["preis"]);
    a.preisProzent = kostenZahl(preis["prozent"]);
    a.preisNetto = parse::asDouble(preis["netto"]);
    // This value decides how AnfrageZeile builds its row: as a partner-network card, or with price
    // fields and buttons. Anything but an object leaves it empty, and the request is shown as an
    // ordinary one.
    if (json["netz"].isMap())
        a.netz = NetzAnfrageZeile::fromJson(json["netz"]);
    return a;
}

PersonalKosten PersonalKosten::fromJson(const JsonObjekt &json)
{
    PersonalKosten p;
    p.id = parse::requireInt(json["id"], QStringLiteral("id"));
    p.name = kostenText(json["name"]);
    p.who = kostenText(json["who"]);
    p.rate = kostenZahl(json["rate"]);
    p.days = kostenZahl(json["days"]);
    p.total = kostenZahl(json["total"]);
    return p;
}

KostenZeile KostenZeile::fromJson(const JsonObjekt &json)
{
    KostenZeile z;
    z.id = parse::requireInt(json["id"], QStringLiteral("id"));
    // The fallback repeats the member's default in the header; change both together, or a line
    // read without a kind differs from a default-built one.
    z.kind = parse::asText(json["kind"]).value_or(QStringLiteral("sonstiges"));
    z.title = kostenText(json["title"]);
    z.supplierId = parse::asInt(json["supplier_id"]);
    z.quantity = kostenZahl(json["quantity"]);
    z.days = kostenZahl(json["days"]);
    z.unitCost = kostenZahl(json["unit_cost"]);
    // The total stays optional so that a line without a hand-entered sum differs from one entered
    // as 0. The betrag below is always a number.
    z.total = parse::asDouble(json["total"]);
    z.betrag = kostenZahl(json["betrag"]);
    z.note = parse::asText(json["note"]);
    z.belegName = parse::asText(json["beleg_name"]);
    z.hatBeleg = parse::asBool(json["hat_beleg"]);
    return z;
}

KostenArt KostenArt::fromJson(const JsonObjekt &json)
{
    // Filled by position, so the order must match the members in the header. Both are QStrings:
    // swapping them would still compile and would exchange key and label.
    return {kostenText(json["wert"]), kostenText(json["text"])};
}

Vorlage Vorlage::fromJson(const JsonObjekt &json)
{
    Vorlage v;
    v.id = parse::requireInt(json["id"], QStringLiteral("id"));
    v.name = kostenText(json["name"]);
    v.isDefault = parse::asBool(json["is_default"]);
    return v;
}

ErgebnisArt ErgebnisArt::fromJson(const JsonObjekt &json)
{
    return {kostenText(json["art"]), kostenZahl(json["betrag"]), kostenText(json["label"])};
}

Ergebnis Ergebnis::fromJson(const JsonObjekt &json)
{
    Ergebnis e;
    e.umsatz = kostenZahl(json["umsatz"]);
    e.kosten = kostenZahl(json["kosten"]);
    e.db = kostenZahl(json["db"]);
    e.prozent = parse::asDouble(json["prozent"]);
    e.nachArt = kostenListe<ErgebnisArt>(json["nach_art"]);
    return e;
}

double Ergebnis::betrag(const QString &art) const
{
    // The kinds are compared exactly and the search stops at the first hit: with 120 and later 50
    // under "zumietung" the result is 120, not 170.
    for (const ErgebnisArt &e : nachArt) {
        if (e.art == art)
            return e.betrag;
    }
    return 0;
}

KostenSeite KostenSeite::fromJson(const JsonObjekt &json)
{
    KostenSeite s;
    const JsonObjekt projekt = parse::asMap(json["projekt"]);
    // A missing project block arrives here as an empty object, so it fails at once with the name
    // "projekt.id" instead of giving a page of project 0.
    s.projektId = parse::requireInt(projekt["id"], QStringLiteral("projekt.id"));
    s.projektNumber = kostenText(projekt["number"]);
    s.projektName = kostenText(projekt["name"]);
    s.projektStatus = kostenText(projekt["status"]);
    s.projektStatusLabel = kostenText(projekt["status_label"]);
    s.nutzungVon = parse::asText(projekt["nutzung_von"]);
    s.nutzungBis = parse::asText(projekt["nutzung_bis"]);
    s.darfBearbeiten = parse::asBool(json["darf_bearbeiten"]);
    s.maxUpload = kostenText(json["max_upload"]);
    s.ergebnis = Ergebnis::fromJson(parse::asMap(json["ergebnis"]));
    // From here on one entry without its id, in a list whose type requires it, fails the whole
    // page; no partly filled page is returned.
    s.positionen = kostenListe<ZumietPosition>(json["positionen"]);
    s.lieferanten = kostenListe<Lieferant>(json["lieferanten"]);
    s.anfragen = kostenListe<Anfrage>(json["anfragen"]);
    s.offeneAnfragen = kostenGanz(json["offene_anfragen"]);
    s.personal = kostenListe<PersonalKosten>(json["personal"]);
    s.frei = kostenListe<KostenZeile>(json["frei"]);
    s.arten = kostenListe<KostenArt>(json["arten"]);
    s.vorlagen = kostenListe<Vorlage>(json["vorlagen"]);
    return s;
}

// Clearing this one flag is enough for the request rows: AnfrageZeile checks it before it opens
// its price fields and before it builds its buttons. The finished state of each request stays as
// it was.
KostenSeite KostenSeite::nurLesen() const
{
    KostenSeite kopie = *this;
    kopie.darfBearbeiten = false;
    return kopie;
}

// A supplier found with an empty name gives an empty text, not none, so callers can tell it from
// an unknown id. The search is linear and takes the first match.
std::optional<QString> KostenSeite::lieferantName(std::optional<qint64> id) const
{
    if (!id)
        return std::nullopt;
    for (const Lieferant &l : lieferanten) {
        if (l.id == *id)
            return l.name;
    }
    return std::nullopt;
}

SchonGefragt SchonGefragt::fromJson(const JsonObjekt &json)
{
    SchonGefragt s;
    s.rid = parse::requireInt(json["rid"], QStringLiteral("rid"));
    s.firma = kostenText(json["firma"]);
    s.dazu = parse::asBool(json["dazu"]);
    s.mails = kostenTexte(json["mails"]);
    // The request is optional, but once an object is there its id is required; without it this
    // entry throws, and kostenFolgefrage drops the question.
    if (json["anfrage"].isMap())
        s.anfrage = Anfrage::fromJson(json["anfrage"].toMap());
    return s;
}

Rueckfrage Rueckfrage::fromJson(const JsonObjekt &json)
{
    Rueckfrage r;
    const JsonObjekt daten = parse::asMap(json["daten"]);
    r.title = kostenText(daten["title"]);
    r.quantity = kostenGanz(daten["quantity"]);
    r.note = kostenText(daten["note"]);
    r.schon = kostenListe<SchonGefragt>(json["schon"]);
    r.hinweis = kostenText(json["hinweis"]);
    return r;
}

Abgesagt Abgesagt::fromJson(const JsonObjekt &json)
{
    // Filled by position: the key "rid" lands in anfrageId. Unlike in SchonGefragt it is not
    // required, so a missing one reads as 0 and does not cost the user the order.
    return {kostenGanz(json["rid"]), kostenText(json["firma"]), kostenTexte(json["mails"])};
}

// The ids of the request and of the declined firms are read leniently, giving 0 when absent. The
// contacts still require theirs, so one contact without an id makes the whole order count as
// absent.
Auftrag Auftrag::fromJson(const JsonObjekt &json)
{
    Auftrag a;
    const JsonObjekt anfrage = parse::asMap(json["anfrage"]);
    a.anfrageId = kostenGanz(anfrage["id"]);
    a.anfrageTitle = kostenText(anfrage["title"]);
    a.anfrageQuantity = kostenGanz(anfrage["quantity"]);
    a.anfrageOfferedQty = parse::asInt(anfrage["offered_qty"]);
    a.anfrageOrderNumber = parse::asText(anfrage["order_number"]);
    const JsonObjekt lieferant = parse::asMap(json["lieferant"]);
    a.lieferantCompany = kostenText(lieferant["company"]);
    a.lieferantEmail = kostenText(lieferant["email"]);
    a.menge = kostenGanz(json["menge"]);
    a.kontakte = kostenListe<LieferantKontakt>(json["kontakte"]);
    a.gewaehlt = kostenTexte(json["gewaehlt"]);
    a.betreff = kostenText(json["betreff"]);
    a.text = kostenText(json["text"]);
    a.hatVorlage = parse::asBool(json["hat_vorlage"]);
    a.abgesagt = kostenListe<Abgesagt>(json["abgesagt"]);
    a.preis = kostenText(json["preis"]);
    a.anmietung = kostenText(json["anmietung"]);
    a.einsatzort = parse::asText(json["einsatzort"]).value_or(QStringLiteral("–"));
    // Both numbers stay none without the block, and each may also be missing on its own, so
    // readers have to check them separately.
    if (json["luecke"].isMap()) {
        const JsonObjekt luecke = json["luecke"].toMap();
        a.lueckeGedeckt = parse::asInt(luecke["gedeckt"]);
        a.lueckeGesamt = parse::asInt(luecke["gesamt"]);
    }
    return a;
}

KostenAntwort KostenAntwort::fromJson(const JsonObjekt &json)
{
    KostenAntwort a;
    a.meldungen = meldungenAus(json["meldungen"]);
    // The two follow-ups are read independently: an unreadable question leaves the order and the
    // messages intact, and the other way round.
    a.nochmal = kostenFolgefrage<Rueckfrage>(json["nochmal"], "nochmal");
    a.auftrag = kostenFolgefrage<Auftrag>(json["auftrag"], "auftrag");
    return a;
}

} // namespace quorvel::kosten
