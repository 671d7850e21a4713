/*
 * Runs the venue providers and the venue action helpers against a fake server. A test sets its
 * routes first, then reads a provider or awaits a helper, and at last checks the value and often
 * the log of requests that arrived. Both classes build a new environment before each test and drop
 * it afterwards, so routes, log, clock and provider state do not leak from one test to the next.
 * The clock is moved by hand, which lets a test pass 30 seconds without waiting for them.
 */
#include "venuetest.h"

#include "core/api/apiexception.h"
#include "core/storage/storage_providers.h"
#include "features/venues/presentation/venue_aktionen.h"
#include "features/venues/presentation/venue_providers.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Reduces hits to their names in the order given, so one comparison covers the number of hits,
// their order and their names.
QStringList namen(const QList<AehnlicheVenue> &liste)
{
    QStringList n;
    for (const AehnlicheVenue &a : liste)
        n.append(a.name);
    return n;
}

} // namespace

class VenueProviderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;

private Q_SLOTS:
    // A failed check in init() makes Qt Test skip the test function, so no test runs without a
    // login.
    void init()
    {
        u = std::make_unique<VenueUmgebung>();
        QVERIFY(u->angemeldet);
    }
    void cleanup() { u.reset(); }

    // A failed list must stay failed: after the error the clock jumps 30 s, the 50 ms of real
    // waiting let the event loop run anything that came due, and the count must still be 1. A
    // retry on a timer would raise it to 2.
    void listeOhneWiederholung()
    {
        u->server.route("GET", "/api/v1/venues", Antwort::fehler(500, "server_error", {"kaputt"}));
        const AsyncValue<VenueSeite> liste = u->zustand(venueListeProvider);
        QVERIFY(liste.hasError());
        u->uhr.vorspulen(30000);
        QTest::qWait(50);
        QCOMPARE(u->anfragenAn("/api/v1/venues"), 1);
    }

    // A new session must throw away what belonged to the old one. The test first moves the filter
    // to page 3 with retired venues and marks the search as absent, so each later check would fail
    // if the old state survived.
    void andererServerBeginntVonVorn()
    {
        u->server.route("GET", "/api/v1/venues", Antwort::json(R"({"venues":[],"seite":3,"seiten":3})"));
        auto &filter = u->container.read(venueFilterProvider.notifier());
        filter.setze({.seite = 3, .stillgelegte = true});
        QCOMPARE(u->zustand(venueListeProvider).value().seite, 3);
        // Both deviations from the default filter show up in the query, `inaktiv=1` before
        // `seite=3`.
        QCOMPARE(u->letzteNach(QStringLiteral("/api/v1/venues")).abfrage(), "inaktiv=1&seite=3");
        u->container.read(venueSucheDaProvider.notifier()).nichtDa();
        QVERIFY(!u->container.read(venueSucheDaProvider));

        // Emptying the log makes the count of 1 below mean the request after the session change,
        // not the one for page 3.
        u->server.leereLog();
        u->container.read(sitzungProvider.notifier()).neu();
        QVERIFY(u->container.read(venueFilterProvider) == VenueFilter{});
        QVERIFY(u->container.read(venueSucheDaProvider));
        // Nothing here reads the list provider again; the request comes from the session change
        // itself. It arrives later, hence the wait.
        QVERIFY(warteBis([&] { return u->anfragenAn(QStringLiteral("/api/v1/venues")) == 1; }));
        // The default filter sends no parameters, so the empty query proves that the reload used
        // the reset filter.
        QCOMPARE(u->letzteNach(QStringLiteral("/api/v1/venues")).abfrage(), QString());
    }

    void laender_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("erstes");
        QTest::addColumn<int>("anzahl");
        // Three kinds of bad answer lead to the same built-in list of 56 countries, from DE to NZ:
        // a 404, an empty list and a body that is not JSON. The last row shows that a filled
        // server list replaces it whole: one entry, FR, and none of the 56 added.
        QTest::newRow("404") << QByteArray("{}") << 404 << "DE" << 56;
        QTest::newRow("leer") << QByteArray(R"({"laender":[]})") << 200 << "DE" << 56;
        QTest::newRow("kaputt") << QByteArray("nicht json") << 200 << "DE" << 56;
        QTest::newRow("vom Server") << QByteArray(R"({"laender":[{"code":"FR","name":"Frankreich"}]})") << 200 << "FR" << 1;
    }
    void laender()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, erstes);
        QFETCH(int, anzahl);
        u->server.route("GET", "/api/v1/venues/laender", Antwort::json(antwort, status));
        const AsyncValue<QList<Land>> laender = u->zustand(venueLaenderProvider);
        // Even the 404 and the unreadable body must not surface as an error, because the provider
        // answers with its own list instead.
        QVERIFY(!laender.hasError());
        QCOMPARE(laender.value().size(), anzahl);
        QCOMPARE(laender.value().first().code, erstes);
        // With 56 entries the last one must be NZ. With the single entry from the server, first
        // and last are the same, so `erstes` serves for both.
        QCOMPARE(laender.value().last().code, anzahl == 56 ? "NZ" : erstes);
    }

    // The version is the value of the parameter `v` wherever it stands: `?x=1&v=3` gives "3". An
    // address without a query or without `v` gives an empty string, not an error.
    void karteVersion_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("version");
        QTest::newRow("ohne ?") << "/api/v1/venues/4/karte" << "";
        QTest::newRow("v unter anderen") << "/api/v1/venues/4/karte?x=1&v=3" << "3";
        QTest::newRow("ohne v") << "/api/v1/venues/4/karte?x=1" << "";
    }
    void karteVersion()
    {
        QFETCH(QString, adresse);
        QFETCH(QString, version);
        QCOMPARE(venue_providers::karteVersion(adresse), version);
    }

    void schluesselNachWert()
    {
        // Two keys built separately from the same values must be equal and hash alike, or a hash
        // lookup with a new key would miss the stored entry. The extra parentheses keep the commas
        // inside the braces from splitting the macro's argument.
        QVERIFY((KarteSchluessel{4, "3"} == KarteSchluessel{4, "3"}));
        QCOMPARE(qHash(KarteSchluessel{4, "3"}), qHash(KarteSchluessel{4, "3"}));
        // The last value alone tells these two keys apart, so both variants of file 4 can be held
        // side by side. Unequal hashes are not demanded, since unequal keys may collide.
        QVERIFY(!(DateiSchluessel{1, 4, true} == DateiSchluessel{1, 4, false}));
        QCOMPARE(qHash(DateiSchluessel{1, 4, true}), qHash(DateiSchluessel{1, 4, true}));
    }

    // The provider hands out a function, which is called once before and once after the clock
    // moves. The difference must be exactly the 1500 ms of the test clock; real time would give
    // nearly 0.
    void uhrIstDieDesLaufs()
    {
        const QDateTime vorher = u->container.read(venueUhrProvider)();
        u->uhr.vorspulen(1500);
        QCOMPARE(vorher.msecsTo(u->container.read(venueUhrProvider)()), 1500);
    }

    void projektVenuenOhneWiederholung()
    {
        // The answer marks the main place with the number 1 instead of `true`, and it must still
        // be found through hauptort().
        u->server.route("GET", "/api/v1/projekte/12/venues", Antwort::json(R"({"venues":[{"id":3,"hauptort":1,"kopie":{"name":"Halle"}}]})"));
        QCOMPARE(u->zustand(projektVenuenProvider(12)).value().hauptort()->kopie.name, "Halle");
        // Project 13 has a state of its own beside project 12. Its 404 must come out as an error
        // and must not be asked for again after 30 s.
        u->server.route("GET", "/api/v1/projekte/13/venues", Antwort::fehler(404, "not_found"));
        QVERIFY(u->zustand(projektVenuenProvider(13)).hasError());
        u->uhr.vorspulen(30000);
        QTest::qWait(50);
        QCOMPARE(u->anfragenAn("/api/v1/projekte/13/venues"), 1);
    }
};

class VenueAktionenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;

    // Waits for the duplicate search to finish and returns its hits. Street and zip may be left
    // out and then go in as empty strings.
    QList<AehnlicheVenue> suche(const QString &city, const QString &name, const QString &street = {},
                                const QString &zip = {})
    {
        return warteAuf(venue_aktionen::sucheAehnliche(u->container, city, name, street, zip));
    }

private Q_SLOTS:
    void init()
    {
        u = std::make_unique<VenueUmgebung>();
        QVERIFY(u->angemeldet);
    }
    void cleanup() { u.reset(); }

    // The search trims its input: " Bonn " goes out as "Bonn". Empty fields are sent as empty
    // strings and not dropped, so the expected body names all four.
    void vomServer()
    {
        u->server.route("POST", "/api/v1/venues/aehnliche",
                        Antwort::json(R"({"aehnlich":[{"id":3,"name":"Stadthalle","status":"archiv"}]})"));
        QCOMPARE(namen(suche(" Bonn ", " Stadthalle ")), QStringList{"Stadthalle"});
        QCOMPARE(u->server.letzteAnfrage().body, R"({"name":"Stadthalle","street":"","zip":"","city":"Bonn"})");
    }

    // A 404 means that the server has no duplicate check, and the search then falls back on the
    // venue list. The test covers which list requests that takes and how their hits are narrowed
    // down.
    void ohneServerpruefungLokal()
    {
        u->server.route("POST", "/api/v1/venues/aehnliche", Antwort::fehler(404, "not_found"));
        // The fake list answers by search text. Decoding the parameter fully lets it be compared
        // with plain text such as "Hauptstr. 5".
        u->server.route("GET", "/api/v1/venues", [](const FakeServer::Anfrage &a) {
            const QString q = a.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            // Both hits carry the same name and differ in id and city, so only the city can decide
            // between them.
            if (q == u"Stadthalle")
                return Antwort::json(R"({"venues":[{"id":1,"name":"Stadthalle Bonn-Süd","city":"Bonn"},{"id":2,"name":"Stadthalle Bonn-Süd","city":"Köln"}]})");
            if (q == u"Hauptstr. 5")
                return Antwort::fehler(500, "server_error");
            return Antwort::json(R"({"venues":[{"id":1,"name":"Stadthalle Bonn-Süd","city":"Bonn"}]})");
        });
        QCOMPARE(namen(suche("Bonn", "Stadthalle Nord", "Hauptstr. 5", "53111")), QStringList{});
        // A name of two words plus a street costs three list requests. One of them fails with a
        // 500 here, and the search still ends with an empty list instead of an exception.
        QCOMPARE(u->anfragenAn("/api/v1/venues"), 3);
        for (const FakeServer::Anfrage &a : u->server.anfragen()) {
            // The log also holds the POST of the duplicate check, so other paths are skipped. The
            // ending `&inaktiv=1` shows that retired venues are searched too.
            if (a.pfad == u"/api/v1/venues")
                QVERIFY(a.abfrage().endsWith("&inaktiv=1"));
        }
        u->server.leereLog();
        QCOMPARE(namen(suche("Bonn", "Stadthalle")), QStringList{"Stadthalle Bonn-Süd"});
        QCOMPARE(u->anfragenAn("/api/v1/venues"), 1); // "Stadthalle" is its own first word
        // The same request brings both venues again; with Köln the one from Bonn drops out. Since
        // the names are equal, the id in the next check is what proves the choice.
        QCOMPARE(namen(suche("Köln", "Stadthalle")), QStringList{"Stadthalle Bonn-Süd"});
        QCOMPARE(suche("Köln", "Stadthalle").at(0).id, 2);
    }

    // Of the failing answers only the 404 leads to the list search. A 500, a 403 or a hit without
    // an id ends in no hits and no list request, so a failing check does not set off further
    // searches.
    void andererFehlerGibtNichts_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("500") << 500;
        QTest::newRow("403") << 403;
        QTest::newRow("kaputtes JSON") << 200;
    }
    void andererFehlerGibtNichts()
    {
        QFETCH(int, status);
        u->server.route("POST", "/api/v1/venues/aehnliche",
                        status == 200 ? Antwort::json(R"({"aehnlich":[{"name":"ohne id"}]})")
                                      : Antwort::fehler(status, "server_error"));
        QVERIFY(suche("Bonn", "Stadthalle").isEmpty());
        QCOMPARE(u->anfragenAn("/api/v1/venues"), 0);
    }

    // `klick` is the object name of what gets clicked, `antwort` the outcome as text. An empty
    // `klick` stands for a click beside the dialog, which must count like Abbrechen.
    void dialog_data()
    {
        QTest::addColumn<QString>("klick");
        QTest::addColumn<QString>("antwort");
        QTest::newRow("nehmen") << "venue-aehnlich-7" << "nehmen 7";
        QTest::newRow("trotzdem") << "venue-trotzdem" << "trotzdem";
        QTest::newRow("Abbrechen") << "venue-dubletten-abbrechen" << "keine";
        QTest::newRow("daneben") << "" << "keine";
    }
    void dialog()
    {
        QFETCH(QString, klick);
        QFETCH(QString, antwort);
        TestFenster f;
        // The last value says whether the venue is active: 7 is retired and must be labelled so, 8
        // is active and has no address.
        const QList<AehnlicheVenue> aehnliche{{7, "Stadthalle", "Hauptstr. 1, 53111 Bonn", false}, {8, "Halle", "", true}};
        // The question is started without waiting, because its result exists only after the click
        // below. Waiting here would block the test with the dialog open.
        Lauf<std::optional<DublettenAntwort>> lauf =
            starte(venue_aktionen::frageDubletten(f.knopf, aehnliche, QStringLiteral("Diese nehmen")));
        QDialog *dialog = findeDialog(QStringLiteral("venue-dubletten"));
        QVERIFY(dialog);
        QCOMPARE(dialog->width(), 460);
        const QStringList texte = texteIn(dialog);
        QVERIFY(texte.contains("Stadthalle (stillgelegt)"));
        QVERIFY(texte.contains("Hauptstr. 1, 53111 Bonn"));
        QVERIFY(texte.contains("Halle"));
        // The button text occurs once per hit, so two hits give two buttons.
        QCOMPARE(texte.count("Diese nehmen"), 2);
        if (klick == u"venue-aehnlich-7" && antwort == u"nehmen 7")
            speichereBild(dialog, QStringLiteral("venue-dubletten"));
        // The point (5, 5) lies near the corner of the dimmed area and so beside the dialog.
        if (klick.isEmpty())
            QTest::mouseClick(finde(QStringLiteral("abdunkelung"), &f.fenster), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        else
            klicke(finde(klick, dialog));
        // An empty result means that the dialog was left without a choice. Otherwise the variant
        // holds either the id to take or the decision to create the venue anyway.
        const std::optional<DublettenAntwort> a = warteAuf(lauf);
        QString text = QStringLiteral("keine");
        if (a && std::holds_alternative<DieseNehmen>(*a))
            text = QStringLiteral("nehmen %1").arg(std::get<DieseNehmen>(*a).id);
        else if (a)
            text = QStringLiteral("trotzdem");
        QCOMPARE(text, antwort);
    }

    // What the user reads, by error: the server's own sentences if it sent some, else a sentence
    // chosen by the error code, and for a foreign exception a general one that says nothing was
    // saved.
    void fehlerSaetze_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QStringList>("saetze");
        QTest::newRow("zwei Meldungen") << 0 << QStringList{"a", "b"};
        QTest::newRow("validation ohne") << 1 << QStringList{"Die Eingaben sind unvollständig oder ungültig."};
        QTest::newRow("anderer Code") << 2 << QStringList{"Keine Berechtigung für diese Aktion."};
        QTest::newRow("kein ApiException") << 3 << QStringList{"Unerwarteter Fehler. Es wurde nichts gespeichert."};
    }
    void fehlerSaetze()
    {
        QFETCH(int, art);
        QFETCH(QStringList, saetze);
        std::exception_ptr e;
        if (art == 0)
            e = std::make_exception_ptr(ApiException(422, "validation", {"a", "b"}));
        else if (art == 1)
            e = std::make_exception_ptr(ApiException(422, "validation"));
        else if (art == 2)
            e = std::make_exception_ptr(ApiException(403, "forbidden"));
        else
            e = std::make_exception_ptr(std::runtime_error("x"));
        QCOMPARE(venue_aktionen::fehlerSaetze(e), saetze);
    }

    // The subcode is read only from a string under `code` in an object. A number there, a bare
    // string as data or another type of exception gives no value, which "-" makes visible in the
    // comparisons.
    void untercode()
    {
        const auto mit = [](JsonWert data) {
            return venue_aktionen::untercode(std::make_exception_ptr(ApiException(409, "konflikt", {}, data)));
        };
        QCOMPARE(mit(hochkommaJson("{'code':'ersetzen'}")).value_or("-"), "ersetzen");
        QCOMPARE(mit(hochkommaJson("{'code':3}")).value_or("-"), "-");
        QCOMPARE(mit(JsonWert("code")).value_or("-"), "-");
        QVERIFY(!venue_aktionen::untercode(std::make_exception_ptr(std::runtime_error("x"))));
    }
};

// The .moc file is included below both classes because they use Q_OBJECT inside a .cpp file, and
// the generated code needs their full declarations.
QUORVEL_TEST(VenueProviderTest)
QUORVEL_TEST(VenueAktionenTest)

#include "test_venue_providers.moc"
