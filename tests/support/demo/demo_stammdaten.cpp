// The demo firm's trades and skills: the coarse kinds of work and the fine abilities it rates,
// with the number of demo freelancers who have each; Pyro is kept but no longer offered.
#include "demorouten.h"

#include "core/json/jsonwert.h"

namespace quorvel::test {

namespace {

struct DemoEintrag
{
    qint64 id;
    const char *name;
    qint64 reihenfolge;
    bool aktiv;
    qint64 freelancer;
};

// Ids and names as the demo freelancers carry them.
const DemoEintrag demoGewerke[] = {
    {1, "Licht", 1, true, 4}, {2, "Ton", 2, true, 4}, {3, "Video", 3, true, 2},
    {4, "Rigging", 4, true, 3}, {5, "Pyro", 9, false, 1},
};
const DemoEintrag demoSkills[] = {
    {11, "EVS", 1, true, 2},
    {12, "Englisch", 2, true, 2},
    {13, "Stapler", 3, true, 2},
};

template<size_t N>
FakeServer::Antwort demoStammListe(const char *schluessel, const DemoEintrag (&eintraege)[N])
{
    JsonListe liste;
    for (const DemoEintrag &e : eintraege)
        liste.append(JsonWert::objekt({{"id", e.id},
                                       {"name", e.name},
                                       {"sort_order", e.reihenfolge},
                                       {"is_active", e.aktiv ? 1 : 0},
                                       {"anzahl", e.freelancer}}));
    return FakeServer::Antwort::json(JsonWert::objekt({{QString::fromLatin1(schluessel), liste}}).alsJson());
}

void demoStammdatenRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/gewerke",
                 [](const FakeServer::Anfrage &) { return demoStammListe("gewerke", demoGewerke); });
    server.route("GET", "/api/v1/skills", [](const FakeServer::Anfrage &) { return demoStammListe("skills", demoSkills); });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoStammdatenRouten)

} // namespace quorvel::test
