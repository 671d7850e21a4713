/*
 * Drives the project picker through a real shell against a fake server and checks which requests
 * it sends, which rows it shows and what keys and clicks do. WaehlerUmgebung holds the login, the
 * routes and the canned answers, and its helpers open the panel, type into its field and read its
 * rows and logged requests. A typical test sets up recent projects or answers, shows the shell,
 * calls oeffne() and then types. The search delay runs on a clock the tests advance by hand,
 * whereas answers arrive through the event loop, so vorspulen() is followed by warteBis() wherever
 * a result is expected.
 */
#include "shell/kopfleiste.h"
#include "shell/projektleiste.h"
#include "shell/seitenleiste.h"
#include "navigation/projektwaehlerbefehl.h"
#include "shell/shelltest.h"
#include "core/ui/kleinfeld.h"
#include "features/projekte/presentation/projekt_waehler.h"
#include "features/projekte/presentation/projekt_waehler_panel.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Login answer for the environment's constructor; the tests run with the admin role.
const QByteArray kWaehlerAdmin = R"({"id":1,"name":"Jana","role":"admin"})";

// Hits as the server sends them: ids `von` … `bis`.
QByteArray trefferJson(int von, int bis)
{
    QByteArray treffer;
    for (int id = von; id <= bis; ++id) {
        // The comma goes before each hit except the first, so a single id yields a list without
        // separators.
        if (!treffer.isEmpty())
            treffer += ',';
        const QByteArray n = QByteArray::number(id);
        treffer += "{\"id\":" + n + ",\"nummer\":\"P-" + n + "\",\"name\":\"Projekt " + n
            + "\",\"kunde\":\"Kunde " + n + "\",\"status\":\"Bestätigt\"}";
    }
    // The ids route below cuts this wrapper off again by length: 12 characters before the first
    // hit, 2 after the last. Changing the wrapper means changing those numbers too.
    return "{\"treffer\":[" + treffer + "]}";
}

} // namespace

namespace quorvel::test {

// The shell without tabs against a fake server whose picker answers with `laufend` for
// "laufend=1", the hits of the asked ids below 100 for "ids" and `suche` for "q".
struct WaehlerUmgebung : ShellUmgebung
{
    // Logs in and registers the routes; the shell is not shown yet, so a test can still note
    // recent projects or swap the answers before zeigeShell().
    WaehlerUmgebung()
    {
        ok = meldeAn(kWaehlerAdmin);
        // The handler captures this and reads laufend and suche when a request arrives, so a test
        // may replace either after construction. The environment has to stay at its address as
        // long as the server can call the handler.
        server.route("GET", "/api/v1/projekte/vorschlaege", [this](const FakeServer::Anfrage &a) {
            if (a.query.hasQueryItem(QStringLiteral("laufend")))
                return Antwort::json(laufend);
            if (a.query.hasQueryItem(QStringLiteral("ids"))) {
                QByteArray treffer;
                // Full decoding turns an escaped comma back into a plain one, so the split works
                // however the client encoded the list.
                for (const QString &id : a.query.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded).split(u',')) {
                    // Ids from 100 on are left out of the answer, which plays a project the server
                    // no longer has: ids=1,2,3,177 yields the hits 1, 2 and 3.
                    if (id.toInt() < 100)
                        treffer += (treffer.isEmpty() ? "" : ",") + trefferJson(id.toInt(), id.toInt()).mid(12).chopped(2);
                }
                return Antwort::json("{\"treffer\":[" + treffer + "]}");
            }
            return Antwort::json(suche);
        });
        // Answers any single project with a detail built from the id in the path, so opening a row
        // succeeds without a route per project.
        server.route("GET", "/api/v1/projekte/*", [](const FakeServer::Anfrage &a) {
            const QByteArray id = a.platzhalter.at(0).toUtf8();
            return Antwort::json(projektDetailJson(id.toLongLong(), "P-" + id, "Projekt " + id));
        });
    }

    // The anchor stands in while no project is open. Once the strip shows its own button, tests
    // must ask projektLeiste()->waehler() instead, because panel() and feld() keep pointing to the
    // anchor's panel.
    ProjektOeffnenKnopf *waehler() { return shell->waehlerAnker(); }
    ProjektWaehlerPanel *panel() { return waehler()->panel(); }
    KleinFeld *feld() { return panel()->suchfeld(); }

