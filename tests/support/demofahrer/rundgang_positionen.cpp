// The positions of the project the project walk opened last: a quantity saved by itself with its
// undo offered, and a conflict with a change made behind the user's back.

#include "rundgang.h"

#include "core/api/api_providers.h"
#include "core/api/apiclient.h"
#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "support/widgets.h"

#include <QLabel>

namespace quorvel::demo {

namespace {

QCoro::Task<bool> positionenRundgang(DemoKontext &demo)
{
    QWidget *fenster = demo.fenster();

    // The project's tab shows its positions; a quantity typed in is saved by itself half a
    // second later, and the snack bar offers to undo it.
    QWidget *reiter = co_await demo.warteAufSchluessel(QStringLiteral("projektleiste-1016"));
    if (!reiter)
        co_return demo.fehlt(QStringLiteral("der Reiter des Projekts"));
    test::klicke(reiter);
    QWidget *menge = co_await demo.warteAufSchluessel(QStringLiteral("menge-101603"));
    if (!menge)
        co_return demo.fehlt(QStringLiteral("die Positionen"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("positionen"));
    demo.gibEin(QStringLiteral("menge-101603"), QStringLiteral("6"));
    const std::function<QWidget *()> gespeichert = [fenster]() -> QWidget * {
        auto *text = test::finde<QLabel>(QStringLiteral("meldungsleiste-text"), fenster);
        return text && text->text().startsWith(QStringLiteral("Menge geändert")) ? text : nullptr;
    };
    QWidget *gespeichertDa = co_await demo.warteAuf(gespeichert);
    if (!gespeichertDa)
        co_return demo.fehlt(QStringLiteral("die Meldung der gespeicherten Menge"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("positionen-gespeichert"));
    test::klicke(test::finde(QStringLiteral("meldungsleiste-schliessen"), fenster));

    // Someone else changes the mixing desk meanwhile (the demo server's switch): saving it
    // again is refused at the line, which offers both ways out.
    const std::shared_ptr<ApiClient> client = demo.container().read(apiClientProvider);
    co_await client->post(QStringLiteral("/demo/projekte/1016/position/101604/fremd"));
    demo.gibEin(QStringLiteral("menge-101604"), QStringLiteral("3"));
    QWidget *neuLaden = co_await demo.warteAufSchluessel(QStringLiteral("konflikt-neu-laden-101604"));
    if (!neuLaden)
        co_return demo.fehlt(QStringLiteral("der Konflikt"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("positionen-konflikt"));
    test::klicke(neuLaden);
    co_await schlafe(300);
    co_return true;
}

} // namespace

// Right after the project walk, which leaves the project open.
QUORVEL_DEMO_RUNDGANG(7, positionenRundgang)

} // namespace quorvel::demo
