// The firm's settings: the page loaded from the server with the company data, the rate scale and
// the number ranges with their notices, the tab "E-Mail" with the sending way and the encryption
// as stored and a test mail that the mail server refuses, the files and their pick-up, a save
// that the server refuses, and the import as its last tab (after "Netz").

#include "rundgang.h"

#include "support/widgets.h"

namespace quorvel::demo {

namespace {

QCoro::Task<bool> einstellungenRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt anfang[] = {
        {"seitenleiste-einstellungen", true, nullptr},
        {"company_name", false, "einstellungen-firma"},
        {"reiter-1", true, nullptr},
        {"staffel-vorschau", false, "einstellungen-preise"},
        {"reiter-3", true, nullptr},
        {"einstellungen-versandweg", false, "einstellungen-email"},
    };
    const bool da = co_await demo.gehe(anfang);
    if (!da)
        co_return false;
    // The demo's mail server refuses the user «falsch»; the typed value goes back afterwards, so
    // that leaving the page asks nothing.
    demo.gibEin(QStringLiteral("smtp_user"), QStringLiteral("falsch"));
    static const DemoKontext::Schritt test[] = {
        {"testmail", true, nullptr},
        {"testmail-ergebnis", false, "einstellungen-testmail-fehler"},
    };
    const bool getestet = co_await demo.gehe(test);
    if (!getestet)
        co_return false;
    demo.gibEin(QStringLiteral("smtp_user"), QStringLiteral("buero@nordlicht.example"));
    static const DemoKontext::Schritt dateien[] = {
        {"reiter-5", true, nullptr},
        {"photo_sync_token", false, "einstellungen-dateien"},
        {"reiter-2", true, nullptr},
        {"vat_percent", false, nullptr},
    };
    const bool weiter = co_await demo.gehe(dateien);
    if (!weiter)
        co_return false;
    // A VAT rate that is no number: the server's two messages above the cards.
    demo.gibEin(QStringLiteral("vat_percent"), QStringLiteral("neunzehn"));
    static const DemoKontext::Schritt speichern[] = {
        {"einstellungen-speichern", true, nullptr},
        {"einstellungen-fehler", false, "einstellungen-speicherfehler"},
    };
    const bool abgelehnt = co_await demo.gehe(speichern);
    if (!abgelehnt)
        co_return false;
    demo.gibEin(QStringLiteral("vat_percent"), QStringLiteral("19"));
    static const DemoKontext::Schritt import[] = {
        // "Netz" stands before "Import" while the demo's server offers the network.
        {"reiter-7", true, nullptr},
        {"import-inhalt", false, "einstellungen-import"},
    };
    const bool gezeigt = co_await demo.gehe(import);
    co_return gezeigt;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(500, einstellungenRundgang, "Einstellungen")

} // namespace quorvel::demo
