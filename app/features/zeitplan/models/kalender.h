#pragma once

#include "core/json/jsonwert.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The calendar of a project as the server computes it: the project period with the server's
// today, the schedule, one row per article and per crew demand with its bars, and the periods
// of the equipment positions. Dates stay ISO texts ("2025-03-07"); today is never the local
// clock's. Reading never fails: a missing or mistyped field takes its default.

struct KalenderPhase
{
    qint64 id = 0;
    QString name;
    QString von;
    QString bis;
    QString art; // a phase kind code; "eigen" when missing

    static KalenderPhase fromJson(const JsonWert &json);

    friend bool operator==(const KalenderPhase &, const KalenderPhase &) = default;
};

struct KalenderMeilenstein
{
    QString name;
    QString tag;
    std::optional<QString> zeit; // as the server writes it
    bool wichtig = false;

    static KalenderMeilenstein fromJson(const JsonWert &json);

    friend bool operator==(const KalenderMeilenstein &, const KalenderMeilenstein &) = default;
};

// One bar of a row.
struct Einsatz
{
    QString von;
    QString bis;
    std::optional<qint64> frei; // free quantity in the period; below 0: that many are missing
    bool miete = false;         // sub-hired or a service: no stock count applies
    qint64 eigen = 0;
    qint64 fremd = 0;
    std::optional<QString> status; // crew rows: "fest" when staffed
    QString was;

    static Einsatz fromJson(const JsonWert &json);

    friend bool operator==(const Einsatz &, const Einsatz &) = default;
};

// One row of the chart: an article ("material") or a crew demand ("personal").
struct KalenderZeile
{
    QString typ;
    QString name;
    QString unter;
    QList<Einsatz> einsaetze;
    qint64 bestand = 0;
    std::optional<QString> wort;  // the word on a bar without a count
    std::optional<QString> miete; // where such a bar's quantity comes from

    static KalenderZeile fromJson(const JsonWert &json);

    friend bool operator==(const KalenderZeile &, const KalenderZeile &) = default;
};

// The period in force of one equipment position.
struct PositionsZeitraum
{
    qint64 id = 0;
    QString name;
    qint64 menge = 0;
    qint64 zumiete = 0;
    QString von;
    QString bis;
    std::optional<qint64> phase; // the phase whose period it follows
    bool eigen = false;          // a period of its own instead of the project's

    static PositionsZeitraum fromJson(const JsonWert &json);

    friend bool operator==(const PositionsZeitraum &, const PositionsZeitraum &) = default;
};

struct Kalender
{
    QString von;
    QString bis;
    QString heute;
    QList<KalenderPhase> phasen;
    QList<KalenderMeilenstein> meilensteine;
    QList<KalenderZeile> zeilen;
    QList<PositionsZeitraum> positionen;

    static Kalender fromJson(const JsonWert &json);

    // The days of the project period, both ends counted; 1 when a date is unreadable.
    int gesamt() const;

    friend bool operator==(const Kalender &, const Kalender &) = default;
};

// The chart's rules on dates and bars. A date text is exactly "YYYY-MM-DD"; anything else (a
// time appended, "2025-3-7") is unreadable. Days are counted as whole calendar days.
namespace kalender {

// Days from `a` to `b`, negative when `b` lies before; 0 when either is unreadable.
int tageZwischen(const QString &a, const QString &b);
// The date `n` days later; `datum` itself when unreadable.
QString plusTage(const QString &datum, int n);
// "7. Mär"; `datum` itself when unreadable.
QString kurzDatum(const QString &datum);
// "Mo 3. März 2025"; `datum` itself when unreadable.
QString langDatum(const QString &datum);
// 0 for Sunday … 6 for Saturday; 1 when unreadable.
int wochentagVon(const QString &datum);
// The date of a date text in the exact form, nothing otherwise.
std::optional<QDate> datum(const QString &text);
// "März" and "Mär" of the month 1 … 12.
QString monatLang(int monat);
QString monatKurz(int monat);
// "So" … "Sa" of 0 for Sunday … 6 for Saturday.
QString wochentagKurz(int tag);

// The kind of a bar, which the chart colours: "crew", "offen", "weg", "knapp", "frei", "miete".
QString balkenArt(const KalenderZeile &zeile, const Einsatz &einsatz);
// The text on a bar `breite` pixels wide at a zoom of `zoomTage` days; empty when none fits.
QString balkenText(const KalenderZeile &zeile, const Einsatz &einsatz, int zoomTage, double breite);
// The day the detail grid opens on: today when a bar runs through it, else the next bar's
// start, else the first start of all; today without bars.
QString startTag(const Kalender &kalender);

} // namespace kalender

} // namespace quorvel
