/*
 * Turns the server's JSON into the change-order models and answers small questions about them. The
 * fromJson functions build on one another: an overview reads its rows and amounts, a detail its
 * head, sums, rights and documents, down to a few local helpers that supply fallbacks. Required
 * ids go through requireInt, while other values fall back to a default or stay empty. Overview and
 * detail also keep the whole answer in roh, on which their comparison rests.
 */
#include "nachtrag.h"

#include "core/parse.h"

namespace quorvel {

namespace {

// A flag that is undecided only when the server left the key out; a null reads as false.
std::optional<bool> flagOderNichts(const JsonWert &json, const char *schluessel)
{
    if (!json.enthaelt(schluessel))
        return std::nullopt;
    return parse::asBool(json[schluessel]);
}

// A text of the first of two keys that gives one.
std::optional<QString> textAus(const JsonWert &json, const char *erster, const char *zweiter)
{
    if (std::optional<QString> t = parse::asText(json[erster]))
        return t;
    return parse::asText(json[zweiter]);
}

double betrag(const JsonWert &json, const char *schluessel)
{
    // A missing amount becomes 0 here and can't be told from a real zero afterwards.
    return parse::asDouble(json[schluessel]).value_or(0);
}

double betragAus(const JsonWert &json, const char *erster, const char *zweiter)
{
    // The test is whether a number was read, not whether it is non-zero: with "netto" 0 and "net"
    // 50 the result is 0.
    if (std::optional<double> b = parse::asDouble(json[erster]))
        return *b;
    return betrag(json, zweiter);
}

qint64 ganzAus(const JsonWert &json, const char *erster, const char *zweiter)
{
    // As with betragAus, a 0 under the first key wins over the second; 0 also results when neither
    // key gives an integer.
    if (std::optional<qint64> n = parse::asInt(json[erster]))
        return *n;
    return parse::asInt(json[zweiter]).value_or(0);
}

QString nachtragName(const JsonWert &json, qint64 nr)
{
    // The number only matters when the server sends no name: nr 3 then gives "Nachtrag 3". Callers
    // must therefore have read nr before they ask for the name.
    return parse::asText(json["name"]).value_or(QStringLiteral("Nachtrag ") + QString::number(nr));
}

QList<NachtragBeleg> belegeAus(const JsonWert &json)
{
    return parse::asListeVon<NachtragBeleg>(json);
}

} // namespace

NachtragLage NachtragLage::fromJson(const JsonWert &json)
{
    NachtragLage l;
    l.sichtbar = flagOderNichts(json, "sichtbar");
    l.kannAnlegen = flagOderNichts(json, "kann_anlegen");
    l.satz = parse::asText(json["satz"]);
    l.pille = parse::asText(json["pille"]);
    l.zahl = parse::asInt(json["zahl"]).value_or(0);
    l.achtung = parse::asBool(json["achtung"]);
    l.positionenGesperrt = parse::asBool(json["positionen_gesperrt"]);
    l.grund = parse::asText(json["grund"]);
    return l;
}

NachtragDarf NachtragDarf::fromJson(const JsonWert &json)
{
    // The values are assigned by position, so their order must match the field order in the
    // header. Two swapped flags would still compile and grant the wrong right.
    return {parse::asBool(json["anlegen"]), parse::asBool(json["bearbeiten"]), parse::asBool(json["festschreiben"]),
            parse::asBool(json["senden"]), parse::asText(json["grund"])};
}

GesamtZeile GesamtZeile::fromJson(const JsonWert &json)
{
    // Six doubles by position: the order here must follow GesamtZeile's fields, as the compiler
    // can't notice a swap.
    return {betrag(json, "netto"),   betrag(json, "ust"),
            betrag(json, "brutto"),  betrag(json, "bezahlt"),
            betrag(json, "offen_in_rechnung"), betrag(json, "noch_nicht_berechnet")};
}

Betraege Betraege::fromJson(const JsonWert &json)
{
    return {betrag(json, "netto"), betrag(json, "ust"), betrag(json, "brutto")};
}

Ueberblick Ueberblick::fromJson(const JsonWert &json)
{
    return {Betraege::fromJson(json["original"]), Betraege::fromJson(json["nachtraege"]),
            Betraege::fromJson(json["gesamt"]), parse::asInt(json["anzahl"]).value_or(0)};
}

NachtragBeleg NachtragBeleg::fromJson(const JsonWert &json)
{
    NachtragBeleg b;
    // The id is the one value without a fallback; art, number and status may end up empty.
    b.id = parse::requireInt(json["id"], QStringLiteral("id"));
    b.art = textAus(json, "art", "type").value_or(QString());
    b.nummer = textAus(json, "nummer", "number").value_or(QString());
    b.status = parse::asText(json["status"]).value_or(QString());
    return b;
}

std::optional<NachtragBeleg> NachtragZeile::lebender(const QString &art) const
{
    // With a cancelled invoice followed by a final one, the final one is returned. The result is a
    // copy and stays valid when belege changes.
    for (const NachtragBeleg &b : belege) {
        if (b.art == art && b.status != u"storniert")
            return b;
    }
    return std::nullopt;
}

NachtragZeile NachtragZeile::fromJson(const JsonWert &json)
{
    NachtragZeile z;
    z.id = parse::requireInt(json["id"], QStringLiteral("id"));
    // Has to come before the name, whose fallback is built from z.nr.
    z.nr = ganzAus(json, "nr", "nummer");
    z.name = nachtragName(json, z.nr);
    z.titel = textAus(json, "title", "titel").value_or(QString());
    z.status = parse::asText(json["status"]).value_or(QStringLiteral("offen"));
    z.von = parse::asText(json["von"]);
    z.bis = parse::asText(json["bis"]);
    z.netto = betrag(json, "netto");
    z.brutto = betrag(json, "brutto");
    z.standLabel = parse::asText(json["stand_label"]).value_or(QStringLiteral("Entwurf"));
    z.stufe = parse::asText(json["stufe"]).value_or(QStringLiteral("leise"));
    z.belege = belegeAus(json["belege"]);
    return z;
}

std::optional<NaechsterSchritt> NaechsterSchritt::ausJson(const JsonWert &json)
{
    if (!json.isMap())
        return std::nullopt;
    // Without a code there is no step at all, whereas a missing label is replaced by the code
    // itself, so label is filled whenever a step exists.
    const std::optional<QString> art = parse::asText(json["art"]);
    if (!art)
        return std::nullopt;
    return NaechsterSchritt{*art, parse::asText(json["label"]).value_or(*art)};
}

Sperre Sperre::fromJson(const JsonWert &json)
{
    return {parse::asBool(json["aktiv"]), parse::asText(json["grund"])};
}

bool BelegKurz::angenommen() const
{
    // Either sign is enough: a document whose status has moved on to "bezahlt" still counts as
    // accepted when it has an acceptance date.
    return status == u"angenommen" || acceptedAt.has_value();
}

std::optional<BelegKurz> BelegKurz::ausJson(const JsonWert &json)
{
    if (!json.isMap() || json.size() == 0)
        return std::nullopt;
    // Read with asInt and not requireInt, so a short document without an id is treated as absent
    // and does not make the whole detail or overview fail.
    const std::optional<qint64> id = parse::asInt(json["id"]);
    if (!id)
        return std::nullopt;
    return BelegKurz{*id, parse::asText(json["number"]).value_or(QString()),
                     parse::asText(json["status"]).value_or(QString()), parse::asText(json["accepted_at"])};
}

NachtragSummen NachtragSummen::fromJson(const JsonWert &json)
{
    NachtragSummen s;
    s.subtotal = betrag(json, "subtotal");
    s.discount = betrag(json, "discount");
    // Net, tax and gross are each accepted under a German or an English key, the German one first.
    s.netto = betragAus(json, "netto", "net");
    s.vatRate = betrag(json, "vat_rate");
    s.steuer = betragAus(json, "steuer", "vat");
    s.brutto = betragAus(json, "brutto", "gross");
    s.taxNote = parse::asText(json["tax_note"]);
    return s;
}

NachtragRechte NachtragRechte::fromJson(const JsonWert &json)
{
    return {parse::asBool(json["bearbeiten"]), parse::asBool(json["festschreiben"]), parse::asBool(json["senden"])};
}

QString NachtragDetail::anzeige() const
{
    // Blankness is tested on the trimmed title, but the title is appended as it came: "Nachtrag 2"
    // and "Kabel" give "Nachtrag 2 · Kabel", while a title of spaces gives just "Nachtrag 2".
    return titel.trimmed().isEmpty() ? name : name + QStringLiteral(" · ") + titel;
}

NachtragDetail NachtragDetail::fromJson(const JsonWert &json)
{
    NachtragDetail d;
    const JsonWert &kopf = json["kopf"];
    d.id = parse::requireInt(json["id"], QStringLiteral("id"));
    d.projektId = ganzAus(json, "projekt_id", "project_id");
    d.nr = ganzAus(json, "nr", "nummer");
    // The title on the top level wins; the one in the head is used only when the former gives no
    // text.
    d.titel = parse::asText(json["titel"]).value_or(parse::asText(kopf["title"]).value_or(QString()));
    d.notiz = parse::asText(json["notiz"]);
    // Stays empty when neither place has a note, so "no note" remains distinguishable from a text.
    if (!d.notiz)
        d.notiz = parse::asText(kopf["notes"]);
    d.name = nachtragName(json, d.nr);
    // Taken from the head alone, unlike stand below, which is on the top level. verworfen()
    // depends on this value.
    d.status = parse::asText(kopf["status"]).value_or(QStringLiteral("offen"));
    d.bezugNummer = parse::asText(json["bezug"]["number"]);
    d.stand = parse::asText(json["stand"]).value_or(QStringLiteral("entwurf"));
    d.standLabel = parse::asText(json["stand_label"]).value_or(QStringLiteral("Entwurf"));
    d.stufe = parse::asText(json["stufe"]).value_or(QStringLiteral("leise"));
    d.naechsterSchritt = NaechsterSchritt::ausJson(json["naechster_schritt"]);
    for (const JsonWert &h : parse::asList(json["hinweise"]))
        d.hinweise.append(h.isText() ? h.toText() : h.alsText());
    d.angebot = BelegKurz::ausJson(json["angebot"]);
    d.rechnung = BelegKurz::ausJson(json["rechnung"]);
    d.anzahlPositionen = parse::asInt(json["anzahl_positionen"]).value_or(0);
    d.rechte = NachtragRechte::fromJson(json["rechte"]);
    d.summen = NachtragSummen::fromJson(json["summen"]);
    d.belege = belegeAus(json["belege"]);
    d.gesperrt = Sperre::fromJson(json["gesperrt"]);
    d.bezugTextAngebot = parse::asText(json["bezug_text"]["angebot"]);
    d.bezugTextRechnung = parse::asText(json["bezug_text"]["rechnung"]);
    d.heute = parse::asText(json["heute"]);
    d.sprachen = nachtrag::sprachen(json["sprachen"]);
    // operator== compares nothing but roh. If it were left unfilled, any two details would count
    // as equal and a change would go unnoticed.
    d.roh = parse::asMap(json);
    return d;
}

QList<NachtragZeile> NachtragUebersicht::offene() const
{
    QList<NachtragZeile> offen;
    for (const NachtragZeile &n : nachtraege) {
        // Leaves out only the discarded ones; the entries are copies, so the caller may keep the
        // list longer than the overview.
        if (!n.verworfen())
            offen.append(n);
    }
    return offen;
}

NachtragUebersicht NachtragUebersicht::fromJson(const JsonWert &json)
{
    NachtragUebersicht u;
    u.originalAngebot = BelegKurz::ausJson(json["original"]["angebot"]);
    u.originalRechnung = BelegKurz::ausJson(json["original"]["rechnung"]);
    u.nachtraege = parse::asListeVon<NachtragZeile>(json["nachtraege"]);
    u.ueberblick = Ueberblick::fromJson(json["ueberblick"]);
    u.gesamt = GesamtZeile::fromJson(json["gesamt"]);
    u.darf = NachtragDarf::fromJson(json["darf"]);
    u.bezugWahl = parse::asListeVon<BezugWahl>(json["bezug_wahl"]);
    u.lage = NachtragLage::fromJson(json["lage"]);
    // Besides serving operator==, this is what the screens serialise to decide whether they must
    // rebuild.
    u.roh = parse::asMap(json);
    return u;
}

NachtragBelegErgebnis NachtragBelegErgebnis::fromJson(const JsonWert &json)
{
    const JsonWert &nachtrag = json["nachtrag"];
    // A change order that comes back must be one, like every detail.
    if (nachtrag.isMap() && nachtrag.size() > 0)
        (void)NachtragDetail::fromJson(nachtrag);
    NachtragBelegErgebnis e;
    // Without a message the default text set in the header stays.
    if (std::optional<QString> meldung = parse::asText(json["meldung"]))
        e.meldung = *meldung;
    return e;
}

namespace nachtrag {

QStringList sprachen(const JsonWert &json)
{
    QStringList codes;
    if (json.isMap()) {
        // Only the keys count: {"de": "Deutsch", "en": "Englisch"} gives "de" and "en", and the
        // values are ignored.
        for (const JsonMitglied &m : json.toMap())
            codes.append(m.schluessel);
    } else {
        for (const JsonWert &w : parse::asList(json))
            codes.append(w.isText() ? w.toText() : w.alsText());
    }
    // Applies to both branches, so the caller never gets an empty list, not even for an empty map.
    if (codes.isEmpty())
        codes = {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};
    return codes;
}

QString belegStatusText(const QString &status)
{
    // Built once on the first call and then shared. The search compares exactly, so a code such as
    // "offen", which is not listed, is returned unchanged by the last line.
    static const QList<std::pair<QString, QString>> woerter{
        {QStringLiteral("entwurf"), QStringLiteral("Entwurf")},
        {QStringLiteral("final"), QStringLiteral("festgeschrieben")},
        {QStringLiteral("versendet"), QStringLiteral("versendet")},
        {QStringLiteral("angenommen"), QStringLiteral("angenommen")},
        {QStringLiteral("bezahlt"), QStringLiteral("bezahlt")},
        {QStringLiteral("storniert"), QStringLiteral("storniert")},
    };
    for (const auto &[code, wort] : woerter) {
        if (code == status)
            return wort;
    }
    return status;
}

} // namespace nachtrag

} // namespace quorvel
