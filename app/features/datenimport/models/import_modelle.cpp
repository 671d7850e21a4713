/*
 * Reads the server's import answers into plain value types and writes the column mapping back as
 * JSON. The reading is lenient: the small helpers replace what they can't read with an empty text,
 * 0 or an empty record, so that gaps in an answer don't stop the page. The exception is the id of
 * a run, whose absence fails the whole answer. Lists keep the length and order of the answer where
 * position carries meaning, as with cells and columns.
 */
#include "import_modelle.h"

#include "core/parse.h"

#include <algorithm>

namespace quorvel {

namespace {

QString importText(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

// The result doesn't tell a missing number from a sent 0. Where that difference matters, as for
// the run of an ImportErgebnis, parse::asInt is used directly.
qint64 importZahl(const JsonWert &wert)
{
    return parse::asInt(wert).value_or(0);
}

// Each element gives one text, so an index into the result is the index in the answer; for "kopf"
// that is the column number.
QStringList importTexte(const JsonWert &wert)
{
    QStringList liste;
    for (const JsonWert &element : parse::asList(wert))
        liste.append(element.alsText());
    return liste;
}

// Each element that is an object as a record; anything else as an empty object.
template<class R>
QList<R> importRecords(const JsonWert &wert)
{
    // What the empty object leads to depends on the record: an ImportFeld gets its defaults,
    // whereas an ImportLauf throws for want of an id.
    QList<R> liste;
    for (const JsonWert &element : parse::asList(wert))
        liste.append(R::fromJson(element.isMap() ? element : JsonWert(JsonObjekt())));
    return liste;
}

// The members of an object in the answer's order, null as the empty text.
ImportTextMap importTextMap(const JsonWert &wert)
{
    ImportTextMap map;
    for (const auto &[schluessel, inhalt] : parse::asMap(wert))
        map.append({schluessel, inhalt.isNull() ? QString() : inhalt.alsText()});
    return map;
}

// A null cell must stay as an empty text. Left out, it would shift the later cells of its row to
// the wrong column index.
QStringList importZellen(const JsonListe &zellen)
{
    QStringList zeile;
    for (const JsonWert &z : zellen)
        zeile.append(z.isNull() ? QString() : z.alsText());
    return zeile;
}

QList<QStringList> importBeispielZeilen(const JsonWert &wert)
{
    QList<QStringList> zeilen;
    for (const JsonWert &zeile : parse::asList(wert)) {
        // A row that is neither list nor object keeps its place as a row without cells, which
        // `beispielWert` passes over by its size check.
        if (zeile.isList() || zeile.isMap())
            zeilen.append(importZellen(parse::asList(zeile)));
        else
            zeilen.append(QStringList());
    }
    return zeilen;
}

// The comparison is exact, including case: "Licht", "Ton", "Licht" becomes "Licht", "Ton". The
// search is linear for each name, which suits short lists.
QStringList importOhneWiederholung(const QStringList &namen)
{
    QStringList einmal;
    for (const QString &name : namen) {
        if (!einmal.contains(name))
            einmal.append(name);
    }
    return einmal;
}

} // namespace

// Goes through `setze`, so a repeated key makes no second entry: {a, 1}, {b, 2}, {a, 3} ends as
// {a, 3}, {b, 2}.
ImportZuordnung::ImportZuordnung(std::initializer_list<Eintrag> eintraege)
{
    for (const auto &[feld, spalte] : eintraege)
        setze(feld, spalte);
}

ImportZuordnung ImportZuordnung::fromJson(const JsonWert &json)
{
    ImportZuordnung z;
    // A value that gives no number still enters its key, as a field without a column.
    for (const auto &[feld, spalte] : parse::asMap(json))
        z.setze(feld, parse::asInt(spalte));
    return z;
}

JsonWert ImportZuordnung::alsJson() const
{
    JsonObjekt objekt;
    for (const auto &[feld, spalte] : m_eintraege)
        objekt.setze(feld, spalte ? JsonWert(*spalte) : JsonWert());
    return JsonWert(std::move(objekt));
}

// Two cases give none here: an unknown key and a known one without a column. `enthaelt` tells them
// apart.
std::optional<qint64> ImportZuordnung::spalte(const QString &feld) const
{
    for (const auto &[schluessel, spalte] : m_eintraege) {
        if (schluessel == feld)
            return spalte;
    }
    return std::nullopt;
}

bool ImportZuordnung::enthaelt(const QString &feld) const
{
    return std::any_of(m_eintraege.begin(), m_eintraege.end(), [&](const Eintrag &e) { return e.first == feld; });
}

// Keeps each key unique, on which `spalte` relies by stopping at the first match. Passing none
// clears the column but leaves the entry, so `alsJson` still sends the key, as null. Since order
// is part of the list, two mappings with equal pairs in different order compare unequal.
void ImportZuordnung::setze(const QString &feld, std::optional<qint64> spalte)
{
    for (auto &[schluessel, wert] : m_eintraege) {
        if (schluessel == feld) {
            wert = spalte;
            return;
        }
    }
    m_eintraege.append({feld, spalte});
}

ImportLauf ImportLauf::fromJson(const JsonWert &json)
{
    ImportLauf l;
    l.id = parse::requireInt(json["id"], QStringLiteral("id"));
    l.ziel = importText(json["ziel"]);
    // Needs `ziel` to be read already, as it is the fallback.
    l.zielLabel = parse::asText(json["ziel_label"]).value_or(l.ziel);
    l.quelle = importText(json["quelle"]);
    l.name = importText(json["name"]);
    l.angelegt = importZahl(json["angelegt"]);
    l.geaendert = importZahl(json["geaendert"]);
    l.createdAt = importText(json["created_at"]);
    // Stays optional, because an empty text would blur the difference between a run that stands
    // and one that was undone.
    l.undoneAt = parse::asText(json["undone_at"]);
    l.zuruecknehmbar = parse::asBool(json["zuruecknehmbar"]);
    l.bilderOffen = importZahl(json["bilder_offen"]);
    l.benutzer = parse::asText(json["benutzer"]);
    l.undoNote = parse::asText(json["undo_note"]);
    return l;
}

ImportStart ImportStart::fromJson(const JsonWert &json)
{
    ImportStart s;
    s.ziele = importTextMap(json["ziele"]);
    s.modi = importTextMap(json["modi"]);
    s.laeufe = importRecords<ImportLauf>(json["laeufe"]);
    return s;
}

ImportFeld ImportFeld::fromJson(const JsonWert &json)
{
    ImportFeld f;
    f.feld = importText(json["feld"]);
    f.label = importText(json["label"]);
    f.gruppe = importText(json["gruppe"]);
    f.pflicht = parse::asBool(json["pflicht"]);
    f.hilfe = parse::asText(json["hilfe"]);
    return f;
}

ImportUebersicht ImportUebersicht::fromJson(const JsonWert &json)
{
    ImportUebersicht u;
    u.kennung = importText(json["kennung"]);
    u.ziel = importText(json["ziel"]);
    u.zielLabel = importText(json["ziel_label"]);
    u.quelle = importText(json["quelle"]);
    u.name = importText(json["name"]);
    u.kopf = importTexte(json["kopf"]);
    u.zeilen = importZahl(json["zeilen"]);
    u.blaetter = importTexte(json["blaetter"]);
    u.blatt = importZahl(json["blatt"]);
    u.fest = parse::asBool(json["fest"]);
    // The column indexes are taken over without comparing them with the headers in `kopf`; code
    // that uses one as an index must check its range, as `beispielWert` does.
    u.zuordnung = ImportZuordnung::fromJson(json["zuordnung"]);
    u.felder = importRecords<ImportFeld>(json["felder"]);
    u.beispiel = importBeispielZeilen(json["beispiel"]);
    u.modi = importTextMap(json["modi"]);
    u.hinweise = importTexte(json["hinweise"]);
    return u;
}

// For column 2 and the rows "a, b", then "a, b, blank", then "a, b, ' 5 '", the first is too
// short, the second blank, and the third gives " 5 " with its spaces.
QString ImportUebersicht::beispielWert(std::optional<qint64> spalte) const
{
    if (!spalte || *spalte < 0)
        return QString();
    for (const QStringList &zeile : beispiel) {
        // The size check has to come first, since rows may differ in length and `at` requires a
        // valid index.
        if (*spalte < zeile.size() && !zeile.at(*spalte).trimmed().isEmpty())
            return zeile.at(*spalte);
    }
    return QString();
}

ImportZeile ImportZeile::fromJson(const JsonWert &json)
{
    ImportZeile z;
    z.zeile = importZahl(json["zeile"]);
    z.aktion = importText(json["aktion"]);
    z.titel = importText(json["titel"]);
    z.details = importTexte(json["details"]);
    z.hinweise = importTexte(json["hinweise"]);
    return z;
}

// The counts are taken as sent and not recomputed from `zeilen`, which may hold just a part of the
// rows.
ImportErgebnis ImportErgebnis::fromJson(const JsonWert &json)
{
    ImportErgebnis e;
    e.ok = parse::asBool(json["ok"]);
    e.meldung = parse::asText(json["meldung"]);
    e.angelegt = importZahl(json["angelegt"]);
    e.geaendert = importZahl(json["geaendert"]);
    e.gleich = importZahl(json["gleich"]);
    e.uebersprungen = importZahl(json["uebersprungen"]);
    e.fehlerGesamt = importZahl(json["fehler_gesamt"]);
    e.kategorienNeu = importOhneWiederholung(importTexte(json["kategorien_neu"]));
    e.zeilen = importRecords<ImportZeile>(json["zeilen"]);
    e.zeilenGesamt = importZahl(json["zeilen_gesamt"]);
    // Without a readable number there is no run, rather than a run 0 that a caller might pass on
    // to `zurueck` or `bilder`.
    e.lauf = parse::asInt(json["lauf"]);
    e.bilder = importZahl(json["bilder"]);
    return e;
}

ImportRuecknahme ImportRuecknahme::fromJson(const JsonWert &json)
{
    ImportRuecknahme r;
    r.meldung = importText(json["meldung"]);
    r.geblieben = importTexte(json["geblieben"]);
    // One listed run without a numeric id makes this throw, and the message and the entries left
    // in place are lost with it.
    r.laeufe = importRecords<ImportLauf>(json["laeufe"]);
    return r;
}

BilderPortion BilderPortion::fromJson(const JsonWert &json)
{
    BilderPortion p;
    p.geladen = importZahl(json["geladen"]);
    // A missing "offen" reads as 0, the same as a sent 0.
    p.offen = importZahl(json["offen"]);
    p.gesamt = importZahl(json["gesamt"]);
    p.fehler = importTexte(json["fehler"]);
    p.meldung = parse::asText(json["meldung"]);
    return p;
}

} // namespace quorvel
