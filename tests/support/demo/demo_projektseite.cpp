// What the project page reads of the features that are not built yet: the patch plans.
#include "demorouten.h"

#include "core/json/jsonwert.h"

namespace quorvel::test {

namespace {

// Answers the patch plan list of the fake server with a fixed body. The handler builds its JSON
// tree anew for each request and passes it through the small helper, which serialises it into the
// reply. It reads nothing from the request, so every call gets the same plans.
FakeServer::Antwort demoSeiteJson(const JsonWert &wert)
{
    return FakeServer::Antwort::json(wert.alsJson());
}

void demoProjektseiteRouten(FakeServer &server)
{
    // Plan 4 has neither "projekt" nor "projekt_name", so a reader of this answer has to cope with
    // keys that are absent.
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
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoProjektseiteRouten)

} // namespace quorvel::test
