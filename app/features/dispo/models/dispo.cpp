/*
 * Reads the server's dispatch answers into plain values and prepares the recipients of the
 * mailing. Dispo::fromJson goes from the grid to its rows and from the rows to their bars, each
 * type reading its own part. An unreadable text or number becomes empty or 0, so a single bad
 * value does not cost the rest of the grid.
 */
#include "dispo.h"

#include "core/parse.h"

#include <algorithm>
#include <climits>

namespace quorvel {

namespace {

QString dispoText(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

// Clamps before narrowing: 3000000000 becomes 2147483647, where a bare cast would give a negative
// number.
int dispoZahl(const JsonWert &wert)
{
    return int(std::clamp<qint64>(parse::asInt(wert).value_or(0), INT_MIN, INT_MAX));
}

template<class T>
QList<T> dispoListe(const JsonWert &wert)
{
    return parse::asListeVon<T>(wert);
}

} // namespace

DispoTag DispoTag::fromJson(const JsonWert &json)
{
    return {dispoText(json["datum"]), dispoZahl(json["wt"]), parse::asBool(json["we"]), parse::asBool(json["heute"])};
}

QString DispoTag::kurz() const
{
    if (datum.size() < 10)
        return datum;
    // In "2026-05-09" the day starts at position 8 and the month at 5; a text under ten characters
    // would yield incomplete parts.
    return datum.mid(8, 2) + u'.' + datum.mid(5, 2) + u'.';
}

QString DispoTag::wochentagText() const
{
    static const char16_t *const namen[] = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
    // The clamp keeps the index inside the seven names: a wt of 9 gives "Sa".
    return QString::fromUtf16(namen[std::clamp(wt, 0, 6)]);
}

DispoBlock DispoBlock::fromJson(const JsonWert &json)
{
    DispoBlock b;
    b.von = dispoZahl(json["von"]);
    b.bis = dispoZahl(json["bis"]);
    b.art = dispoText(json["art"]);
    b.titel = dispoText(json["titel"]);
    b.zeit = dispoText(json["zeit"]);
    b.kollision = parse::asBool(json["kollision"]);
    b.spur = dispoZahl(json["spur"]);
    b.link = dispoText(json["link"]);
    return b;
}

// Looks the kind up in a small table. A kind that is not in it, the empty one included, gives "·",
// so the bar still has a sign.
QString DispoBlock::kuerzel() const
{
    static const std::pair<QStringView, QStringView> buchstaben[] = {
        {u"besetzt", u"B"}, {u"angefragt", u"A"}, {u"offen", u"O"}, {u"abgesagt", u"X"},
        {u"extern", u"E"},  {u"fremd", u"F"},     {u"gesperrt", u"–"}};
    for (const auto &[kind, zeichen] : buchstaben) {
        if (kind == art)
            return zeichen.toString();
    }
    return QStringLiteral("·");
}

DispoZeile DispoZeile::fromJson(const JsonWert &json)
{
    DispoZeile z;
    z.id = parse::asInt(json["id"]).value_or(0);
    z.name = dispoText(json["name"]);
    z.rolle = dispoText(json["rolle"]);
    z.bloecke = dispoListe<DispoBlock>(json["bloecke"]);
    // A missing count means one lane; others are pulled into the range, so 0 gives 1 and 50 gives
    // 20.
    z.spuren = std::clamp(json.enthaelt("spuren") ? dispoZahl(json["spuren"]) : 1, 1, maxSpuren);
    z.link = dispoText(json["link"]);
    return z;
}

Dispo Dispo::fromJson(const JsonWert &antwort)
{
    const JsonWert &json = antwort["dispo"];
    Dispo d;
    if (!json.isMap())
        return d;
    d.tage = dispoListe<DispoTag>(json["tage"]);
    d.offen = dispoListe<DispoZeile>(json["offen"]);
    d.crew = dispoListe<DispoZeile>(json["crew"]);
    d.extern_ = dispoListe<DispoZeile>(json["extern"]);
    d.offenZahl = dispoZahl(json["zahlen"]["offen"]);
    return d;
}

Beteiligter Beteiligter::fromJson(const JsonWert &json)
{
    return {dispoText(json["art"]),  dispoText(json["key"]),  dispoText(json["funktion"]),
            dispoText(json["name"]), dispoText(json["firma"]), dispoText(json["email"]).trimmed()};
}

DispoVersandErgebnis DispoVersandErgebnis::fromJson(const JsonWert &antwort)
{
    DispoVersandErgebnis e;
    e.verschickt = dispoZahl(antwort["verschickt"]);
    for (const JsonWert &eintrag : parse::asList(antwort["nicht_zugestellt"]))
        e.nichtZugestellt.append(dispoText(eintrag));
    return e;
}

namespace dispo {

// Works in two passes: entries with the same key are merged first, then spread over the groups.
// The first entry of a key settles the place, the name, the address and the group; later ones add
// only their function.
std::vector<std::pair<QString, QList<Beteiligter>>> versandGruppen(const QList<Beteiligter> &beteiligte)
{
    QList<Beteiligter> einmal;
    for (const Beteiligter &b : beteiligte) {
        auto it = std::find_if(einmal.begin(), einmal.end(), [&](const Beteiligter &e) { return e.key == b.key; });
        if (it == einmal.end()) {
            einmal.append(b);
            continue;
        }
        // Empty functions are skipped to avoid stray commas: "Ton" and "Licht" give "Ton, Licht",
        // "Ton" and an empty one stay "Ton".
        QStringList funktionen;
        for (const QString &f : {it->funktion, b.funktion}) {
            if (!f.isEmpty())
                funktionen.append(f);
        }
        it->funktion = funktionen.join(QStringLiteral(", "));
    }
    // All three groups exist from the start, so a group without members is returned too.
    std::vector<std::pair<QString, QList<Beteiligter>>> gruppen{
        {QStringLiteral("crew"), {}}, {QStringLiteral("hand"), {}}, {QStringLiteral("extern"), {}}};
    for (const Beteiligter &b : einmal) {
        for (auto &[art, mitglieder] : gruppen) {
            if (art == b.art)
                mitglieder.append(b);
        }
    }
    return gruppen;
}

} // namespace dispo

} // namespace quorvel
