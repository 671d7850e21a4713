// The network page: the partners with invitations, connected partners, the open invitation and
// the blocked firm; the menu of a connected partner; a search of the firm directory; the
// releases tab.

#include "rundgang.h"

#include "support/widgets.h"

namespace quorvel::demo {

namespace {

QCoro::Task<bool> netzPartnerRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt seite[] = {
        {"seitenleiste-netz", true, nullptr},
        {"netz-partner-verbunden", false, "netz-partner"},
    };
    const bool da = co_await demo.gehe(seite);
    if (!da)
        co_return false;
    const bool menue = co_await demo.zeigeMenue(QStringLiteral("netz-partner-menue-302"), QStringLiteral("netz-partner-menue"));
    if (!menue)
        co_return false;
    demo.gibEin(QStringLiteral("netz-partner-suchfeld"), QStringLiteral("Hannover"));
    static const DemoKontext::Schritt suchen[] = {
        {"netz-partner-suchen", true, nullptr},
        {"netz-partner-treffer", false, "netz-partner-suche"},
        {"reiter-freigaben", true, nullptr},
        {"netz-freigaben-tabelle", false, "netz-freigaben-reiter"},
    };
    const bool gesucht = co_await demo.gehe(suchen);
    co_return gesucht;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(610, netzPartnerRundgang, "Netz-Partner und Freigaben")

} // namespace quorvel::demo
