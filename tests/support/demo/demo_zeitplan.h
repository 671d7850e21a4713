#pragma once

#include "core/json/jsonwert.h"

namespace quorvel::test {

// What the project page shows of a project's tasks, from the same tasks as its schedule tab.
struct DemoAufgabenStand
{
    JsonListe naechste; // the open tasks, soonest first, at most three
    qint64 offen = 0;
    bool spaet = false; // one of the open tasks is overdue
};

DemoAufgabenStand demoAufgabenStand(qint64 projektId);

} // namespace quorvel::test
