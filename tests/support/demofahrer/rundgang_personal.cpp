// The crew of the spring gala: its tab "Personal" with the demands, the page of a staffed
// demand, and the tab "Unterlagen/Dispo" with the dispatch grid, the mailing dialog and the
// persons at the project.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QDialog>
#include <QScrollArea>

namespace quorvel::demo {

namespace {

// Both halves of the walk work on this one project: personalRundgang runs personalReiter first and
// goes on to dispoReiter only if that returned true. Each stage jumps to a page through the
// navigation notifier, awaits a widget that shows the content has arrived, pauses briefly and
// saves a picture. A null from such a wait ends the walk with the result of demo.fehlt, so later
// pictures are not taken.
constexpr qint64 gala = 1014;

QCoro::Task<bool> personalReiter(DemoKontext &demo)
{
    demo.container().read(navigationProvider.notifier()).zeigeProjekt(gala, Reiter::personal);
    QWidget *zeile = co_await demo.warteAufSchluessel(QStringLiteral("bedarf-931"));
    if (!zeile)
        co_return demo.fehlt(QStringLiteral("der Reiter «Personal» der Frühjahrsgala"));
    // The wait proves only that the row exists; the pause gives the event loop time to lay out and
    // paint the page before it is saved.
    co_await schlafe(300);
    demo.speichere(QStringLiteral("personal-reiter"));
    // The click reuses the pointer found before the pause, so the row must not be rebuilt in
    // between.
    test::klicke(zeile);
    QWidget *karte = co_await demo.warteAufSchluessel(QStringLiteral("BesetztMitKarte"));
    if (!karte)
        co_return demo.fehlt(QStringLiteral("die Seite des Bedarfs «Operating Selvaro»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("bedarf-seite"));

    // "Rigging" with its requests: one accepted with a message and an offer, one waiting, one declined.
    demo.container().read(navigationProvider.notifier()).zeigeBedarf(932, gala);
    // The page of demand 931 may still be on screen after the jump, so the wait names a single
    // request instead of something every demand's page could have.
    QWidget *anfrage = co_await demo.warteAufSchluessel(QStringLiteral("anfrage-nachricht-71"));
    if (!anfrage)
        co_return demo.fehlt(QStringLiteral("die Anfragen des Bedarfs «Rigging»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("bedarf-anfragen"));
    co_return true;
}

QCoro::Task<bool> dispoReiter(DemoKontext &demo)
{
    demo.container().read(navigationProvider.notifier()).zeigeProjekt(gala, Reiter::unterlagen);
    QWidget *gitter = co_await demo.warteAufSchluessel(QStringLiteral("dispo-gitter"));
    if (!gitter)
        co_return demo.fehlt(QStringLiteral("die Dispo der Frühjahrsgala"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("dispo"));

    test::klicke(test::finde(QStringLiteral("dispo-versenden"), demo.fenster()));
    QWidget *empfaenger = co_await demo.warteAufSchluessel(QStringLiteral("dispo-empfaenger-crew-113"),
                                                            QStringLiteral("dispo-versand"));
    if (!empfaenger)
        co_return demo.fehlt(QStringLiteral("der Dialog «Dispo versenden»"));
    // Looked up once the recipient row is there, then used twice: as the window to be pictured and
    // as the place where the send button is sought.
    auto *dialog = test::finde<QDialog>(QStringLiteral("dispo-versand"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("dispo-versenden"), dialog);
    test::klicke(test::finde(QStringLiteral("dispo-verschicken"), dialog));
    // The count is part of the awaited text, so the demo data and the dialog's selection must
    // together yield exactly three sheets.
    const bool unterwegs = co_await demo.warteAufMeldung(QStringLiteral("3 Dispoblätter sind unterwegs."),
                                                         QStringLiteral("die Meldung zum Versand"));
    if (!unterwegs)
        co_return false;

    QWidget *personen = test::finde(QStringLiteral("PersonenKarte"), demo.fenster());
    if (!personen)
        co_return demo.fehlt(QStringLiteral("die Karte «Personen am Projekt»"));
    // A scroll area's content sits below its viewport, so the climb goes on until an ancestor
    // really is a QScrollArea. The nearest one is scrolled and the loop stops; with none, the
    // picture is taken unscrolled.
    for (QWidget *w = personen->parentWidget(); w; w = w->parentWidget()) {
        if (auto *roll = qobject_cast<QScrollArea *>(w)) {
            roll->ensureWidgetVisible(personen, 0, 0);
            break;
        }
    }
    co_await schlafe(300);
    demo.speichere(QStringLiteral("personen-am-projekt"));
    co_return true;
}

QCoro::Task<bool> personalRundgang(DemoKontext &demo)
{
    const bool personal = co_await personalReiter(demo);
    if (!personal)
        co_return false;
    const bool dispo = co_await dispoReiter(demo);
    co_return dispo;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(260, personalRundgang, "Personal und Dispo der Frühjahrsgala")

} // namespace quorvel::demo
