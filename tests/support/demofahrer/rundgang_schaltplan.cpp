// The patch plans: the area with the stage south of "Stadtfest Kassel" chosen, the project tab
// with the festival's two plans and without any plan, and the customs tab on a server that
// knows the portal's customs place and on one that does not.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/bereich.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

namespace quorvel::demo {

namespace {

constexpr qint64 schaltplanStadtfest = 1043;
constexpr qint64 schaltplanOhnePlan = 1015;
constexpr qint64 schaltplanAltesPortal = 1014;

QCoro::Task<bool> schaltplanRundgang(DemoKontext &demo)
{
    auto &navigation = demo.container().read(navigationProvider.notifier());
    navigation.geheZu(Bereich::schaltplan);
    QWidget *plan = co_await demo.warteAufSchluessel(QStringLiteral("plan-11"));
    if (!plan)
        co_return demo.fehlt(QStringLiteral("die Liste der Schaltpläne"));
    test::klicke(plan);
    QWidget *bloecke = co_await demo.warteAufSchluessel(QStringLiteral("patch-bloecke"));
    if (!bloecke)
        co_return demo.fehlt(QStringLiteral("der Patchplan von «Bühne Süd»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("schaltplan-bereich"));

    navigation.zeigeProjekt(schaltplanStadtfest, Reiter::schaltplaene);
    QWidget *plaene = co_await demo.warteAufSchluessel(QStringLiteral("schaltplaene-plan-11"));
    if (!plaene)
        co_return demo.fehlt(QStringLiteral("die Schaltpläne des Stadtfests"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("schaltplaene-reiter"));

    navigation.zeigeProjekt(schaltplanOhnePlan, Reiter::schaltplaene);
    QWidget *keiner = co_await demo.warteAufSchluessel(QStringLiteral("schaltplaene-keiner"));
    if (!keiner)
        co_return demo.fehlt(QStringLiteral("der Reiter ohne Schaltplan"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("schaltplaene-reiter-leer"));

    navigation.zeigeProjekt(schaltplanStadtfest, Reiter::zoll);
    QWidget *zollKnopf = co_await demo.warteAufSchluessel(QStringLiteral("zoll-oeffnen"));
    if (!zollKnopf)
        co_return demo.fehlt(QStringLiteral("der Reiter «Zoll»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("zoll"));

    // This server's portal does not know the customs place: the tab offers the project instead.
    navigation.zeigeProjekt(schaltplanAltesPortal, Reiter::zoll);
    QWidget *zoll = co_await demo.warteAufSchluessel(QStringLiteral("zoll-oeffnen"));
    if (!zoll)
        co_return demo.fehlt(QStringLiteral("der Reiter «Zoll» der Frühjahrsgala"));
    test::klicke(zoll);
    QWidget *warnung = co_await demo.warteAufSchluessel(QStringLiteral("zoll-aelterer-server"));
    if (!warnung)
        co_return demo.fehlt(QStringLiteral("der Hinweis des älteren Servers"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("zoll-aelterer-server"));
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(760, schaltplanRundgang, "Schaltpläne und Zoll")

} // namespace quorvel::demo
