#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace quorvel {

// What the evaluation shows: with concepts and cancellations or not, and the year (none: the
// server's default year).
struct AuswertungsWahl
{
    bool alle = false;
    std::optional<qint64> jahr;

    friend bool operator==(const AuswertungsWahl &, const AuswertungsWahl &) = default;
};

// The sums of one month; `schluessel` is the month key as the server sends it ("2025-07").
struct Monatswert
{
    QString schluessel;
    qint64 anzahl = 0;
    double umsatz = 0;
    double kosten = 0;
    double db = 0;
};

// One project of the year.
struct Auswertungszeile
{
    qint64 id = 0;
    QString number;
    QString name;
    QString status;
    QString start; // usage start, else reservation start
    QString end;
    double umsatz = 0;
    double kosten = 0;
    double db = 0;
    std::optional<double> prozent;
    double zumietung = 0;
    double personal = 0;

    // Costs beyond sub-hire and crew.
    double uebrige() const { return kosten - zumietung - personal; }

    static Auswertungszeile fromJson(const JsonObjekt &json);
};

// The evaluation of one year ("GET /auswertung"); reading never fails.
struct Auswertung
{
    qint64 jahr = 0;
    QList<qint64> jahre;
    bool alle = false;
    QList<Auswertungszeile> zeilen;
    JsonObjekt summe;
    QList<Monatswert> monate; // by month key, ascending
    QList<std::pair<QString, QString>> arten; // cost kinds: key and label, in the server's order

    // The years to choose from: "jahre" with "jahr", each once, newest first; only "jahr"
    // without "jahre".
    QList<qint64> jahresAuswahl() const;
    // An amount of the year's totals; 0 when absent.
    double betrag(const QString &schluessel) const;
    // The year's margin in percent of revenue; absent without revenue.
    std::optional<double> prozent() const;

    static Auswertung fromJson(const JsonObjekt &json);
};

} // namespace quorvel