    // Opens the picker by Strg+O and waits until the panel shows its first answer.
    void oeffne()
    {
        // By default a failed QVERIFY leaves just this helper, not the calling test, which then
        // runs on with the failure recorded.
        QVERIFY(container.read(projektWaehlerBefehlProvider)->oeffnen());
        QVERIFY(warteBis([&] { return QApplication::focusWidget() == feld(); }));
        // Either rows or texts count as an answer, since an empty result shows a sentence and no
        // rows.
        QVERIFY(warteBis([&] { return !panel()->eintraege().isEmpty() || !panel()->texte().isEmpty(); }));
    }

    // The queries of the picker's requests.
    QStringList abfragen() const
    {
        // The result includes the request sent on opening, so tests either clear the log after
        // oeffne() or count from 2. Decoding keeps the expected strings readable, such as
        // ids=1,2,3,177.
        QStringList liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.pfad == u"/api/v1/projekte/vorschlaege")
                liste.append(a.query.toString(QUrl::FullyDecoded));
        }
        return liste;
    }

    // Ids of the shown rows from top to bottom, across all groups, taken from the part of each
    // row's object name after the last hyphen.
    QStringList treffer()
    {
        QStringList ids;
        for (AufklapperEintrag *e : panel()->eintraege())
            ids.append(e->objectName().section(u'-', -1));
        return ids;
    }

    // Index of the first highlighted row, counted across the groups, or -1 when none is
    // highlighted.
    int markiert()
    {
        const QList<AufklapperEintrag *> eintraege = panel()->eintraege();
        for (int i = 0; i < eintraege.size(); ++i) {
            if (eintraege[i]->markiert())
                return i;
        }
        return -1;
    }

    void taste(Qt::Key k) { QTest::keyClick(feld(), k); }

    // Replaces the field's text as typed.
    void ersetze(const QString &text)
    {
        // Selecting everything first makes the typed text replace the old one; tippe() alone adds
        // to it, as "12" and "3" becoming "123" shows.
        feld()->selectAll();
        tippe(feld(), text);
    }

    QByteArray laufend = trefferJson(11, 14);
    QByteArray suche = trefferJson(21, 22);
    bool ok = false;
};

} // namespace quorvel::test

