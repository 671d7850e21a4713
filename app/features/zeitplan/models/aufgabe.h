#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One task of a project. It hangs on a phase or milestone with an offset in days, or carries a
// fixed date, or neither; the server works out when it is due and whether it is late. Reading
// never fails: a task without "id" has the id 0.
struct Aufgabe
{
    qint64 id = 0;
    QString title;
    bool done = false;
    std::optional<QString> note;
    QString bezug; // what the task hangs on, as the server words it
    std::optional<qint64> dueOffset;
    std::optional<QString> faellig; // the due date the server worked out
    bool spaet = false;             // overdue: only the server decides
    std::optional<QString> owner;

    static Aufgabe fromJson(const JsonWert &json);

    // The offset as "+3 Tage", "0 Tage", "-3 Tage"; none without an offset.
    std::optional<QString> versatzText() const;

    friend bool operator==(const Aufgabe &, const Aufgabe &) = default;
};

// A phase or milestone that a new task may hang on.
struct Bezugspunkt
{
    QString typ; // "phase"; any other value is a milestone
    qint64 id = 0;
    QString name;
    QString von;

    static Bezugspunkt fromJson(const JsonWert &json);

    // "phase:12": what a new task sends as its reference.
    QString schluessel() const;

    friend bool operator==(const Bezugspunkt &, const Bezugspunkt &) = default;
};

// The answer of every task call: the project's tasks and the points they may hang on, each in
// the server's order. An answer that is no object is an empty stand.
struct AufgabenStand
{
    QList<Aufgabe> aufgaben;
    QList<Bezugspunkt> punkte;

    static AufgabenStand fromJson(const JsonWert &json);

    // The tasks not yet done.
    int offen() const;

    friend bool operator==(const AufgabenStand &, const AufgabenStand &) = default;
};

} // namespace quorvel
