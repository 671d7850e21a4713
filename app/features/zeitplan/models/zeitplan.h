#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// One phase or milestone of a project's schedule. A milestone is one day: `von` and `bis` are
// both its "day".
struct ZeitplanEintrag
{
    qint64 id = 0;
    QString name; // "" when missing
    bool istPhase = true;
    std::optional<QString> von;
    std::optional<QString> bis;
    std::optional<QString> kind;    // phase kind code; never for a milestone
    std::optional<QString> note;
    std::optional<QString> uhrzeit; // "HH:MM" of a milestone
    bool important = false;

    bool operator==(const ZeitplanEintrag &) const = default;

    // Both fail (FormatFehler) without a usable "id".
    static ZeitplanEintrag phaseAusJson(const JsonWert &json);
    static ZeitplanEintrag meilensteinAusJson(const JsonWert &json);

    // The entry's reference key, which crew demands and tasks are bound by: "phase:4",
    // "milestone:2".
    QString schluessel() const;
    // The days of a phase, both ends counted; a milestone has 1.
    int dauer() const;
    // "1 Tag", "3 Tage".
    QString dauerText() const;
    // The phase kind's label, "Meilenstein" for a milestone.
    QString artText() const;
};

namespace zeitplan {
// The label of a phase kind code ("aufbau" → "Aufbau"); "Phase" for any other or none.
QString zeitplanArtText(const std::optional<QString> &code);
// The eight phase kind codes in their order.
QStringList zeitplanArten();
// Calendar days from `von` through `bis`; 1 when either is missing or unreadable.
int tageInklusive(const std::optional<QString> &von, const std::optional<QString> &bis);
} // namespace zeitplan

// A project's schedule: its phases and milestones, each in the server's order.
struct Zeitplan
{
    QList<ZeitplanEintrag> phasen;
    QList<ZeitplanEintrag> meilensteine;

    bool operator==(const Zeitplan &) const = default;

    // Reads "phasen" and "meilensteine"; an answer that is no JSON object is an empty schedule.
    static Zeitplan fromJson(const JsonWert &json);

    // The phases, then the milestones.
    QList<ZeitplanEintrag> alle() const;
    // All entries by their start text (none first); on the same start a milestone before a phase;
    // otherwise in the order of `alle`.
    QList<ZeitplanEintrag> nachDatum() const;
    bool istLeer() const { return phasen.isEmpty() && meilensteine.isEmpty(); }
    // The name of the entry with that key, when it has one; else "Phase 4", "Meilenstein 2".
    QString benenne(const QString &schluessel) const;
};

} // namespace quorvel
