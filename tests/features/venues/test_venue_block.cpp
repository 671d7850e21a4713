/*
 * Drives the venues tab of a project in a test window against a fake server and checks what each
 * venue's block shows and sends. Each test first sets the server's answers, then opens the tab,
 * clicks widgets found by their key and waits until the window or the request log shows the
 * result. The whole environment is rebuilt for each test and data row, so request counts start at
 * zero. Two kinds of data meet here: the project's own list with its copies, and the venue's
 * detail, which is fetched separately for the live view.
 */
#include "projektvenuestest.h"

#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "features/venues/presentation/projekt_venue_block.h"
#include "features/venues/presentation/projekt_venues_inhalt.h"
#include "features/venues/presentation/venue_providers.h"
#include "navigation/navigationcontroller.h"
#include "support/testmain.h"

#include <QDialog>
#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Covers the edge cases that liveAusVenue spells out: padded site_info, a contact without a name,
// sizes on both sides of 1024 bytes, a kind shown by its raw key, and three photos that are only
// counted.
const QByteArray hallenDetail = R"({"venue":{"id":11,"name":"Stadthalle","site_info":"  Schlüssel beim Hausmeister "},
 "kontakte":[{"name":"Ole Brandt","rolle":"Haustechnik","telefon":"0561 7","crew":true},{"name":"","email":"info@halle.de"}],
 "eigenschaften":[{"name":"Strom","wert":"CEE 63 A"}],
 "dateien":[{"id":1,"art":"foto","bytes":10},{"id":2,"art":"foto","bytes":10},{"id":3,"art":"foto","bytes":10},
            {"id":4,"art":"rigging","titel":"Punkte","bytes":1536,"crew":true},{"id":5,"art":"buehne","name":"b.pdf","bytes":1023}]})";

} // namespace

// Expectations lean on the entries in zweiOrteJson: 501 is the main place and linked to venue 11,
// 502 can become main, 503 differs from its venue.
class VenueBlockTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;

    // The route has to be set before the tab is built, because showing the tab starts the request.
    // Returns once the first card is there, so callers can look up widgets at once. The 7 is the
    // project key that liveAusVenue invalidates later.
    ProjektVenuesInhalt *tab(const QByteArray &antwort)
    {
        u->server.route("GET", venuesPfad, Antwort::json(antwort));
        auto *t = u->zeige(new ProjektVenuesInhalt(7, std::nullopt, nullptr, u->container), {1100, 1400});
        warteBis([&] { return finde(QStringLiteral("pv-karte"), t) != nullptr; });
        return t;
    }
    // Read from the window, not the tab, since the message bar belongs to the window.
    QString meldung() { return Meldungsleiste::von(u->fenster.get())->text(); }
    // Counts requests for the venue's detail, which only the live view needs; the list itself goes
    // to venuesPfad.
    int detailAnfragen() { return u->anfragenAn(QStringLiteral("/api/v1/venues/11")); }

