// The crew of the spring gala: the page of a staffed demand with its cards.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

namespace quorvel::demo {

namespace {

QCoro::Task<bool> bedarfsSeite(DemoKontext &demo)
{
    demo.container().read(navigationProvider.notifier()).zeigeBedarf(931, 1014);
    QWidget *karte = co_await demo.warteAufSchluessel(QStringLiteral("BesetztMitKarte"));
    if (!karte)
        co_return demo.fehlt(QStringLiteral("die Seite des Bedarfs «Operating Selvaro»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("bedarf-seite"));
    co_return true;
}

QCoro::Task<bool> personalRundgang(DemoKontext &demo)
{
    const bool seite = co_await bedarfsSeite(demo);
    co_return seite;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(260, personalRundgang)

} // namespace quorvel::demo
