#pragma once

#include "core/json/jsonwert.h"
#include "support/fakeserver.h"

#include <QList>

#include <map>

namespace quorvel::test {

// The positions of the demo projects, kept in memory for the run. A project that has positions
// gets one plan of sound, light and crew on first use (a heading per trade, a kit with its
// parts, a service charged by the half day, goods for sale, an optional line and a note), with
// the availability over its reservation letting one line run short and another use up exactly
// what is free; saves and moves change it from then on, and every saved line gets a new stamp.
class DemoPositionen
{
public:
    // GET "/projekte/{id}/positionen" of the project (its map as the project routes keep it).
    JsonWert antwort(const JsonObjekt &projekt);
    // POST "/projekte/{id}/positionen": the lines whose stamp is still the stored one are saved;
    // the others come back as conflicts.
    FakeServer::Antwort speichere(const JsonObjekt &projekt, const JsonWert &koerper);
    // POST "/projekte/{id}/position/{pos}/schieben": one step up or down among its siblings (a
    // kit with its parts); at the edge the code "am_rand".
    FakeServer::Antwort schiebe(const JsonObjekt &projekt, qint64 positionId, const QString &richtung);
    // The demo's switch for a conflict: someone else raises the line's quantity meanwhile.
    FakeServer::Antwort aendereFremd(const JsonObjekt &projekt, qint64 positionId);

    // How many lines a project with positions starts with.
    static int anzahlAmAnfang();

private:
    QList<JsonObjekt> &zeilen(const JsonObjekt &projekt);
    QString neuerStand();

    std::map<qint64, QList<JsonObjekt>> m_zeilen;
    qint64 m_staende = 0;
};

} // namespace quorvel::test