private Q_SLOTS:
    // Qt runs this before each test function and each data row, and skips the test if the login
    // check fails here.
    void init()
    {
        u = std::make_unique<VenueUmgebung>(projektVenueNutzer);
        QVERIFY(u->angemeldet);
    }
    // Runs after failed tests too, so no window or pending request reaches the next one.
    void cleanup() { u.reset(); }

    // The main place among others cannot go first; as the only one it can.
    void hauptortEntfernen()
    {
        auto *t = tab(zweiOrteJson);
        // The button stays visible but disabled, and its tooltip tells the user what to do first.
        auto *weg = finde<Knopf>(QStringLiteral("pv-weg-501"), t);
        QVERIFY(!weg->isEnabled());
        QCOMPARE(weg->toolTip(), "Zuerst eine andere Venue zum Hauptort machen – es rückt nichts von selbst nach.");
        QVERIFY(finde(QStringLiteral("pv-haupt-pflicht"), t));
        // Only the current main place has the lit star and no button to make it main; 502 has the
        // plain star and the button.
        QVERIFY(finde(QStringLiteral("pv-stern-an-501"), t));
        QVERIFY(finde(QStringLiteral("pv-stern-502"), t));
        QVERIFY(!finde(QStringLiteral("pv-haupt-501"), t));
        QCOMPARE(finde<Knopf>(QStringLiteral("pv-haupt-502"), t)->toolTip(), "Name und Anschrift im Projekt werden die dieser Venue");
        QVERIFY(finde<Knopf>(QStringLiteral("pv-weg-503"), t)->isEnabled());
        speichereBild(t, QStringLiteral("projekt-venues"));

        // A second environment in the same test, so the tab loads a different list from scratch.
        // The earlier tab belongs to the old environment, hence t is fetched anew.
        u = std::make_unique<VenueUmgebung>(projektVenueNutzer);
        t = tab(R"({"venues":[{"id":501,"venue_id":11,"hauptort":true,"kopie":{"name":"Stadthalle"}}]})");
        QVERIFY(finde<Knopf>(QStringLiteral("pv-weg-501"), t)->isEnabled());
        QVERIFY(!finde(QStringLiteral("pv-haupt-pflicht"), t));
    }

    void entfernen()
    {
        auto *t = tab(zweiOrteJson);
        // The answer still lists 503, so success is judged by the message and the request, not by
        // the block going away.
        u->server.route("POST", venuesPfad + QStringLiteral("/503/weg"), Antwort::json(zweiOrteJson));
        klicke(finde(QStringLiteral("pv-weg-503"), t));
        // Removal takes a second step: the click only opens the question, and the request follows
        // its confirmation.
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains("Venue aus dem Projekt entfernen?"));
        QVERIFY(texteIn(frage).contains("Die Venue selbst bleibt erhalten."));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return meldung() == u"Venue aus dem Projekt entfernt."; }));
        // Checked after the message has appeared, when the request is sure to be in the log.
        QCOMPARE(u->letzteNach(venuesPfad + QStringLiteral("/503/weg")).methode, "POST");
    }

    void titel_data()
    {
        QTest::addColumn<QString>("kopiertAm");
        QTest::addColumn<QString>("titel");
        QTest::newRow("Datum") << "2024-05-03T10:00:00" << "Die Venue hat sich geändert. Im Projekt gilt noch die Kopie vom 03.05.2024:";
        QTest::newRow("leer") << "" << "Die Venue hat sich geändert. Im Projekt gilt noch die Kopie:";
        // A partial date counts as none: "2024-05" lacks the day, so the title drops "vom" and the
        // date just as it does for an empty value.
        QTest::newRow("kurz") << "2024-05" << "Die Venue hat sich geändert. Im Projekt gilt noch die Kopie:";
    }
    void titel()
    {
        QFETCH(QString, kopiertAm);
        QFETCH(QString, titel);
        // Calls the title function directly; no tab is needed for it.
        QCOMPARE(venue_block::unterschiedTitel(kopiertAm), titel);
    }

    // The drift box labels each field by the server, our table or its key; empty values as "–".
    void unterschiede()
    {
        auto *t = tab(zweiOrteJson);
        QWidget *kasten = finde(QStringLiteral("pv-unterschied-503"), t);
        QVERIFY(kasten);
        // Compares the complete list, so order and count matter too: the title first, then one
        // line for each differing field. "tor" appears as its raw key.
        QCOMPARE(texteIn(kasten), (QStringList{"Die Venue hat sich geändert. Im Projekt gilt noch die Kopie:",
                                              "Straße: im Projekt «–», in der Venue «Am Ring 3»",
                                              "tor: im Projekt «Nord», in der Venue «Süd»",
                                              "Stadt: im Projekt «Kassel», in der Venue «Baunatal»"}));
        QVERIFY(finde(QStringLiteral("pv-aktualisieren-503"), t));
        // 501 matches its venue, so it gets no box at all.
        QVERIFY(!finde(QStringLiteral("pv-unterschied-501"), t));
        QStringList zeilen = texteIn(finde(QStringLiteral("pv-501"), t));
        // Street, postcode with city, and country are joined into one line; 503 below has only its
        // city and shows it without stray separators.
        QVERIFY(zeilen.contains("Hauptstr. 1, 34117 Kassel · Deutschland"));
        QVERIFY(zeilen.contains("Zufahrt / Anlieferung"));
        QVERIFY(zeilen.contains("Der Hauptort steht immer im Dispoblatt."));
        zeilen = texteIn(finde(QStringLiteral("pv-503"), t));
        QVERIFY(zeilen.contains("Kassel"));
        QVERIFY(zeilen.contains("–")); // no phone
        QVERIFY(!zeilen.contains("Zufahrt / Anlieferung"));
    }

    // Name, link, badge, live view by the venue's state.
    void zustand_data()
    {
        // A fragment of JSON members without braces, spliced into the entry that zustand builds.
        QTest::addColumn<QByteArray>("pv");
        QTest::addColumn<QString>("marke");
        QTest::addColumn<bool>("verlinkt");
        QTest::addColumn<bool>("aktiv");
        // Id 0 means no linked venue: no link and no live view, yet the drift box shows, since
        // venue_aktiv is absent and that does not count as inactive.
        QTest::newRow("ohne Venue") << QByteArray(R"("venue_id":0)") << QString() << false << true;
        QTest::newRow("stillgelegt, aktiv") << QByteArray(R"("venue_id":11,"venue_status":"stillgelegt","venue_aktiv":true)")
                                           << "Venue stillgelegt" << true << true;
        // With an empty status the badge falls back to a wording that covers both possible
        // reasons.
        QTest::newRow("inaktiv") << QByteArray(R"("venue_id":11,"venue_status":"","venue_aktiv":false)")
                                 << "Venue stillgelegt oder gelöscht" << false << false;
        QTest::newRow("gelöscht") << QByteArray(R"("venue_id":11,"venue_status":"geloescht","venue_aktiv":false)")
                                  << "Venue gelöscht" << false << false;
    }
    void zustand()
    {
        QFETCH(QByteArray, pv);
        QFETCH(QString, marke);
        QFETCH(bool, verlinkt);
        QFETCH(bool, aktiv);
        // The fixed parts supply the commas on either side of the fragment, so a row must neither
        // begin nor end with one.
        auto *t = tab(R"({"venues":[{"id":5,"hauptort":true,"kopie":{"name":"Halle"},)" + pv
                      + R"(,"unterschiede":[{"feld":"name","kopie":"Halle","venue":"Saal"}]}]})");
        QCOMPARE(finde(QStringLiteral("pv-name-5"), t) != nullptr, verlinkt);
        QCOMPARE(finde(QStringLiteral("pv-live-11"), t) != nullptr, verlinkt);
        // The drift shows, and can be resolved, only while the venue is active.
        QCOMPARE(finde(QStringLiteral("pv-unterschied-5"), t) != nullptr, aktiv);
        QCOMPARE(finde(QStringLiteral("pv-aktualisieren-5"), t) != nullptr, aktiv);
        auto *status = finde(QStringLiteral("pv-status-5"), t);
        // A missing badge reads as an empty string, which is what the row without a venue expects.
        QCOMPARE(status ? angezeigterText(status) : QString(), marke);
        // The list must hold "Halle" as a whole text, so the heading is the project's copy and not
        // the venue's newer "Saal".
        QVERIFY(sichtbareTexte(finde(QStringLiteral("pv-5"), t)).contains("Halle"));
        if (verlinkt) {
            klicke(finde(QStringLiteral("pv-name-5"), t));
            // The link leads to the venue's id 11, not to the project entry's id 5.
            QCOMPARE(zielText(u->container.read(navigationProvider).aktuell), zielText(VenueZiel{11}));
        }
    }

    // The live view asks for the venue only while shown, and again after hiding and showing;
    // a reload of the tab keeps it open.
    void liveAusVenue()
    {
        u->server.route("GET", "/api/v1/venues/11", Antwort::json(hallenDetail));
        auto *t = tab(zweiOrteJson);
        // Lets pending work finish first; otherwise the zero below would only prove that no
        // request had gone out yet.
        SeitenUmgebung::ruhe();
        QCOMPARE(detailAnfragen(), 0);
        // The same pointer is clicked again after the reload, which works only because the block
        // is updated in place and not rebuilt.
        auto *knopf = finde<TextKnopf>(QStringLiteral("pv-live-11"), t);
        klicke(knopf);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("pv-live-inhalt-11"), t) != nullptr; }));
        QCOMPARE(knopf->text(), "Live aus der Venue ausblenden");
        const QStringList texte = texteIn(finde(QStringLiteral("pv-live-inhalt-11"), t));
        // The first text is skipped, the rest must match exactly. The hint keeps its spaces, the
        // nameless contact starts with the separator, 1536 bytes read as 2 KB while 1023 stay in
        // bytes, and "buehne" remains a raw key.
        QCOMPARE(texte.mid(1), (QStringList{"Kontakte", "Ole Brandt · Haustechnik · 0561 7", " · info@halle.de", "Eigenschaften",
                                           "Strom: CEE 63 A", "Hinweise vor Ort", "  Schlüssel beim Hausmeister ", "Pläne",
                                           "Punkte · Rigging · 2 KB · Für die Crew", "b.pdf · buehne · 1023 Byte", "3 Fotos",
                                           "Die Fotos stehen auf der Seite der Venue."}));
        QCOMPARE(detailAnfragen(), 1);
        speichereBild(u->fenster.get(), QStringLiteral("projekt-venues-live"));

        // A reload keeps the block and its open view.
        u->container.invalidate(projektVenuenProvider(7));
        // Two requests: the first load and the one caused by the invalidation. The pause after it
        // gives the tab time to take in the new list.
        QVERIFY(warteBis([&] { return u->anfragenAn(venuesPfad) == 2; }));
        SeitenUmgebung::ruhe();
        QVERIFY(finde(QStringLiteral("pv-live-inhalt-11"), t));

        klicke(knopf);
        QCOMPARE(knopf->text(), "Live aus der Venue zeigen");
        QVERIFY(!finde(QStringLiteral("pv-live-inhalt-11"), t));
        // The hidden view let the detail go once the event loop turned.
        SeitenUmgebung::ruhe();
        klicke(knopf);
        QVERIFY(warteBis([&] { return detailAnfragen() == 2; }));
    }

    void liveFehler()
    {
        u->server.route("GET", "/api/v1/venues/11", Antwort::fehler(500, QStringLiteral("server_error")));
        auto *t = tab(zweiOrteJson);
        klicke(finde(QStringLiteral("pv-live-11"), t));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("pv-live-fehler-11"), t) != nullptr; }));
        // The wording is left open; it only has to say something.
        QVERIFY(!finde<QLabel>(QStringLiteral("pv-live-fehler-11"), t)->text().isEmpty());
        // A failed detail stays inside its block: the other venues' actions remain usable.
        QVERIFY(finde<Knopf>(QStringLiteral("pv-haupt-502"), t)->isEnabled());
    }

    void leereVenue()
    {
        // Spaces alone count as no hint, and the absent lists count as empty, so the placeholder
        // sentence appears.
        u->server.route("GET", "/api/v1/venues/11", Antwort::json(R"({"venue":{"id":11,"name":"Leer","site_info":"  "}})"));
        auto *t = tab(zweiOrteJson);
        klicke(finde(QStringLiteral("pv-live-11"), t));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("pv-live-inhalt-11"), t) != nullptr; }));
        QVERIFY(texteIn(finde(QStringLiteral("pv-live-inhalt-11"), t)).contains("Zu dieser Venue ist noch nichts hinterlegt."));
    }

    // The block's buttons and the dispatch box send their calls.
    void aktionen_data()
    {
        // Each row gives the button's key, the path below venuesPfad, the exact body and the
        // message; an empty message means none is checked.
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("koerper");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Hauptort") << "pv-haupt-502" << "/502/haupt" << QByteArray() << "Hauptort gewechselt.";
        QTest::newRow("aktualisieren") << "pv-aktualisieren-503" << "/503/aktualisieren" << QByteArray()
                                       << "Aus der Venue aktualisiert.";
        // The box is off for 503 in the list, so one click sends the new state, as the string "1".
        QTest::newRow("Dispo") << "pv-dispo-503" << "/503/dispo" << QByteArray(R"({"in_dispo":"1"})") << QString();
    }
    void aktionen()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, pfad);
        QFETCH(QByteArray, koerper);
        QFETCH(QString, meldung);
        auto *t = tab(zweiOrteJson);
        u->server.route("POST", venuesPfad + pfad, Antwort::json(zweiOrteJson));
        klicke(finde(schluessel, t));
        // Two requests for the list: the first load and the re-read after the action. The path of
        // the POST is longer and is not counted here.
        QVERIFY(warteBis([&] { return u->anfragenAn(venuesPfad) == 2 && !t->beschaeftigt(); }));
        QCOMPARE(u->letzteNach(venuesPfad + pfad).body, koerper);
        // The fetched column hides the method of the same name, so the method needs this->.
        if (!meldung.isEmpty())
            QVERIFY(warteBis([&] { return this->meldung() == meldung; }));
    }
};

// The moc include below is required because the Q_OBJECT class is defined in this .cpp.
QUORVEL_TEST(VenueBlockTest)

#include "test_venue_block.moc"
