#pragma once

#include "core/json/jsonwert.h"
#include "support/fakeserver.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <memory>

namespace quorvel::test {

// The demo's venues in memory: the rows of the list, and the detail of every venue once it was
// opened, which the writes of the venue page change.
struct DemoVenueDaten
{
    QList<JsonObjekt> venues;
    QHash<qint64, JsonObjekt> details;
    QHash<qint64, QByteArray> dateien;   // the bytes of uploaded files by file id
    QHash<qint64, int> kartenVersionen; // raised by every position call
    qint64 naechsteDatei = 990001;
    QHash<QString, qint64> angelegt; // the venue made under an idempotency key
};

// A venue's detail as the list's row makes it: contacts, properties and files by its counts.
JsonObjekt demoVenueDetail(const JsonObjekt &roh);

// The routes of the venue page: the detail, the writes, the map image and the files.
void demoVenueSeitenRouten(FakeServer &server, std::shared_ptr<DemoVenueDaten> daten);

// The venues of the projects and the project-venue actions, changed in memory.
void demoProjektVenuenRouten(FakeServer &server, std::shared_ptr<DemoVenueDaten> daten);

} // namespace quorvel::test
