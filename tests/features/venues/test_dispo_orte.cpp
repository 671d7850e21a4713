/*
 * Checks the card that lists a project's places on the dispatch sheet. A test gives karte() the
 * server's JSON, which sets the route and shows the card; ort() then waits for the first box, and
 * from there on the other widgets can be looked up without waiting. The environment in `u` is
 * built anew for each test and data row, and a test that needs another user replaces it before
 * calling karte().
 */
#include "projektvenuestest.h"

#include "core/ui/kasten.h"
#include "features/venues/presentation/dispo_orte_karte.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

} // namespace

class DispoOrteKarteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;

    // The route is set before the card is made, so that its first load already finds the answer.
    DispoOrteKarte *karte(const QByteArray &antwort)
    {
        u->server.route("GET", venuesPfad, Antwort::json(antwort));
        return u->zeige(new DispoOrteKarte(7, nullptr, u->container), {900, 700});
    }
    // The box of an assignment once the card shows it.
    QWidget *ort(QWidget *k, int id)
    {
        // The lambda stores what it finds, so the last lookup is also the result. On a timeout
        // this stays null, which is why callers verify the box before using it.
        QWidget *box = nullptr;
        warteBis([&] { return (box = finde(QStringLiteral("dispo-ort-%1").arg(id), k)) != nullptr; });
        return box;
    }

