#pragma once

#include "core/json/jsonwert.h"

#include <QString>

#include <optional>

namespace quorvel {

// One task of a project's schedule. Reading never fails.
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

    friend bool operator==(const Aufgabe &, const Aufgabe &) = default;
};

} // namespace quorvel
