/*
 * Checks the project list page against a fake server: which queries it sends, how answers become
 * rows, and how search, status, paging and rows react to the user. A ListenUmgebung holds server,
 * session and a clock that moves only when a test advances it, so delays are exact. The usual path
 * is to set route and filter, show the page, wait for the n-th list request and its answer, act,
 * then wait for the next one. Queries are compared as whole strings, which pins the order of their
 * parameters too.
 */
#include "navigation/navigationcontroller.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/blaetterleiste.h"
#include "core/ui/knopf.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/querroller.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "features/projekte/presentation/projekt_liste.h"
#include "features/projekte/presentation/projekt_listen_inhalt.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <cmath>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The default user has no list of rights; the role admin alone has to open up everything, such as
// the button for a new project.
const QByteArray kListeAdmin = R"({"id":1,"name":"Jana","role":"admin"})";

// A list answer with `anzahl` projects (ids from 1; every second without company and location).
QByteArray listeJson(int anzahl, qint64 gesamt, qint64 seite = 1, qint64 seiten = 1)
{
    QByteArray projekte;
    // Status and dates follow from the id, so a row's content can be predicted. For i = 3 the
    // status is angebot and the period runs from 2026-03-04 to 2026-03-13. The remainder of 9
    // keeps the day at one digit, so the start stays within 1 to 9 and the end within 10 to 18.
    for (int i = 1; i <= anzahl; ++i) {
        if (i > 1)
            projekte += ',';
        // The project number pads the id to two digits, so 3 becomes P-2026-003, while the name
        // keeps the plain 3.
        const QByteArray n = QByteArray::number(i);
        projekte += "{\"id\":" + n + ",\"number\":\"P-2026-0" + n.rightJustified(2, '0') + "\",\"name\":\"Projekt " + n
            + "\",\"status\":\"" + (i % 3 == 0 ? "angebot" : "bestaetigt") + "\",\"reserve_start\":\"2026-03-0"
            + QByteArray::number(i % 9 + 1) + "\",\"reserve_end\":\"2026-03-1" + QByteArray::number(i % 9) + "\"";
        if (i % 2 == 1)
            projekte += ",\"company\":\"Kunde " + n + " GmbH\",\"location\":\"Halle " + n + "\"";
        projekte += '}';
    }
    // Total, page and page count are taken as given and not derived from the rows, so a test can
    // announce 83 projects and deliver three. The three states in status_liste feed the status
    // choice.
    return "{\"projekte\":[" + projekte + "],\"seite\":" + QByteArray::number(seite) + ",\"seiten\":"
        + QByteArray::number(seiten) + ",\"gesamt\":" + QByteArray::number(gesamt)
        + ",\"status_liste\":[\"angebot\",\"bestaetigt\",\"abgesagt\"]}";
}

} // namespace

namespace quorvel::test {

// The signed-in app with the project list in a window; the clock stands still.
struct ListenUmgebung
{
    // Sets a stock answer of three projects and signs the user in. The page is not created yet, so
    // a test can still change route or filter before the first request. The result of the sign-in
    // is kept in ok for the test to check.
    explicit ListenUmgebung(const QByteArray &user = kListeAdmin) : sitzung(server, container)
    {
        server.route("GET", "/api/v1/projekte", Antwort::json(listeJson(3, 3)));
        ok = sitzung.meldeAn(user);
    }

    // Creates the page, which starts its first request. Waiting for the active window matters
    // because focus and key events depend on it.
    void zeige(int breite = 1000, int hoehe = 640)
    {
        liste = std::make_unique<ProjektListe>(nullptr, container);
        liste->resize(breite, hoehe);
        liste->show();
        QVERIFY(QTest::qWaitForWindowActive(liste.get()));
    }

