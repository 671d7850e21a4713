// An article's release to the partner network: the loudspeaker K2 opened from the equipment
// list on its tab "Netz", with its traffic light for partners; a new price and reserve saved.

#include "rundgang.h"

#include "support/widgets.h"

namespace quorvel::demo {

namespace {

QCoro::Task<bool> netzRundgang(DemoKontext &demo)
{
    test::klicke(test::finde(QStringLiteral("seitenleiste-material"), demo.fenster()));
    QWidget *technik = co_await demo.warteAufSchluessel(QStringLiteral("material-inhalt"));
    if (!technik)
        co_return demo.fehlt(QStringLiteral("die Technik"));
    demo.gibEin(QStringLiteral("filter-suche"), QStringLiteral("K2"));
    static const DemoKontext::Schritt oeffnen[] = {
        {"artikel-2008", true, nullptr},
        {"reiter-netz", true, nullptr},
        {"netz-artikel-sicht", false, "netz-artikel"},
    };
    const bool offen = co_await demo.gehe(oeffnen);
    if (!offen)
        co_return false;
    demo.gibEin(QStringLiteral("netz-artikel-preis"), QStringLiteral("150,00"));
    demo.gibEin(QStringLiteral("netz-artikel-reserve"), QStringLiteral("2"));
    static const DemoKontext::Schritt speichern[] = {
        {"netz-artikel-speichern", true, nullptr},
        {"meldungsleiste-text", false, "netz-artikel-gespeichert"},
    };
    const bool gespeichert = co_await demo.gehe(speichern);
    co_return gespeichert;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(600, netzRundgang, "Netz-Freigabe eines Artikels")

} // namespace quorvel::demo
