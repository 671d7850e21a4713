/*
 * Shows the whole project page in a window against a fake server and checks what a user would find
 * there: head, status chips, tab strip and content. Widgets are looked up by object name, so
 * renaming one breaks these tests. Tests that need other answers replace a route before the page
 * opens, then click and compare the navigation target. Parts of the page load with requests of
 * their own, and their checks wait with warteBis instead of reading at once.
 */
#include "core/datei_oeffnen.h"
#include "core/ui/markenchip.h"
#include "core/ui/reiterleiste.h"
#include "features/projektseite/presentation/angebot_banner.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/projektseite/presentation/projekt_reiterleiste.h"
#include "projektseitetest.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"

#include <QFile>
#include <QPointer>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Gives the current target as text, so that a failed comparison prints readable values.
QString ziel(ProjektSeitenTest &u)
{
    return zielText(u.container.read(navigationProvider).aktuell);
}

// Lists the keys of the visible tab buttons. The count badges and the fade share the "reiter-"
// prefix and have to be left out by name. The strip must already exist, so call this only once the
// page is open.
QStringList reiterSchluessel(ProjektSeitenTest &u)
{
    QStringList schluessel;
    auto *leiste = u.fenster->findChild<ReiterLeiste *>();
    for (QWidget *w : leiste->findChildren<QWidget *>()) {
        // isVisibleTo asks whether the button would show if the strip did, so the result does not
        // depend on the window being on screen.
        if (w->objectName().startsWith(u"reiter-") && !w->objectName().startsWith(u"reiter-zahl-")
            && w->objectName() != u"reiter-ausblendung" && w->isVisibleTo(leiste))
            schluessel.append(w->objectName().mid(7));
    }
    return schluessel;
}

} // namespace

class ProjektSeiteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kopfMitHauptort()
    {
        ProjektSeitenTest u;
        QVERIFY(u.oeffneSeite());
        QCOMPARE(u.textVon("projekt-titel"), "P-2026-014 · Frühjahrsgala");
        QCOMPARE(u.textVon("projekt-kurzinfo"), "Bestätigt · Stadtwerke Lindenau · Kongresshalle am Zoo");
        // The main venue comes with its own request and can arrive after the head, hence the wait,
        // whereas title and short line are there as soon as the page has opened.
        QVERIFY(warteBis([&] {
            return u.textVon("projekt-hauptort-text") == u"Hauptort: Kongresshalle · Pfaffendorfer Str. 31, 04105 Leipzig";
        }));
        QVERIFY(finde(QStringLiteral("projekt-daten"), u.fenster.get()));
        QVERIFY(finde(QStringLiteral("status-setzen"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("inhalt-zeitplan")));
        // Waits for the last count as well, so that the picture saved next shows a fully loaded
        // page.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("reiter-zahl-schaltplaene"), u.fenster.get()) != nullptr; }));
        speichereBild(u.fenster.get(), QStringLiteral("projekt-seite"));
    }

    // Without "projects.edit", "venues.view" and "schaltplan.view": no button, no status control,
    // no main venue and none of their tabs, and nothing asked for them.
    void ohneRechte()
    {
        ProjektSeitenTest u;
        QVERIFY(u.oeffneSeite(Reiter::zeitplan, R"({"id":1,"role":"lager","rechte":["projects.view"]})"));
        QVERIFY(u.warteAuf(QStringLiteral("reiter-positionen")));
        // That something does not appear cannot be waited for. The short pause gives unwanted
        // widgets and requests time to turn up before the checks for their absence.
        QTest::qWait(50);
        QVERIFY(!finde(QStringLiteral("projekt-daten"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("status-setzen"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("projekt-hauptort"), u.fenster.get()));
        QCOMPARE(reiterSchluessel(u),
                 (QStringList{"positionen", "zeitplan", "personal", "belege", "unterlagen", "postfach", "zoll"}));
        // Hiding the tabs is not enough: without the right the data must not be requested either.
        QCOMPARE(u.gefragt(QStringLiteral("/api/v1/projekte/12/venues")), 0);
        QCOMPARE(u.gefragt(QStringLiteral("/api/v1/schaltplan")), 0);
    }

    void ampelFuehrtZumReiter()
    {
        ProjektSeitenTest u;
        QVERIFY(u.oeffneSeite());
        auto *personal = finde<MarkenChip>(QStringLiteral("ampel-0"), u.fenster.get());
        auto *venues = finde<MarkenChip>(QStringLiteral("ampel-1"), u.fenster.get());
        QVERIFY(personal && venues);
        QCOMPARE(personal->text(), "2 Personalplätze noch offen");
        QCOMPARE(personal->art(), MarkenArt::warn);
        QCOMPARE(personal->toolTip(), "Zum Reiter «Personal»");
        QCOMPARE(venues->art(), MarkenArt::fehler);
        // This point has no tab to lead to, so its chip has no tip and takes no keyboard focus.
        QVERIFY(venues->toolTip().isEmpty());
        QCOMPARE(venues->focusPolicy(), Qt::NoFocus);
        // The chip without a target is clicked first, while the page still stands on the tab it
        // opened with. After the other click an unchanged target could no longer be told from a
        // wrong one.
        klicke(venues);
        QCOMPARE(ziel(u), zielText(ProjektZiel{12, Reiter::zeitplan}));
        klicke(personal);
        QCOMPARE(ziel(u), zielText(ProjektZiel{12, Reiter::personal}));
    }

    void ohnePunkteKeinPlatz()
    {
        ProjektSeitenTest u;
        // The only point has an empty text and is dropped on reading. That leaves no points, and
        // the page must then leave out the whole row rather than show an empty one.
        u.server.route("GET", "/api/v1/projekte/12", Antwort::json(seitenDetailJson("{'ampel':{'punkte':[{'text':''}]}}")));
        QVERIFY(u.oeffneSeite());
        QVERIFY(!finde(QStringLiteral("projekt-ampel"), u.fenster.get()));
    }

    void angebotAnsehen()
    {
        ProjektSeitenTest u;
        MerkOeffner oeffner;
        // Puts a recording opener in place of the platform's, so the test sees which file would be
        // opened and no viewer starts.
        plattform::setzeOeffner(&oeffner);
        u.server.route("GET", "/api/v1/projekte/12/vorschau/angebot", Antwort::daten("%PDF-1.4", "application/pdf"));
        QVERIFY(u.oeffneSeite());
        klicke(finde(QStringLiteral("projekt-angebot-ansehen"), u.fenster.get()));
        QVERIFY(warteBis([&] { return !oeffner.geoeffnet.isEmpty(); }));
        // The opener is a local of this test and is known outside only by its address, so it has
        // to be taken out again before it goes out of scope.
        plattform::setzeOeffner(nullptr);
        const QString pfad = oeffner.geoeffnet.first().toLocalFile();
        QVERIFY2(pfad.endsWith(u"-Angebot-Vorschau-12.pdf"), qPrintable(pfad));
        // The preview was written to a real file on disk, which the test removes itself.
        QFile::remove(pfad);
    }

    void projektdatenOeffnetDasFormular()
    {
        ProjektSeitenTest u;
        QVERIFY(u.oeffneSeite());
        klicke(finde(QStringLiteral("projekt-daten"), u.fenster.get()));
        QCOMPARE(ziel(u), zielText(ProjektFormZiel{12}));
    }

    void reiterMitZahlen()
    {
        ProjektSeitenTest u;
        QVERIFY(u.oeffneSeite());
        // These two counts are not part of the project detail but come from other requests, so
        // their badges appear later than the rest.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("reiter-zahl-venues"), u.fenster.get()) != nullptr; }));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("reiter-zahl-schaltplaene"), u.fenster.get()) != nullptr; }));
        QCOMPARE(reiterSchluessel(u), (QStringList{"positionen", "zeitplan", "venues", "personal", "belege", "unterlagen",
                                                   "schaltplaene", "postfach", "zoll"}));
        QCOMPARE(finde(QStringLiteral("reiter-zahl-venues"), u.fenster.get())->accessibleName(), "2");
        QCOMPARE(finde(QStringLiteral("reiter-zahl-schaltplaene"), u.fenster.get())->accessibleName(), "2");
        QWidget *personal = finde(QStringLiteral("reiter-zahl-personal"), u.fenster.get());
        QCOMPARE(personal->accessibleName(), "9");
        // Samples the badge in the middle of its top edge, one pixel down, where the background
        // shows and not the digits. The error colour marks places that are still open.
        QCOMPARE(personal->grab().toImage().pixelColor(personal->width() / 2, 1).rgba(), farbe::fehlerContainer);
        // A count of 0 shows no badge.
        QVERIFY(!finde(QStringLiteral("reiter-zahl-unterlagen"), u.fenster.get()));
        klicke(finde(QStringLiteral("reiter-belege"), u.fenster.get()));
        QCOMPARE(ziel(u), zielText(ProjektZiel{12, Reiter::belege}));
    }

    // Each row expects the tabs that carry a count, written as key:count, with "!" added when the
    // tab asks for attention. Tabs without a count do not appear in that text.
    void reiterEintraege_data()
    {
        QTest::addColumn<QByteArray>("anzahl");
        QTest::addColumn<bool>("nachberechnen");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Personal rot") << QByteArray("{'plaetze':3,'plaetze_offen':1}") << false << "personal:3!";
        // With no places at all the count is left out, and the 2 open ones do not bring it back.
        QTest::newRow("null Plätze") << QByteArray("{'plaetze':0,'plaetze_offen':2}") << false << "";
        QTest::newRow("Zeitplan spät") << QByteArray("{'zeitplan':2,'zeitplan_spaet':1,'positionen':5}") << false
                                       << "positionen:5 zeitplan:2!";
        QTest::newRow("Nachberechnen") << QByteArray("{}") << true << "nachberechnen:2!";
    }
    void reiterEintraege()
    {
        QFETCH(QByteArray, anzahl);
        QFETCH(bool, nachberechnen);
        QFETCH(QString, erwartet);
        const ProjektDetail detail =
            ProjektDetail::fromJson(hochkommaJson("{'projekt':{'id':12},'anzahl':" + anzahl + "}"));
        projekt_seite::ReiterLage lage;
        lage.nachberechnen = nachberechnen;
        // The same state is passed for every row, but its count of 2 may only show when
        // lage.nachberechnen is set, which the last row does.
        lage.nachtragLage = NachtragLage::fromJson(hochkommaJson("{'zahl':2,'achtung':1}"));
        QStringList gezeigt;
        QStringList reiter;
        for (const auto &e : projekt_seite::reiterEintraege(detail, lage)) {
            reiter.append(reiterDaten(e.reiter).schluessel.toString());
            if (e.zahl)
                gezeigt.append(reiter.last() + u':' + QString::number(*e.zahl) + (e.achtung ? QStringLiteral("!") : QString()));
        }
        QCOMPARE(gezeigt.join(u' '), erwartet);
        QCOMPARE(reiter.contains(QStringLiteral("nachberechnen")), nachberechnen);
        // With lage otherwise at its defaults these two tabs must be missing from the entries.
        QVERIFY(!reiter.contains(QStringLiteral("venues")));
        QVERIFY(!reiter.contains(QStringLiteral("schaltplaene")));
    }

    // The tab of the target shows, also when the strip leaves its button out.
    void inhaltOhneKnopf()
    {
        ProjektSeitenTest u;
        // The rights here lack the one for venues, yet the page is opened straight on that tab.
        QVERIFY(u.oeffneSeite(Reiter::venues, R"({"id":1,"role":"buero","rechte":["projects.view"]})"));
        QVERIFY(u.warteAuf(QStringLiteral("inhalt-venues")));
        QVERIFY(!finde(QStringLiteral("reiter-venues"), u.fenster.get()));
    }

    void positionenImErstenReiter()
    {
        ProjektSeitenTest u;
        ProjektScreen *seite = u.oeffneSeite(Reiter::positionen);
        QVERIFY(seite);
        // Compares the class name through the meta object, so the test needs no access to the
        // class itself. The name includes the namespace.
        QCOMPARE(QString::fromLatin1(seite->inhalt()->metaObject()->className()), "quorvel::PositionenInhalt");
    }

    void ladefehlerMitWiederholung()
    {
        ProjektSeitenTest u;
        u.server.route("GET", "/api/v1/projekte/12", Antwort::fehler(500, QStringLiteral("kaputt")));
        // Signs in and builds the page by hand instead of calling oeffneSeite, because here the
        // first load is meant to fail.
        QVERIFY(u.sitzung.meldeAn(seitenRechte));
        u.zeige<ProjektScreen>([&u] { return new ProjektScreen(12, Reiter::zeitplan, nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("ladefehler")));
        // The route has to be good again before the click, since the click is what starts the
        // second attempt.
        u.server.route("GET", "/api/v1/projekte/12", Antwort::json(seitenDetailJson()));
        klicke(u.warteAuf(QStringLiteral("erneut-versuchen")));
        QVERIFY(u.warteAuf(QStringLiteral("projekt-kopf")));
    }

    // A poll that changes nothing keeps every part of the page; one that changes the title shows it.
    void neuesLesenBehaeltDieSeite()
    {
        ProjektSeitenTest u;
        QVERIFY(u.oeffneSeite());
        QVERIFY(u.warteAuf(QStringLiteral("begleit-summen")));
        // A QPointer turns null when its widget is deleted. If the page rebuilt its parts on a
        // reload, these would be empty afterwards, where plain pointers would dangle.
        const QPointer<QWidget> abschnitte = finde(QStringLiteral("begleit-abschnitte"), u.fenster.get());
        const QPointer<QWidget> inhalt = finde(QStringLiteral("inhalt-zeitplan"), u.fenster.get());
        const QPointer<QWidget> chip = finde(QStringLiteral("ampel-0"), u.fenster.get());
        // Remembers how often the detail has been read so far, so the wait below does not rely on
        // a fixed number of earlier requests.
        const int gelesen = u.gefragt(QStringLiteral("/api/v1/projekte/12"));
        u.container.invalidate(projektDetailProvider(12));
        QVERIFY(warteBis([&] { return u.gefragt(QStringLiteral("/api/v1/projekte/12")) > gelesen; }));
        // The request has been seen by now, but its answer still has to reach the page. The pause
        // leaves time for a rebuild that must not happen.
        QTest::qWait(50);
        QVERIFY(abschnitte && inhalt && chip);
        QCOMPARE(finde(QStringLiteral("begleit-abschnitte"), u.fenster.get()), abschnitte.data());
        // The second argument replaces fields of the project itself; only the name differs, so the
        // title must change while the number stays.
        u.server.route("GET", "/api/v1/projekte/12", Antwort::json(seitenDetailJson("{}", "{'name':'Frühlingsgala'}")));
        u.container.invalidate(projektDetailProvider(12));
        QVERIFY(warteBis([&] { return u.textVon("projekt-titel") == u"P-2026-014 · Frühlingsgala"; }));
    }
};

QUORVEL_TEST(ProjektSeiteTest)
#include "test_projekt_seite.moc"
