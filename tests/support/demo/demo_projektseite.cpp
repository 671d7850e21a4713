// What the project page reads of the features that are not built yet: the patch plans and the
// change orders of the invoiced projects.
#include "demorouten.h"

#include "core/json/jsonwert.h"

namespace quorvel::test {

namespace {

FakeServer::Antwort demoSeiteJson(const JsonWert &wert)
{
    return FakeServer::Antwort::json(wert.alsJson());
}

void demoProjektseiteRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/schaltplan", [](const FakeServer::Anfrage &) {
        return demoSeiteJson(JsonWert::objekt({
            {"schaltplaene", JsonWert::liste({
                                 JsonWert::objekt({{"plan", 1}, {"name", "Saal 1 – Ton"}, {"projekt", 1014}, {"projekt_name", "Frühjahrsgala Stadtwerke"}}),
                                 JsonWert::objekt({{"plan", 2}, {"name", "Saal 1 – Licht"}, {"projekt", 1014}, {"projekt_name", "Frühjahrsgala Stadtwerke"}}),
                                 JsonWert::objekt({{"plan", 3}, {"name", "Launch-Bühne"}, {"projekt", 1011}, {"projekt_name", "Produktlaunch Velora E-Bike"}}),
                                 JsonWert::objekt({{"plan", 4}, {"name", "Vorlage Kongress"}}),
                             })},
            {"formate", JsonWert::liste({"A4", "A3"})},
        }));
    });

    // The invoiced projects have a change order that waits to be billed.
    server.route("GET", "/api/v1/projekte/{id}/nachtraege", [](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        JsonWert nachtraege = JsonWert::liste();
        JsonWert lage = JsonWert::objekt({{"sichtbar", false}, {"kann_anlegen", false}, {"zahl", 0}});
        if (id == 1004 || id == 1010) {
            nachtraege.haengeAn(JsonWert::objekt({{"id", id * 10 + 7}, {"nummer", 1}, {"status", "offen"}, {"titel", "Nachgebuchte Technik"}}));
            lage = JsonWert::objekt({{"sichtbar", true}, {"kann_anlegen", true}, {"satz", "Ein Nachtrag ist noch nicht berechnet."},
                                     {"zahl", 1}, {"achtung", true}});
        }
        return demoSeiteJson(JsonWert::objekt({{"nachtraege", nachtraege}, {"lage", lage}}));
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoProjektseiteRouten)

} // namespace quorvel::test
