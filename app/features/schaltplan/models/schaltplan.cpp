/*
 * Builds the models of the list and of a single plan from JSON and derives the texts and counts
 * the pages show. A list or detail reads its own fields and hands each nested object to the
 * fromJson of the element type, appending in the order met. Derived values are worked out from the
 * fields at every call and stored nowhere, so they follow a changed field.
 */
#include "schaltplan.h"

#include "core/async/uhr.h"
#include "core/parse.h"

#include <QDateTime>

#include <algorithm>

namespace quorvel {

namespace {

// Missing and empty text come out alike here. Fields that must tell them apart, such as geaendert,
// call asText directly and stay optional.
QString text(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

// The presence of a project id decides first: a name without an id still gives the template text,
// and id 0 counts as a project. Id 7 with an empty name gives "Projekt 7".
QString projektZeileVon(const std::optional<qint64> &projekt, const QString &projektName, const QString &vorlage)
{
    if (!projekt)
        return vorlage;
    if (!projektName.isEmpty())
        return projektName;
    return QStringLiteral("Projekt ") + QString::number(*projekt);
}

} // namespace

SchaltplanEintrag SchaltplanEintrag::fromJson(const JsonWert &json)
{
    SchaltplanEintrag e;
    e.plan = parse::asInt(json["plan"]).value_or(0);
    e.name = text(json["name"]);
    e.geraete = parse::asInt(json["geraete"]).value_or(0);
    e.kabel = parse::asInt(json["kabel"]).value_or(0);
    e.benutzer = text(json["benutzer"]);
    e.geaendert = parse::asText(json["geaendert"]);
    e.projekt = parse::asInt(json["projekt"]);
    e.projektName = text(json["projekt_name"]);
    return e;
}

QString SchaltplanEintrag::projektZeile() const
{
    return projektZeileVon(projekt, projektName, QStringLiteral("Vorlage"));
}

SchaltplanListe SchaltplanListe::fromJson(const JsonWert &json)
{
    SchaltplanListe l;
    for (const JsonObjekt &e : parse::asMapList(json["schaltplaene"]))
        l.schaltplaene.append(SchaltplanEintrag::fromJson(e));
    for (const JsonWert &format : parse::asList(json["formate"])) {
        // An entry that does not read as text is skipped, not added as a blank format.
        if (const auto text = parse::asText(format))
            l.formate.append(*text);
    }
    return l;
}

qsizetype SchaltplanListe::anzahlFuer(qint64 projektId) const
{
    // An empty optional equals no number, so templates are left out, even for id 0. Plans with the
    // projects 3, none, 3 and 5 give 2 for id 3.
    return std::count_if(schaltplaene.begin(), schaltplaene.end(),
                         [projektId](const SchaltplanEintrag &e) { return e.projekt == projektId; });
}

PatchZeile PatchZeile::fromJson(const JsonWert &json)
{
    PatchZeile z;
    z.port = text(json["port"]);
    z.richtung = text(json["richtung"]);
    z.gegen = text(json["gegen"]);
    z.signal = text(json["signal"]);
    z.stecker = text(json["stecker"]);
    z.kabel = text(json["kabel"]);
    z.laenge = text(json["laenge"]);
    z.hinweis = text(json["hinweis"]);
    // The fallback is named here because text() would put an empty string in place of the member's
    // default.
    z.schwere = parse::asText(json["schwere"]).value_or(QStringLiteral("ok"));
    return z;
}

PatchBlock PatchBlock::fromJson(const JsonWert &json)
{
    PatchBlock b;
    b.name = text(json["name"]);
    b.modell = text(json["modell"]);
    b.offen = parse::asBool(json["offen"]);
    for (const JsonObjekt &z : parse::asMapList(json["zeilen"]))
        b.zeilen.append(PatchZeile::fromJson(z));
    return b;
}

SchaltplanDetail SchaltplanDetail::fromJson(const JsonWert &json)
{
    SchaltplanDetail d;
    d.plan = parse::asInt(json["plan"]).value_or(0);
    d.name = text(json["name"]);
    d.geaendert = parse::asText(json["geaendert"]);
    d.projekt = parse::asInt(json["projekt"]);
    d.projektName = text(json["projekt_name"]);
    for (const JsonObjekt &b : parse::asMapList(json["patchplan"]))
        d.patchplan.append(PatchBlock::fromJson(b));
    return d;
}

QString SchaltplanDetail::projektZeile() const
{
    return projektZeileVon(projekt, projektName, QStringLiteral("Vorlage – keinem Projekt zugeordnet"));
}

int SchaltplanDetail::ohneVerbindung() const
{
    // Goes by the server's flag, not by an empty row list: a block without rows but with offen
    // false is not counted.
    return int(std::count_if(patchplan.begin(), patchplan.end(), [](const PatchBlock &b) { return b.offen; }));
}

int SchaltplanDetail::verbindungen() const
{
    // The rows of all blocks are summed before halving. Blocks of 3 and 5 rows give 8 / 2 = 4,
    // while halving each block would give 1 + 2 = 3. An odd sum is rounded down.
    qsizetype zeilen = 0;
    for (const PatchBlock &b : patchplan)
        zeilen += b.zeilen.size();
    return int(zeilen / 2);
}

namespace schaltplan {

QString schaltplanDateiname(const QString &name, SchaltplanBlatt blatt)
{
    const QString art = blatt == SchaltplanBlatt::zeichnung ? QStringLiteral("signalfluss") : QStringLiteral("patchplan");
    // The capitals in "MM" matter: they stand for the month, "mm" for minutes.
    const QString heute = Uhr::aktuell().heute().toString(QStringLiteral("yyyyMMdd"));
    return name + u'-' + art + u'-' + heute + QStringLiteral(".pdf");
}

} // namespace schaltplan

} // namespace quorvel
