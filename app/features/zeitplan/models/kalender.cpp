/*
 * Reads the calendar answer into its structs and holds the rules by which the chart counts days,
 * words dates and labels bars. Dates travel as texts; the helpers in the kalender namespace turn
 * them into a QDate through kalenderDatum just for the calculation and each have a fallback for a
 * text it rejects. The rules depend on their arguments alone: even today comes from the answer, in
 * Kalender::heute.
 */
#include "kalender.h"

#include "core/parse.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace quorvel {

namespace {

// Missing text becomes an empty one, which kalenderDatum later rejects like any other text that is
// no date, so an absent date needs no separate handling.
QString kalenderText(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

qint64 kalenderZahl(const JsonWert &wert)
{
    return parse::asInt(wert).value_or(0);
}

// Only the exact form counts: a time after the date or a month without its zero is not a date
// to the server either.
std::optional<QDate> kalenderDatum(const QString &text)
{
    // Static, so the pattern is built once and reused by the many calls that drawing a chart can
    // make.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDate datum = QDate::fromString(text, Qt::ISODate);
    // The pattern checks only the shape: "2025-02-30" fits it but names no day, and is turned away
    // here.
    if (!datum.isValid())
        return std::nullopt;
    return datum;
}

QString kalenderIso(const QDate &datum)
{
    // The zero padding matters: without it the result of plusTage would no longer match the form
    // kalenderDatum accepts, and startTag could not compare dates as texts.
    return QStringLiteral("%1-%2-%3")
        .arg(datum.year(), 4, 10, QLatin1Char('0'))
        .arg(datum.month(), 2, 10, QLatin1Char('0'))
        .arg(datum.day(), 2, 10, QLatin1Char('0'));
}

const char *const kalenderKurzeMonate[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
const char *const kalenderLangeMonate[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                   "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
// Begins with Sunday because QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday: modulo 7,
// Sunday becomes index 0 and the other days keep their number.
const char *const kalenderWochentage[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

} // namespace

KalenderPhase KalenderPhase::fromJson(const JsonWert &json)
{
    KalenderPhase p;
    p.id = kalenderZahl(json["id"]);
    p.name = kalenderText(json["name"]);
    p.von = kalenderText(json["von"]);
    p.bis = kalenderText(json["bis"]);
    p.art = parse::asText(json["art"]).value_or(QStringLiteral("eigen"));
    return p;
}

KalenderMeilenstein KalenderMeilenstein::fromJson(const JsonWert &json)
{
    KalenderMeilenstein m;
    m.name = kalenderText(json["name"]);
    m.tag = kalenderText(json["tag"]);
    m.zeit = parse::asText(json["zeit"]);
    m.wichtig = parse::asBool(json["wichtig"]);
    return m;
}

Einsatz Einsatz::fromJson(const JsonWert &json)
{
    Einsatz e;
    e.von = kalenderText(json["von"]);
    e.bis = kalenderText(json["bis"]);
    // Stays optional because balkenArt tells 0 (nothing left, "knapp") from no count at all
    // ("miete").
    e.frei = parse::asInt(json["frei"]);
    e.miete = parse::asBool(json["miete"]);
    e.eigen = kalenderZahl(json["eigen"]);
    e.fremd = kalenderZahl(json["fremd"]);
    e.status = parse::asText(json["status"]);
    e.was = kalenderText(json["was"]);
    return e;
}

KalenderZeile KalenderZeile::fromJson(const JsonWert &json)
{
    KalenderZeile z;
    z.typ = kalenderText(json["typ"]);
    z.name = kalenderText(json["name"]);
    z.unter = kalenderText(json["unter"]);
    z.einsaetze = parse::asListeVon<Einsatz>(json["einsaetze"]);
    z.bestand = kalenderZahl(json["bestand"]);
    z.wort = parse::asText(json["wort"]);
    z.miete = parse::asText(json["miete"]);
    return z;
}

PositionsZeitraum PositionsZeitraum::fromJson(const JsonWert &json)
{
    PositionsZeitraum p;
    p.id = kalenderZahl(json["id"]);
    p.name = kalenderText(json["name"]);
    p.menge = kalenderZahl(json["menge"]);
    p.zumiete = kalenderZahl(json["zumiete"]);
    p.von = kalenderText(json["von"]);
    p.bis = kalenderText(json["bis"]);
    p.phase = parse::asInt(json["phase"]);
    p.eigen = parse::asBool(json["eigen"]);
    return p;
}

Kalender Kalender::fromJson(const JsonWert &json)
{
    Kalender k;
    // The period, today, the phases and the milestones are nested under "projekt"; the rows and
    // positions lie beside it at the top level.
    const JsonWert projekt(parse::asMap(json["projekt"]));
    k.von = kalenderText(projekt["von"]);
    k.bis = kalenderText(projekt["bis"]);
    k.heute = kalenderText(projekt["heute"]);
    k.phasen = parse::asListeVon<KalenderPhase>(projekt["phasen"]);
    k.meilensteine = parse::asListeVon<KalenderMeilenstein>(projekt["meilensteine"]);
    k.zeilen = parse::asListeVon<KalenderZeile>(json["zeilen"]);
    k.positionen = parse::asListeVon<PositionsZeitraum>(json["positionen"]);
    return k;
}

int Kalender::gesamt() const
{
    // From "2025-03-03" to "2025-03-07" are 4 days, plus 1 for the first day makes 5. An
    // unreadable date gives 0 + 1.
    return kalender::tageZwischen(von, bis) + 1;
}

namespace kalender {

int tageZwischen(const QString &a, const QString &b)
{
    const std::optional<QDate> von = kalenderDatum(a);
    const std::optional<QDate> bis = kalenderDatum(b);
    if (!von || !bis)
        return 0;
    return int(von->daysTo(*bis));
}

QString plusTage(const QString &datum, int n)
{
    const std::optional<QDate> d = kalenderDatum(datum);
    // Months carry over: "2025-02-27" plus 3 is "2025-03-02". A negative `n` goes back.
    return d ? kalenderIso(d->addDays(n)) : datum;
}

QString kurzDatum(const QString &datum)
{
    const std::optional<QDate> d = kalenderDatum(datum);
    if (!d)
        return datum;
    return QString::number(d->day()) + QStringLiteral(". ") + QString::fromUtf8(kalenderKurzeMonate[d->month() - 1]);
}

QString langDatum(const QString &datum)
{
    const std::optional<QDate> d = kalenderDatum(datum);
    if (!d)
        return datum;
    return QString::fromUtf8(kalenderWochentage[d->dayOfWeek() % 7]) + QLatin1Char(' ') + QString::number(d->day())
           + QStringLiteral(". ") + QString::fromUtf8(kalenderLangeMonate[d->month() - 1]) + QLatin1Char(' ')
           + QString::number(d->year());
}

int wochentagVon(const QString &datum)
{
    const std::optional<QDate> d = kalenderDatum(datum);
    return d ? d->dayOfWeek() % 7 : 1;
}

std::optional<QDate> datum(const QString &text)
{
    return kalenderDatum(text);
}

QString monatLang(int monat)
{
    // Adding 11 instead of subtracting 1 keeps the index from going negative at 0: month 1 gives
    // 12 % 12 = 0, month 12 gives 23 % 12 = 11, and 0 and 13 wrap to December and January.
    return QString::fromUtf8(kalenderLangeMonate[(monat + 11) % 12]);
}

QString monatKurz(int monat)
{
    return QString::fromUtf8(kalenderKurzeMonate[(monat + 11) % 12]);
}

QString wochentagKurz(int tag)
{
    // The remainder of a negative number is negative in C++, so 7 is added and the remainder taken
    // again: -1 becomes 6, "Sa".
    return QString::fromUtf8(kalenderWochentage[((tag % 7) + 7) % 7]);
}

QString balkenArt(const KalenderZeile &zeile, const Einsatz &einsatz)
{
    // Crew rows are decided by the status alone, before any stock count is looked at. A missing
    // status is unequal to "fest" and so counts as "offen".
    if (zeile.typ == u"personal")
        return einsatz.status == QStringLiteral("fest") ? QStringLiteral("crew") : QStringLiteral("offen");
    // A count is used only when the bar is not sub-hired and has one: -2 gives "weg", 0 "knapp", 3
    // "frei". A bar without a count ends as "miete" even when its flag is false.
    if (!einsatz.miete && einsatz.frei) {
        if (*einsatz.frei < 0)
            return QStringLiteral("weg");
        return *einsatz.frei == 0 ? QStringLiteral("knapp") : QStringLiteral("frei");
    }
    return QStringLiteral("miete");
}

QString balkenText(const KalenderZeile &zeile, const Einsatz &einsatz, int zoomTage, double breite)
{
    if (zeile.typ == u"personal") {
        const QString wort = einsatz.status == QStringLiteral("fest") ? QStringLiteral("besetzt") : QStringLiteral("angefragt");
        // The long form needs both a zoom of at most 7 days and more than 220 pixels; otherwise
        // the single word must do, and at 70 pixels or less the bar stays blank.
        if (zoomTage <= 7 && !zeile.unter.isEmpty() && breite > 220)
            return wort + QStringLiteral(" · ") + zeile.unter;
        return breite > 70 ? wort : QString();
    }
    if (!einsatz.miete && einsatz.frei) {
        const qint64 frei = *einsatz.frei;
        // In the coarse view or on a narrow bar the bare number is shown with its sign, such as
        // "-2", however narrow the bar is. With room, the sign turns into a word: "2 fehlen".
        if (zoomTage > 7 || breite <= 200)
            return QString::number(frei);
        return frei < 0 ? QString::number(-frei) + QStringLiteral(" fehlen") : QString::number(frei) + QStringLiteral(" frei");
    }
    const QString wort = zeile.wort.value_or(QStringLiteral("zugemietet"));
    if (zoomTage <= 7 && breite > 220)
        return wort + QStringLiteral(" · kein Engpass möglich");
    return breite > 90 ? wort : QString();
}

QString startTag(const Kalender &kalender)
{
    QList<std::pair<QString, QString>> paare;
    for (const KalenderZeile &zeile : kalender.zeilen) {
        for (const Einsatz &e : zeile.einsaetze)
            paare.append({e.von, e.bis});
    }
    // Beyond this point there is at least one bar, which the last line relies on: the first pair
    // of the loop sets `erster`.
    if (paare.isEmpty())
        return kalender.heute;
    const QString &heute = kalender.heute;
    std::optional<QString> naechster;
    std::optional<QString> erster;
    for (const auto &[von, bis] : paare) {
        // Texts compare like dates here because the ISO form puts year, month and day in that
        // order at fixed widths. A bar running today ends the search, whatever was found before.
        if (von <= heute && heute <= bis)
            return heute;
        if (von >= heute && (!naechster || von < *naechster))
            naechster = von;
        if (!erster || von < *erster)
            erster = von;
    }
    // With today "2025-03-05" and bars starting on "2025-03-01" and "2025-03-08", both one day
    // long, the result is "2025-03-08"; with the first bar alone it is "2025-03-01".
    return naechster ? *naechster : *erster;
}

} // namespace kalender

} // namespace quorvel
