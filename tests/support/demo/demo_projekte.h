#pragma once

#include "core/json/jsonwert.h"

#include <QString>

#include <optional>

namespace quorvel::test {

// What other parts of the demo show of a project (the dashboard, its crew and dates): the
// project demo is the one source of numbers, names and customers.
struct DemoProjektKopf
{
    qint64 id = 0;
    QString nummer;
    QString name;
    QString firma; // empty without customer
    QString status;
    QString ort; // the place, else the city
};

// One of the demo's named projects; none for an unknown id.
std::optional<DemoProjektKopf> demoProjektKopf(qint64 id);

// A project as the running demo server keeps it (the map the project list sends, changed by the
// project form); none for an unknown id or outside a run.
std::optional<JsonObjekt> demoLaufendesProjekt(qint64 id);

} // namespace quorvel::test
