/*
 * Shows the venue list page in a test window and checks what it draws and which requests it sends
 * to a fake server. Page and tests meet in the container: it holds the filter and the loaded list,
 * so a test can set the filter before the page exists and read it after the page is gone. The
 * usual order is route, filter, page, then input and a look at the request log. The search delay
 * runs on a clock that the tests wind forward by hand, so its limits are checked to the
 * millisecond.
 */
#include "venuetest.h"

#include "core/storage/storage_providers.h"
#include "core/ui/asyncview.h"
#include "core/ui/blaetterleiste.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/suchfeld.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "features/venues/presentation/venue_marke.h"
#include "features/venues/presentation/venue_providers.h"
#include "features/venues/presentation/venues_inhalt.h"
#include "navigation/navigationcontroller.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// Lets leer_data() carry a whole filter in one column; QTest stores column values by their meta
// type.
Q_DECLARE_METATYPE(quorvel::venues::VenueFilter)

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString venuesPfad = QStringLiteral("/api/v1/venues");

// Builds one page of the list answer from finished venue objects. A negative `gesamt` stands for
// the number of venues passed in, so two venues without further arguments give gesamt 2, seite 1,
// seiten 1, while an explicit total may exceed the rows, as 71 with one row.
QByteArray seiteJson(const QList<QByteArray> &venues, int gesamt = -1, int seite = 1, int seiten = 1)
{
    QByteArray json = "{\"venues\":[";
    for (int i = 0; i < venues.size(); ++i)
        json += (i ? "," : "") + venues.at(i);
    return json + "],\"gesamt\":" + QByteArray::number(gesamt < 0 ? venues.size() : gesamt)
           + ",\"seite\":" + QByteArray::number(seite) + ",\"seiten\":" + QByteArray::number(seiten) + "}";
}

// The name goes into the JSON unescaped, so it must not contain quotes or backslashes. Both
// coordinates are set, so these rows carry no "Position fehlt" badge.
QByteArray venueJson(int id, const char *name)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"name\":\"" + name + "\",\"city\":\"Bonn\",\"lat\":50.7,\"lng\":7.1}";
}

} // namespace

class VenuesInhaltTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;

    // Sets the answer first and builds the page second, because the page loads on its own once it
    // is shown. A test that wants a certain filter has to set it before calling this. The returned
    // page belongs to the test window and dies with it.
    VenuesInhalt *zeigeSeite(const QByteArray &antwort)
    {
        u->server.route("GET", venuesPfad, Antwort::json(antwort));
        auto *seite = u->zeige(new VenuesInhalt(nullptr, u->container));
        if (!warteBis([&] { return !u->container.read(venueListeProvider).isLoading(); }))
            haengt("Venue-Liste");
        SeitenUmgebung::ruhe();
        return seite;
    }
    // The named widget is the search field around the line edit; keys and text belong to the line
    // edit inside.
    QLineEdit *suchzeile(QWidget *seite) { return finde(QStringLiteral("venue-suche-liste"), seite)->findChild<QLineEdit *>(); }
    // Reads the shared state and not the page, so it still answers after the window has been
    // destroyed.
    VenueFilter filter() { return u->container.read(venueFilterProvider); }

