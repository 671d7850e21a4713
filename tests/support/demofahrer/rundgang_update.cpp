// The update box, the changelog, the blocking dialog and the demonstration of the update.

#include "rundgang.h"

#include "core/api/api_providers.h"
#include "core/async/warten.h"
#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/update/presentation/update_providers.h"
#include "support/widgets.h"

#include <QDialog>

namespace quorvel::demo {

namespace {

QCoro::Task<bool> updateRundgang(DemoKontext &demo)
{
    QWidget *fenster = demo.fenster();
    ProviderContainer &container = demo.container();

    // A newer version: the box in the sidebar's foot, and what is new.
    QWidget *kasten = co_await demo.warteAufSchluessel(QStringLiteral("update-verfuegbar"));
    if (!kasten)
        co_return demo.fehlt(QStringLiteral("der Hinweis auf die neue Version"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("update-verfuegbar"));
    test::klicke(test::finde(QStringLiteral("changelog-kasten"), fenster));
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("changelog-neueste"), QStringLiteral("changelog-dialog"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("der Rückblick"));
    QDialog *changelog = test::finde<QDialog>(QStringLiteral("changelog-dialog"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("was-ist-neu"), changelog);
    test::klicke(test::finde(QStringLiteral("changelog-schliessen"), changelog));

    // The server no longer supports this version: the blocking dialog.
    const auto client = container.read(apiClientProvider);
    const JsonWert noetig = JsonWert::objekt({{QStringLiteral("modus"), QStringLiteral("noetig")}});
    co_await client->post(QStringLiteral("/demo/update"), noetig);
    UpdateController &update = container.read(updateControllerProvider.notifier());
    co_await update.pruefen();
    const std::function<QWidget *()> sperre = [] { return test::finde<QDialog>(QStringLiteral("update-noetig")); };
    QWidget *noetigDialog = co_await demo.warteAuf(sperre);
    if (!noetigDialog)
        co_return demo.fehlt(QStringLiteral("die Sperre bis zum Update"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("update-noetig"), noetigDialog);

    // A demonstration server: checked again, the dialog goes, and "Aktualisieren" only shows how.
    const JsonWert vorfuehrung = JsonWert::objekt({{QStringLiteral("modus"), QStringLiteral("vorfuehrung")}});
    co_await client->post(QStringLiteral("/demo/update"), vorfuehrung);
    test::klicke(test::finde(QStringLiteral("update-erneut-pruefen"), noetigDialog));
    const std::function<QWidget *()> demoKnopf = [fenster]() -> QWidget * {
        if (test::finde<QDialog>(QStringLiteral("update-noetig")))
            return nullptr;
        return test::finde(QStringLiteral("update-knopf-demo"), fenster);
    };
    QWidget *aktualisieren = co_await demo.warteAuf(demoKnopf);
    if (!aktualisieren)
        co_return demo.fehlt(QStringLiteral("die Vorführung des Updates"));
    co_await schlafe(200);
    test::klicke(aktualisieren);
    const std::function<QWidget *()> selbst = [] { return test::finde<QDialog>(QStringLiteral("update-vorfuehrung")); };
    QWidget *vorfuehrungDialog = co_await demo.warteAuf(selbst);
    if (!vorfuehrungDialog)
        co_return demo.fehlt(QStringLiteral("die Vorführung des Updates"));
    co_await schlafe(200);
    demo.speichere(QStringLiteral("update-vorfuehrung"), vorfuehrungDialog);
    test::klicke(test::finde(QStringLiteral("update-verstanden"), vorfuehrungDialog));

    // Back to an ordinary server with a newer version, so that the later walks see no demonstration
    // server (the network search mark, for one, stays hidden on a demonstration server).
    const JsonWert verfuegbar = JsonWert::objekt({{QStringLiteral("modus"), QStringLiteral("verfuegbar")}});
    co_await client->post(QStringLiteral("/demo/update"), verfuegbar);
    co_await update.pruefen();
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(20, updateRundgang, "Versionen und Update")

} // namespace quorvel::demo
