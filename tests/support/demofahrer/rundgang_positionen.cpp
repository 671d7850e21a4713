// The positions of the project the project walk opened last: a quantity saved by itself with its
// undo offered, a conflict with a change made behind the user's back, the card's menus, a new
// heading under the marked line, the quick entry with the accessories of what it inserted, and
// an article created on the spot.

#include "rundgang.h"

#include "core/api/api_providers.h"
#include "core/api/apiclient.h"
#include "core/async/warten.h"
#include "core/providers/provider.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QTest>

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
    const bool gespeichert = co_await demo.warteAufMeldung(QStringLiteral("Menge geändert"),
                                                           QStringLiteral("die Meldung der gespeicherten Menge"));
    if (!gespeichert)
        co_return false;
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

    // The card's more-menu, and a line's own menu with its moves and the removal.
    const bool mehr = co_await demo.zeigeMenue(QStringLiteral("positionen-mehr"), QStringLiteral("positionen-mehr"));
    if (!mehr)
        co_return false;
    const bool zeile = co_await demo.zeigeMenue(QStringLiteral("zeilen-menue-101605"), QStringLiteral("positionen-zeilenmenue"));
    if (!zeile)
        co_return false;

    // A heading under the marked moving heads: it comes in at once, highlighted, to be renamed.
    test::klicke(test::finde(QStringLiteral("netto-101609"), fenster));
    test::klicke(test::finde(QStringLiteral("positionen-plus-ueberschrift"), fenster));
    const bool eingefuegt = co_await demo.warteAufMeldung(QStringLiteral("Zwischenüberschrift"),
                                                          QStringLiteral("die neue Überschrift"));
    if (!eingefuegt)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("positionen-ueberschrift"));
    co_return true;
}

// The quick entry under the new heading: 24 moving heads found by typing, with what is free of
// them over the reservation, inserted with Enter; the accessories the server suggests come
// along, the short one left out.
QCoro::Task<bool> schnelleingabeRundgang(DemoKontext &demo)
{
    QWidget *suche = co_await demo.warteAufSchluessel(QStringLiteral("schnell-suche"));
    if (!suche)
        co_return demo.fehlt(QStringLiteral("die Schnelleingabe"));
    demo.gibEin(QStringLiteral("schnell-menge"), QStringLiteral("24"));
    demo.gibEin(QStringLiteral("schnell-suche"), QStringLiteral("mega"));
    QWidget *treffer = co_await demo.warteAufSchluessel(QStringLiteral("bestand-2024"));
    if (!treffer)
        co_return demo.fehlt(QStringLiteral("der Treffer «MegaPointe»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("schnelleingabe"));
    QTest::keyClick(suche, Qt::Key_Return);
    QWidget *einfuegen = co_await demo.warteAufSchluessel(QStringLiteral("zubehoer-einfuegen"), QStringLiteral("zubehoer-dialog"));
    if (!einfuegen)
        co_return demo.fehlt(QStringLiteral("der Zubehör-Dialog"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("zubehoer-dialog"), einfuegen->window());
    test::klicke(einfuegen);
    const bool eingefuegt = co_await demo.warteAufMeldung(QStringLiteral("2 Zubehörteile eingefügt."),
                                                          QStringLiteral("das eingefügte Zubehör"));
    if (!eingefuegt)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("positionen-zubehoer"));
    co_return true;
}

// A good the catalogue lacks, created on the spot from the quick entry and inserted at once.
QCoro::Task<bool> schnellanlageRundgang(DemoKontext &demo)
{
    QWidget *fenster = demo.fenster();
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("hz-art-neu"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("die Art «Neu anlegen»"));
    test::klicke(neu);
    test::klicke(test::finde(QStringLiteral("hz-neu-artikel"), fenster));
    QWidget *name = co_await demo.warteAufSchluessel(QStringLiteral("schnellanlage-name"), QStringLiteral("schnellanlage"));
    if (!name)
        co_return demo.fehlt(QStringLiteral("die Schnellanlage"));
    test::tippe(name, QStringLiteral("Tour Hazer 1500"));
    QWidget *preis = test::finde(QStringLiteral("schnellanlage-preis"), name->window());
    preis->setFocus();
    static_cast<QLineEdit *>(preis)->selectAll();
    test::tippe(preis, QStringLiteral("35"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("schnellanlage"), name->window());
    test::klicke(test::finde(QStringLiteral("schnellanlage-anlegen"), name->window()));
    const bool eingefuegt = co_await demo.warteAufMeldung(QStringLiteral("Position eingefügt"),
                                                          QStringLiteral("der neu angelegte Artikel"));
    if (!eingefuegt)
        co_return false;
    co_await schlafe(300);
    demo.speichere(QStringLiteral("positionen-schnellanlage"));
    co_return true;
}

} // namespace

// Right after the project walk, which leaves the project open.
QUORVEL_DEMO_RUNDGANG(7, positionenRundgang, "Positionen: Speichern, Konflikt, Menüs")
QUORVEL_DEMO_RUNDGANG(8, schnelleingabeRundgang, "Schnelleingabe mit Zubehör")
QUORVEL_DEMO_RUNDGANG(9, schnellanlageRundgang, "Artikel aus den Positionen anlegen")

} // namespace quorvel::demo
