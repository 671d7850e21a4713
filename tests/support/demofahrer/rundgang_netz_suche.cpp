// The network search: «FX30» over the next fourteen days with its hits and lights, the dialog of
// a request to a partner, the requests tab; then the roadshow's short subwoofers, whose mark
// leads into the search with the station's days and the missing pieces.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

namespace quorvel::demo {

namespace {

constexpr qint64 sucheRoadshow = 1012;

QCoro::Task<bool> netzSucheRundgang(DemoKontext &demo)
{
    static const DemoKontext::Schritt seite[] = {
        {"seitenleiste-netz", true, nullptr},
        {"reiter-suche", true, nullptr},
        {"netz-suche-formular", false, nullptr},
    };
    const bool da = co_await demo.gehe(seite);
    if (!da)
        co_return false;
    demo.gibEin(QStringLiteral("netz-suche-wort"), QStringLiteral("FX30"));
    static const DemoKontext::Schritt suchen[] = {
        {"netz-suche-los", true, nullptr},
        {"netz-suche-treffer-4", false, "netz-suche"},
    };
    const bool gefunden = co_await demo.gehe(suchen);
    if (!gefunden)
        co_return false;

    test::klicke(test::finde(QStringLiteral("netz-suche-anfragen-301"), demo.fenster()));
    // Searched without a project: the server first asks for one.
    QWidget *projekt = co_await demo.warteAufSchluessel(QStringLiteral("netz-neu-projekt"), QStringLiteral("netz-anfrage-neu"));
    if (!projekt)
        co_return demo.fehlt(QStringLiteral("die Projektwahl der Anfrage"));
    const bool dialog = co_await demo.klickeImDialog(QStringLiteral("netz-anfrage-neu"), QStringLiteral("netz-neu-abbrechen"),
                                                     QStringLiteral("netz-suche-anfrage"));
    if (!dialog)
        co_return false;
    static const DemoKontext::Schritt anfragen[] = {
        {"reiter-anfragen", true, nullptr},
        {"netz-anfragen-liste", false, "netz-anfragen"},
    };
    const bool liste = co_await demo.gehe(anfragen);
    if (!liste)
        co_return false;

    demo.container().read(navigationProvider.notifier()).zeigeProjekt(sucheRoadshow, Reiter::positionen);
    QWidget *marke = co_await demo.warteAufSchluessel(QStringLiteral("netz-suche-marke-Subwoofer 2×18\""));
    if (!marke)
        co_return demo.fehlt(QStringLiteral("die Netz-Suche an den fehlenden Subwoofern"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("netz-suche-marke"));
    test::klicke(marke);
    static const DemoKontext::Schritt vorgabe[] = {
        {"netz-suche-treffer-1", false, "netz-suche-vorgabe"},
    };
    const bool vorgefuellt = co_await demo.gehe(vorgabe);
    co_return vorgefuellt;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(630, netzSucheRundgang, "Netz-Suche und Anfragen")

} // namespace quorvel::demo
