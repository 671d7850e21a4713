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
    static constexpr DemoKontext::Schritt bisZurUebersicht[] = {
        {"seitenleiste-uebersicht", true, nullptr},
        {"uebersicht-projekt-1043", false, "uebersicht"},
    };
    const bool da = co_await demo.gehe(bisZurUebersicht);
    if (!da)
        co_return false;

    // Further down: who is on duty and what equipment is scarce.
    QWidget *fenster = demo.fenster();
    auto *seite = test::finde<QScrollArea>(QStringLiteral("uebersicht-seite"), fenster);
    QWidget *technik = test::finde(QStringLiteral("uebersicht-technik"), fenster);
    if (!seite || !technik)
        co_return demo.fehlt(QStringLiteral("die Karten der Übersicht"));
    seite->ensureWidgetVisible(technik, 0, 16);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("uebersicht-karten"));

    // The inspections due in the equipment list; back on the dashboard the running projects
    // only, and "öffnen" opens one with its tab.
    static constexpr DemoKontext::Schritt weiter[] = {
        {"uebersicht-pruefung-alle", true, nullptr},
        {"artikel-name", false, "uebersicht-pruefung-faellig"},
        {"seitenleiste-uebersicht", true, nullptr},
        {"uebersicht-filter-laufend", true, nullptr},
        {"uebersicht-projekt-1043", false, "uebersicht-unterwegs"},
        {"uebersicht-projekt-oeffnen-1043", true, nullptr},
        {"projektleiste-1043", false, "uebersicht-geoeffnet"},
    };
    const bool fertig = co_await demo.gehe(weiter);
    co_return fertig;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(680, uebersichtRundgang, "Übersicht")

} // namespace quorvel::demo
