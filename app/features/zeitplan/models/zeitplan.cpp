/*
 * Reads a project's schedule and answers questions about its entries: key, length, label, order
 * and name. Phases and milestones arrive with different field names but end up in one entry type,
 * told apart by `istPhase`, so that sorting and naming can treat them as one list. The methods of
 * an entry use that flag to choose between the rules for phases and the fixed answers for a
 * milestone.
 */
#include "zeitplan.h"

#include "core/format.h"
#include "core/parse.h"

#include <QDate>

#include <algorithm>

namespace quorvel {

namespace {

// The caller passes the reader that fits the list. Elements that are no object are skipped, but an
// object without a usable id makes the reader fail, and since nothing catches that here, the whole
// schedule fails with it.
QList<ZeitplanEintrag> zeitplanListe(const JsonWert &liste, ZeitplanEintrag (*lies)(const JsonWert &))
{
    QList<ZeitplanEintrag> eintraege;
    for (const JsonWert &e : parse::asList(liste)) {
        if (e.isMap())
            eintraege.append(lies(e));
    }
    return eintraege;
}

} // namespace

ZeitplanEintrag ZeitplanEintrag::phaseAusJson(const JsonWert &json)
{
    ZeitplanEintrag e;
    e.id = parse::requireInt(json["id"], QStringLiteral("id"));
    e.name = parse::asText(json["name"]).value_or(QString());
    e.von = parse::asText(json["date_from"]);
    e.bis = parse::asText(json["date_to"]);
    e.kind = parse::asText(json["kind"]);
    e.note = parse::asText(json["note"]);
    return e;
}

ZeitplanEintrag ZeitplanEintrag::meilensteinAusJson(const JsonWert &json)
{
    ZeitplanEintrag e;
    e.id = parse::requireInt(json["id"], QStringLiteral("id"));
    e.name = parse::asText(json["name"]).value_or(QString());
    // Must be set here, since an entry is a phase by default; the key, length, label and sort
    // order depend on it.
    e.istPhase = false;
    e.von = parse::asText(json["day"]);
    e.bis = e.von;
    e.note = parse::asText(json["note"]);
    const std::optional<QString> zeit = parse::asText(json["at_time"]);
    // An empty time is treated like a missing one, so `uhrzeit` has a value only when there was a
    // text to format.
    if (zeit && !zeit->isEmpty())
        e.uhrzeit = format::uhrzeit(zeit);
    e.important = parse::asBool(json["important"]);
    return e;
}

QString ZeitplanEintrag::schluessel() const
{
    return (istPhase ? QStringLiteral("phase:") : QStringLiteral("milestone:")) + QString::number(id);
}

int ZeitplanEintrag::dauer() const
{
    return istPhase ? zeitplan::tageInklusive(von, bis) : 1;
}

QString ZeitplanEintrag::dauerText() const
{
    const int tage = dauer();
    return tage == 1 ? QStringLiteral("1 Tag") : QString::number(tage) + QStringLiteral(" Tage");
}

QString ZeitplanEintrag::artText() const
{
    return istPhase ? zeitplan::zeitplanArtText(kind) : QStringLiteral("Meilenstein");
}

namespace {
// The order of this table is the order zeitplanArten hands out. The labels contain umlauts and are
// read as UTF-8, while the codes are plain ASCII.
const std::pair<const char *, const char *> zeitplanArtenListe[] = {
    {"vor", "Vorbereitung"}, {"prep", "Prep (Lager)"},       {"aufbau", "Aufbau"}, {"durch", "Durchführung"},
    {"abbau", "Abbau"},      {"deprep", "De-Prep (Lager)"}, {"nach", "Nachbereitung"}, {"eigen", "Eigene"}};
} // namespace

QStringList zeitplan::zeitplanArten()
{
    QStringList codes;
    for (const auto &[c, label] : zeitplanArtenListe)
        codes.append(QString::fromLatin1(c));
    return codes;
}

QString zeitplan::zeitplanArtText(const std::optional<QString> &code)
{
    for (const auto &[c, label] : zeitplanArtenListe) {
        if (code && *code == QLatin1String(c))
            return QString::fromUtf8(label);
    }
    return QStringLiteral("Phase");
}

int zeitplan::tageInklusive(const std::optional<QString> &von, const std::optional<QString> &bis)
{
    const std::optional<QDate> a = format::ausIso(von);
    const std::optional<QDate> b = format::ausIso(bis);
    if (!a || !b)
        return 1;
    // The 3rd to the 5th of a month are 2 days apart, plus 1 for the first day makes 3.
    return int(a->daysTo(*b)) + 1;
}

Zeitplan Zeitplan::fromJson(const JsonWert &json)
{
    Zeitplan plan;
    if (!json.isMap())
        return plan;
    plan.phasen = zeitplanListe(json["phasen"], &ZeitplanEintrag::phaseAusJson);
    plan.meilensteine = zeitplanListe(json["meilensteine"], &ZeitplanEintrag::meilensteinAusJson);
    return plan;
}

QList<ZeitplanEintrag> Zeitplan::alle() const
{
    return phasen + meilensteine;
}

QList<ZeitplanEintrag> Zeitplan::nachDatum() const
{
    QList<ZeitplanEintrag> liste = alle();
    // A stable sort keeps the order of `alle` among entries that compare equal.
    std::stable_sort(liste.begin(), liste.end(), [](const ZeitplanEintrag &a, const ZeitplanEintrag &b) {
        // A missing start compares as an empty text, which sorts before any date.
        const QString va = a.von.value_or(QString());
        const QString vb = b.von.value_or(QString());
        if (va != vb)
            return va < vb;
        // True only for a milestone against a phase. Two entries of the same kind are equal in
        // both directions, as the sort's strict ordering demands.
        return !a.istPhase && b.istPhase;
    });
    return liste;
}

QString Zeitplan::benenne(const QString &schluessel) const
{
    for (const ZeitplanEintrag &e : alle()) {
        // An entry that is found but has no name gets the same wording as a key that matches
        // nothing.
        if (e.schluessel() == schluessel)
            return e.name.isEmpty() ? format::zeitbezug(schluessel) : e.name;
    }
    return format::zeitbezug(schluessel);
}

} // namespace quorvel
