#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace quorvel {

// One day column of the dispatch grid.
struct DispoTag
{
    QString datum; // ISO date
    int wt = 0;    // weekday, 0 = Sunday … 6 = Saturday
    bool we = false;
    bool heute = false;

    static DispoTag fromJson(const JsonWert &json);
    // "09.05." of "2026-05-09"; a shorter text unchanged.
    QString kurz() const;
    // "So" … "Sa", the weekday clamped to 0..6.
    QString wochentagText() const;

    friend bool operator==(const DispoTag &, const DispoTag &) = default;
};

// One bar of a row: from day index `von` to `bis` (inclusive) in lane `spur`.
struct DispoBlock
{
    int von = 0;
    int bis = 0;
    QString art; // "besetzt", "angefragt", "offen", "abgesagt", "extern", "fremd", "gesperrt"
    QString titel;
    QString zeit;
    bool kollision = false;
    int spur = 0;
    QString link;

    static DispoBlock fromJson(const JsonWert &json);
    // The one letter of the bar's kind.
    QString kuerzel() const;

    friend bool operator==(const DispoBlock &, const DispoBlock &) = default;
};

// One row: an open demand, a freelancer or an external person.
struct DispoZeile
{
    static constexpr int maxSpuren = 20;

    qint64 id = 0;
    QString name;
    QString rolle;
    QList<DispoBlock> bloecke;
    int spuren = 1; // 1..20
    QString link;

    static DispoZeile fromJson(const JsonWert &json);

    friend bool operator==(const DispoZeile &, const DispoZeile &) = default;
};

// The whole grid as the server computes it.
struct Dispo
{
    QList<DispoTag> tage;
    QList<DispoZeile> offen;
    QList<DispoZeile> crew;
    QList<DispoZeile> extern_;
    int offenZahl = 0; // "zahlen" → "offen"

    // Reads the map under "dispo" of the answer; anything unreadable gives an empty grid.
    static Dispo fromJson(const JsonWert &antwort);
    // No row in any group (the days do not count).
    bool leer() const { return offen.isEmpty() && crew.isEmpty() && extern_.isEmpty(); }

    friend bool operator==(const Dispo &, const Dispo &) = default;
};

// One recipient candidate of the dispatch mailing.
struct Beteiligter
{
    QString art; // "crew", "hand", "extern"
    QString key;
    QString funktion;
    QString name;
    QString firma;
    QString email; // trimmed

    static Beteiligter fromJson(const JsonWert &json);
};

// What the mailing answered: sheets sent and the recipients not reached.
struct DispoVersandErgebnis
{
    int verschickt = 0;
    QStringList nichtZugestellt;

    static DispoVersandErgebnis fromJson(const JsonWert &antwort);
};

namespace dispo {

// The groups of the mailing, "crew", "hand", "extern" in this order: one entry per key (a
// second function of the same person joins the first with ", "); other kinds are left out.
std::vector<std::pair<QString, QList<Beteiligter>>> versandGruppen(const QList<Beteiligter> &beteiligte);

} // namespace dispo

} // namespace quorvel