private Q_SLOTS:
    // QTest calls this before each test function and each data row, so filter, routes and request
    // log start fresh. If the sign-in fails here, the test function itself is not run.
    void init()
    {
        u = std::make_unique<VenueUmgebung>();
        QVERIFY(u->angemeldet);
    }
    // Tears the environment down before the next init(). Without it, the assignment there would
    // build the new environment while the old one still exists.
    void cleanup() { u.reset(); }

    // The expected texts stand in the order in which the row shows them: name, badges, address,
    // then the counters.
    void zeilen_data()
    {
        QTest::addColumn<QByteArray>("venue");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<bool>("gedimmt");
        // Photos and plans share the last counter, 3 + 2 = 5. The project count arrives as a
        // string and must still be read as 4.
        QTest::newRow("voll") << QByteArray(R"({"id":1,"name":"Stadthalle Godesberg","street":"Koblenzer Str. 80","zip":"53177","city":"Bonn",)"
                                            R"("lat":50.68,"lng":7.15,"kontakte":2,"projekte":"4","fotos":3,"plaene":2})")
                              << QStringList{"Stadthalle Godesberg", "Koblenzer Str. 80, 53177 Bonn", "2", "4", "5"} << false;
        // A longitude without a latitude counts as no position. The missing address becomes a dash
        // and the missing counters become 0.
        QTest::newRow("nur Länge") << QByteArray(R"({"id":2,"name":"Halle","lng":7.1})")
                                   << QStringList{"Halle", "Position fehlt", "–", "0", "0", "0"} << false;
        // Both badges at once, "stillgelegt" ahead of "Position fehlt". Being out of use dims the
        // row; the missing position alone, as in the row above, does not.
        QTest::newRow("stillgelegt ohne Position") << QByteArray(R"({"id":3,"name":"Reithalle","city":"Dresden","is_active":0})")
                                                   << QStringList{"Reithalle", "stillgelegt", "Position fehlt", "Dresden", "0", "0", "0"}
                                                   << true;
        // Tags in a name or city have to come out as they came in, as plain letters.
        QTest::newRow("Auszeichnung als Text") << QByteArray(R"({"id":4,"name":"<b>Halle</b>","city":"<i>Bonn</i>","lat":1,"lng":2})")
                                               << QStringList{"<b>Halle</b>", "<i>Bonn</i>", "0", "0", "0"} << false;
    }
    void zeilen()
    {
        QFETCH(QByteArray, venue);
        QFETCH(QStringList, texte);
        QFETCH(bool, gedimmt);
        auto *seite = zeigeSeite(seiteJson({venue}));
        // The cast gives null if the first entry is no table row; the check below stops the test
        // before it is used.
        auto *zeile = qobject_cast<TabellenZeile *>(seite->tabelle()->zeilen()->zeile(0));
        QVERIFY(zeile);
        QVERIFY(zeile->objectName().startsWith("venue-zeile-"));
        QCOMPARE(gezeigteTexte(zeile), texte);
        QCOMPARE(zeile->gedimmt(), gedimmt);
        // The warning look must match in both directions: set on "Position fehlt", not set on a
        // badge such as "stillgelegt".
        for (auto *marke : zeile->findChildren<VenueMarke *>())
            QCOMPARE(marke->warnung(), marke->text() == u"Position fehlt");
        // The QByteArray makes this a comparison of contents; two plain char pointers would
        // compare addresses.
        if (QTest::currentDataTag() == QByteArray("voll"))
            speichereBild(u->fenster.get(), QStringLiteral("venues-eine-zeile"));
    }

    // The title counts the server's total and not the rows received: the second case sends one
    // venue and a total of 71. The first case covers the singular.
    void titelUndNeu_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<int>("gesamt");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<bool>("neu");
        QTest::newRow("eine") << venueNutzer << 1 << "1 Venue" << true;
        QTest::newRow("ohne Bearbeiten") << venueNurLesen << 71 << "71 Venues" << false;
    }
    void titelUndNeu()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(int, gesamt);
        QFETCH(QString, titel);
        QFETCH(bool, neu);
        // The user is exchanged before the page is built, so the page starts out with these
        // rights.
        u->sitzung.ladeNutzerNeu(nutzer);
        auto *seite = zeigeSeite(seiteJson({venueJson(7, "Halle")}, gesamt));
        QCOMPARE(seite->objectName(), "bereich-venues");
        QCOMPARE(seite->kopf()->titel(), titel);
        // Without the right to edit, the button has to be absent altogether, not just disabled.
        QCOMPARE(finde(QStringLiteral("venue-neu"), seite) != nullptr, neu);
        // Opening a venue is expected for both users, so the right to view is enough.
        klicke(finde(QStringLiteral("venue-zeile-7"), seite));
        QCOMPARE(zielText(u->container.read(navigationProvider).aktuell), "VenueZiel(7)");
        // The row click changed the navigation target, but the page still stands in the test
        // window, so its button can be pressed next.
        if (neu) {
            klicke(finde(QStringLiteral("venue-neu"), seite));
            QCOMPARE(zielText(u->container.read(navigationProvider).aktuell), "VenueFormZiel()");
        }
    }

    // "Noch keine Venues angelegt." may appear just when nothing narrows the list. Each of the
    // three filters alone has to switch to the other text, since venues may exist outside the
    // filter.
    void leer_data()
    {
        QTest::addColumn<VenueFilter>("filter");
        QTest::addColumn<QString>("text");
        QTest::newRow("ohne Filter") << VenueFilter{} << "Noch keine Venues angelegt.";
        QTest::newRow("stillgelegte") << VenueFilter{.stillgelegte = true} << "Keine Venues gefunden.";
        QTest::newRow("ohne Position") << VenueFilter{.ohnePosition = true} << "Keine Venues gefunden.";
        QTest::newRow("Suche") << VenueFilter{.suche = "x"} << "Keine Venues gefunden.";
    }
    void leer()
    {
        QFETCH(VenueFilter, filter);
        QFETCH(QString, text);
        u->container.read(venueFilterProvider.notifier()).setze(filter);
        auto *seite = zeigeSeite(seiteJson({}));
        QCOMPARE(finde<QLabel>(QStringLiteral("leer-hinweis"), seite)->text(), text);
        QCOMPARE(seite->kopf()->titel(), "0 Venues");
    }

    // Covers both kinds of failure: the first load, which has nothing to show but the error, and a
    // later reload, which must not take away what is already there.
    void ersterFehlerUndFehlerBeimNachladen()
    {
        u->server.route("GET", venuesPfad, Antwort::fehler(500, "server_error", {"Datenbank weg"}));
        auto *seite = u->zeige(new VenuesInhalt(nullptr, u->container));
        auto *ansicht = finde<AsyncViewBasis>(QStringLiteral("venue-liste"), seite);
        QVERIFY(warteBis([&] { return ansicht->zeigt() == AsyncViewBasis::Zeigt::fehler; }));
        QVERIFY(texteIn(ansicht).contains("Datenbank weg"));
        // No total is known yet, so the title carries no number.
        QCOMPARE(seite->kopf()->titel(), "Venues");
        // Half a minute on the test clock must not lead to a second request by itself; the next
        // one comes from the button.
        u->uhr.vorspulen(30000);
        SeitenUmgebung::ruhe();
        QCOMPARE(u->anfragenAn(venuesPfad), 1);
        u->server.route("GET", venuesPfad, Antwort::json(seiteJson({venueJson(1, "Nord"), venueJson(2, "Süd")})));
        klicke(finde(QStringLiteral("erneut-versuchen"), ansicht));
        QVERIFY(warteBis([&] { return ansicht->zeigt() == AsyncViewBasis::Zeigt::daten; }));
        QCOMPARE(u->anfragenAn(venuesPfad), 2);
        // A failed reload keeps the rows and the title.
        u->server.route("GET", venuesPfad, Antwort::fehler(500, "server_error"));
        u->container.invalidate(venueListeProvider);
        // The provider does report the error here. The checks below show that the view goes on
        // with the earlier data all the same.
        QVERIFY(warteBis([&] { return u->container.read(venueListeProvider).hasError(); }));
        SeitenUmgebung::ruhe();
        QCOMPARE(ansicht->zeigt(), AsyncViewBasis::Zeigt::daten);
        QVERIFY(finde(QStringLiteral("venue-zeile-2"), seite));
        QCOMPARE(seite->kopf()->titel(), "2 Venues");
    }

    // The search waits for 350 ms without a key. After " Hal" and 300 ms, "le " starts the wait
    // again, so 349 ms later nothing has been sent although 649 ms have passed since the first
    // keys; one more millisecond sends it.
    void sucheNachEinerPause()
    {
        u->container.read(venueFilterProvider.notifier()).setze({.seite = 2, .stillgelegte = true});
        auto *seite = zeigeSeite(seiteJson({venueJson(1, "Halle")}, 60, 2, 3));
        // Drops the request of the first load, so that the counts below belong to the typing.
        u->server.leereLog();
        QLineEdit *zeile = suchzeile(seite);
        zeile->setFocus();
        QTest::keyClicks(zeile, QStringLiteral(" Hal"));
        u->uhr.vorspulen(300);
        QTest::keyClicks(zeile, QStringLiteral("le "));
        u->uhr.vorspulen(349);
        SeitenUmgebung::ruhe();
        QCOMPARE(u->anfragenAn(venuesPfad), 0);
        u->uhr.vorspulen(1);
        // Waits for at least one request and counts again after things have settled, so that a
        // surplus second one would be noticed.
        QVERIFY(warteBis([&] { return u->anfragenAn(venuesPfad) >= 1; }));
        SeitenUmgebung::ruhe();
        QCOMPARE(u->anfragenAn(venuesPfad), 1);
        // The blanks around the word are cut off, the tick for venues out of use survives, and the
        // page falls back from 2 to 1, which the query leaves out.
        QCOMPARE(u->letzteNach(venuesPfad).abfrage(), "q=Halle&inaktiv=1");
        // The second pair of parentheses keeps the preprocessor from splitting the braces at their
        // commas.
        QVERIFY((filter() == VenueFilter{.seite = 1, .stillgelegte = true, .suche = "Halle"}));
    }

    // Destroys the page while a search is still waiting for its pause. The wait has to end with
    // the page: no request and no change to the filter, even 1000 ms later.
    void seiteWegVorDerPause()
    {
        // QPointer turns null when the page is deleted, which proves that it died with the window.
        QPointer<VenuesInhalt> seite = zeigeSeite(seiteJson({venueJson(1, "Halle")}));
        QTest::keyClicks(suchzeile(seite), QStringLiteral("Halle"));
        const int vorher = u->anfragenAn(venuesPfad);
        u->fenster.reset();
        QVERIFY(seite.isNull());
        u->uhr.vorspulen(1000);
        SeitenUmgebung::ruhe();
        QCOMPARE(u->anfragenAn(venuesPfad), vorher);
        QCOMPARE(filter().suche, QString());
    }

    // The filter outlives the page, so a page built anew has to show the stored search text and
    // use it in its very first request.
    void sucheBleibtBeimWiederkommen()
    {
        u->container.read(venueFilterProvider.notifier()).setze({.suche = "Oper"});
        auto *seite = zeigeSeite(seiteJson({venueJson(1, "Alte Oper")}));
        QCOMPARE(suchzeile(seite)->text(), "Oper");
        QCOMPARE(u->letzteNach(venuesPfad).abfrage(), "q=Oper");
    }

    // `haken` is the object name of the tick box. The queries name no page although the test
    // starts on page 4.
    void haken_data()
    {
        QTest::addColumn<QString>("haken");
        QTest::addColumn<QString>("query");
        QTest::newRow("ohne Position") << "venue-ohne-position" << "q=Halle&ohne_position=1";
        QTest::newRow("stillgelegte") << "venue-stillgelegte" << "q=Halle&inaktiv=1";
    }
    void haken()
    {
        QFETCH(QString, haken);
        QFETCH(QString, query);
        u->container.read(venueFilterProvider.notifier()).setze({.seite = 4, .suche = "Halle"});
        auto *seite = zeigeSeite(seiteJson({venueJson(1, "Halle")}, 100, 4, 4));
        // Counting from zero lets the two waits below stand for the first and the second click.
        u->server.leereLog();
        klicke(finde(haken, seite));
        QVERIFY(warteBis([&] { return u->anfragenAn(venuesPfad) == 1; }));
        QCOMPARE(u->letzteNach(venuesPfad).abfrage(), query); // page 1 again, the search kept
        QVERIFY(finde<Haken>(haken, seite)->an());
        klicke(finde(haken, seite));
        QVERIFY(warteBis([&] { return u->anfragenAn(venuesPfad) == 2; }));
        QCOMPARE(u->letzteNach(venuesPfad).abfrage(), "q=Halle");
    }

    void blaettern()
    {
        // Answers according to the page asked for. A missing "seite" reads as 0 and is raised to
        // 1. The venue takes the page number as its id, so venue-zeile-1 appears when page 1 has
        // arrived.
        u->server.route("GET", venuesPfad, [](const FakeServer::Anfrage &a) {
            const int n = std::max(1, a.query.queryItemValue(QStringLiteral("seite")).toInt());
            return Antwort::json(seiteJson({venueJson(n, "Halle")}, 70, n, 3));
        });
        auto *seite = u->zeige(new VenuesInhalt(nullptr, u->container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-zeile-1"), seite) != nullptr; }));
        Blaetterleiste *blaetter = seite->tabelle()->blaetterleiste();
        QCOMPARE(blaetter->text(), "Seite 1 von 3");
        // Visibility is asked relative to the page, so the result does not depend on the window
        // itself being on screen.
        QVERIFY(!blaetter->zurueck()->isVisibleTo(seite));
        QVERIFY(blaetter->weiter()->isVisibleTo(seite));
        klicke(blaetter->weiter());
        QVERIFY(warteBis([&] { return blaetter->text() == u"Seite 2 von 3"; }));
        QCOMPARE(u->letzteNach(venuesPfad).abfrage(), "seite=2");
        klicke(blaetter->weiter());
        QVERIFY(warteBis([&] { return blaetter->text() == u"Seite 3 von 3"; }));
        QVERIFY(blaetter->zurueck()->isVisibleTo(seite));
        QVERIFY(!blaetter->weiter()->isVisibleTo(seite));
        klicke(blaetter->zurueck());
        QVERIFY(warteBis([&] { return blaetter->text() == u"Seite 2 von 3"; }));
        // The new answer has a single page and must be in place before the filter changes, as that
        // change sends the request. With one page the whole bar disappears.
        u->server.route("GET", venuesPfad, Antwort::json(seiteJson({venueJson(1, "Halle")})));
        u->container.read(venueFilterProvider.notifier()).setze({});
        QVERIFY(warteBis([&] { return !blaetter->isVisibleTo(seite); }));
    }

    // A new session must not inherit the filter of the old one: page 3 and the tick are dropped,
    // which leaves an empty query.
    void andererServerVonVorn()
    {
        u->container.read(venueFilterProvider.notifier()).setze({.seite = 3, .stillgelegte = true});
        auto *seite = zeigeSeite(seiteJson({venueJson(1, "Halle")}, 70, 3, 3));
        QVERIFY(finde<Haken>(QStringLiteral("venue-stillgelegte"), seite)->an());
        u->server.leereLog();
        u->container.read(sitzungProvider.notifier()).neu();
        QVERIFY(warteBis([&] { return u->anfragenAn(venuesPfad) == 1; }));
        QCOMPARE(u->letzteNach(venuesPfad).abfrage(), QString());
        // The tick box is waited for separately, since the request may go out before the page has
        // followed the filter.
        QVERIFY(warteBis([&] { return !finde<Haken>(QStringLiteral("venue-stillgelegte"), seite)->an(); }));
    }

    void zeilenBleibenBeimNachladen()
    {
        auto *seite = zeigeSeite(seiteJson({venueJson(1, "Nord"), venueJson(2, "Süd")}));
        // The pointers remember the row widgets themselves. Had the reload replaced a row, the
        // lookup at the end would return another widget than the one kept here.
        QPointer<QWidget> nord = finde(QStringLiteral("venue-zeile-1"), seite);
        QPointer<QWidget> sued = finde(QStringLiteral("venue-zeile-2"), seite);
        u->server.route("GET", venuesPfad, Antwort::json(seiteJson({venueJson(1, "Nord"), venueJson(2, "Süd-West")})));
        u->container.invalidate(venueListeProvider);
        QVERIFY(warteBis([&] { return gezeigteTexte(sued).contains(QStringLiteral("Süd-West")); }));
        QCOMPARE(finde(QStringLiteral("venue-zeile-1"), seite), nord.data());
        QCOMPARE(finde(QStringLiteral("venue-zeile-2"), seite), sued.data());
    }

    // Makes a picture and compares nothing. The data mix the cases: the third venue has no
    // position, the fifth is out of use, and 70 venues on 3 pages bring up the paging bar.
    void bild()
    {
        QList<QByteArray> venues;
        const char *namen[] = {"Alte Feuerwache", "Beethovenhalle", "Capitol Mannheim", "Eventwerk Dresden", "Gewandhaus"};
        for (int i = 0; i < 5; ++i)
            venues.append("{\"id\":" + QByteArray::number(i + 1) + ",\"name\":\"" + namen[i]
                          + "\",\"street\":\"Hauptstr. " + QByteArray::number(i + 1) + "\",\"zip\":\"53111\",\"city\":\"Bonn\""
                          + (i == 2 ? "" : ",\"lat\":50.7,\"lng\":7.1") + (i == 4 ? ",\"is_active\":0" : "")
                          + ",\"kontakte\":" + QByteArray::number(i) + ",\"fotos\":2,\"plaene\":1}");
        zeigeSeite(seiteJson(venues, 70, 1, 3));
        speichereBild(u->fenster.get(), QStringLiteral("venues-liste"));
    }
};

// The class has Q_OBJECT and lives in a source file, so the .moc file included below must come
// after it.
QUORVEL_TEST(VenuesInhaltTest)

#include "test_venues_inhalt.moc"