    // The requests for the list, as their queries.
    QStringList listenAbfragen() const
    {
        // Compares the full path, so requests for a single project or for other data don't disturb
        // the count.
        QStringList abfragen;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.pfad == u"/api/v1/projekte")
                abfragen.append(a.abfrage());
        }
        return abfragen;
    }

    // Waits until the page shows the answer to the newest request.
    void warteAufSeite(int anfragen)
    {
        // The number is the total of list requests since the start, not the number of new ones. It
        // has to be awaited before the loading state: just after a user action the old answer is
        // still in place and not loading, so the second wait alone could pass too early.
        QVERIFY(warteBis([&] { return listenAbfragen().size() >= anfragen; }));
        QVERIFY(warteBis([&] { return !container.read(projektListeProvider).isLoading(); }));
        QVERIFY(liste->inhalt());
        // Lets the page work off pending events, so that rows and texts match the new answer
        // before the test looks at them.
        QCoreApplication::processEvents();
    }

    // Moves the clock after each character, the last one included. When it returns, abstandMs has
    // already passed since the last key.
    void tippeLangsam(const QString &text, qint64 abstandMs)
    {
        for (const QChar c : text) {
            tippe(liste->suchfeld(), QString(c));
            uhr.vorspulen(abstandMs);
        }
    }

    // The order of these members matters. The session is built from server and container, so both
    // must exist before it, and the page is declared last so that it is destroyed before the
    // container it works with.
    FakeUhr uhr;
    FakeServer server;
    ProviderContainer container;
    Sitzung sitzung;
    bool ok = false;
    std::unique_ptr<ProjektListe> liste;
};

} // namespace quorvel::test

class ProjektListeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ersteSeiteUndZeilen()
    {
        ListenUmgebung u;
        QVERIFY(u.ok);
        u.zeige();
        u.warteAufSeite(1);
        // An untouched filter means open projects, the first page and 40 entries per page.
        QCOMPARE(u.listenAbfragen(), QStringList({"status=offen&seite=1&anzahl=40"}));
        ProjektListenInhalt *inhalt = u.liste->inhalt();
        QCOMPARE(inhalt->anzahlText(), "3 Projekte");
        // With a single page there is nothing to turn, so the paging bar hides.
        QVERIFY(inhalt->blaetterleiste()->isHidden());
        TabellenZeile *erste = inhalt->zeile(1);
        QVERIFY(erste);
        QCOMPARE(texteIn(erste), QStringList({"P-2026-001"}));
        QCOMPARE(qobject_cast<Zelle *>(erste->zelle(2))->text(), "Kunde 1 GmbH");
        QCOMPARE(qobject_cast<Zelle *>(inhalt->zeile(2)->zelle(2))->text(), "–"); // no company
        // Without a location the name stands alone.
        QCOMPARE(inhalt->zeile(2)->zelle(1)->findChildren<Zelle *>().size(), 1);
        // The cell for the name holds a second text when there is a location, as in project 1,
        // which has an odd id.
        QCOMPARE(erste->zelle(1)->findChildren<Zelle *>().size(), 2);
        QCOMPARE(erste->accessibleName(), "P-2026-001 Projekt 1");
        // Five entries: "nur offene" and "alle" come from the page, three states from the answer.
        // Index 4 is therefore the last state, abgesagt, shown with a capital letter.
        QCOMPARE(u.liste->statusWahl()->count(), 5);
        QCOMPARE(u.liste->statusWahl()->currentText(), "nur offene");
        QCOMPARE(u.liste->statusWahl()->itemText(4), "Abgesagt");
        speichereBild(u.liste.get(), QStringLiteral("projektliste"));
    }

    // The singular belongs to exactly one project; zero takes the plural like the larger numbers.
    void anzahlText_data()
    {
        QTest::addColumn<qint64>("gesamt");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << qint64(0) << "0 Projekte";
        QTest::newRow("eins") << qint64(1) << "1 Projekt";
        QTest::newRow("zwei") << qint64(2) << "2 Projekte";
        QTest::newRow("viele") << qint64(121) << "121 Projekte";
    }
    void anzahlText()
    {
        QFETCH(qint64, gesamt);
        QFETCH(QString, text);
        ListenUmgebung u;
        // A single row with a varying total shows that the text follows the total of the answer:
        // 121 with one row on the page still reads "121 Projekte".
        u.server.route("GET", "/api/v1/projekte", Antwort::json(listeJson(1, gesamt)));
        u.zeige();
        u.warteAufSeite(1);
        QCOMPARE(u.liste->inhalt()->anzahlText(), text);
    }

    // Typing must not send a request per key. The search goes out 400 ms after the last key, and a
    // further key restarts the wait.
    void sucheGehtEinmalRaus()
    {
        ListenUmgebung u;
        u.zeige();
        u.warteAufSeite(1);
        u.liste->suchfeld()->setFocus();
        // Six keys with 150 ms between them take 900 ms in all, well over the delay, yet no single
        // gap reaches it.
        u.tippeLangsam(QStringLiteral("  abc "), 150);
        QCOMPARE(u.listenAbfragen().size(), 1); // 150 ms after the last key: nothing yet
        // 150 ms have passed since the last key, so 249 more make 399, one short of the limit. The
        // next millisecond has to release the request.
        u.uhr.vorspulen(249);
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.listenAbfragen().size(), 1);
        u.uhr.vorspulen(1);
        u.warteAufSeite(2);
        // The spaces around the term are cut off, both in the query and in the filter.
        QCOMPARE(u.listenAbfragen().last(), "q=abc&status=offen&seite=1&anzahl=40");
        QCOMPARE(u.container.read(projektFilterProvider).suche, "abc");

        // Emptying the field returns to the unfiltered list.
        u.liste->suchfeld()->selectAll();
        QTest::keyClick(u.liste->suchfeld(), Qt::Key_Backspace);
        // Clearing the field waits out the same 400 ms; afterwards the query has no q at all
        // instead of an empty one.
        u.uhr.vorspulen(400);
        u.warteAufSeite(3);
        QCOMPARE(u.listenAbfragen().last(), "status=offen&seite=1&anzahl=40");
    }

    void statusWahl()
    {
        ListenUmgebung u;
        // The answer claims to be page 3 of 3, matching the filter that is set before the page is
        // shown. The first request must already carry search and page number.
        u.server.route("GET", "/api/v1/projekte", Antwort::json(listeJson(3, 90, 3, 3)));
        u.container.read(projektFilterProvider.notifier()).setSuche(QStringLiteral("Gala"));
        u.container.read(projektFilterProvider.notifier()).setSeite(3);
        u.zeige();
        u.warteAufSeite(1);
        QCOMPARE(u.liste->suchfeld()->text(), "Gala"); // the filter's search, kept across visits
        QCOMPARE(u.listenAbfragen().last(), "q=Gala&status=offen&seite=3&anzahl=40");

        // "alle": no status, the search kept, page 1.
        Auswahlbox *wahl = u.liste->statusWahl();
        // A key press on the focused box chooses the next entry directly: from "nur offene" to
        // "alle", then to the first state of the answer.
        wahl->setFocus();
        QTest::keyClick(wahl, Qt::Key_Down);
        u.warteAufSeite(2);
        // Page 3 of the old selection has no meaning in the new one, so the change of status
        // returns to page 1.
        QCOMPARE(u.listenAbfragen().last(), "q=Gala&seite=1&anzahl=40");
        QCOMPARE(wahl->currentText(), "alle");
        QTest::keyClick(wahl, Qt::Key_Down);
        u.warteAufSeite(3);
        // The query carries the state as the server spells it, while the box shows the readable
        // label.
        QCOMPARE(u.listenAbfragen().last(), "q=Gala&status=angebot&seite=1&anzahl=40");
        QCOMPARE(wahl->currentText(), "Angebot");
    }

    // An empty answer has two meanings: past the end of the list, where a way back to page 1
    // helps, or nothing found at all, where such a button would lead nowhere.
    void leereSeiten_data()
    {
        QTest::addColumn<qint64>("seite");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zurErsten");
        QTest::newRow("Seite 4") << qint64(4) << "Auf dieser Seite steht nichts mehr." << true;
        QTest::newRow("erste Seite") << qint64(1) << "Keine Projekte zu dieser Suche." << false;
    }
    void leereSeiten()
    {
        QFETCH(qint64, seite);
        QFETCH(QString, text);
        QFETCH(bool, zurErsten);
        ListenUmgebung u;
        u.container.read(projektFilterProvider.notifier()).setSeite(seite);
        u.server.route("GET", "/api/v1/projekte", Antwort::json(listeJson(0, 0, seite, 1)));
        u.zeige();
        u.warteAufSeite(1);
        QCOMPARE(finde<QLabel>(QStringLiteral("projekte-leer"), u.liste.get())->text(), text);
        // The table is left out altogether, so no header stands above an empty list.
        QVERIFY(!finde(QStringLiteral("projekte-tabelle"), u.liste.get()));
        QWidget *knopf = finde(QStringLiteral("projekte-zur-ersten-seite"), u.liste.get());
        QCOMPARE(knopf != nullptr, zurErsten);
        // The row for the first page ends here, since it has no button to press.
        if (!knopf)
            return;
        speichereBild(u.liste.get(), QStringLiteral("projektliste-leer"));
        klicke(knopf);
        u.warteAufSeite(2);
        QCOMPARE(u.listenAbfragen().last(), "status=offen&seite=1&anzahl=40");
    }

    void blaettern()
    {
        ListenUmgebung u;
        // 83 projects at 40 per page fill two pages and leave three for a third.
        u.server.route("GET", "/api/v1/projekte", Antwort::json(listeJson(3, 83, 1, 3)));
        u.zeige();
        u.warteAufSeite(1);
        Blaetterleiste *leiste = u.liste->inhalt()->blaetterleiste();
        QVERIFY(leiste->isVisible());
        QCOMPARE(leiste->text(), "Seite 1 von 3");
        klicke(leiste->weiter());
        u.warteAufSeite(2);
        // The route keeps answering with page 1, so the step forward is judged by the query and
        // not by the bar's text.
        QCOMPARE(u.listenAbfragen().last(), "status=offen&seite=2&anzahl=40");
    }

    void zeileOeffnetDasProjekt()
    {
        ListenUmgebung u;
        u.zeige();
        u.warteAufSeite(1);
        // A click on the row enters the project among the open ones, makes its page current on the
        // tab positionen and records the id in the list of recently opened projects.
        klicke(u.liste->inhalt()->zeile(3));
        QVERIFY(warteBis([&] { return !u.container.read(navigationProvider).offene.isEmpty(); }));
        const NavigationsStand stand = u.container.read(navigationProvider);
        QCOMPARE(stand.offene.first().name, "Projekt 3");
        QCOMPARE(zielText(stand.aktuell), "ProjektZiel(3, positionen)");
        QCOMPARE(u.container.read(zuletztGeoeffnetProvider), QList<qint64>({3}));

        // The keyboard reaches the rows and opens them with Enter.
        TabellenZeile *zeile = u.liste->inhalt()->zeile(1);
        // Tab reaches the row, but a mouse click doesn't move the focus to it.
        QCOMPARE(zeile->focusPolicy(), Qt::TabFocus);
        zeile->setFocus(Qt::TabFocusReason);
        QTest::keyClick(zeile, Qt::Key_Return);
        // Opening project 1 adds to project 3 instead of replacing it, hence two entries.
        QVERIFY(warteBis([&] { return u.container.read(navigationProvider).offene.size() == 2; }));
    }

    // Assistive technology hears the status choice by its label with the entry as its value, and
    // each row as a list item with the project's number and name, which it can press.
    void vorleserHoertFilterUndZeilen()
    {
        ListenUmgebung u;
        u.zeige();
        u.warteAufSeite(1);
        QAccessibleInterface *wahl = QAccessible::queryAccessibleInterface(u.liste->statusWahl());
        QCOMPARE(wahl->text(QAccessible::Name), "Status");
        QCOMPARE(wahl->text(QAccessible::Value), "nur offene");
        QAccessibleInterface *zeile = QAccessible::queryAccessibleInterface(u.liste->inhalt()->zeile(3));
        QCOMPARE(zeile->role(), QAccessible::ListItem);
        QCOMPARE(zeile->text(QAccessible::Name), "P-2026-003 Projekt 3");
        // Pressing through the accessibility interface has to do the same as a mouse click: open
        // the project.
        zeile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(warteBis([&] { return !u.container.read(navigationProvider).offene.isEmpty(); }));
        QCOMPARE(u.container.read(navigationProvider).offene.first().name, "Projekt 3");
    }

    void ohneRechtKeinNeuesProjekt()
    {
        // This user may view projects but not edit them, so the button for a new one is missing
        // while the rows remain.
        ListenUmgebung u(R"({"id":2,"role":"lager","rechte":["projects.view"]})");
        QVERIFY(u.ok);
        u.zeige();
        u.warteAufSeite(1);
        QVERIFY(!finde(QStringLiteral("projekte-neu"), u.liste.get()));
        QVERIFY(u.liste->inhalt()->zeile(1)); // the list itself stays usable

        // The same page for an admin shows that the button depends on the right. The button
        // doesn't need the list's answer, so there is no wait for it here.
        ListenUmgebung admin;
        admin.zeige();
        QWidget *neu = finde(QStringLiteral("projekte-neu"), admin.liste.get());
        QVERIFY(neu);
        klicke(neu);
        QVERIFY(warteBis([&] { return zielText(admin.container.read(navigationProvider).aktuell).startsWith("ProjektFormZiel"); }));
    }

    void schmalRolltDieTabelleSeitwaerts()
    {
        ListenUmgebung u;
        // Thirty rows are more than a window 500 high can show, which the checks on the fixed
        // header and on rows built on demand rely on.
        u.server.route("GET", "/api/v1/projekte", Antwort::json(listeJson(30, 30)));
        u.zeige(400, 500);
        u.warteAufSeite(1);
        KartenTabelle *tabelle = u.liste->inhalt()->tabelle();
        // Its columns gave way as far as their content lets them.
        QVERIFY(tabelle->mindestBreite() < 710.0);
        QVERIFY(tabelle->roller()->rolltQuer());
        // The header covers the full scrolled width, not the 400 of the window. The width is a
        // fraction rounded up to whole pixels, so the last column isn't cut.
        QCOMPARE(tabelle->kopf()->width(), int(std::ceil(tabelle->mindestBreite())));
        QVERIFY(tabelle->roller()->leiste()->isVisible());
        // Scrolled down, the header stays above the rows; rows come as they are needed.
        QScrollBar *senkrecht = u.liste->inhalt()->verticalScrollBar();
        senkrecht->setValue(300);
        QCoreApplication::processEvents();
        // The header moves down by the part of the table that has scrolled out of view. If the
        // table began 60 pixels down in the content, scrolling by 300 would give an offset of 240.
        QCOMPARE(tabelle->kopfVersatz(), 300 - tabelle->mapTo(u.liste->inhalt()->widget(), QPoint()).y());
        QVERIFY(tabelle->zeilen()->gebauteZeilen().size() < 30);
        speichereBild(u.liste.get(), QStringLiteral("projektliste-schmal"));

        ListenUmgebung breit;
        breit.zeige(1000, 500);
        breit.warteAufSeite(1);
        QVERIFY(!breit.liste->inhalt()->tabelle()->roller()->rolltQuer());
        // The wide table fills the window except for 40 pixels, so it is 960 wide and has no need
        // to roll sideways.
        QCOMPARE(breit.liste->inhalt()->tabelle()->width(), 1000 - 40);
    }

    void fehlgeschlagenerTickBehaeltDieZeilen()
    {
        ListenUmgebung u;
        u.zeige();
        u.warteAufSeite(1);
        // The route fails only after the first page has arrived, so there are rows worth keeping.
        u.server.route("GET", "/api/v1/projekte", Antwort::fehler(500, QStringLiteral("server_error")));
        // Moves the clock far enough for the periodic refresh, which then runs into the error.
        u.uhr.vorspulen(25000);
        QVERIFY(warteBis([&] { return u.container.read(projektListeProvider).hasError(); }));
        QCoreApplication::processEvents();
        // The provider reports the error, yet the page stays with the last good rows instead of
        // giving way to the error view.
        QVERIFY(u.liste->inhalt()->isVisible());
        QVERIFY(u.liste->inhalt()->zeile(1));
        QVERIFY(!finde(QStringLiteral("ladefehler"), u.liste.get()));
    }

    // With no earlier answer there is nothing to keep, so here the error view does appear and
    // offers another attempt.
    void ersterFehlerMitErneutVersuchen()
    {
        ListenUmgebung u;
        u.server.route("GET", "/api/v1/projekte", Antwort::fehler(503, QStringLiteral("wartung")));
        u.zeige();
        QVERIFY(warteBis([&] { return finde(QStringLiteral("ladefehler"), u.liste.get()) != nullptr; }));
        u.server.route("GET", "/api/v1/projekte", Antwort::json(listeJson(2, 2)));
        klicke(finde(QStringLiteral("erneut-versuchen"), u.liste.get()));
        // The content is checked before its row, because the page has none until an answer has
        // succeeded.
        QVERIFY(warteBis([&] { return u.liste->inhalt() && u.liste->inhalt()->zeile(2); }));
    }

    void schliessenVerwirftDieLetzteEingabe()
    {
        ListenUmgebung u;
        u.zeige();
        u.warteAufSeite(1);
        u.liste->suchfeld()->setFocus();
        tippe(u.liste->suchfeld(), QStringLiteral("xy"));
        // Destroys the page while the search is still waiting for its delay. The pending input has
        // to go with it.
        u.liste.reset();
        // 1000 ms is well past the 400 ms delay. A timer that outlived the page would have written
        // xy into the filter by now, and the next visit would start with it.
        u.uhr.vorspulen(1000);
        QCOMPARE(u.container.read(projektFilterProvider).suche, "");
    }
};

QUORVEL_TEST(ProjektListeTest)
#include "test_projekt_liste.moc"
