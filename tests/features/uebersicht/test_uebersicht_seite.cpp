/*
 * Exercises the whole start page: header, project list with its filter, periodic refresh, load
 * errors, the width at which the layout changes, and the ways to open a project. UebersichtTest
 * serves a canned answer from a fake server and drives time through a test clock. A typical test
 * shows the page, replaces the route or winds the clock forward, waits for the request count or
 * the visible rows, and only then checks the result. A route must be replaced before the request
 * it is meant to answer goes out.
 */
#include "core/ui/asyncview.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/segmentwahl.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/verweis.h"
#include "features/uebersicht/presentation/uebersicht_inhalt.h"
#include "features/uebersicht/presentation/uebersicht_projekte.h"
#include "features/uebersicht/presentation/uebersicht_providers.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "support/testmain.h"
#include "support/tick.h"
#include "support/widgets.h"
#include "uebersichttest.h"

#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QByteArray kLena = uebersichtLena;
// Holds viewing rights only; ohneProjekte expects no button for a first project with this user.
const QByteArray kNurLesen = R"({"id":2,"name":"Ole","role":"lager","rechte":["dashboard.view","projects.view"]})";

// Five projects: two running, one in preparation without customer, one done, one without group.
const char *const kAntwort =
    "{'gruss':'Guten Morgen','benutzer':'Lena Berg','heute':'2026-12-15','lage':'Drei <b>laufen</b>.',"
    "'projekte':["
    "{'id':11,'number':'P-11','name':'Stadtfest Kassel','kunde':'Stadt Kassel','status':'unterwegs',"
    "'gruppe':'laufend','von':'2026-12-14','bis':'2026-12-17','ort':'Königsplatz','stand':{'prozent':100}},"
    "{'id':12,'number':'P-12','name':'Gala','kunde':'Hotel','status':'bestaetigt','gruppe':'laufend',"
    "'von':'2026-12-15','stand':{'prozent':60,'offen':['Personal']}},"
    "{'id':13,'number':'P-13','name':'Messe','status':'option','gruppe':'vorbereitung','ort':'Halle 3',"
    "'stand':{'prozent':59,'offen':['Positionen','Dokument','Zumietung']}},"
    "{'id':14,'number':'P-14','name':'Tournee','kunde':'Band','status':'abgerechnet','gruppe':'fertig',"
    "'von':'2026-11-02','bis':'2026-11-20','stand':{'prozent':100}},"
    "{'id':15,'number':'P-15','name':'Ohne Gruppe','kunde':'X','status':'konzept'}]}";

// Adds access to the project list to the shared page fixture. By default it uses the five projects
// above and a user who may create projects.
struct UebersichtTest : UebersichtSeitenTest
{
    explicit UebersichtTest(const char *antwort = kAntwort, const QByteArray &nutzer = kLena)
        : UebersichtSeitenTest(antwort, nutzer)
    {
    }

    uebersicht::Projekte *projekte() const { return seite->projekte(); }
    // The projects listed now, by id.
    QList<qint64> gezeigt() const
    {
        // Only the five known ids are asked, so another project would go unnoticed, and the result
        // follows this order, not the order on screen. A row that is not built yet or is hidden by
        // the filter is left out.
        QList<qint64> ids;
        for (qint64 id : {11, 12, 13, 14, 15}) {
            TabellenZeile *z = projekte()->zeile(id);
            if (z && z->isVisibleTo(seite))
                ids.append(id);
        }
        return ids;
    }
    // Goes through the segment's own click, so the tests cover the path from the control to the
    // list. The text is the filter's key, such as "laufend", not its caption.
    void waehle(const QString &filter) { projekte()->filterWahl()->segment(filter)->klicke(); }
};

// The texts of a cell: its labels, or the painted cell itself.
QString zellText(TabellenZeile *zeile, int spalte)
{
    if (auto *zelle = qobject_cast<Zelle *>(zeile->zelle(spalte)))
        return zelle->text();
    // Several labels are joined with a bar, so a number, name and customer line can be compared as
    // one text.
    return texteIn(zeile->zelle(spalte)).join(u'|');
}

} // namespace

class UebersichtSeiteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kopfUndListe()
    {
        UebersichtTest t;
        QVERIFY(t.ok);
        QVERIFY(t.zeigeSeite());
        QCOMPARE(t.seite->kopf()->datumText(), "Dienstag, 15. Dezember");
        // Joins the greeting with the first name only: "Lena Berg" is shown as Lena.
        QCOMPARE(t.seite->kopf()->grussText(), "Guten Morgen, Lena.");
        QCOMPARE(t.seite->kopf()->lageText(), "Drei <b>laufen</b>.");
        // The situation text comes from the server, so its label must show tags as characters and
        // not interpret them.
        QCOMPARE(finde<QLabel>("uebersicht-lage", t.seite)->textFormat(), Qt::PlainText);
        QVERIFY(warteBis([&] { return t.gezeigt() == QList<qint64>({11, 12, 13, 14, 15}); }));
        QCOMPARE(t.projekte()->filterWahl()->gewaehlt(), "alle");

        TabellenZeile *messe = t.projekte()->zeile(13);
        // Project 13 has no customer, so a substitute stands before the place.
        QCOMPARE(zellText(messe, 0), "P-13 |Messe|kein Kunde · Halle 3");
        QCOMPARE(zellText(messe, 1), "offen");
        QCOMPARE(zellText(t.projekte()->zeile(12), 1), "15.12.2026"); // no end: one date
        // Month and year are the same at both ends and therefore written once.
        QCOMPARE(zellText(t.projekte()->zeile(11), 1), "14.–17.12.2026");
        QCOMPARE(t.projekte()->zeile(12)->zelle(2)->findChild<uebersicht::Marke *>()->text(), "Bestätigt");
        QCOMPARE(messe->accessibleName(), "P-13 Messe");
        // The box holds every row: the last one is not cut off.
        TabellenZeile *letzte = t.projekte()->zeile(15);
        KartenTabelle *tabelle = t.projekte()->tabelle();
        // The lower edge of the last row is converted to the table's coordinates and has to lie
        // within its height. Layout settles over several event turns, hence the wait.
        QVERIFY(warteBis([&] { return letzte->mapTo(tabelle, QPoint(0, letzte->height())).y() <= tabelle->height(); }));
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-1280"));
        t.fenster->resize(900, 820);
        QCoreApplication::processEvents();
        QVERIFY(!t.seite->breit());
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-900"));
    }

    void filterUndTick()
    {
        UebersichtTest t;
        QVERIFY(t.zeigeSeite());
        QCOMPARE(t.abrufe(), 1);
        QCOMPARE(t.server.letzteAnfrage(QStringLiteral("/api/v1/uebersicht")).abfrage(), "");
        t.waehle("laufend");
        QVERIFY(warteBis([&] { return t.gezeigt() == QList<qint64>({11, 12}); }));
        // A row kept across the filter is filled anew at full width: its progress bar has room.
        TabellenZeile *kassel = t.projekte()->zeile(11);
        QVERIFY(warteBis([&] { return kassel->zelle(3)->width() > 100 && kassel->zelle(0)->width() > 100; }));
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-unterwegs"));
        t.waehle("vorbereitung");
        QVERIFY(warteBis([&] { return t.gezeigt() == QList<qint64>({13}); }));
        t.waehle("fertig");
        QVERIFY(warteBis([&] { return t.gezeigt() == QList<qint64>({14}); }));

        // The next tick brings an answer without finished projects; the filter stays.
        t.server.route("GET", "/api/v1/uebersicht",
                       Antwort::json(ausHochkomma("{'projekte':[{'id':11,'gruppe':'laufend'}]}")));
        // One refresh interval is 180 seconds; winding the clock by that much triggers exactly the
        // second request.
        t.uhr.vorspulen(180 * 1000);
        QVERIFY(warteBis([&] { return t.abrufe() == 2; }));
        // The request count rises before the answer is shown, so the list needs a wait of its own.
        // The only project left is a running one, which the "fertig" filter hides.
        QVERIFY(warteBis([&] { return t.gezeigt().isEmpty() && finde<QLabel>("uebersicht-projekte-leer", t.seite)->isVisible(); }));
        QCOMPARE(t.projekte()->filter(), "fertig");
        // The filter must stay within reach here, since projects exist outside the chosen view.
        // With no projects at all it is hidden, as ohneProjekte checks.
        QVERIFY(t.projekte()->filterWahl()->isVisible());
        QCOMPARE(t.seite->kopf()->grussText(), "."); // no greeting, no name
        QCOMPARE(t.seite->kopf()->datumText(), "");
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-keine-in-ansicht"));

        // A failed refresh keeps the page.
        t.server.route("GET", "/api/v1/uebersicht", Antwort::fehler(500, QStringLiteral("server_error")));
        t.uhr.vorspulen(180 * 1000);
        QVERIFY(warteBis([&] { return t.abrufe() == 3; }));
        QCoreApplication::processEvents();
        // The rows loaded earlier stay on screen; the error view is for a first load that fails,
        // as in ladefehler.
        QCOMPARE(t.seite->ansicht()->zeigt(), AsyncViewBasis::Zeigt::daten);
    }

    // A tick that brings the same answer makes no widget; a new one keeps the filter and the
    // scroll position of the page.
    void tickBautNichts()
    {
        UebersichtTest t;
        QVERIFY(t.ok);
        QVERIFY(t.zeigeSeite(1280, 500));
        const auto geladen = [&] { return !t.container.read(uebersichtProvider).isLoading(); };
        // The first load has to be finished, or its widgets would be counted as the work of the
        // tick.
        QVERIFY(warteBis(geladen));
        t.waehle("laufend");
        QVERIFY(warteBis([&] { return t.gezeigt() == QList<qint64>({11, 12}); }));
        warteAufRuhe(); // the rows that come into view are built
        // Counts widgets from here on, so it must come after the filter change and the wait for
        // rest. Created earlier, it would also count rows still being built for those.
        NeueWidgets neu;
        QVERIFY(tickAbwarten(t.uhr, t.server, 180'000, {QStringLiteral("/api/v1/uebersicht")}, geladen));
        // On failure the message names the widgets that were made.
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
        QCOMPARE(t.projekte()->filter(), "laufend");
    }

    void verlassenHoertAuf()
    {
        UebersichtTest t;
        QVERIFY(t.zeigeSeite());
        // Removing the window ends the visit. Two full intervals then pass and the count stays at
        // 1, so refreshing stops with the page.
        t.fenster.reset();
        t.uhr.vorspulen(2 * 180 * 1000);
        QCoreApplication::processEvents();
        QCOMPARE(t.abrufe(), 1);
        // The next visit starts with the spinner and fetches anew.
        t.server.route("GET", "/api/v1/uebersicht", Antwort::haengen());
        auto *seite = t.zeige<UebersichtInhalt>([&t] { return new UebersichtInhalt(nullptr, t.container); });
        QVERIFY(warteBis([&] { return t.abrufe() == 2; }));
        QCOMPARE(seite->ansicht()->zeigt(), AsyncViewBasis::Zeigt::laden);
    }

    void ladefehler()
    {
        UebersichtTest t;
        // Replaced before the page is shown, because the very first load has to fail. The text
        // passed here is what the page must display.
        t.server.route("GET", "/api/v1/uebersicht",
                       Antwort::fehler(500, QStringLiteral("db_down"), {QStringLiteral("Datenbank schläft.")}));
        QVERIFY(t.zeigeSeite());
        QCOMPARE(t.seite->ansicht()->zeigt(), AsyncViewBasis::Zeigt::fehler);
        QCOMPARE(finde<QLabel>("ladefehler", t.seite)->text(), "Datenbank schläft.");
        // The retry button may be missing or merely hidden; both are accepted.
        QVERIFY(!finde<QWidget>("erneut-versuchen", t.seite) || !finde<QWidget>("erneut-versuchen", t.seite)->isVisible());
    }

    void breite_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("breit");
        // The wide layout starts at exactly 1000 pixels, so both sides of the boundary are tested.
        QTest::newRow("999") << 999 << false;
        QTest::newRow("1000") << 1000 << true;
    }
    void breite()
    {
        QFETCH(int, breite);
        QFETCH(bool, breit);
        UebersichtTest t;
        QVERIFY(t.zeigeSeite(breite));
        // Makes sure the page really got the requested width; otherwise the next check would say
        // nothing about the boundary.
        QCOMPARE(t.seite->width(), breite);
        QCOMPARE(t.seite->breit(), breit);
    }

    void ohneProjekte_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<bool>("darf");
        QTest::newRow("mit Recht") << kLena << true;
        QTest::newRow("ohne Recht") << kNurLesen << false;
    }
    void ohneProjekte()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(bool, darf);
        UebersichtTest t("{'gruss':'Hallo','projekte':[]}", nutzer);
        QVERIFY(t.zeigeSeite());
        QVERIFY(finde<QWidget>("uebersicht-ohne-projekte", t.seite)->isVisible());
        QCOMPARE(finde<QLabel>("uebersicht-kein-projekt", t.seite)->text(), "Noch kein Projekt angelegt. ");
        QVERIFY(!t.projekte()->filterWahl()->isVisible());
        auto *erstes = t.seite->findChild<TextKnopf *>("uebersicht-erstes-projekt");
        // Asks whether the button would show along with the page, which also works for a button
        // that exists but is hidden.
        QCOMPARE(erstes->isVisibleTo(t.seite), darf);
        // Without the right there is no button to click, so the rest applies only to the other
        // row.
        if (!darf)
            return;
        speichereBild(t.fenster.get(), QStringLiteral("uebersicht-ohne-projekte"));
        klicke(erstes);
        QVERIFY(warteBis([&] { return std::holds_alternative<ProjektFormZiel>(t.stand().aktuell); }));
    }

    void stand_data()
    {
        QTest::addColumn<int>("prozent");
        QTest::addColumn<QStringList>("offen");
        QTest::addColumn<QRgb>("farbe");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hinweis");
        const QString alles = QStringLiteral("Positionen, Dokument, Personal, Zumietung und Zeiten stehen");
        // Colour depends on the percentage: 100 and more is green, 60 to 99 uses the primary
        // colour, and below 60 is amber. The rows sit on both sides of each boundary.
        QTest::newRow("100 grün") << 100 << QStringList() << uebersicht::gruen << "100 %" << alles;
        // The text shows 120 as it is, without cutting it to 100.
        QTest::newRow("120 voll") << 120 << QStringList() << uebersicht::gruen << "120 %" << alles;
        QTest::newRow("99 blau") << 99 << QStringList({"Zeiten"}) << farbe::primaer << "99 % · Zeiten"
                                 << "Offen: Zeiten";
        // The hint follows the list of open points and not the percentage: with an empty list it
        // reports everything as done even at 60.
        QTest::newRow("60 blau") << 60 << QStringList() << farbe::primaer << "60 %" << alles;
        // The cell names the first two open points at most, while the hint lists all three.
        QTest::newRow("59 gelb") << 59 << QStringList({"Positionen", "Dokument", "<b>Zumietung</b>"})
                                 << uebersicht::bernstein << "59 % · Positionen, Dokument"
                                 << "Offen: Positionen, Dokument, <b>Zumietung</b>";
    }
    void stand()
    {
        QFETCH(int, prozent);
        QFETCH(QStringList, offen);
        QFETCH(QRgb, farbe);
        QFETCH(QString, text);
        QFETCH(QString, hinweis);
        uebersicht::UebersichtProjekt p;
        p.standProzent = prozent;
        p.standOffen = offen;
        uebersicht::Stand stand(p);
        QCOMPARE(stand.farbe().rgba(), farbe);
        QCOMPARE(stand.text(), text);
        QCOMPARE(stand.hinweis(), hinweis);
        // The tooltip never reads the server's words as markup.
        QTextDocument doc;
        doc.setHtml(stand.toolTip());
        // Reading the tooltip as rich text must return the hint unchanged. If the b tags were not
        // escaped, they would vanish here and the comparison would fail.
        QCOMPARE(doc.toPlainText(), hinweis);
    }

    void oeffnen()
    {
        UebersichtTest t;
        t.server.route("GET", "/api/v1/projekte/11",
                       Antwort::json(ausHochkomma("{'projekt':{'id':11,'number':'P-11','name':'Stadtfest Kassel'}}")));
        t.server.route("GET", "/api/v1/projekte/12", Antwort::fehler(500, QStringLiteral("server_error")));
        QVERIFY(t.zeigeSeite());

        // A form's leave check is asked first; kept, nothing opens.
        int gefragt = 0;
        // The check counts its calls and answers false, which means stay. The returned handle
        // keeps it registered for as long as schutz holds it.
        auto schutz = t.container.read(verlassenSchutzProvider)->melde([&gefragt]() -> QCoro::Task<bool> {
            ++gefragt;
            co_return false;
        });
        klicke(t.projekte()->zeile(11));
        QVERIFY(warteBis([&] { return gefragt == 1; }));
        // Gives a navigation that should not happen the chance to run before the list is checked
        // for being empty.
        QCoreApplication::processEvents();
        QVERIFY(t.stand().offene.isEmpty());
        // Drops the registration, so the next click is no longer held back.
        schutz = {};

        klicke(finde<Knopf>("uebersicht-projekt-oeffnen-11", t.seite));
        QVERIFY(warteBis([&] { return t.stand().offene.size() == 1; }));
        QCOMPARE(t.stand().offene.first().name, "Stadtfest Kassel");
        QCOMPARE(zielText(t.stand().aktuell), "ProjektZiel(11, positionen)");
    }

    void oeffnenOhneDetailUndAlleProjekte()
    {
        UebersichtTest t;
        // When the detail cannot be loaded, the target is still reached but the project does not
        // join the open ones. In oeffnen the same path with a good answer adds it.
        t.server.route("GET", "/api/v1/projekte/12", Antwort::fehler(500, QStringLiteral("server_error")));
        QVERIFY(t.zeigeSeite());
        t.projekte()->zeile(12)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t.projekte()->zeile(12), Qt::Key_Return);
        QVERIFY(warteBis([&] { return zielText(t.stand().aktuell) == u"ProjektZiel(12, positionen)"; }));
        QVERIFY(t.stand().offene.isEmpty());

        // A second page with its own server and navigation state, so the project opened above
        // cannot influence the link.
        UebersichtTest u;
        QVERIFY(u.zeigeSeite());
        klicke(u.projekte()->abschnitt()->link());
        QVERIFY(warteBis([&] { return zielText(u.stand().aktuell) == u"BereichZiel(Projekte)"; }));
    }

    void tastatur()
    {
        UebersichtTest t;
        QVERIFY(t.zeigeSeite());
        auto *segment = t.projekte()->filterWahl()->segment("laufend");
        // Compared for equality, unlike the rows below: a segment takes focus by Tab but not by a
        // mouse click.
        QCOMPARE(segment->focusPolicy(), Qt::TabFocus);
        // The key "laufend" and the caption differ, and a screen reader gets the caption.
        QCOMPARE(segment->accessibleName(), "Unterwegs");
        segment->setFocus(Qt::TabFocusReason);
        QTest::keyClick(segment, Qt::Key_Space);
        QCOMPARE(t.projekte()->filter(), "laufend");
        QVERIFY(segment->aktuell());
        QVERIFY(warteBis([&] { return t.gezeigt() == QList<qint64>({11, 12}); }));
        QVERIFY(t.projekte()->zeile(11)->focusPolicy() & Qt::TabFocus);
        Knopf *oeffnen = nullptr;
        // The button belongs to its row, which may still be under construction after the filter
        // change, so the test waits before reading it.
        QVERIFY(warteBis([&] { return (oeffnen = finde<Knopf>("uebersicht-projekt-oeffnen-11", t.seite)) != nullptr; }));
        QVERIFY(oeffnen->focusPolicy() & Qt::TabFocus);
        // The accessible name carries the project number, which tells the otherwise equal buttons
        // of the rows apart.
        QCOMPARE(oeffnen->accessibleName(), "P-11 öffnen");
        QVERIFY(t.projekte()->abschnitt()->link()->focusPolicy() & Qt::TabFocus);
    }
};

QUORVEL_TEST(UebersichtSeiteTest)
#include "test_uebersicht_seite.moc"
