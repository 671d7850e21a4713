// The crew area from the sidebar, a freelancer's page, the form for a new one, the trades.

#include "rundgang.h"

namespace quorvel::demo {

namespace {

QCoro::Task<bool> freelancerRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt schritte[] = {
        {"seitenleiste-freelancer", true, nullptr},
        {"freelancer-zeile-101", false, "freelancer"},
        {"freelancer-zeile-110", true, nullptr},
        {"karte-kontakt", false, "freelancer-seite"},
        {"brotkrumen-bereich", true, nullptr},
        {"freelancer-anlegen", true, nullptr},
        {"neu", false, "freelancer-anlegen"},
        {"formular-gewerke", true, nullptr},
        {"tabelle-skill", false, "gewerke"},
    };
    const bool ok = co_await demo.gehe(schritte);
    co_return ok;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(50, freelancerRundgang)

} // namespace quorvel::demo
