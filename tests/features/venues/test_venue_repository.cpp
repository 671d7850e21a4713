/*
 * Checks the two venue repositories at the level of HTTP: which method, path, query, header and
 * body a call produces, and what becomes of the answer. Each test starts with its own fake server
 * and repositories, sets a route, awaits one call and then looks at the last request received.
 * Many cases are table rows in which a number `art` picks the call, so one function can cover a
 * whole family of requests. The error tests fix which answers become a result with sentences and
 * which are thrown.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "features/venues/data/projekt_venue_repository.h"
#include "features/venues/data/venue_repository.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// A venue repository and a project-venue repository over a fake server of their own.
struct VenueRepoUmgebung
{
    // The order of these members matters: the server is built first, the access takes it, and both
    // repositories take the client of that access. Destruction runs the other way round, so the
    // server goes last.
    FakeServer server;
    ApiZugang zugang{server};
    VenueRepository venues{zugang.client};
    ProjektVenueRepository projekt{zugang.client};
};

// The smallest detail these tests use: an id and a name. The calls must cope without contacts,
// files or properties.
const QByteArray detailJson = R"({"venue":{"id":4,"name":"Halle"}})";

} // namespace

class VenueRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueRepoUmgebung> u;

private Q_SLOTS:
    void init() { u = std::make_unique<VenueRepoUmgebung>(); }
    void cleanup() { u.reset(); }

    // Parameters at their default stay out of the query: an empty search, page 1 and the flags
    // that are false. The rows also fix the order: the search first, then `ohne_position` or
    // `inaktiv`, and the page last.
    void liste_data()
    {
        QTest::addColumn<QString>("suche");
        QTest::addColumn<bool>("ohnePosition");
        QTest::addColumn<int>("seite");
        QTest::addColumn<bool>("stillgelegte");
        QTest::addColumn<QString>("query");
        QTest::newRow("nichts") << "" << false << 1 << false << "";
        // Search "x" becomes `q=x`, retired venues add `inaktiv=1`, and page 2 differs from 1, so
        // `seite=2` follows.
        QTest::newRow("alles") << "x" << false << 2 << true << "q=x&inaktiv=1&seite=2";
        QTest::newRow("ohne Position") << "Halle Süd" << true << 1 << false << "q=Halle Süd&ohne_position=1";
    }
    void liste()
    {
        QFETCH(QString, suche);
        QFETCH(bool, ohnePosition);
        QFETCH(int, seite);
        QFETCH(bool, stillgelegte);
        QFETCH(QString, query);
        u->server.route("GET", "/api/v1/venues", Antwort::json(R"({"venues":[{"id":1}],"gesamt":1})"));
        const VenueSeite s = warteAuf(u->venues.liste(suche, ohnePosition, seite, stillgelegte));
        QCOMPARE(s.venues.size(), 1);
        QCOMPARE(u->server.letzteAnfrage().abfrage(), query);
        // The text of the query alone can't tell a bare call from one with a parameter that prints
        // as nothing, so the query object is checked for emptiness as well.
        QCOMPARE(u->server.letzteAnfrage().query.isEmpty(), query.isEmpty());
    }

    // Covers calls that return a venue detail. `pfad` holds method and path together, and an empty
    // `koerper` demands a POST without any body, not an empty JSON object.
    void schreibenUndLesen_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("koerper");
        QTest::newRow("detail") << 0 << "GET /api/v1/venues/4" << QByteArray();
        QTest::newRow("speichern") << 1 << "POST /api/v1/venues/4/bearbeiten" << QByteArray(R"({"name":"Neu"})");
        QTest::newRow("position") << 2 << "POST /api/v1/venues/4/position" << QByteArray();
        QTest::newRow("aktivieren") << 3 << "POST /api/v1/venues/4/aktivieren" << QByteArray();
        QTest::newRow("datei löschen") << 4 << "POST /api/v1/venues/4/datei/9/loeschen" << QByteArray();
        // The crew flag travels as the string "0" or "1", not as a JSON boolean.
        QTest::newRow("datei ändern, alles") << 5 << "POST /api/v1/venues/4/datei/9/bearbeiten"
                                             << QByteArray(R"({"titel":"Plan EG","art":"grundriss","crew":"0"})");
        // Title and kind are passed as nullopt here and must not appear in the body. Sending them
        // empty would tell the server to change them.
        QTest::newRow("datei ändern, nur Crew") << 6 << "POST /api/v1/venues/4/datei/9/bearbeiten"
                                                << QByteArray(R"({"crew":"1"})");
    }
    void schreibenUndLesen()
    {
        QFETCH(int, art);
        QFETCH(QString, pfad);
        QFETCH(QByteArray, koerper);
        // This answer serves every request without a route of its own, so even a wrong path gets a
        // valid detail. The mistake then shows in the comparison of the path and not as a failed
        // call.
        u->server.sonst([](const FakeServer::Anfrage &) { return Antwort::json(detailJson); });
        VenueRepository &r = u->venues;
        // Only the branch chosen by `art` is evaluated, so each row sends one request and the last
        // request is surely its own.
        const VenueDetail d = warteAuf(art == 0   ? r.detail(4)
                                       : art == 1 ? r.speichern(4, JsonWert::objekt({{"name", "Neu"}}))
                                       : art == 2 ? r.positionBestimmen(4)
                                       : art == 3 ? r.aktivieren(4)
                                       : art == 4 ? r.dateiLoeschen(4, 9)
                                       : art == 5 ? r.dateiAendern(4, 9, QStringLiteral("grundriss"), false,
                                                                   QStringLiteral("Plan EG"))
                                                  : r.dateiAendern(4, 9, std::nullopt, true, std::nullopt));
        QCOMPARE(d.venue.name, "Halle");
        const FakeServer::Anfrage a = u->server.letzteAnfrage();
        QCOMPARE(QString::fromUtf8(a.methode) + u' ' + a.pfad, pfad);
        QCOMPARE(a.body, koerper);
        // None of these calls carries an idempotency key; creating a venue does.
        QVERIFY(!a.hatHeader("Idempotency-Key"));
    }

    // The key comes from the caller and goes out unchanged as a header. Passing the same key again
    // is what lets a server recognise a repeated creation.
    void anlegenMitSchluessel()
    {
        u->server.route("POST", "/api/v1/venues", Antwort::json(detailJson));
        const VenueDetail d = warteAuf(u->venues.anlegen(JsonWert::objekt({{"name", "Halle"}}), QStringLiteral("k-1")));
        QCOMPARE(d.venue.id, 4);
        QCOMPARE(u->server.letzteAnfrage().header("Idempotency-Key"), "k-1");
    }

    // `[1]` is valid JSON but no object, so no id can be read from it. The call must fail with a
    // format error that names the field instead of returning a detail with id 0.
    void detailOhneObjektScheitert()
    {
        u->server.route("GET", "/api/v1/venues/4", Antwort::json("[1]"));
        QVERIFY(fehlerVon<FormatFehler>(u->venues.detail(4)).text.startsWith("Feld \"id\""));
    }

    // Deleting has two outcomes, gone or only retired, and the caller learns which from the
    // answer. An empty object counts as neither, with 0 projects.
    void loeschen()
    {
        u->server.route("POST", "/api/v1/venues/4/loeschen", Antwort::json("{}"));
        const LoeschErgebnis e = warteAuf(u->venues.loeschen(4));
        QVERIFY(!e.geloescht && !e.stillgelegt);
        QCOMPARE(e.projekte, 0);
        // Setting the route again replaces the first answer. The flag comes as 1 and the count as
        // the string "3"; both must be understood, as `true` and 3.
        u->server.route("POST", "/api/v1/venues/4/loeschen", Antwort::json(R"({"stillgelegt":1,"projekte":"3"})"));
        const LoeschErgebnis s = warteAuf(u->venues.loeschen(4));
        QVERIFY(s.stillgelegt);
        QCOMPARE(s.projekte, 3);
    }

    void optionenUndLaender()
    {
        u->server.route("GET", "/api/v1/venues/optionen", Antwort::json(R"({"venues":[{"id":2}],"venues_gekuerzt":true})"));
        // The flag for a shortened list must reach the caller, who could not tell from the venues
        // alone that some are left out.
        QVERIFY(warteAuf(u->venues.optionen(QString())).venuesGekuerzt);
        // An empty search sends no `q` at all, while "Oper" gives `q=Oper`.
        QCOMPARE(u->server.letzteAnfrage().abfrage(), QString());
        warteAuf(u->venues.optionen(QStringLiteral("Oper")));
        QCOMPARE(u->server.letzteAnfrage().abfrage(), "q=Oper");
        u->server.route("GET", "/api/v1/venues/laender", Antwort::json(R"({"laender":[{"code":"FR","name":"Frankreich"}]})"));
        QCOMPARE(warteAuf(u->venues.laender()), (QList<Land>{{"FR", "Frankreich"}}));
    }

    // Map and file come back as the raw bytes of the body. Their optional arguments appear in the
    // query only when set: a version as `v=3`, the preview as `vorschau=1`.
    void bytes()
    {
        u->server.route("GET", "/api/v1/venues/4/karte", Antwort::daten("PNG", "image/png"));
        u->server.route("GET", "/api/v1/venues/4/datei/9", Antwort::daten("PDF", "application/pdf"));
        QCOMPARE(warteAuf(u->venues.karte(4, QString())), "PNG");
        // An empty version must leave the parameter out. A bare `v=` would be a different address
        // for the same picture.
        QVERIFY(u->server.letzteAnfrage().query.isEmpty());
        warteAuf(u->venues.karte(4, QStringLiteral("3")));
        QCOMPARE(u->server.letzteAnfrage().abfrage(), "v=3");
        QCOMPARE(warteAuf(u->venues.datei(4, 9)), "PDF");
        QCOMPARE(u->server.letzteAnfrage().abfrage(), QString());
        warteAuf(u->venues.datei(4, 9, true));
        QCOMPARE(u->server.letzteAnfrage().abfrage(), "vorschau=1");
    }

    // `felder` lists the parts of the form in order: `name=value` for a text and `name@filename`
    // for the file. The field name `dateien[]` belongs to the expected request.
    void hochladen_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<bool>("crew");
        QTest::addColumn<QStringList>("felder");
        // A title of blanks is empty after trimming and its part is left out; " Bühne " is sent as
        // "Bühne". The crew part likewise appears only when the flag is true.
        QTest::newRow("Titel aus Blanks") << "   " << false << QStringList{"art=foto", "dateien[]@saal.jpg"};
        QTest::newRow("alles") << " Bühne " << true
                               << QStringList{"art=foto", "titel=Bühne", "crew=1", "dateien[]@saal.jpg"};
    }
    void hochladen()
    {
        QFETCH(QString, titel);
        QFETCH(bool, crew);
        QFETCH(QStringList, felder);
        // The folder is removed with its content when the test function ends, so it must live
        // until the upload is done.
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("saal.jpg"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("JPEG");
        // Closing writes the buffered bytes to disk. Without it the upload could read an empty
        // file.
        datei.close();
        u->server.route("POST", "/api/v1/venues/4/dateien", Antwort::json(R"({"hochgeladen":1})"));
        const UploadErgebnis e = warteAuf(u->venues.dateiHochladen(4, QStringLiteral("foto"), crew, pfad, titel));
        QCOMPARE(e.hochgeladen, 1);
        QCOMPARE(u->server.letzteAnfrage().teileKurz(), felder);
    }

    // Three refusals with different outcomes, told apart by status and body. The caller must be
    // ready for both a result with sentences and an exception.
    void hochladenAbgelehnt()
    {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("plan.pdf"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        // A 422 with a plain list under `fehler` is a normal result: nothing uploaded, and both
        // sentences kept for display.
        u->server.route("POST", "/api/v1/venues/4/dateien", Antwort::json(R"({"fehler":["a","b"]})", 422));
        const UploadErgebnis e = warteAuf(u->venues.dateiHochladen(4, QStringLiteral("grundriss"), false, pfad, {}));
        QCOMPARE(e.hochgeladen, 0);
        QCOMPARE(e.fehler, (QStringList{"a", "b"}));
        // The same status as a general API error is thrown, so 422 alone does not decide.
        u->server.route("POST", "/api/v1/venues/4/dateien", Antwort::fehler(422, "validation", {"zu groß"}));
        QCOMPARE(fehlerVon<ApiException>(u->venues.dateiHochladen(4, QStringLiteral("grundriss"), false, pfad, {}))
                     .statusCode(),
                 422);
        // A list of sentences does not turn a 500 into a result: here the status wins over the
        // body.
        u->server.route("POST", "/api/v1/venues/4/dateien", Antwort::json(R"({"fehler":["a"]})", 500));
        QCOMPARE(fehlerVon<ApiException>(u->venues.dateiHochladen(4, QStringLiteral("grundriss"), false, pfad, {}))
                     .statusCode(),
                 500);
    }

    // A hit needs only its id; the second one has neither name nor status and is still kept. The
    // status "archiv" makes the first one inactive.
    void aehnliche()
    {
        u->server.route("POST", "/api/v1/venues/aehnliche",
                        Antwort::json(R"({"aehnlich":[{"id":3,"name":"Stadthalle","status":"archiv"},{"id":1}]})"));
        const QList<AehnlicheVenue> a =
            warteAuf(u->venues.aehnliche(QStringLiteral("Bonn"), QStringLiteral(" Stadthalle"), QString(), QString()));
        QCOMPARE(a.size(), 2);
        QVERIFY(!a.at(0).aktiv);
        // The blank before the name goes out as given: the repository does not trim, so that is up
        // to its caller.
        QCOMPARE(u->server.letzteAnfrage().body, R"({"name":" Stadthalle","street":"","zip":"","city":"Bonn"})");
    }

    // Each outcome of the place search is written as one text. Sentences meant for the user come
    // back inside the answer, a search the server doesn't offer has its own exception type, and
    // the rest is thrown as an ApiException.
    void suche_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("Treffer") << QByteArray(R"({"treffer":[{"name":"Alte Oper"}],"cache":true})") << 200
                                 << "1 Treffer, Cache";
        // `ok:false` with an empty list would leave nothing to show, so a fixed sentence fills in.
        QTest::newRow("ok false") << QByteArray(R"({"ok":false,"fehler":[]})") << 200 << "Die Suche ging nicht.";
        QTest::newRow("429") << QByteArray(R"({"fehler":["X"]})") << 429 << "X";
        // Of several sentences the first one is taken: ["Y","Z"] gives "Y". The row above shows
        // the same treatment for a 429.
        QTest::newRow("422") << QByteArray(R"({"fehler":["Y","Z"]})") << 422 << "Y";
        // Both 404 and 405 mean that this server has no such search. A caller can hide the search
        // on this type without comparing status numbers.
        QTest::newRow("404") << QByteArray("{}") << 404 << "SucheNichtDa";
        QTest::newRow("405") << QByteArray("{}") << 405 << "SucheNichtDa";
        // Without the list under `fehler` there is no sentence to show, so the same 429 is thrown.
        // The next row is the reverse: the list is there, but a 500 is thrown anyway.
        QTest::newRow("429 ohne Liste") << QByteArray(R"({"error":"rate"})") << 429 << "ApiException 429";
        QTest::newRow("500") << QByteArray(R"({"fehler":["X"]})") << 500 << "ApiException 500";
    }
    void suche()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, ergebnis);
        u->server.route("POST", "/api/v1/venues/suche", Antwort::json(antwort, status));
        Lauf<SuchAntwort> lauf = starte(u->venues.suche(QStringLiteral("Alte Oper")));
        QString text;
        // Both the returned answer and the two exception types are turned into text, so a single
        // comparison covers every row. An exception of another type would escape and fail the
        // test.
        try {
            const SuchAntwort a = warteAuf(lauf);
            text = a.fehler ? *a.fehler
                            : QStringLiteral("%1 Treffer%2").arg(a.treffer.size()).arg(a.cache ? ", Cache" : "");
        } catch (const SucheNichtDa &e) {
            text = QString::fromUtf8(e.what());
        } catch (const ApiException &e) {
            text = QStringLiteral("ApiException %1").arg(e.statusCode());
        }
        QCOMPARE(text, ergebnis);
        // The body is checked after failures too, since the request is the same whatever the
        // server answers.
        QCOMPARE(u->server.letzteAnfrage().body, R"({"q":"Alte Oper"})");
    }
};

class ProjektVenueRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueRepoUmgebung> u;

private Q_SLOTS:
    void init()
    {
        u = std::make_unique<VenueRepoUmgebung>();
        // Calls without a route of their own get one venue with id 5 as main place. Each of the
        // calls under test returns the project's venues, so this one answer fits them all.
        u->server.sonst(
            [](const FakeServer::Anfrage &) { return Antwort::json(R"({"venues":[{"id":5,"hauptort":1}]})"); });
    }
    void cleanup() { u.reset(); }

    // Method and path stand in one string, the body beside it. An empty body means that the path
    // alone says what is to happen, as for `weg` or `haupt`.
    void aufrufe_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("anfrage");
        QTest::addColumn<QByteArray>("koerper");
        QTest::newRow("laden") << 0 << "GET /api/v1/projekte/12/venues" << QByteArray();
        QTest::newRow("aufnehmen") << 1 << "POST /api/v1/projekte/12/venues" << QByteArray(R"({"venue_id":7})");
        // `ersetzen` is sent only when it is true, and then as the string "1"; the row above shows
        // the body without it.
        QTest::newRow("aufnehmen, ersetzen") << 2 << "POST /api/v1/projekte/12/venues"
                                             << QByteArray(R"({"venue_id":7,"ersetzen":"1"})");
        // The main place is addressed by `pv` 0, not by its own id, and the 0 must be sent and not
        // dropped as an empty value.
        QTest::newRow("Eintrag, Hauptort") << 3 << "POST /api/v1/projekte/12/venues/eintrag"
                                           << QByteArray(R"({"typ":"meilenstein","sid":31,"pv":0})");
        QTest::newRow("Wahl, Hauptort") << 4 << "POST /api/v1/projekte/12/venues/waehle"
                                        << QByteArray(R"({"art":"zoll","pv":0})");
        QTest::newRow("Dispo aus") << 5 << "POST /api/v1/projekte/12/venues/5/dispo" << QByteArray(R"({"in_dispo":"0"})");
        QTest::newRow("weg") << 6 << "POST /api/v1/projekte/12/venues/5/weg" << QByteArray();
        QTest::newRow("aktualisieren") << 7 << "POST /api/v1/projekte/12/venues/5/aktualisieren" << QByteArray();
        QTest::newRow("Hauptort") << 8 << "POST /api/v1/projekte/12/venues/5/haupt" << QByteArray();
    }
    void aufrufe()
    {
        QFETCH(int, art);
        QFETCH(QString, anfrage);
        QFETCH(QByteArray, koerper);
        ProjektVenueRepository &r = u->projekt;
        // Only the chosen branch runs. The call with `art` 4 passes no place at all, and its row
        // still expects `"pv":0`, so the main place is the default there.
        const ProjektVenuen v = warteAuf(art == 0   ? r.laden(12)
                                         : art == 1 ? r.aufnehmen(12, 7, false)
                                         : art == 2 ? r.aufnehmen(12, 7, true)
                                         : art == 3 ? r.setzeEintrag(12, 31, QStringLiteral("meilenstein"), 0)
                                         : art == 4 ? r.setzeWahl(12, QStringLiteral("zoll"))
                                         : art == 5 ? r.setzeDispo(12, 5, false)
                                         : art == 6 ? r.entfernen(12, 5)
                                         : art == 7 ? r.ausVenueAktualisieren(12, 5)
                                                    : r.zumHauptort(12, 5));
        // The returned value must be built from the answer to the change itself: id 5 comes from
        // there, and no second request is needed to load the new state.
        QCOMPARE(v.hauptort()->id, 5);
        const FakeServer::Anfrage a = u->server.letzteAnfrage();
        QCOMPARE(QString::fromUtf8(a.methode) + u' ' + a.pfad, anfrage);
        QCOMPARE(a.body, koerper);
    }

    // A route set for one path wins over the general answer from init(). The 404 must reach the
    // caller as an ApiException with its status, not as an empty list of venues.
    void fehlerGehtWeiter()
    {
        u->server.route("GET", "/api/v1/projekte/12/venues", Antwort::fehler(404, "not_found"));
        QCOMPARE(fehlerVon<ApiException>(u->projekt.laden(12)).statusCode(), 404);
    }
};

// Both classes carry Q_OBJECT in a .cpp file, so the generated .moc file has to follow them.
QUORVEL_TEST(VenueRepositoryTest)
QUORVEL_TEST(ProjektVenueRepositoryTest)

#include "test_venue_repository.moc"
