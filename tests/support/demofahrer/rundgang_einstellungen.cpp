// The firm's settings: the page loaded from the server, its tab "E-Mail" with the sending way
// and the encryption as stored, and the import as its last tab.

#include "rundgang.h"

#include "support/widgets.h"

namespace quorvel::demo {

namespace {

QCoro::Task<bool> einstellungenRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt schritte[] = {
        {"seitenleiste-einstellungen", true, nullptr},
        {"reiter-3", true, nullptr},
        {"einstellungen-versandweg", false, "einstellungen-email"},
        {"reiter-6", true, nullptr},
        {"import-inhalt", false, "einstellungen-import"},
    };
    const bool gezeigt = co_await demo.gehe(schritte);
    co_return gezeigt;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(500, einstellungenRundgang)

} // namespace quorvel::demo