// QtTest runs each private slot as a test of its own; a slot ending in _data supplies the rows for
// the slot of the same name. Each test builds its own WaehlerUmgebung, so no open projects or
// recent ids carry over.
class ProjektWaehlerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void leereAnfrageFragtZuletztUndLaufend()
    {
        WaehlerUmgebung u;
        QVERIFY(u.ok);
        // The last id noted becomes the first in the list, so noting 177, 3, 2, 1 gives the
        // request ids=1,2,3,177.
        for (const qint64 id : {177, 3, 2, 1})
            u.container.read(zuletztGeoeffnetProvider.notifier()).merke(id);
        u.zeigeShell();
        u.server.leereLog();
        u.oeffne();
        QCOMPARE(u.abfragen().size(), 2);
        QVERIFY(u.abfragen().contains(QStringLiteral("ids=1,2,3,177")));
        QVERIFY(u.abfragen().contains(QStringLiteral("laufend=1")));
        // Both headings have to be there as soon as oeffne() returns, so the panel may not show
        // one group while the other answer is still pending.
        QCOMPARE(u.panel()->texte(), QStringList({"ZULETZT GEÖFFNET", "LAUFEND"}));
        QCOMPARE(u.treffer(), QStringList({"1", "2", "3", "11", "12", "13", "14"}));
        // The id the server no longer knows is forgotten.
        QCOMPARE(u.container.read(zuletztGeoeffnetProvider), QList<qint64>({1, 2, 3}));
        speichereBild(u.shell.get(), QStringLiteral("projektwaehler-offen"));
    }

    // The first row leaves the field empty and tests the text for no running projects; the second
    // types a search that finds nothing.
    void leereTexte_data()
    {
        QTest::addColumn<QString>("tippen");
        QTest::addColumn<QString>("text");
        QTest::newRow("nichts offen") << "" << "Nichts mehr zu öffnen – alles offene steht schon in der Leiste.";
        QTest::newRow("keine Treffer") << "xyz" << "Nichts gefunden.";
    }
    void leereTexte()
    {
        QFETCH(QString, tippen);
        QFETCH(QString, text);
        WaehlerUmgebung u;
        // Works after construction because the route reads both members anew for each request.
        u.laufend = u.suche = "{\"treffer\":[]}";
        u.zeigeShell();
        u.oeffne();
        QCOMPARE(u.abfragen(), QStringList({"laufend=1"})); // nothing recent: only the running ones
        if (!tippen.isEmpty()) {
            tippe(u.feld(), tippen);
            u.uhr.vorspulen(180);
            QVERIFY(warteBis([&] { return u.panel()->texte() == QStringList({text}); }));
        }
        QCOMPARE(u.panel()->texte(), QStringList({text}));
        QTest::keyClick(u.feld(), Qt::Key_Return); // nothing to open
        QVERIFY(u.waehler()->offen());
        QVERIFY(u.stand().offene.isEmpty());
    }

    // Each keystroke restarts the delay. "12" is typed at 0 and "3" at 100, so at 279 a delay
    // counted from the first keystroke would long have run out, yet no request may exist. One more
    // millisecond completes 180 after the "3" and sends q=123.
    void tippenWartet180ms()
    {
        WaehlerUmgebung u;
        u.zeigeShell();
        u.oeffne();
        u.server.leereLog();
        tippe(u.feld(), QStringLiteral("12"));
        u.uhr.vorspulen(100);
        tippe(u.feld(), QStringLiteral("3"));
        u.uhr.vorspulen(179);
        u.sitzung.zugang.nachziehen(u.server);
        QVERIFY(u.abfragen().isEmpty());
        u.uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return u.treffer() == QStringList({"21", "22"}); }));
        QCOMPARE(u.abfragen(), QStringList({"q=123"}));
        QVERIFY(u.panel()->texte().isEmpty()); // one group without a heading

        // The text is now "123 ", which trims to the query already answered, so the delay runs out
        // without a second request.
        tippe(u.feld(), QStringLiteral(" "));
        u.uhr.vorspulen(180);
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.abfragen(), QStringList({"q=123"}));
    }

    // Arrow keys move the highlight through both groups as one list: 3 recent and 4 running rows
    // make indexes 0 to 6, and the ends wrap around. The text field keeps the focus throughout.
    void tastatur()
    {
        WaehlerUmgebung u;
        for (const qint64 id : {3, 2, 1})
            u.container.read(zuletztGeoeffnetProvider.notifier()).merke(id);
        u.zeigeShell();
        u.oeffne();
        QCOMPARE(u.treffer().size(), 7);
        QCOMPARE(u.markiert(), -1);
        u.taste(Qt::Key_Down);
        QCOMPARE(u.markiert(), 0);
        for (int i = 0; i < 6; ++i)
            u.taste(Qt::Key_Down);
        QCOMPARE(u.markiert(), 6);
        u.taste(Qt::Key_Down);
        QCOMPARE(u.markiert(), 0); // from the last row back to the first
        u.taste(Qt::Key_Up);
        QCOMPARE(u.markiert(), 6);

        // A new answer resets the highlight; Up from none goes to the last row.
        u.ersetze(QStringLiteral("x"));
        u.uhr.vorspulen(180);
        QVERIFY(warteBis([&] { return u.treffer().size() == 2; }));
        QCOMPARE(u.markiert(), -1);
        u.taste(Qt::Key_Up);
        QCOMPARE(u.markiert(), 1);
        QCOMPARE(u.waehler()->markiert(), 1);
    }

    // Without a highlight, Enter takes the top row. Nothing is recent here, so that is 11, the
    // first running project.
    void enterOeffnetDieErsteZeile()
    {
        WaehlerUmgebung u;
        u.zeigeShell();
        u.oeffne();
        QTest::keyClick(u.feld(), Qt::Key_Enter);
        QVERIFY(!u.waehler()->offen()); // closed before the project opens
        QVERIFY(warteBis([&] { return u.stand().offene.size() == 1; }));
        QCOMPARE(u.stand().offene.first().projektId, 11);
        QCOMPARE(zielText(u.stand().aktuell), "ProjektZiel(11, positionen)");
        QCOMPARE(u.container.read(zuletztGeoeffnetProvider), QList<qint64>({11}));

        // Now the strip shows the visible button, which answers Strg+O.
        ProjektOeffnenKnopf *knopf = u.shell->projektLeiste()->waehler();
        QVERIFY(warteBis([&] { return knopf->isVisible(); }));
        QVERIFY(!u.shell->waehlerAnker()->isVisible());
        QVERIFY(u.container.read(projektWaehlerBefehlProvider)->oeffnen());
        QVERIFY(knopf->offen());
        QVERIFY(warteBis([&] { return knopf->panel()->eintraege().size() == 5; })); // 11 recent + 4 running
        // The server does not filter out open projects, so 11 stands in both groups: the rows are
        // 11, 11, 12, 13, 14 and index 3 is project 13.
        klicke(knopf->panel()->eintraege().at(3)); // the click opens the row's project
        QVERIFY(warteBis([&] { return u.stand().offene.size() == 2; }));
        QCOMPARE(u.stand().offene.at(1).projektId, 13);
    }

    // Moving the focus to the shell leaves the panel open. Calling the command again must then
    // bring back the same field with its text, not start a fresh picker.
    void strgOFokussiertOhneZuLeeren()
    {
        WaehlerUmgebung u;
        u.zeigeShell();
        u.oeffne();
        tippe(u.feld(), QStringLiteral("Ga"));
        u.shell->setFocus();
        QVERIFY(u.container.read(projektWaehlerBefehlProvider)->oeffnen());
        QCOMPARE(QApplication::focusWidget(), u.feld());
        QCOMPARE(u.feld()->text(), "Ga");
    }

    void escapeSchliesstZumKnopf()
    {
        WaehlerUmgebung u;
        // With a project open before the shell appears, the strip shows its visible button, so
        // this test works on that one and not on the anchor.
        u.nav().zeigeProjekt(1);
        u.zeigeShell();
        QVERIFY(warteBis([&] { return u.shell->projektLeiste()->waehler()->isVisible(); }));
        ProjektOeffnenKnopf *knopf = u.shell->projektLeiste()->waehler();
        QCOMPARE(knopf->toolTip(), "Projekt öffnen (Strg+O)");
        klicke(knopf);
        QVERIFY(knopf->offen());
        QVERIFY(warteBis([&] { return QApplication::focusWidget() == knopf->panel()->suchfeld(); }));
        QTest::keyClick(knopf->panel()->suchfeld(), Qt::Key_Escape);
        QVERIFY(!knopf->offen());
        QCOMPARE(QApplication::focusWidget()->objectName(), "projekt-oeffnen-knopf");
        // Enter on the focused button opens it again, Escape there closes it.
        QTest::keyClick(knopf, Qt::Key_Return);
        QVERIFY(knopf->offen());
        QTest::keyClick(knopf, Qt::Key_Escape);
        QVERIFY(!knopf->offen());
        speichereBild(u.shell->projektLeiste(), QStringLiteral("projektwaehler-knopf-fokus"));

        // A click on the button closes it again; a press elsewhere closes it too.
        klicke(knopf);
        QVERIFY(knopf->offen());
        klicke(knopf);
        QVERIFY(!knopf->offen());
        klicke(knopf);
        klicke(u.shell->kopfleiste());
        QVERIFY(!knopf->offen());
    }

    // A failed query must not count as answered, or the user could not ask for it again. "ab "
    // trims to the same "ab", and this time the request does go out, unlike after a success in
    // tippenWartet180ms.
    void fehlschlagErlaubtDieselbeAnfrage()
    {
        WaehlerUmgebung u;
        u.zeigeShell();
        u.oeffne();
        u.server.route("GET", "/api/v1/projekte/vorschlaege", Antwort::fehler(500, QStringLiteral("server_error")));
        tippe(u.feld(), QStringLiteral("ab"));
        u.uhr.vorspulen(180);
        // Two requests: laufend=1 from opening and q=ab. Waiting for the second makes sure it
        // meets the 500 route before that is replaced.
        QVERIFY(warteBis([&] { return u.abfragen().size() == 2; }));
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.treffer().size(), 4); // the previous groups stay
        u.server.route("GET", "/api/v1/projekte/vorschlaege", Antwort::json(trefferJson(30, 30)));
        u.ersetze(QStringLiteral("ab "));
        u.uhr.vorspulen(180);
        QVERIFY(warteBis([&] { return u.treffer() == QStringList({"30"}); }));
        QCOMPARE(u.abfragen().mid(1), QStringList({"q=ab", "q=ab"}));
    }

    // Answers may arrive out of order; the list has to follow the latest query, not the latest
    // arrival.
    void aeltereAntwortFaelltWeg()
    {
        WaehlerUmgebung u;
        u.zeigeShell();
        u.oeffne();
        u.server.route("GET", "/api/v1/projekte/vorschlaege", [](const FakeServer::Anfrage &a) {
            const QString q = a.query.queryItemValue(QStringLiteral("q"));
            // The answer to "alt" is held back 400 ms while the one to "neu" comes at once, so it
            // overtakes the older one.
            return q == u"alt" ? Antwort::json(trefferJson(40, 41)).verzoegert(400) : Antwort::json(trefferJson(50, 50));
        });
        tippe(u.feld(), QStringLiteral("alt"));
        u.uhr.vorspulen(180);
        // "alt" must have reached the server before the field changes; otherwise the restarted
        // delay would swallow it and there would be no late answer to drop.
        QVERIFY(warteBis([&] { return u.abfragen().size() == 2; }));
        u.ersetze(QStringLiteral("neu"));
        u.uhr.vorspulen(180);
        QVERIFY(warteBis([&] { return u.treffer() == QStringList({"50"}); }));
        QTest::qWait(600); // the older answer arrives and is dropped
        QCOMPARE(u.treffer(), QStringList({"50"}));
    }

    // The panel starts at the button's left and lower edge, is at most 420 wide and keeps 14 to
    // the window's edges. In a window of 300 the width is 300 - 28 = 272; near the right edge x
    // becomes 1200 - 14 - 420 = 766; the height is 700 - 120 - 14 = 566.
    void platz_data()
    {
        QTest::addColumn<QRect>("knopf");
        QTest::addColumn<QSize>("fenster");
        QTest::addColumn<QList<int>>("erwartet"); // x, y, width, greatest height
        QTest::newRow("300 breit") << QRect(200, 90, 120, 30) << QSize(300, 700) << QList<int>({14, 120, 272, 566});
        QTest::newRow("1200 breit") << QRect(500, 90, 120, 30) << QSize(1200, 700) << QList<int>({500, 120, 420, 566});
        QTest::newRow("rechts am Rand") << QRect(1000, 90, 120, 30) << QSize(1200, 700) << QList<int>({766, 120, 420, 566});
        QTest::newRow("links am Rand") << QRect(3, 90, 0, 0) << QSize(1200, 700) << QList<int>({14, 90, 420, 596});
        // Here 20 - 28 and 10 - 14 are both negative; width and height stop at 0 while x keeps its
        // margin of 14.
        QTest::newRow("ganz schmal") << QRect(0, 0, 0, 0) << QSize(20, 10) << QList<int>({14, 0, 0, 0});
    }
    void platz()
    {
        QFETCH(QRect, knopf);
        QFETCH(QSize, fenster);
        QFETCH(QList<int>, erwartet);
        const projekt_waehler::Platz p = projekt_waehler::platz(knopf, fenster);
        QCOMPARE(QList<int>({p.x, p.y, p.breite, p.hoechstens}), erwartet);
    }

    // The anchor counts as visible to Qt but has no size and is skipped by Tab, so it gives the
    // panel a position without being seen or reached.
    void ankerIstUnsichtbarUndWirdUebersprungen()
    {
        WaehlerUmgebung u;
        u.zeigeShell();
        ProjektOeffnenKnopf *anker = u.waehler();
        QVERIFY(anker->isVisible());
        QCOMPARE(anker->size(), QSize(0, 0));
        QVERIFY(!(anker->focusPolicy() & Qt::TabFocus));
        QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(u.shell->projektLeiste()->waehler());
        QCOMPARE(zugang->role(), QAccessible::Button);
        QCOMPARE(zugang->text(QAccessible::Name), "Projekt öffnen");

        // The panel lies at the anchor, 14 from the left of the row under the top bar, 420 wide
        // in a window of 1100.
        u.oeffne();
        const QPoint ort = anker->mapTo(anker->window(), QPoint());
        QCOMPARE(ort.x(), u.shell->seitenleiste()->width() + 14);
        QCOMPARE(u.panel()->pos(), ort);
        QCOMPARE(u.panel()->width(), 420);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it for
// the slots to be found.
QUORVEL_TEST(ProjektWaehlerTest)
#include "test_projekt_waehler.moc"
