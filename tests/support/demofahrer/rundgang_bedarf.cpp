// A demand's own cards on the spring gala: "Rigging" bound to set-up and strike, the operator's
// working times with a night shift, the creation row with its schedule chips, and the place of
// work with its route on the tab "Unterlagen/Dispo".

#include "rundgang.h"

#include "support/demo/demo_zeit.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QScrollArea>

namespace quorvel::demo {

namespace {

// Visits two demands and two tabs of the same project and stores a picture of each. Every stop
// follows the same order: navigate, wait for a widget that appears only with the loaded data,
// scroll the part of interest into view, pause, store. The navigation goes through the controller
// and not through clicks, so no stop depends on the page before it. The first widget that does not
// appear ends the walk.
constexpr qint64 bedarfGala = 1014;

void bedarfImFenster(QWidget *w)
{
    // Climbs to the nearest enclosing scroll area and stops there, leaving outer ones alone. The
    // 40 is the vertical margin in pixels kept around the widget. Without a scroll area nothing
    // happens.
    for (QWidget *eltern = w->parentWidget(); eltern; eltern = eltern->parentWidget()) {
        if (auto *roll = qobject_cast<QScrollArea *>(eltern)) {
            roll->ensureWidgetVisible(w, 0, 40);
            return;
        }
    }
}

QCoro::Task<bool> bedarfRundgang(DemoKontext &demo)
{
    auto &navigation = demo.container().read(navigationProvider.notifier());
    navigation.zeigeBedarf(932, bedarfGala);
    QWidget *bezug = co_await demo.warteAufSchluessel(QStringLiteral("zeitbezug-haken-milestone:10149"));
    if (!bezug)
        co_return demo.fehlt(QStringLiteral("der Zeitbezug des Bedarfs «Rigging»"));
    bedarfImFenster(test::finde(QStringLiteral("ZeitbezugKarte"), demo.fenster()));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("bedarf-zeitbezug"));

    navigation.zeigeBedarf(931, bedarfGala);
    // The row's key contains a date, which demoVerlegt maps from the fixed day to the one the demo
    // data uses. A literal date in the key would miss the row once the two differ.
    QWidget *nacht = co_await demo.warteAufZeile(QStringLiteral("zeiten-zeilen"),
                                                   QStringLiteral("zeit-") + test::demoVerlegt(u"2026-03-20"));
    if (!nacht)
        co_return demo.fehlt(QStringLiteral("die Arbeitszeiten des Bedarfs «Operating Selvaro»"));
    co_await schlafe(300);
    bedarfImFenster(test::finde(QStringLiteral("zeiten-speichern"), demo.fenster()));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("bedarf-arbeitszeiten"));

    navigation.zeigeProjekt(bedarfGala, Reiter::personal);
    QWidget *chip = co_await demo.warteAufSchluessel(QStringLiteral("bedarf-wann-phase:10141"));
    if (!chip)
        co_return demo.fehlt(QStringLiteral("die Zeile «Bedarf anlegen» mit dem Zeitplan"));
    // The chip is clicked before the picture so that the creation row is shown with a phase
    // chosen. No demand is created here.
    test::klicke(chip);
    co_await schlafe(300);
    demo.speichere(QStringLiteral("bedarf-anlegen"));

    navigation.zeigeProjekt(bedarfGala, Reiter::unterlagen);
    QWidget *route = co_await demo.warteAufSchluessel(QStringLiteral("einsatzort-route"));
    if (!route)
        co_return demo.fehlt(QStringLiteral("der Einsatzort der Frühjahrsgala"));
    co_await schlafe(300);
    // Scrolling comes after the first pause, once the tab has had time to lay itself out; the
    // second pause lets the scrolled view settle before the picture.
    bedarfImFenster(route);
    co_await schlafe(200);
    demo.speichere(QStringLiteral("dispo-einsatzort"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(320, bedarfRundgang, "Bedarfe: Zeitbezug, Arbeitszeiten, Einsatzort")

} // namespace quorvel::demo
