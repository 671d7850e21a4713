/*
 * Reads the server's answers about one article into plain structs and derives stock, inspection
 * and kind questions from them. ArtikelVoll::fromJson hands each nested list to the fromJson of
 * its record type; most records insist on an id, while other fields fall back to a default or stay
 * an empty optional. Stock figures are computed on each call from the lists and the raw article
 * record, so they follow the data without a cached copy. Inspection stages of units and of records
 * share one free function and depend on the time the caller passes in.
 */
#include "artikelvoll.h"

#include "core/format.h"
#include "core/parse.h"

namespace quorvel::material {

namespace {

QString vollText(const JsonWert &wert, const QString &vorgabe = {})
{
    // The default applies only when no text can be read; an empty text the server sent is kept.
    return parse::asText(wert).value_or(vorgabe);
}

qint64 vollZahl(const JsonWert &wert, qint64 vorgabe)
{
    return parse::asInt(wert).value_or(vorgabe);
}

qint64 vollId(const JsonWert &json)
{
    // An id has no default: writes and links need it, so an unreadable one fails the read instead
    // of becoming 0.
    return parse::requireInt(json["id"], QStringLiteral("id"));
}

Beschriftungen mitVorgabe(const JsonWert &wert, Beschriftungen vorgabe)
{
    Beschriftungen gelesen = material_json::beschriftungen(wert);
    // The default replaces the list as a whole and is never merged: one label from the server is
    // enough to drop all built-in ones.
    return gelesen.isEmpty() ? vorgabe : gelesen;
}

} // namespace

TechnikRechte TechnikRechte::fromJson(const JsonWert &json)
{
    // Filled by position with four bools, so a swapped order would still compile. It has to follow
    // the member order: bearbeiten, bestand, loeschen, pruefen.
    return {parse::asBool(json["bearbeiten"]), parse::asBool(json["bestand"]), parse::asBool(json["loeschen"]),
            parse::asBool(json["pruefen"])};
}

TechnikRechte TechnikRechte::begrenzt(const std::function<bool(const QString &)> &darf) const
{
    // The && can only take a right away. A narrowed copy therefore cannot be widened again; when
    // the user's rights grow, start from the server's flags.
    const auto frage = [&darf](bool server, const char *recht) { return server && darf(QString::fromLatin1(recht)); };
    return {frage(bearbeiten, "items.edit"), frage(bestand, "items.stock"), frage(loeschen, "items.delete"),
            frage(pruefen, "items.pruefen")};
}

std::optional<QString> pruefStufe(const std::optional<QString> &naechste, const QDateTime &heute, qint64 fristTage)
{
    const std::optional<QDate> datum = format::ausIso(naechste);
    if (!datum)
        return std::nullopt;
    // Compares calendar days in local time, so the hour of `heute` does not matter. Seen from 10
    // March with 30 days, 9 March is "faellig", 10 March to 9 April is "bald" and 10 April has no
    // stage.
    const QDate tag = heute.toLocalTime().date();
    if (*datum < tag)
        return QStringLiteral("faellig");
    if (*datum <= tag.addDays(fristTage))
        return QStringLiteral("bald");
    return std::nullopt;
}

Geraet Geraet::fromJson(const JsonWert &json)
{
    Geraet g;
    g.id = vollId(json);
    g.serial = vollText(json["serial"]);
    // A unit without a status counts as "ok" and so as ready in bestandEinsatzbereit().
    g.status = vollText(json["status"], QStringLiteral("ok"));
    g.inventoryNo = parse::asText(json["inventory_no"]);
    g.notes = parse::asText(json["notes"]);
    g.lastInspection = parse::asText(json["last_inspection"]);
    g.nextInspection = parse::asText(json["next_inspection"]);
    return g;
}

bool Geraet::brauchtPruefung() const
{
    // Names the exceptions, so a unit with an unknown status still needs inspection.
    return status != u"verloren" && status != u"ausgemustert";
}

std::optional<QString> Geraet::pruefStufe(const QDateTime &heute, qint64 fristTage) const
{
    if (!brauchtPruefung())
        return std::nullopt;
    // The namespace is required: inside the class the plain name finds this member, which hides
    // the free function.
    return material::pruefStufe(nextInspection, heute, fristTage);
}

Pruefnachweis Pruefnachweis::fromJson(const JsonWert &json)
{
    Pruefnachweis p;
    p.id = vollId(json);
    p.pruefart = vollText(json["pruefart"]);
    p.geprueftAm = vollText(json["geprueft_am"]);
    p.ergebnis = vollText(json["ergebnis"], QStringLiteral("bestanden"));
    // Falls back to the raw "ergebnis", not to the defaulted member: with both keys missing,
    // ergebnis is "bestanden" and this text stays empty.
    p.ergebnisText = parse::asText(json["ergebnis_text"]).value_or(vollText(json["ergebnis"]));
    p.regelwerk = parse::asText(json["regelwerk"]);
    p.unitId = parse::asInt(json["unit_id"]);
    p.prueflingNr = parse::asText(json["pruefling_nr"]);
    p.pruefling = parse::asText(json["pruefling"]);
    p.pruefer = parse::asText(json["pruefer"]);
    p.naechstePruefung = parse::asText(json["naechste_pruefung"]);
    p.hatDatei = parse::asBool(json["hat_datei"]);
    p.dateiname = parse::asText(json["dateiname"]);
    p.seite = parse::asInt(json["seite"]);
    p.notiz = parse::asText(json["notiz"]);
    return p;
}

std::optional<QString> Pruefnachweis::stufe(const QDateTime &heute, qint64 fristTage) const
{
    return pruefStufe(naechstePruefung, heute, fristTage);
}

QString Pruefnachweis::wer() const
{
    // An empty text counts as missing, so the chain goes on to the number and then to the dash.
    if (pruefling && !pruefling->isEmpty())
        return *pruefling;
    if (prueflingNr && !prueflingNr->isEmpty())
        return *prueflingNr;
    return format::strich.toString();
}

Pruefart Pruefart::fromJson(const JsonWert &json)
{
    return {vollId(json), vollText(json["name"])};
}

PruefStand PruefStand::fromJson(const JsonWert &json)
{
    return {vollZahl(json["gesamt"], 0), vollZahl(json["faellig"], 0), vollZahl(json["ueberfaellig"], 0)};
}

KatalogEintrag KatalogEintrag::fromJson(const JsonWert &json)
{
    return {vollId(json), vollText(json["name"]), parse::asText(json["sku"])};
}

Belegung Belegung::fromJson(const JsonWert &json)
{
    Belegung b;
    // Uses a default where most records demand an id, so a booking without a project id stays in
    // the list with 0 and does not fail the whole answer.
    b.projectId = vollZahl(json["project_id"], 0);
    b.number = vollText(json["number"]);
    b.name = vollText(json["name"]);
    b.status = vollText(json["status"]);
    b.qty = vollZahl(json["qty"], 0);
    b.subhireQty = vollZahl(json["subhire_qty"], 0);
    b.customer = parse::asText(json["customer"]);
    b.von = parse::asText(json["from"]);
    b.bis = parse::asText(json["to"]);
    return b;
}

ArtikelDokument ArtikelDokument::fromJson(const JsonWert &json)
{
    ArtikelDokument d;
    d.id = vollId(json);
    d.kind = vollText(json["kind"], QStringLiteral("sonstiges"));
    // As with the inspection result, the label falls back to the raw "kind" and stays empty when
    // that is missing, although kind itself becomes "sonstiges".
    d.kindLabel = parse::asText(json["kind_label"]).value_or(vollText(json["kind"]));
    d.title = vollText(json["title"]);
    d.fileName = vollText(json["file_name"]);
    d.fileBytes = vollZahl(json["file_bytes"], 0);
    d.showProjects = parse::asBool(json["show_projects"]);
    d.istPdf = parse::asBool(json["ist_pdf"]);
    return d;
}

Sperrzeit Sperrzeit::fromJson(const JsonWert &json)
{
    // A blocked period without a quantity blocks one piece.
    return {vollId(json), vollZahl(json["quantity"], 1), vollText(json["start_date"]), vollText(json["end_date"]),
            parse::asText(json["reason"])};
}

VerbautIn VerbautIn::fromJson(const JsonWert &json)
{
    return {vollId(json), vollText(json["name"]), vollZahl(json["stueck"], 0)};
}

Zubehoer Zubehoer::fromJson(const JsonWert &json)
{
    // The stock stays optional so that an unknown stock differs from a stock of 0; a missing
    // amount means one piece.
    return {vollId(json),        vollZahl(json["artikel"], 0),   vollText(json["name"]),
            vollZahl(json["menge"], 1), parse::asText(json["sku"]), parse::asInt(json["bestand"])};
}

SetTeil SetTeil::fromJson(const JsonWert &json)
{
    SetTeil t;
    t.id = vollId(json);
    t.quantity = vollZahl(json["quantity"], 1);
    // Stays empty for a free-text part, which is how such a part is told from one that refers to
    // an article.
    t.childItemId = parse::asInt(json["child_item_id"]);
    t.name = parse::asText(json["name"]);
    t.sku = parse::asText(json["sku"]);
    t.freeText = parse::asText(json["free_text"]);
    t.isFixed = parse::asBool(json["is_fixed"]);
    return t;
}

TechnischeZeile TechnischeZeile::fromJson(const JsonWert &json)
{
    // The id is optional here, so a technical line without one reads as 0 instead of failing. The
    // key "value" fills the member wert.
    return {vollZahl(json["id"], 0), vollText(json["label"]), vollText(json["value"])};
}

ArtikelVoll ArtikelVoll::fromJson(const JsonWert &json)
{
    ArtikelVoll v;
    v.dokumentArten = mitVorgabe(json["dokument_arten"],
                                 {{QStringLiteral("datenblatt"), QStringLiteral("Datenblatt")},
                                  {QStringLiteral("manual"), QStringLiteral("Manual")},
                                  {QStringLiteral("sicherheit"), QStringLiteral("Sicherheitshinweis")},
                                  {QStringLiteral("verkabelung"), QStringLiteral("Verkabelungsplan")},
                                  {QStringLiteral("intern"), QStringLiteral("Intern")},
                                  {QStringLiteral("sonstiges"), QStringLiteral("Sonstiges")}});
    v.artikel = Artikel::fromJson(parse::asMap(json["artikel"]));
    v.rechte = TechnikRechte::fromJson(parse::asMap(json["rechte"]));
    // Set only when the answer holds an object, so callers can tell "not sent" from an
    // availability with default values. "netz" below follows the same rule.
    if (json["verfuegbarkeit"].isMap())
        v.verfuegbarkeit = Verfuegbarkeit::fromJson(json["verfuegbarkeit"]);
    v.einzelgeraete = parse::asListeVon<Geraet>(json["einzelgeraete"]);
    v.setTeile = parse::asListeVon<SetTeil>(json["set_teile"]);
    v.zubehoer = parse::asListeVon<Zubehoer>(json["zubehoer"]);
    v.verbautIn = parse::asListeVon<VerbautIn>(json["verbaut_in"]);
    v.sperrzeiten = parse::asListeVon<Sperrzeit>(json["sperrzeiten"]);
    v.dokumente = parse::asListeVon<ArtikelDokument>(json["dokumente"]);
    v.technischeDaten = parse::asListeVon<TechnischeZeile>(json["technische_daten"]);
    v.belegt = parse::asListeVon<Belegung>(json["belegt"]);
    v.setAuswahl = parse::asListeVon<KatalogEintrag>(json["set_auswahl"]);
    v.zubehoerAuswahl = parse::asListeVon<KatalogEintrag>(json["zubehoer_auswahl"]);
    v.pruefungen = parse::asListeVon<Pruefnachweis>(json["pruefungen"]);
    v.pruefarten = parse::asListeVon<Pruefart>(json["pruefarten"]);
    v.pruefStand = PruefStand::fromJson(parse::asMap(json["pruef_stand"]));
    v.pruefErgebnisse = mitVorgabe(json["pruef_ergebnisse"],
                                   {{QStringLiteral("bestanden"), QStringLiteral("bestanden")},
                                    {QStringLiteral("mangel"), QStringLiteral("bestanden mit Mangel")},
                                    {QStringLiteral("durchgefallen"), QStringLiteral("nicht bestanden")}});
    v.maxUploadBytes = vollZahl(json["max_upload_bytes"], 0);
    const JsonWert &ki = json["ki_auslesen"];
    // A missing key means on; only a value that is present and reads as false switches it off.
    v.kiAuslesen = ki.isNull() || parse::asBool(ki);
    v.pruefMonate = vollZahl(json["pruef_monate"], 12);
    v.pruefFristTage = vollZahl(json["pruef_frist_tage"], 30);
    v.von = parse::asText(json["von"]);
    v.bis = parse::asText(json["bis"]);
    v.meldung = parse::asText(json["meldung"]);
    if (json["netz"].isMap())
        v.netz = NetzArtikel::fromJson(json["netz"]);
    return v;
}

ArtikelVoll ArtikelVoll::mitRechten(const TechnikRechte &neu) const
{
    // Works on a copy and leaves this object as it was. The rights are taken as given; narrowing
    // them is the caller's step.
    ArtikelVoll v = *this;
    v.rechte = neu;
    return v;
}

bool ArtikelVoll::istDienst() const
{
    return artikel.kind == u"service";
}

bool ArtikelVoll::istSet() const
{
    return artikel.kind == u"kit";
}

bool ArtikelVoll::istEinzelgeraete() const
{
    return artikel.kind == u"serialized";
}

bool ArtikelVoll::zusammengebaut() const
{
    return artikel.zusammengebaut();
}

bool ArtikelVoll::fuehrtGeraete() const
{
    return artikel.mitGeraeten();
}

bool ArtikelVoll::aktiv() const
{
    return artikel.aktiv();
}

bool ArtikelVoll::zumietung() const
{
    // Read from the raw record; a missing flag means the article is not hired in.
    return parse::asBool(artikel.roh["is_subhire"]);
}

std::optional<QString> ArtikelVoll::bild() const
{
    return artikel.bild();
}

qint64 ArtikelVoll::verbaut() const
{
    // Adds up the pieces over all kits; an entry without a count adds 0, and an empty list gives
    // 0.
    qint64 summe = 0;
    for (const VerbautIn &v : verbautIn)
        summe += v.stueck;
    return summe;
}

std::optional<qint64> ArtikelVoll::mindestbestand() const
{
    return artikel.mindestbestand();
}

qint64 ArtikelVoll::bestandEinsatzbereit() const
{
    // An article not counted by units has only its stock number, and its unit list is ignored.
    if (!fuehrtGeraete())
        return parse::asInt(artikel.roh["stock_qty"]).value_or(0);
    qint64 bereit = 0;
    for (const Geraet &g : einzelgeraete) {
        // Only "ok" counts: with units ok, ok, defekt, wartung, ok the result is 3.
        if (g.status == u"ok")
            ++bereit;
    }
    return bereit;
}

bool ArtikelVoll::unterMindestbestand() const
{
    const auto mindestens = mindestbestand();
    // The optional is tested first because the last term dereferences it. The limit itself is
    // still enough: with a minimum of 5, five ready pieces give false and four give true.
    return mindestens && !zumietung() && !istDienst() && bestandEinsatzbereit() < *mindestens;
}

ArtikelDetail ArtikelDetail::fromJson(const JsonWert &json)
{
    ArtikelDetail d;
    // This answer names the article "item", where ArtikelVoll reads "artikel".
    d.artikel = Artikel::fromJson(parse::asMap(json["item"]));
    d.verfuegbarkeit = Verfuegbarkeit::fromJson(parse::asMap(json["verfuegbarkeit"]));
    // The lists stay raw objects here, so their records do not go through the id check that the
    // typed lists of ArtikelVoll apply.
    d.einzelgeraete = parse::asMapList(json["einzelgeraete"]);
    d.setTeile = parse::asMapList(json["set_teile"]);
    d.sperrzeiten = parse::asMapList(json["sperrzeiten"]);
    d.technischeDaten = parse::asMapList(json["technische_daten"]);
    d.von = parse::asText(json["von"]);
    d.bis = parse::asText(json["bis"]);
    return d;
}

} // namespace quorvel::material
