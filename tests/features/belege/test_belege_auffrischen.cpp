/*
 * Checks that the pages with documents keep their state when their data is fetched again while
 * somebody is using them. AuffrischUmgebung shows a page next to a button that is not part of it,
 * and its tick() invalidates a provider and returns once the new answer has been worked in. Some
 * tests keep the JSON in a local QByteArray that the route reads by reference, so changing it
 * decides what the next tick brings. What is compared is whether widgets stay the same objects and
 * whether focus, choices, open lists and running downloads survive.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/knopf.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/beleg_screen.h"
#include "features/belege/presentation/belege_inhalt.h"
#include "features/belege/presentation/projekt_belege_inhalt.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFile>
#include <QHBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The second document leaves out the date, the net sum, the customer and the project's number and
// name, so the list also has to cope with missing fields.
const QByteArray bereichsAntwort = ausHochkomma(
    "{'belege':[{'id':151,'project_id':1004,'type':'rechnung','type_label':'Rechnung','number':'RE-2026-031',"
    "'status':'versendet','doc_date':'2026-01-20','total_gross':11745.3,'total_net':9870,'company':'IHK',"
    "'project_number':'P-2026-004','project_name':'Neujahrsempfang'},"
    "{'id':7,'project_id':1004,'type':'angebot','type_label':'Angebot','number':'AN-7','status':'final','total_gross':0}]}");

// 'bezug' fills the choice "beleg-bezug" of the creation form, and 'darf_anlegen' is set so that
// the form is there.
const QByteArray reiterAntwort = ausHochkomma(
    "{'belege':[{'id':5,'type':'angebot','type_label':'Angebot','number':'AN-5','status':'versendet',"
    "'doc_date':'2024-02-01','total_gross':1190}],"
    "'bezug':[{'id':5,'text':'Angebot AN-5'}],'heute':'2024-03-01','darf_anlegen':true,'sprachen':{'de':'','en':''}}");

// With four addresses in CC the page does not show them all at once, which gives
// seiteBehaeltWasOffenIst a line to expand.
const QByteArray seitenAntwort = ausHochkomma(
    "{'id':31,'project_id':14,'type':'rechnung','type_label':'Rechnung','number':'RE-2026-031','status':'versendet',"
    "'projekt':{'number':'P-2026-014'},'rechte':{'senden':true,'anlegen':true,'projekt_bearbeiten':true},"
    "'sent_at':'2024-03-05T14:07:33','sent_to':'a@x.de','sent_cc':'b@x.de, c@x.de, d@x.de, e@x.de',"
    "'lines':[{'name':'Kara II','quantity':8,'net':3168}]}");

// A window with a control before the page, where a lost focus would go.
struct AuffrischUmgebung : SeitenUmgebung
{
    // The opener is global and points to a member of this object, so the destructor has to take it
    // back.
    AuffrischUmgebung()
    {
        plattform::setzeOeffner(&oeffner);
        QVERIFY(meldeAn(R"({"id":1,"role":"admin"})"));
    }
    ~AuffrischUmgebung() { plattform::setzeOeffner(nullptr); }

    template<class W>
    W *zeigeMitLeiste(W *seite)
    {
        // The layout hands the button and the page to the window as their parent. The returned
        // pointer is therefore valid only as long as fenster is, and a second call would delete
        // the first page.
        fenster = std::make_unique<QWidget>();
        fenster->resize(1200, 800);
        auto *reihe = new QHBoxLayout(fenster.get());
        // The button comes first and can take the focus. If a page loses its focus, this is where
        // it could end up, and the tests would notice.
        leiste = new Knopf({.text = QStringLiteral("Übersicht"), .onPressed = [] {}});
        leiste->setObjectName(QStringLiteral("leiste"));
        reihe->addWidget(leiste);
        reihe->addWidget(seite, 1);
        // Keyboard focus needs an active window, so the tests that ask for focusWidget() depend on
        // the wait that follows.
        fenster->show();
        (void)QTest::qWaitForWindowActive(fenster.get());
        return seite;
    }

    // A tick: the provider fetches anew; returns once the answer is shown and the old widgets
    // that a refresh dropped are gone.
    template<class P>
    void tick(const P &provider, const QString &pfad)
    {
        // The count is taken before invalidating, so requests made earlier for the same path do
        // not matter.
        const int vorher = anfragenAn(pfad);
        container.invalidate(provider);
        // Exactly one more request is expected. If a refresh fetched twice at once, the count
        // could pass this value and the wait would fail.
        QVERIFY(warteBis([&] { return anfragenAn(pfad) == vorher + 1; }));
        // The request is counted when it reaches the server, which is before the page has the
        // answer, so the end of loading is waited for separately.
        QVERIFY(warteBis([&] { return !container.read(provider).isLoading(); }));
        // The first call delivers what is queued, which lets the page take over the answer and
        // drop old widgets. Widgets given to deleteLater() go only with the second call, as
        // deferred deletions need to be asked for here. The other way round, the old widgets would
        // still exist.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MerkOeffner oeffner;
    QWidget *leiste = nullptr;
};

} // namespace

class BelegeAuffrischenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A tick that brings the same answer makes no widget, on the documents area, the project's
    // documents tab and the document page.
    void gleicheAntwortBautNichts_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::newRow("Dokumente") << "bereich";
        QTest::newRow("Reiter") << "reiter";
        QTest::newRow("Dokumentseite") << "seite";
    }
    void gleicheAntwortBautNichts()
    {
        QFETCH(QString, seite);
        AuffrischUmgebung u;
        u.server.route("GET", "/api/v1/belege", Antwort::json(bereichsAntwort));
        u.server.route("GET", "/api/v1/projekte/42/belege", Antwort::json(reiterAntwort));
        u.server.route("GET", "/api/v1/belege/31", Antwort::json(seitenAntwort));
        NeueWidgets *neu = nullptr;
        std::unique_ptr<NeueWidgets> halter;
        const auto pruefe = [&](auto tick) {
            // Leftovers of the first build are cleared before counting starts, so they do not mix
            // with what the ticks do.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Counting begins with the construction of this object, which is why it is made here
            // and not at the start of the test.
            halter = std::make_unique<NeueWidgets>();
            neu = halter.get();
            // Two ticks cover both the first refresh after the build and a refresh that follows
            // another one.
            tick();
            tick();
            QVERIFY2(neu->anzahl() == 0, qPrintable(neu->namen()));
        };
        if (seite == u"bereich") {
            auto *s = u.zeigeMitLeiste(new BelegeInhalt(nullptr, u.container));
            // The row exists only once the first answer is shown. Without this wait the first
            // build would be counted as new widgets; the other two branches wait for the same
            // reason.
            QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-zeile-7"), s) != nullptr; }));
            pruefe([&] { u.tick(belegListeProvider, QStringLiteral("/api/v1/belege")); });
        } else if (seite == u"reiter") {
            auto *s = u.zeigeMitLeiste(new ProjektBelegeInhalt(42, nullptr, u.container));
            QVERIFY(warteBis([&] { return finde(QStringLiteral("projekt-beleg-5"), s) != nullptr; }));
            pruefe([&] { u.tick(projektBelegeProvider(42), QStringLiteral("/api/v1/projekte/42/belege")); });
        } else {
            auto *s = u.zeigeMitLeiste(new BelegScreen(31, nullptr, u.container));
            QVERIFY(warteBis([&] { return finde(QStringLiteral("status-wahl"), s) != nullptr; }));
            pruefe([&] { u.tick(belegDetailProvider(31), QStringLiteral("/api/v1/belege/31")); });
        }
    }

    // A tick while a PDF loads, which refills the document's row: the download goes on and opens
    // the file once; the row's new button waits for it and then works again.
    void pdfUeberstehtTick()
    {
        AuffrischUmgebung u;
        QByteArray antwort = reiterAntwort;
        // The answer is captured by reference, so a change to it below is served with the next
        // request and needs no new route.
        u.server.route("GET", "/api/v1/projekte/42/belege",
                       [&antwort](const FakeServer::Anfrage &) { return Antwort::json(antwort); });
        // The gate holds the PDF back until it is opened, so the tick is sure to fall into the
        // running download.
        auto schleuse = std::make_shared<FakeServer::Schleuse>();
        u.server.route("GET", "/api/v1/belege/5/pdf", Antwort::daten("%PDF-1.4", "application/pdf").nachSchleuse(schleuse));
        auto *tab = u.zeigeMitLeiste(new ProjektBelegeInhalt(42, nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-pdf-5"), tab) != nullptr; }));
        // The QPointer becomes null when the button is deleted, which is how the test sees later
        // that the row was really rebuilt.
        QPointer<QWidget> knopf = finde(QStringLiteral("beleg-pdf-5"), tab);
        klicke(knopf);
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/belege/5/pdf")) == 1; }));
        QVERIFY(!knopf->isEnabled());

        // The document was paid meanwhile: its row shows the new status with a new button.
        antwort.replace("'status':'versendet'", "'status':'bezahlt'");
        // replace() leaves the text alone when it finds nothing. With both kinds of quotes
        // covered, the status changes whichever the JSON holds.
        antwort.replace("\"status\":\"versendet\"", "\"status\":\"bezahlt\"");
        u.tick(projektBelegeProvider(42), QStringLiteral("/api/v1/projekte/42/belege"));
        QVERIFY(gezeigteTexte(finde(QStringLiteral("projekt-beleg-5"), tab)).contains(u"bezahlt"));
        QWidget *neuerKnopf = finde(QStringLiteral("beleg-pdf-5"), tab);
        QVERIFY(neuerKnopf);
        // Without this the test could pass on a row that was only updated in place, and the new
        // button's state would prove nothing.
        QVERIFY(!knopf);
        // The new button was made while the download was running, so it has to learn of that from
        // somewhere other than the old button.
        QVERIFY(!neuerKnopf->isEnabled());
        // The press meets a disabled button and must not start a second download, which the
        // request count below confirms.
        klicke(neuerKnopf);

        schleuse->oeffne();
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        QVERIFY(u.oeffner.geoeffnet.first().toLocalFile().endsWith(u"-Angebot_AN-5.pdf"));
        QVERIFY(warteBis([&] { return neuerKnopf->isEnabled(); }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/belege/5/pdf")), 1);
        // Waits until things are quiet, so that a second opening that comes late would still be
        // counted.
        SeitenUmgebung::ruhe();
        QCOMPARE(u.oeffner.geoeffnet.size(), 1);
        QFile::remove(u.oeffner.geoeffnet.first().toLocalFile());
    }

    // The focus in the creation form stays with its control while a tick brings a new document,
    // and what was chosen stays chosen.
    void fokusImFormularUebersteht()
    {
        AuffrischUmgebung u;
        QByteArray antwort = reiterAntwort;
        u.server.route("GET", "/api/v1/projekte/42/belege",
                       [&antwort](const FakeServer::Anfrage &) { return Antwort::json(antwort); });
        auto *tab = u.zeigeMitLeiste(new ProjektBelegeInhalt(42, nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-bezug"), tab) != nullptr; }));
        auto *bezug = finde<AuswahlFeld>(QStringLiteral("beleg-bezug"), tab);
        waehle(bezug->box(), QStringLiteral("Angebot AN-5"));
        bezug->box()->setFocus(Qt::TabFocusReason);
        // Makes sure the focus really is in the box before the tick; otherwise the same comparison
        // afterwards would say nothing.
        QCOMPARE(QApplication::focusWidget(), bezug->box());

        // Document 6 is new both in the list and in 'bezug', so the choice with the focus also
        // gets a new entry while it is in use.
        antwort = ausHochkomma(
            "{'belege':[{'id':5,'type':'angebot','type_label':'Angebot','number':'AN-5','status':'versendet',"
            "'doc_date':'2024-02-01','total_gross':1190},{'id':6,'type':'rechnung','type_label':'Rechnung',"
            "'number':'RE-6','status':'final','total_gross':200}],"
            "'bezug':[{'id':5,'text':'Angebot AN-5'},{'id':6,'text':'Rechnung RE-6'}],'heute':'2024-03-01',"
            "'darf_anlegen':true,'sprachen':{'de':'','en':''}}");
        u.tick(projektBelegeProvider(42), QStringLiteral("/api/v1/projekte/42/belege"));
        // The new row proves that the answer was worked in, so the comparisons below are about the
        // state after the change.
        QVERIFY(finde(QStringLiteral("projekt-beleg-6"), tab));
        // Comparing the pointers shows that the control itself was kept; a rebuilt one with the
        // same value would have lost the focus.
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("beleg-bezug"), tab), bezug);
        QCOMPARE(QApplication::focusWidget(), bezug->box());
        QCOMPARE(bezug->box()->currentText(), "Angebot AN-5");
    }

    // On the document page a tick that changes the document keeps an expanded copy line open
    // and the open status list open, and the busy status action's focus stays in the page.
    void seiteBehaeltWasOffenIst()
    {
        AuffrischUmgebung u;
        QByteArray antwort = seitenAntwort;
        u.server.route("GET", "/api/v1/belege/31", [&antwort](const FakeServer::Anfrage &) { return Antwort::json(antwort); });
        auto *seite = u.zeigeMitLeiste(new BelegScreen(31, nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-versand-cc-mehr"), seite) != nullptr; }));
        klicke(finde(QStringLiteral("beleg-versand-cc-mehr"), seite));
        // The whole list of addresses is waited for, so the text compared after the tick is known
        // to be the expanded one.
        QVERIFY(warteBis([&] {
            return angezeigterText(finde(QStringLiteral("beleg-versand-cc"), seite)) == u"CC b@x.de, c@x.de, d@x.de, e@x.de";
        }));
        auto *wahl = finde<AuswahlFeld>(QStringLiteral("status-wahl"), seite);
        wahl->box()->setFocus(Qt::TabFocusReason);
        // The call goes through QComboBox, where showPopup() is public. As it is virtual, the
        // box's own version still runs.
        static_cast<QComboBox *>(wahl->box())->showPopup();
        QVERIFY(warteBis([&] { return wahl->box()->view()->isVisible(); }));

        // Paid meanwhile, in the same status.
        antwort.replace("\"sent_at\"", "\"paid_at\":\"2024-03-20\",\"sent_at\"");
        // The payment date was put in front of "sent_at" while the status stays "versendet". The
        // page has to change, as "Bezahlt" shows, but the status choice has no reason to be
        // rebuilt.
        u.tick(belegDetailProvider(31), QStringLiteral("/api/v1/belege/31"));
        QVERIFY(texteIn(seite).contains(u"Bezahlt"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("beleg-versand-cc"), seite)), "CC b@x.de, c@x.de, d@x.de, e@x.de");
        // If the control were replaced, its open list would close with it, so both the object and
        // the visible list are checked.
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("status-wahl"), seite), wahl);
        QVERIFY(wahl->box()->view()->isVisible());
        wahl->box()->hidePopup();
    }

    // "Übernehmen" disables the status card while the status is sent and the page then shows
    // the new status: the keyboard focus stays in the page all along.
    void nachUebernehmenBleibtFokusInDerSeite()
    {
        AuffrischUmgebung u;
        QByteArray antwort = seitenAntwort;
        u.server.route("GET", "/api/v1/belege/31", [&antwort](const FakeServer::Anfrage &) { return Antwort::json(antwort); });
        // 14 is the project of document 31. Its list gets an empty answer, so a fetch of it after
        // the change of status does not fail.
        u.server.route("GET", "/api/v1/projekte/14/belege", Antwort::json("{}"));
        // The handler plays the server's memory: once the status is posted, the next GET of the
        // document returns "bezahlt".
        u.server.route("POST", "/api/v1/belege/31/status", [&antwort](const FakeServer::Anfrage &) {
            antwort.replace("\"status\":\"versendet\"", "\"status\":\"bezahlt\"");
            return Antwort::json(R"({"meldung":"Status gesetzt."})");
        });
        auto *seite = u.zeigeMitLeiste(new BelegScreen(31, nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("status-uebernehmen"), seite) != nullptr; }));
        waehle(finde<AuswahlFeld>(QStringLiteral("status-wahl"), seite)->box(), QStringLiteral("bezahlt"));
        QWidget *uebernehmen = finde(QStringLiteral("status-uebernehmen"), seite);
        uebernehmen->setFocus(Qt::TabFocusReason);
        // The button is pressed by key because a keyboard user would be the one to notice a lost
        // focus.
        QTest::keyClick(uebernehmen, Qt::Key_Return);
        // Qt moves the focus away from a widget that is disabled. Right after the press it must
        // have gone to something inside the page and not to the button beside it.
        QVERIFY(seite->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/belege/31/status")) == 1; }));
        // The widgets are looked up anew in each round, as the page may replace them meanwhile.
        // The null check has to come first for the moment in which there is none.
        QVERIFY(warteBis([&] { return finde<AuswahlFeld>(QStringLiteral("status-wahl"), seite)
                                          && finde<AuswahlFeld>(QStringLiteral("status-wahl"), seite)->wert() == u"bezahlt"
                                          && finde(QStringLiteral("status-uebernehmen"), seite)->isEnabled(); }));
        // A dropped widget can hold the focus until it is really deleted, so the deletions are
        // carried out before the last check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next line uses the widget's name for its message, so a missing focus has to be
        // caught first.
        QVERIFY(QApplication::focusWidget());
        QVERIFY2(seite->isAncestorOf(QApplication::focusWidget()), qPrintable(QApplication::focusWidget()->objectName()));
    }
};

QUORVEL_TEST(BelegeAuffrischenTest)
#include "test_belege_auffrischen.moc"
