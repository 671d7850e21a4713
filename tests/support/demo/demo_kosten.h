#pragma once

#include "core/json/jsonwert.h"
#include "support/fakeserver.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorvel::test {

// The cost page of the demo's spring gala as the cost routes keep it for the run (its positions
// and result are made anew from the project's positions on each answer), with the demo's
// switches.
struct DemoKosten
{
    JsonWert seite;
    bool nochmal = false;         // the next reminder answers the repeat question
    bool zumieteAblehnen = false; // the next sub-hire save is refused
    bool kostenAblehnen = false;  // the next new cost line is refused
    bool anfrageNochmal = false;  // new requests to firms already asked answer the repeat question
    bool antwortVerlieren = false; // the next request is done, but answered as still at work
    QMap<qint64, JsonObjekt> einkauf; // supplier, prices and offer of a position's sub-hire, by line id
    qint64 naechsteZeile = 710;
    qint64 naechsteAnfrage = 9010;
    int bestellungen = 7;
    QMap<QString, QByteArray> erledigt; // the answers of keyed requests, by key
};

// The stored page; a request that runs through the network carries its request as the network's
// list shows it now.
JsonWert demoKostenSeite(const DemoKosten &k);
// The page with the messages and, where given, a follow-up.
FakeServer::Antwort demoKostenAntwort(const DemoKosten &k, const QStringList &meldungen, const char *folge = nullptr,
                                      JsonWert folgeWert = {});
FakeServer::Antwort demoKostenAntwort(const DemoKosten &k, const QString &meldung, const char *folge = nullptr,
                                      JsonWert folgeWert = {});
// The name of a supplier of the gala, or null.
JsonWert demoKostenLieferant(const DemoKosten &k, qint64 id);

// The costs the cost page keeps for a project with these position lines: the gala's sub-hire of
// them, its crew and further costs; 0 for every other project.
double demoKostenVon(qint64 projektId, const QList<JsonObjekt> &zeilen);

// New requests from the cost page and the batch request from the positions, with their switches.
void demoKostenAnfragenRouten(FakeServer &server, std::shared_ptr<DemoKosten> k);

} // namespace quorvel::test
