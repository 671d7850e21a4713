// The venues from the sidebar: the list, a search with the deactivated ones, a venue's page, and
// the two pieces that the venue forms will host: the place search with its question about a
// hit, and the question about similar venues before one is created.

#include "rundgang.h"

#include "core/async/taskscope.h"
#include "core/async/warten.h"
#include "core/ui/dialog.h"
#include "features/venues/presentation/venue_aktionen.h"
#include "features/venues/presentation/venue_schnell_dialog.h"
#include "features/venues/presentation/venue_stamm_steuerung.h"
#include "features/venues/presentation/venue_suche_block.h"
#include "support/menue.h"
#include "support/widgets.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace quorvel::demo {

namespace {

QCoro::Task<bool> venuesListe(DemoKontext &demo)
{
    static const DemoKontext::Schritt schritte[] = {
        {"seitenleiste-venues", true, nullptr},
        {"venue-zeile-1005", false, "venues"},
    };
    const bool ok = co_await demo.gehe(schritte);
    if (!ok)
        co_return false;
    // The search goes out once the typing has paused; the box adds the deactivated venues.
    demo.gibEin(QStringLiteral("venue-suche-liste"), QStringLiteral("Halle"));
    test::klicke(test::finde(QStringLiteral("venue-stillgelegte"), demo.fenster()));
    QWidget *stillgelegt = co_await demo.warteAufSchluessel(QStringLiteral("venue-zeile-1061"));
    if (!stillgelegt)
        co_return demo.fehlt(QStringLiteral("die stillgelegte Reithalle"));
    co_await schlafe(500);
    demo.speichere(QStringLiteral("venues-suche"));
    co_return true;
}

// The page of «Stadthalle Godesberg» from the list: master data, contacts, properties, the map,
// photos and plans; the position determined anew (a new map), the change dialog of a plan, and a
// deactivated venue.
QCoro::Task<bool> venueSeite(DemoKontext &demo)
{
    demo.gibEin(QStringLiteral("venue-suche-liste"), QStringLiteral("Godesberg"));
    QWidget *zeile = co_await demo.warteAufSchluessel(QStringLiteral("venue-zeile-1001"));
    if (!zeile)
        co_return demo.fehlt(QStringLiteral("die Stadthalle Godesberg in der Liste"));
    test::klicke(zeile);
    QWidget *karte = co_await demo.warteAufSchluessel(QStringLiteral("venue-foto-100101"));
    if (!karte)
        co_return demo.fehlt(QStringLiteral("die Seite der Stadthalle Godesberg"));
    co_await schlafe(800);
    demo.speichere(QStringLiteral("venue-seite"));

    test::klicke(test::finde(QStringLiteral("venue-position-jetzt"), demo.fenster()));
    QWidget *bestimmt = co_await demo.warteAuf([&demo]() -> QWidget * {
        auto *label = test::finde<QLabel>(QStringLiteral("venue-gespeichert"), demo.fenster());
        return label && label->text() == u"Position bestimmt." ? label : nullptr;
    });
    if (!bestimmt)
        co_return demo.fehlt(QStringLiteral("die bestimmte Position"));
    co_await schlafe(600);
    demo.speichere(QStringLiteral("venue-position-bestimmt"));

    const bool menue = test::waehleImMenue(test::finde(QStringLiteral("venue-datei-menue-100151"), demo.fenster()),
                                           QStringLiteral("venue-datei-aendern-100151"));
    QWidget *dialog = menue ? co_await demo.warteAufSchluessel(QStringLiteral("venue-datei-dialog-titel"),
                                                               QStringLiteral("venue-datei-dialog"))
                            : nullptr;
    if (!dialog)
        co_return demo.fehlt(QStringLiteral("den Dialog «Datei ändern»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("venue-datei-aendern"), dialog->window());
    test::klicke(test::finde(QStringLiteral("venue-datei-dialog-abbrechen"), dialog->window()));
    co_await schlafe(300);

    // Back to the list, to a venue that is no longer offered.
    test::klicke(test::finde(QStringLiteral("venue-zurueck"), demo.fenster()));
    QWidget *liste = co_await demo.warteAufSchluessel(QStringLiteral("venue-suche-liste"));
    if (!liste)
        co_return demo.fehlt(QStringLiteral("die Liste der Venues"));
    demo.gibEin(QStringLiteral("venue-suche-liste"), QStringLiteral("Halle 45"));
    QWidget *still = co_await demo.warteAufSchluessel(QStringLiteral("venue-zeile-1033"));
    if (!still)
        co_return demo.fehlt(QStringLiteral("die stillgelegte Halle 45"));
    test::klicke(still);
    QWidget *seite = co_await demo.warteAufSchluessel(QStringLiteral("venue-reaktivieren"));
    if (!seite)
        co_return demo.fehlt(QStringLiteral("die Seite der Halle 45"));
    co_await schlafe(600);
    demo.speichere(QStringLiteral("venue-stillgelegt"));
    co_return true;
}

// A new venue from the list's button: the page "Neue Venue" with a name, a town and a contact,
// then the new venue's own page; and the quick dialog that the project pages will open.
QCoro::Task<bool> venueNeu(DemoKontext &demo)
{
    static const DemoKontext::Schritt schritte[] = {
        {"seitenleiste-venues", true, nullptr},
        {"venue-neu", true, nullptr},
        {"venue-anlegen", false, nullptr},
    };
    const bool da = co_await demo.gehe(schritte);
    if (!da)
        co_return false;
    demo.gibEin(QStringLiteral("venue-name"), QStringLiteral("Kulturbühne am Westbad"));
    demo.gibEin(QStringLiteral("venue-strasse"), QStringLiteral("Odermannstr. 8"));
    demo.gibEin(QStringLiteral("venue-plz"), QStringLiteral("04177"));
    demo.gibEin(QStringLiteral("venue-ort"), QStringLiteral("Leipzig"));
    test::klicke(test::finde(QStringLiteral("kontakt-neu"), demo.fenster()));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("venue-neu"));
    test::klicke(test::finde(QStringLiteral("venue-anlegen"), demo.fenster()));
    QWidget *neu = co_await demo.warteAufSchluessel(QStringLiteral("venue-datei-waehlen"));
    if (!neu)
        co_return demo.fehlt(QStringLiteral("die Seite der neuen Venue"));
    co_await schlafe(600);
    demo.speichere(QStringLiteral("venue-neu-angelegt"));

    TaskScope scope;
    QWidget *fenster = demo.fenster();
    ProviderContainer &container = demo.container();
    scope.starte([fenster, &container]() -> QCoro::Task<> { co_await venues::VenueSchnellDialog::frage(fenster, container); });
    QWidget *dialog = co_await demo.warteAufSchluessel(QStringLiteral("venue-schnell-anlegen"), QStringLiteral("venue-schnell"));
    if (!dialog)
        co_return demo.fehlt(QStringLiteral("den Dialog «Neue Venue anlegen»"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("venue-schnell"), dialog->window());
    test::klicke(test::finde(QStringLiteral("venue-schnell-abbrechen"), dialog->window()));
    co_await schlafe(300);
    co_return true;
}

// The place search over an empty form whose name is typed: the hits for «Alte Oper», then the
// question about the one in Frankfurt.
QCoro::Task<bool> venueOrtssuche(DemoKontext &demo)
{
    auto *dialog = new Dialogfenster(QStringLiteral("Neue Venue"), demo.fenster());
    dialog->setObjectName(QStringLiteral("venue-ortssuche-vorschau"));
    DialogWeg weg{dialog};
    auto *steuerung = new venues::VenueStammSteuerung(std::nullopt, dialog);
    steuerung->name()->setzeText(QStringLiteral("Alte Oper"));
    auto *block = new venues::VenueSucheBlock(steuerung, [] {}, dialog, demo.container());
    block->setFixedWidth(620);
    dialog->inhalt()->addWidget(block);
    // The dialog follows its content as the hits and the question come and go.
    dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog->show();
    test::klicke(test::finde(QStringLiteral("venue-suche-knopf"), dialog));
    QWidget *treffer = co_await demo.warteAufSchluessel(QStringLiteral("venue-treffer-2"), QStringLiteral("venue-ortssuche-vorschau"));
    if (!treffer)
        co_return demo.fehlt(QStringLiteral("die Treffer der Ortssuche"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("venue-ortssuche"), dialog);
    test::klicke(test::finde(QStringLiteral("venue-treffer-0"), dialog));
    QWidget *frage = co_await demo.warteAufSchluessel(QStringLiteral("venue-lage-position"), QStringLiteral("venue-ortssuche-vorschau"));
    if (!frage)
        co_return demo.fehlt(QStringLiteral("die Frage zum Treffer"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("venue-ortssuche-frage"), dialog);
    dialog->reject();
    co_return true;
}

QCoro::Task<> frageNachDubletten(QWidget *kontext, QList<venues::AehnlicheVenue> aehnliche)
{
    co_await venues::venue_aktionen::frageDubletten(kontext, std::move(aehnliche));
}

// «Stadthalle» in Bonn before it is created: the server knows two similar venues.
QCoro::Task<bool> venueDubletten(DemoKontext &demo)
{
    const QList<venues::AehnlicheVenue> aehnliche = co_await venues::venue_aktionen::sucheAehnliche(
        demo.container(), QStringLiteral("Bonn"), QStringLiteral("Stadthalle"), QString(), QString());
    if (aehnliche.isEmpty())
        co_return demo.fehlt(QStringLiteral("ähnliche Venues zu «Stadthalle»"));
    TaskScope scope;
    QWidget *fenster = demo.fenster();
    scope.starte([fenster, aehnliche] { return frageNachDubletten(fenster, aehnliche); });
    QWidget *dialog = co_await demo.warteAufSchluessel(QStringLiteral("venue-trotzdem"), QStringLiteral("venue-dubletten"));
    if (!dialog)
        co_return demo.fehlt(QStringLiteral("die Frage nach ähnlichen Venues"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("venue-dubletten"), dialog->window());
    test::klicke(test::finde(QStringLiteral("venue-dubletten-abbrechen"), dialog->window()));
    co_return true;
}

QCoro::Task<bool> venuesRundgang(DemoKontext &demo)
{
    const bool liste = co_await venuesListe(demo);
    if (!liste)
        co_return false;
    const bool seite = co_await venueSeite(demo);
    if (!seite)
        co_return false;
    const bool neu = co_await venueNeu(demo);
    if (!neu)
        co_return false;
    const bool ortssuche = co_await venueOrtssuche(demo);
    if (!ortssuche)
        co_return false;
    const bool dubletten = co_await venueDubletten(demo);
    co_return dubletten;
}

} // namespace

QUORVEL_DEMO_RUNDGANG(350, venuesRundgang, "Venues")

} // namespace quorvel::demo