private Q_SLOTS:
    void init()
    {
        u = std::make_unique<VenueUmgebung>(projektVenueNutzer);
        QVERIFY(u->angemeldet);
    }
    void cleanup() { u.reset(); }

    // The places in dispatch order (the main place first, though not "in_dispo"), the count of
    // hidden ones and the entries away from the main place.
    void orte()
    {
        DispoOrteKarte *k = karte(zweiOrteJson);
        QWidget *haupt = ort(k, 501);
        QWidget *zelt = finde(QStringLiteral("dispo-ort-502"), k);
        QVERIFY(haupt && zelt);
        QVERIFY(!finde(QStringLiteral("dispo-ort-503"), k));
        QVERIFY(haupt->y() < zelt->y());
        // The country code "DE" is written out as a name, and the access note gets its own prefix.
        // The tent below has neither phone nor access note and therefore shows two texts fewer.
        QCOMPARE(sichtbareTexte(haupt), (QStringList{"Stadthalle", "Hauptort", "Hauptstr. 1, 34117 Kassel · Deutschland", "0561 100",
                                             "Zufahrt: Tor 2"}));
        QCOMPARE(sichtbareTexte(zelt), (QStringList{"Festzelt", "Auestr. 9, 1010 Wien · Österreich"}));
        // Only 503 is neither the main place nor marked "in_dispo", so the count is 1 and the
        // sentence is in the singular.
        QCOMPARE(finde<QLabel>(QStringLiteral("dispo-orte-ausgeblendet"), k)->text(),
                 "1 weitere Venue des Projekts steht nicht im Dispoblatt (Haken «In Dispo anzeigen» im Reiter «Venues»).");
        // Phase 71 is bound to 502 and is listed. Milestone 73 is bound to 501, the main place,
        // and phase 72 names no venue, so both are left out.
        QVERIFY(finde(QStringLiteral("dispo-eintrag-phase-71"), k));
        QVERIFY(!finde(QStringLiteral("dispo-eintrag-meilenstein-73"), k));
        QVERIFY(!finde(QStringLiteral("dispo-eintrag-phase-72"), k));
        // Both days lie in June 2026, so month and year are written once. The address here goes
        // without the country that the box shows.
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("dispo-eintrag-phase-71"), k)),
                 (QStringList{"02.–03.06.2026", "Aufbau", "Festzelt", "Auestr. 9, 1010 Wien"}));
        speichereBild(k, QStringLiteral("dispo-orte"));
    }

    // Only the main place: one tinted box and nothing more.
    void nurHauptort()
    {
        // The country alone makes no address line: without street and city, "XX" is not shown. The
        // milestone names no venue, so the schedule heading is missing too.
        DispoOrteKarte *k = karte(R"({"venues":[{"id":1,"venue_id":3,"hauptort":true,"kopie":{"name":"Halle","country":"XX"}}],
                                      "eintraege":[{"typ":"meilenstein","id":4,"name":"Abnahme","von":"2026-01-02","bis":"2026-01-02"}]})");
        QVERIFY(ort(k, 1));
        QCOMPARE(sichtbareTexte(ort(k, 1)), (QStringList{"Halle", "Hauptort"}));
        QVERIFY(!finde(QStringLiteral("dispo-orte-ausgeblendet"), k));
        QVERIFY(!texteIn(k).contains("Orte im Zeitplan"));
    }

    // A known code becomes a name, an unknown one is shown as it is, and an empty one also drops
    // the separating dot.
    void land_data()
    {
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("AT") << "AT" << "Ring 1, Wien · Österreich";
        QTest::newRow("XX") << "XX" << "Ring 1, Wien · XX";
        QTest::newRow("ohne") << "" << "Ring 1, Wien";
    }
    void land()
    {
        QFETCH(QString, land);
        QFETCH(QString, zeile);
        const QByteArray json = QStringLiteral(R"({"venues":[{"id":1,"hauptort":true,"kopie":{"name":"H","street":"Ring 1","city":"Wien","country":"%1"}}]})")
                                    .arg(land)
                                    .toUtf8();
        DispoOrteKarte *k = karte(json);
        QVERIFY(ort(k, 1));
        // Index 2 is the address, after the name and the main place badge. value() gives an empty
        // text if the list is shorter, so the comparison fails instead of the program.
        QCOMPARE(sichtbareTexte(ort(k, 1)).value(2), zeile);
    }

    void zweiAusgeblendet()
    {
        // A missing "in_dispo" counts as not ticked: 2 and 3 are hidden, the main place is not
        // counted.
        DispoOrteKarte *k = karte(R"({"venues":[{"id":1,"hauptort":true,"kopie":{"name":"A"}},{"id":2,"kopie":{"name":"B"}},
                                                 {"id":3,"kopie":{"name":"C"}}]})");
        QVERIFY(ort(k, 1));
        QCOMPARE(finde<QLabel>(QStringLiteral("dispo-orte-ausgeblendet"), k)->text(),
                 "2 weitere Venues des Projekts stehen nicht im Dispoblatt (Haken «In Dispo anzeigen» im Reiter «Venues»).");
    }

    // No room: a project without venues, an unreadable answer, a server without venues.
    void keinPlatz_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("ohne Venues") << projektVenueNutzer << QByteArray(R"({"venues":[]})");
        QTest::newRow("ohne id") << projektVenueNutzer << QByteArray(R"({"venues":[{"venue_id":3,"hauptort":true}]})");
        // The answer itself would fill the card; what is missing is the right "venues.view", and
        // the admin role does not make up for it.
        QTest::newRow("Server ohne Venues") << QByteArray(R"({"id":1,"name":"Vera","role":"admin","rechte":["projects.view"]})")
                                            << zweiOrteJson;
    }
    void keinPlatz()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(QByteArray, antwort);
        u = std::make_unique<VenueUmgebung>(nutzer);
        QVERIFY(u->angemeldet);
        DispoOrteKarte *k = karte(antwort);
        // The row with the other user must not even ask the server, so there is no request to wait
        // for.
        const bool gefragt = nutzer == projektVenueNutzer;
        if (gefragt)
            QVERIFY(warteBis([&] { return u->anfragenAn(venuesPfad) == 1; }));
        // The card must still be hidden after the answer has had time to arrive, and a late
        // request would have been counted by then.
        SeitenUmgebung::ruhe();
        QVERIFY(!k->isVisible());
        if (!gefragt)
            QCOMPARE(u->anfragenAn(venuesPfad), 0);
    }
};

QUORVEL_TEST(DispoOrteKarteTest)

#include "test_dispo_orte.moc"
