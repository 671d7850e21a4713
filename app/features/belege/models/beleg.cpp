/*
 * Turns the server's JSON about documents into value types and holds the small rules that belong
 * to them: what may be done with a document, how files, languages and recipients are named, and
 * which validity dates are acceptable. Each fromJson reads field by field and mostly fills gaps
 * with defaults; a document, a list row and a send form need their id and fail without it. Larger
 * models build on the smaller ones, so a BelegErgebnis may contain a Beleg with its lines. Nothing
 * here sends or stores anything, and only the date check consults the clock.
 */
#include "beleg.h"

#include "core/async/uhr.h"
#include "core/format.h"

#include <QDate>

#include <algorithm>

namespace quorvel {

namespace {

// `sonst` steps in only where asText yields no value.
QString textVon(const JsonWert &json, const QString &sonst = QString())
{
    return parse::asText(json).value_or(sonst);
}

// The built-in languages of documents.
const QList<std::pair<QString, QString>> &sprachTabelle()
{
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const QList<std::pair<QString, QString>> tabelle = {
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
    };
    return tabelle;
}

// The local calendar day of an ISO date text.
std::optional<QDate> tag(const std::optional<QString> &text)
{
    return format::ausIso(text);
}

// A number of days of at least 1, else 14.
int tageOderStandard(const JsonWert &json)
{
    const std::optional<qint64> tage = parse::asInt(json);
    // The cap is applied before narrowing to int, so a huge number cannot overflow. Examples: 0
    // gives 14, 30 gives 30, and 100000 gives 36500.
    return tage && *tage >= 1 ? int(std::min<qint64>(*tage, 36500)) : 14;
}

// What a document and a row of a list have in common; fails for a missing id.
template<class T>
void liesKopf(T &b, const JsonWert &json)
{
    // The only required field of the head; requireInt throws, and the whole document or row is
    // then not built.
    b.id = parse::requireInt(json["id"], QStringLiteral("id"));
    b.projectId = parse::asInt(json["project_id"]).value_or(0);
    b.type = textVon(json["type"]);
    // Falls back to the raw type, so `type` has to be read before this line.
    b.typeLabel = textVon(json["type_label"], b.type);
    b.number = textVon(json["number"]);
    b.status = textVon(json["status"]);
    b.docDate = parse::asText(json["doc_date"]);
}

// Changes only the first character, as in "packliste" to "Packliste"; the empty check merely
// returns early.
QString grossAnfang(const QString &code)
{
    return code.isEmpty() ? code : code.left(1).toUpper() + code.mid(1);
}

} // namespace

// Without a price mode the comparison with an empty optional is false, so such a line counts as
// one with days.
bool BelegPosition::ohneTage() const
{
    return priceMode == QLatin1String("flat") || priceMode == QLatin1String("sale");
}

// Missing numbers get values that are neutral in a calculation: factor 1, price, discount and net
// 0. Days and price mode stay optional, so "not given" remains distinct from 0 or an empty text.
BelegPosition BelegPosition::fromJson(const JsonWert &json)
{
    BelegPosition p;
    p.lineType = textVon(json["line_type"], QStringLiteral("item"));
    p.name = textVon(json["name"]);
    p.description = textVon(json["description"]);
    p.isPart = parse::asBool(json["is_part"]);
    p.quantity = parse::asMenge(json["quantity"]).value_or(Menge());
    p.dienst = parse::asBool(json["dienst"]);
    p.unit = textVon(json["unit"]);
    p.days = parse::asDouble(json["days"]);
    p.factor = parse::asDouble(json["factor"]).value_or(1);
    p.unitPrice = parse::asDouble(json["unit_price"]).value_or(0);
    p.discountPercent = parse::asDouble(json["discount_percent"]).value_or(0);
    p.net = parse::asDouble(json["net"]).value_or(0);
    p.priceMode = parse::asText(json["price_mode"]);
    return p;
}

AnnahmeLink AnnahmeLink::fromJson(const JsonWert &json)
{
    AnnahmeLink l;
    l.vorhanden = parse::asBool(json["vorhanden"]);
    l.gesperrt = parse::asBool(json["gesperrt"]);
    l.adresse = parse::asText(json["adresse"]);
    return l;
}

ERechnung ERechnung::fromJson(const JsonWert &json)
{
    ERechnung e;
    e.format = textVon(json["format"]);
    // An entry that is no text is converted rather than skipped, so the list keeps as many entries
    // as were read.
    for (const JsonWert &eintrag : parse::asList(json["fehlt"]))
        e.fehlt << (eintrag.isText() ? eintrag.toText() : eintrag.alsText());
    return e;
}

// Needs the right to edit the project, not the right to create documents that loeschbar asks for.
bool Beleg::alsGrundlage() const
{
    return (type == QLatin1String("angebot") || type == QLatin1String("auftragsbestaetigung")) && darfProjektBearbeiten;
}

QString Beleg::sprachName() const
{
    return beleg::sprachName(sprache);
}

// German is also what fromJson assumes when no language is sent, so such documents show no
// language.
bool Beleg::spracheZeigen() const
{
    return sprache != QLatin1String("de");
}

// Once sentAt has a value the document can no longer be deleted, whatever the rights say.
bool Beleg::loeschbar() const
{
    return !sentAt && darfAnlegen;
}

// All three must hold: an invoice, cancelled, and the right to send. A cancelled offer does not
// qualify.
bool Beleg::stornoSendbar() const
{
    return type == QLatin1String("rechnung") && status == QLatin1String("storniert") && darfSenden;
}

// The server's name wins. Otherwise type "rechnung" and number "R-7" give "Rechnung_R-7.pdf".
QString Beleg::pdfDatei() const
{
    return pdfName.value_or(beleg::belegDateiname(type, number));
}

// Same order as pdfDatei, but the fallback has a fixed lower-case prefix: number "R-7" gives
// "rechnung_R-7.xml".
QString Beleg::xmlDatei() const
{
    return xmlName.value_or(QStringLiteral("rechnung_") + number + QStringLiteral(".xml"));
}

// Dates stay text, just as the server sent them; they are neither parsed nor checked here.
// Optional fields keep "absent" apart from an empty or zero value, while the totals fall back to
// 0.
Beleg Beleg::fromJson(const JsonWert &json)
{
    Beleg b;
    liesKopf(b, json);
    b.dueDate = parse::asText(json["due_date"]);
    b.serviceFrom = parse::asText(json["service_from"]);
    b.serviceTo = parse::asText(json["service_to"]);
    // Shows the raw tax mode when there is no label for it.
    b.taxModeLabel = textVon(json["tax_mode_label"], textVon(json["tax_mode"]));
    b.sprache = textVon(json["sprache"], QStringLiteral("de"));
    b.totalNet = parse::asDouble(json["total_net"]).value_or(0);
    b.totalVat = parse::asDouble(json["total_vat"]).value_or(0);
    b.totalGross = parse::asDouble(json["total_gross"]).value_or(0);
    b.sentAt = parse::asText(json["sent_at"]);
    b.sentTo = parse::asText(json["sent_to"]);
    b.sentCc = parse::asText(json["sent_cc"]);
    b.sentBcc = parse::asText(json["sent_bcc"]);
    b.paidAt = parse::asText(json["paid_at"]);
    b.acceptedAt = parse::asText(json["accepted_at"]);
    b.acceptedIp = parse::asText(json["accepted_ip"]);
    b.refDocId = parse::asInt(json["ref_doc_id"]);
    b.acceptedDocId = parse::asInt(json["accepted_doc_id"]);
    b.reference = parse::asText(json["reference"]);
    b.customer = parse::asText(json["customer"]);
    b.letterhead = parse::asText(json["letterhead"]);
    b.taxNote = parse::asText(json["tax_note"]);
    b.lines = parse::asJedesVon<BelegPosition>(json["lines"]);
    b.projektNummer = parse::asText(parse::asMap(json["projekt"])["number"]);
    // Link and e-invoice data are read only from a map; otherwise the members keep their initial
    // state.
    if (json["link"].isMap())
        b.link = AnnahmeLink::fromJson(json["link"]);
    if (json["e_rechnung"].isMap())
        b.eRechnung = ERechnung::fromJson(json["e_rechnung"]);
    // These rights are the server's decision; alsGrundlage, loeschbar and stornoSendbar combine
    // them with the type and state of the document.
    const JsonObjekt rechte = parse::asMap(json["rechte"]);
    b.darfSenden = parse::asBool(rechte["senden"]);
    b.darfAnlegen = parse::asBool(rechte["anlegen"]);
    b.darfProjektBearbeiten = parse::asBool(rechte["projekt_bearbeiten"]);
    b.pdfName = parse::asText(json["pdf_name"]);
    b.xmlName = parse::asText(json["xml_name"]);
    b.vermerk = parse::asText(json["vermerk"]);
    b.validUntil = parse::asText(json["valid_until"]);
    b.abgelaufen = parse::asBool(json["abgelaufen"]);
    return b;
}

// Either sign is enough: a change-order number, even 0, or a note that is not empty.
bool BelegZeile::istNachtrag() const
{
    return nachtragNr.has_value() || (vermerk && !vermerk->isEmpty());
}

BelegZeile BelegZeile::fromJson(const JsonWert &json)
{
    BelegZeile b;
    liesKopf(b, json);
    b.totalGross = parse::asDouble(json["total_gross"]).value_or(0);
    // Unlike the gross total, a missing net total stays empty instead of turning into 0.
    b.totalNet = parse::asDouble(json["total_net"]);
    b.company = parse::asText(json["company"]);
    b.projectNumber = parse::asText(json["project_number"]);
    b.projectName = parse::asText(json["project_name"]);
    b.nachtragNr = parse::asInt(json["nachtrag_nr"]);
    b.vermerk = parse::asText(json["vermerk"]);
    b.acceptedAt = parse::asText(json["accepted_at"]);
    b.validUntil = parse::asText(json["valid_until"]);
    b.abgelaufen = parse::asBool(json["abgelaufen"]);
    return b;
}

// Keeps the server's order, and also keeps entries whose value or text is missing; those become
// empty texts.
QList<Belegart> Belegart::liste(const JsonWert &json)
{
    QList<Belegart> arten;
    for (const JsonWert &eintrag : parse::asList(json)) {
        const JsonObjekt art = parse::asMap(eintrag);
        arten.append({textVon(art["wert"]), textVon(art["text"])});
    }
    return arten;
}

QList<Belegart> Belegart::eingebaut()
{
    // Used when the server names no kinds. The values are the codes that comparisons elsewhere in
    // the code rely on, such as "angebot" and "rechnung", so they must not be translated.
    return {
        {QStringLiteral("angebot"), QStringLiteral("Angebot")},
        {QStringLiteral("auftragsbestaetigung"), QStringLiteral("Auftragsbestätigung")},
        {QStringLiteral("rechnung"), QStringLiteral("Rechnung")},
        {QStringLiteral("lieferschein"), QStringLiteral("Lieferschein")},
        {QStringLiteral("packliste"), QStringLiteral("Packliste")},
    };
}

BezugWahl BezugWahl::fromJson(const JsonWert &json)
{
    return {parse::asInt(json["id"]).value_or(0), textVon(json["text"])};
}

namespace {

// An empty list is replaced as a whole; the server's kinds and the built-in ones are never mixed.
QList<Belegart> artenOderEingebaut(const JsonWert &json)
{
    const QList<Belegart> arten = Belegart::liste(json);
    return arten.isEmpty() ? Belegart::eingebaut() : arten;
}

} // namespace

BelegListe BelegListe::fromJson(const JsonWert &json)
{
    BelegListe l;
    l.belege = parse::asJedesVon<BelegZeile>(json["belege"]);
    l.arten = artenOderEingebaut(json["arten"]);
    for (const JsonWert &status : parse::asList(json["status_filter"]))
        l.statusFilter << (status.isText() ? status.toText() : status.alsText());
    // With no filter from the server, these five statuses are offered so that the choice is not
    // empty.
    if (l.statusFilter.isEmpty())
        l.statusFilter = {QStringLiteral("entwurf"), QStringLiteral("final"), QStringLiteral("versendet"),
                          QStringLiteral("bezahlt"), QStringLiteral("storniert")};
    return l;
}

// Follows the order of `sprachen`. A code without a built-in name is shown as the code itself.
QList<std::pair<QString, QString>> ProjektBelege::sprachwahl() const
{
    QList<std::pair<QString, QString>> wahl;
    for (const QString &code : sprachen)
        wahl.append({code, beleg::sprachName(code)});
    return wahl;
}

ProjektBelege ProjektBelege::fromJson(const JsonWert &json)
{
    ProjektBelege p;
    p.belege = parse::asJedesVon<BelegZeile>(json["belege"]);
    p.arten = artenOderEingebaut(json["arten"]);
    QStringList sprachen;
    // Only the keys, the language codes, are used; the values of the map are ignored.
    for (const JsonMitglied &sprache : parse::asMap(json["sprachen"]))
        sprachen << sprache.schluessel;
    // An empty result leaves the member's initial list in place.
    if (!sprachen.isEmpty())
        p.sprachen = sprachen;
    const QString vorgabe = textVon(json["sprache"]);
    // Must come after the languages are set, because the default is checked against them: with
    // "de" and "en" on offer, a default of "fr" becomes "de".
    p.sprache = p.sprachen.contains(vorgabe) ? vorgabe : QStringLiteral("de");
    p.bezug = parse::asJedesVon<BezugWahl>(json["bezug"]);
    p.heute = parse::asText(json["heute"]);
    p.darfAnlegen = parse::asBool(json["darf_anlegen"]);
    p.angebotGueltigTage = tageOderStandard(json["angebot_gueltig_tage"]);
    return p;
}

BelegErgebnis BelegErgebnis::fromJson(const JsonWert &json)
{
    BelegErgebnis e;
    e.meldung = textVon(json["meldung"]);
    // An answer may lack the document, and then only the message and project id are read. If the
    // document is there but has no id, parsing the whole result fails.
    if (json["beleg"].isMap())
        e.beleg = Beleg::fromJson(json["beleg"]);
    e.projektId = parse::asInt(json["projekt_id"]);
    return e;
}

namespace beleg {

// Searches the short table in order and returns an unknown code unchanged, so the result is empty
// only for an empty code.
QString sprachName(const QString &code)
{
    for (const auto &[c, name] : sprachTabelle()) {
        if (c == code)
            return name;
    }
    return code;
}

// "angebot" with "A-12" gives "Angebot_A-12.pdf"; an empty kind gives "Dokument_A-12.pdf".
QString belegDateiname(const QString &art, const QString &nummer)
{
    const QString anfang = art.isEmpty() ? QStringLiteral("Dokument") : grossAnfang(art);
    return anfang + u'_' + nummer + QStringLiteral(".pdf");
}

// Counts calendar days from the document date: 2025-03-01 and 14 give 2025-03-15. At least one day
// is added, so 0 or a negative number gives the next day. An unreadable or missing date gives no
// deadline.
std::optional<QString> angebotStandardFrist(const std::optional<QString> &datum, int tage)
{
    const std::optional<QDate> start = tag(datum);
    if (!start)
        return std::nullopt;
    return format::alsIso(start->addDays(std::max(tage, 1)));
}

// Returns the message to show, or nullopt if the date is acceptable; a missing or empty one is
// acceptable too. Both limits are inclusive: for a document of 2025-01-01, the same day and
// 2027-01-01, which is 730 days later, pass, while 2027-01-02 is refused.
std::optional<QString> gueltigBisProblem(const std::optional<QString> &datum, const std::optional<QString> &gueltigBis)
{
    if (!gueltigBis || gueltigBis->isEmpty())
        return std::nullopt;
    const std::optional<QDate> bis = tag(gueltigBis);
    if (!bis)
        return QStringLiteral("«Gültig bis» ist kein gültiges Datum.");
    // Without a readable document date, today's date from Uhr takes its place as the start of the
    // range.
    const QDate von = tag(datum).value_or(Uhr::aktuell().heute());
    if (*bis < von)
        return QStringLiteral("«Gültig bis» liegt vor dem Dokumentdatum.");
    if (*bis > von.addDays(730))
        return QStringLiteral("«Gültig bis» liegt mehr als zwei Jahre nach dem Dokumentdatum.");
    return std::nullopt;
}

QString Vorlage::anzeige() const
{
    return allgemein ? name + QStringLiteral(" (allgemein)") : name;
}

Vorlage Vorlage::fromJson(const JsonWert &json)
{
    Vorlage v;
    v.id = parse::asInt(json["id"]).value_or(0);
    v.name = textVon(json["name"]);
    v.allgemein = parse::asBool(json["allgemein"]);
    v.subject = textVon(json["subject"]);
    v.body = textVon(json["body"]);
    return v;
}

// What identifies an address best depends on its source. Project leads and contact persons show
// the origin first, then the person; contacts show person or name, then the position, so name
// "Muster" with position "Technik" reads "Muster · Technik". For billing, general and own
// addresses the origin alone is enough. Any other source falls back to the name, then to the mail
// address.
QString Adresse::beschriftung() const
{
    if (quelle == QLatin1String("projektleiter") || quelle == QLatin1String("ansprechpartner"))
        return person.isEmpty() ? herkunft : herkunft + QStringLiteral(" · ") + person;
    if (quelle == QLatin1String("kontakt") || quelle == QLatin1String("projektkontakt")) {
        const QString wer = person.isEmpty() ? name : person;
        return position.isEmpty() ? wer : wer + QStringLiteral(" · ") + position;
    }
    if (quelle == QLatin1String("rechnungsadresse") || quelle == QLatin1String("allgemein")
        || quelle == QLatin1String("ich"))
        return herkunft.isEmpty() ? name : herkunft;
    return name.isEmpty() ? mail : name;
}

Adresse Adresse::fromJson(const JsonWert &json)
{
    Adresse a;
    a.name = textVon(json["name"]);
    a.mail = textVon(json["mail"]);
    a.quelle = textVon(json["quelle"]);
    a.gruppe = textVon(json["gruppe"]);
    a.herkunft = textVon(json["herkunft"]);
    a.person = textVon(json["person"]);
    a.position = textVon(json["position"]);
    // An explicit value from the server wins, even against an empty mail address. Only if the key
    // is absent does the presence of a mail address decide.
    a.waehlbar = json.toMap().enthaelt(u"waehlbar") ? parse::asBool(json["waehlbar"]) : !a.mail.isEmpty();
    a.nurKopie = parse::asBool(json["nur_kopie"]);
    a.grund = textVon(json["grund"]);
    return a;
}

bool Versandformular::istAngebot() const
{
    return type == QLatin1String("angebot");
}

// Invoices, payment reminders and dunning letters; any other type, including an empty one, gives
// false.
bool Versandformular::geheAnRechnungsadresse() const
{
    return type == QLatin1String("rechnung") || type == QLatin1String("zahlungserinnerung")
        || type == QLatin1String("mahnung");
}

// Suggestions replace the full list rather than extend it. The reference points into this form, so
// it must not outlive the form.
const QList<Adresse> &Versandformular::auswahl() const
{
    return vorschlaege.isEmpty() ? adressen : vorschlaege;
}

// Prefers the server's label, then the capitalised type, then "Dokument", so the name is never
// empty.
QString Versandformular::artName() const
{
    if (!typeLabel.isEmpty())
        return typeLabel;
    return type.isEmpty() ? QStringLiteral("Dokument") : grossAnfang(type);
}

Versandformular Versandformular::fromJson(const JsonWert &json)
{
    Versandformular f;
    const JsonObjekt beleg = parse::asMap(json["beleg"]);
    // The id sits in the nested document, and the name "beleg.id" tells an error apart from a
    // missing top-level id.
    f.id = parse::requireInt(beleg["id"], QStringLiteral("beleg.id"));
    f.type = textVon(beleg["type"]);
    f.number = textVon(beleg["number"]);
    f.typeLabel = textVon(beleg["type_label"]);
    f.headline = textVon(json["headline"]);
    f.to = textVon(json["to"]);
    f.adressen = parse::asJedesVon<Adresse>(json["adressen"]);
    f.vorschlaege = parse::asJedesVon<Adresse>(json["vorschlaege"]);
    const JsonListe an = parse::asMap(json["vorgabe"])["an"].toList();
    // Only the first preset recipient counts. If there is none or it is not readable as text, `to`
    // is used, which is why `to` is read earlier.
    const std::optional<QString> erste = an.isEmpty() ? std::nullopt : parse::asText(an[0]);
    f.vorgabe = erste.value_or(f.to);
    // Clamped while still 64 bits wide, so the cast to int cannot overflow: a missing value gives
    // 10, -5 gives 0 and 5000 gives 1000.
    f.grenze = int(std::clamp<qint64>(parse::asInt(json["grenze"]).value_or(10), 0, 1000));
    f.kannCc = parse::asBool(json["kann_cc"]);
    f.vorlagen = parse::asJedesVon<Vorlage>(json["vorlagen"]);
    f.gewaehlt = parse::asInt(json["gewaehlt"]).value_or(0);
    f.subject = textVon(json["subject"]);
    f.body = textVon(json["body"]);
    f.link = parse::asText(json["link"]);
    f.keinPlz = parse::asBool(json["kein_plz"]);
    f.knopfLabel = textVon(json["knopf_label"], QStringLiteral("Angebot annehmen"));
    const JsonObjekt absender = parse::asMap(json["absender"]);
    f.absenderMarke = textVon(absender["marke"]);
    f.absenderAdresse = textVon(absender["adresse"]);
    f.versandweg = textVon(json["versandweg"]);
    const JsonObjekt signatur = parse::asMap(json["signatur"]);
    f.signaturAktiv = parse::asBool(signatur["aktiv"]);
    QString signaturText = textVon(signatur["text"]);
    // Trims only the end, so leading space and blank lines inside the signature survive. "Gruß"
    // followed by two line breaks becomes "Gruß", and a text of nothing but whitespace ends up
    // empty.
    while (!signaturText.isEmpty() && signaturText.back().isSpace())
        signaturText.chop(1);
    f.signaturText = signaturText;
    f.signaturMarke = textVon(signatur["marke"]);
    return f;
}

} // namespace beleg

} // namespace quorvel
