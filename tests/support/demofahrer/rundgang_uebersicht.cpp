// The dashboard from the sidebar: the greeting with the key figures, the shortages and the
// projects by group; further down the crew and the scarce equipment, from which "alle ›" under
// "PRÜFUNG FÄLLIG" opens the equipment list with the inspections due; back on the dashboard the
// running projects by their filter, and a project opened from the list in its tab.

#include "rundgang.h"

#include "core/async/warten.h"
#include "support/widgets.h"

#include <QScrollArea>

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

    // Further down: who is on duty and what equipment is scarce.
    auto *seite = test::finde<QScrollArea>(QStringLiteral("uebersicht-seite"), fenster);
    QWidget *technik = test::finde(QStringLiteral("uebersicht-technik"), fenster);
    if (!seite || !technik)
        co_return demo.fehlt(QStringLiteral("die Karten der Übersicht"));
    seite->ensureWidgetVisible(technik, 0, 16);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("uebersicht-karten"));

    // The inspections due, in the equipment list.
    test::klicke(test::finde(QStringLiteral("uebersicht-pruefung-alle"), fenster));
    QWidget *artikel = co_await demo.warteAufSchluessel(QStringLiteral("artikel-name"));
    if (!artikel)
        co_return demo.fehlt(QStringLiteral("die Liste der fälligen Prüfungen"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("uebersicht-pruefung-faellig"));

    test::klicke(test::finde(QStringLiteral("seitenleiste-uebersicht"), fenster));
    QWidget *wieder = co_await demo.warteAufSchluessel(QStringLiteral("uebersicht-projekt-1043"));
    if (!wieder)
        co_return demo.fehlt(QStringLiteral("die Übersicht, wieder"));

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
