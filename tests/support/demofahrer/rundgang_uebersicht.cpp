// The dashboard from the sidebar: the greeting and the projects by group, the running ones by
// their filter, and a project opened from the list in its tab.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"


namespace quorvel::demo {

namespace {

QCoro::Task<bool> uebersichtRundgang(DemoKontext &demo)
{
    QWidget *fenster = demo.fenster();
    test::klicke(test::finde(QStringLiteral("seitenleiste-uebersicht"), fenster));
    QWidget *zeile = co_await demo.warteAufSchluessel(QStringLiteral("uebersicht-projekt-1043"));
    if (!zeile)
        co_return demo.fehlt(QStringLiteral("die Projekte der Übersicht"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("uebersicht"));

    // The running projects only.
    test::klicke(test::finde(QStringLiteral("uebersicht-filter-laufend"), fenster));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("uebersicht-unterwegs"));

    // "öffnen" opens the project with its tab.
    test::klicke(test::finde(QStringLiteral("uebersicht-projekt-oeffnen-1043"), fenster));
    QWidget *reiter = co_await demo.warteAufSchluessel(QStringLiteral("projektleiste-1043"));
    if (!reiter)
        co_return demo.fehlt(QStringLiteral("der Reiter von Stadtfest Kassel"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("uebersicht-geoeffnet"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(680, uebersichtRundgang)

} // namespace quorvel::demo
