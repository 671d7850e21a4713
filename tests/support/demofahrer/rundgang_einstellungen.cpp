// The firm's settings: the page loaded from the server with the company data, the rate scale and
// the number ranges with their notices, the tab "E-Mail" with the sending way and the encryption
// as stored, the files and their pick-up, and the import as its last tab (after "Netz").

#include "rundgang.h"

#include "support/widgets.h"

namespace quorvel::demo {

namespace {

QCoro::Task<bool> einstellungenRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt schritte[] = {
        {"seitenleiste-einstellungen", true, nullptr},
        {"company_name", false, "einstellungen-firma"},
        {"reiter-1", true, nullptr},
        {"staffel-vorschau", false, "einstellungen-preise"},
        {"reiter-3", true, nullptr},
        {"einstellungen-versandweg", false, "einstellungen-email"},
        {"reiter-5", true, nullptr},
        {"photo_sync_token", false, "einstellungen-dateien"},
        // "Netz" stands before "Import" while the demo's server offers the network.
        {"reiter-7", true, nullptr},
        {"import-inhalt", false, "einstellungen-import"},
    };
    const bool gezeigt = co_await demo.gehe(schritte);
    co_return gezeigt;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(500, einstellungenRundgang)

} // namespace quorvel::demo
