#pragma once

#include "core/json/jsonwert.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace quorvel::test {

// What other parts of the demo show of a project (the dashboard, documents, bookings, costs): the
// project demo is the one source of numbers, names, customers, states and dates.
struct DemoProjektKopf
{
    qint64 id = 0;
    QString nummer;
    QString name;
    QString firma; // empty without customer
    QString status;
    QString ort; // the place, else the city
    QDate von;   // the days of use
    QDate bis;
    bool mitPositionen = false;
};

// Every project of the demo as it starts, the named ones first.
const std::vector<DemoProjektKopf> &demoProjektKoepfe();
// One of them; none for an unknown id.
std::optional<DemoProjektKopf> demoProjektKopf(qint64 id);
// The net of a project's positions as they start (what its documents were written over); 0 for
// an unknown id.
double demoProjektNettoAmAnfang(qint64 id);

// A project as the running demo server keeps it (the map the project list sends, changed by the
// project form); none for an unknown id or outside a run.
std::optional<JsonObjekt> demoLaufendesProjekt(qint64 id);
// The positions of a project as the running demo server answers them (lines and totals); none
// for an unknown project or outside a run.
std::optional<JsonWert> demoProjektPositionen(qint64 id);
// Sets how many pieces of an article line are hired (the cost page's sub-hire); whether the line
// is there.
bool demoProjektZumietung(qint64 projektId, qint64 positionId, qint64 menge);

} // namespace quorvel::test
