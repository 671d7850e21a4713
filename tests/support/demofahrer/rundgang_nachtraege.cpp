// The change orders of the trade-fair stand in Barcelona: the tab "Nachberechnen" with its
// billing, the page of the draft with its offer made in the fixing dialog, the page of the billed
// change order with its locked positions, and a new change order created from the tab.

#include "rundgang.h"

#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "navigation/navigationcontroller.h"
#include "support/widgets.h"

#include <QDialog>

namespace quorvel::demo {

namespace {

// Shows the life of change orders on one project, whose id is held here for the steps that
// navigate directly. Four steps run in a fixed order: the billing tab, a draft that gets its
// offer, an order already billed and locked, and a new one created from the tab. The second step
// clicks in the table the first one opened, while the third and fourth go to their page through
// the navigation controller. Each step waits for a widget of its page before taking a picture, and
// the first failure ends the tour.
constexpr qint64 messe = 1010;

// Opens the tab without a click in the sidebar and leaves it open, as angebotFestschreiben looks
// for its row there.
QCoro::Task<bool> nachberechnenReiter(DemoKontext &demo)
{
    demo.container().read(navigationProvider.notifier()).zeigeProjekt(messe, Reiter::nachberechnen);
    QWidget *tabelle = co_await demo.warteAufSchluessel(QStringLiteral("abrechnung-tabelle"));
    if (!tabelle)
        co_return demo.fehlt(QStringLiteral("der Reiter «Nachberechnen» des Messestands"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("nachberechnen"));
    co_return true;
}

// The draft "Nachtrag 2" gets its offer through the fixing dialog.
QCoro::Task<bool> angebotFestschreiben(DemoKontext &demo)
{
    test::klicke(test::finde(QStringLiteral("abrechnung-nachtrag-102"), demo.fenster()));
    // The button is both the sign that the draft's page is there and the next thing to press; the
    // picture is taken in between, while the draft is still unchanged.
    QWidget *knopf = co_await demo.warteAufSchluessel(QStringLiteral("nachtrag-naechster-schritt"));
    if (!knopf)
        co_return demo.fehlt(QStringLiteral("die Seite des Nachtrags 2"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("nachtrag-entwurf"));
    test::klicke(knopf);
    const bool fest = co_await demo.klickeImDialog(QStringLiteral("nachtrag-beleg-angebot"),
                                                   QStringLiteral("nachtrag-festschreiben"),
                                                   QStringLiteral("nachtrag-angebot-dialog"));
    if (!fest)
        co_return false;
    // The message is matched up to "NA-", so the tour does not depend on the number that follows.
    const bool gemeldet = co_await demo.warteAufMeldung(QStringLiteral("Nachtragsangebot NA-"),
                                                         QStringLiteral("die Meldung zum Nachtragsangebot"));
    if (!gemeldet)
        co_return false;
    co_await schlafe(600);
    demo.speichere(QStringLiteral("nachtrag-angebot-raus"));
    co_return true;
}

QCoro::Task<bool> abgerechnet(DemoKontext &demo)
{
    // The change order's id comes first, then the project's.
    demo.container().read(navigationProvider.notifier()).zeigeNachtrag(101, messe);
    QWidget *sperre = co_await demo.warteAufSchluessel(QStringLiteral("nachtrag-gesperrt"));
    if (!sperre)
        co_return demo.fehlt(QStringLiteral("die Seite des abgerechneten Nachtrags 1"));
    // The lock notice and the locked positions are waited for separately, so the picture does not
    // miss the positions if they appear later than the notice.
    QWidget *editor = co_await demo.warteAufSchluessel(QStringLiteral("positionen-gesperrt"));
    if (!editor)
        co_return demo.fehlt(QStringLiteral("die gesperrten Positionen des Nachtrags 1"));
    co_await schlafe(400);
    demo.speichere(QStringLiteral("nachtrag-abgerechnet"));
    co_return true;
}

QCoro::Task<bool> neuerNachtrag(DemoKontext &demo)
{
    // The previous step ended on a change order's page, so the tab has to be opened again before
    // its button can be found.
    demo.container().read(navigationProvider.notifier()).zeigeProjekt(messe, Reiter::nachberechnen);
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("nachtrag-neu"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("der Knopf «+ Nachtrag»"));
    test::klicke(neu);
    // The title field is looked up inside the dialog, which shows that the dialog is open before
    // gibEin types into the field.
    QWidget *titel = co_await demo.warteAufSchluessel(QStringLiteral("nachtrag-titel"), QStringLiteral("nachtrag-anlegen"));
    if (!titel)
        co_return demo.fehlt(QStringLiteral("der Dialog «Nachtrag anlegen»"));
    demo.gibEin(QStringLiteral("nachtrag-titel"), QStringLiteral("Zusätzliche Garderobe"));
    const bool angelegt = co_await demo.klickeImDialog(QStringLiteral("nachtrag-anlegen"), QStringLiteral("nachtrag-anlegen-ok"),
                                                       QStringLiteral("nachtrag-anlegen"));
    if (!angelegt)
        co_return false;
    // The key ends in the id of the new change order. The wait succeeds as long as the demo server
    // gives this one the id 200; a change order created earlier in the same run could shift it.
    QWidget *seite = co_await demo.warteAufSchluessel(QStringLiteral("nachtrag-positionen-200"));
    if (!seite)
        co_return demo.fehlt(QStringLiteral("die Seite des neuen Nachtrags"));
    co_await schlafe(500);
    demo.speichere(QStringLiteral("nachtrag-neu"));
    co_return true;
}

QCoro::Task<bool> nachtraegeRundgang(DemoKontext &demo)
{
    // The steps are plain functions of the same signature, called in the order listed.
    // angebotFestschreiben has to stay behind nachberechnenReiter, whose table it uses.
    for (Rundgang schritt : {nachberechnenReiter, angebotFestschreiben, abgerechnet, neuerNachtrag}) {
        const bool ok = co_await schritt(demo);
        if (!ok)
            co_return false;
    }
    co_return true;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(290, nachtraegeRundgang, "Nachträge")

} // namespace quorvel::demo
