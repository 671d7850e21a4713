// An article opened from the equipment list: its availability with the bookings of the period,
// then its serial units with their states and inspection dates.

#include "rundgang.h"

#include "support/widgets.h"

namespace quorvel::demo {

namespace {

QCoro::Task<bool> artikelRundgang(DemoKontext &demo)
{
    test::klicke(test::finde(QStringLiteral("seitenleiste-material"), demo.fenster()));
    QWidget *technik = co_await demo.warteAufSchluessel(QStringLiteral("material-inhalt"));
    if (!technik)
        co_return demo.fehlt(QStringLiteral("die Technik"));
    demo.gibEin(QStringLiteral("filter-suche"), QStringLiteral("EW-DX"));
    static const DemoKontext::Schritt schritte[] = {
        {"artikel-2022", true, nullptr},
        {"verfuegbarkeit-karte", false, "artikel-verfuegbarkeit"},
        {"reiter-geraete", true, nullptr},
        {"geraete-karte", false, "artikel-einzelgeraete"},
    };
    const bool ok = co_await demo.gehe(schritte);
    co_return ok;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(220, artikelRundgang, "Artikelseite: Verfügbarkeit und Einzelgeräte")

} // namespace quorvel::demo
