/*
 * Checks KostenRepository at the HTTP level: a test sets a route on the fake server, calls one
 * repository method, waits for its result and compares the request the server recorded last.
 * Bodies are compared byte for byte, so key order, numbers sent as text and left-out keys are all
 * part of what is fixed here. The timeout tests use a fake clock and a server that doesn't answer.
 * Environment and server are shared through one member that is rebuilt around every test run.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "features/kosten/data/kosten_repository.h"
#include "kostentest.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

using KontaktListe = QList<std::pair<qint64, QList<qint64>>>;

// The usual answer to a write; tests that look for "Gespeichert." read it from the single message
// in here.
const QByteArray antwortJson = ausHochkomma("{'projekt':{'id':42},'meldungen':[{'typ':'ok','text':'Gespeichert.'}]}");

// Input for a repeated request with three different cases: firm 5 has two addresses, firm 6 none
// and firm 7 one. nochmalKoerper() shows what becomes of each in the body.
Rueckfrage dreiFirmen()
{
    Rueckfrage r;
    r.title = QStringLiteral("Truss 3 m");
    r.quantity = 4;
    r.note = QStringLiteral("bis Freitag");
    r.schon = {{5, QStringLiteral("Rigging Nord"), false, {QStringLiteral("a@nord.example"), QStringLiteral("b@nord.example")}, {}},
               {6, QStringLiteral("Bühnenbau Süd"), true, {}, {}},
               {7, QStringLiteral("Licht & Ton"), false, {QStringLiteral("info@lt.example")}, {}}};
    return r;
}

} // namespace

class KostenRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RepoUmgebung<KostenRepository>> u;

private Q_SLOTS:
    // Qt Test calls this before every test function and again for every data row, so routes and
    // the last recorded request never carry over from one row to the next.
    void init() { u = std::make_unique<RepoUmgebung<KostenRepository>>(); }
    void cleanup() { u.reset(); }

    // Covers the three outcomes of a load: a parsed page, an answer of the wrong shape and an HTTP
    // error.
    void laden()
    {
        u->server.route("GET", "/api/v1/projekte/42/kosten",
                        Antwort::json(ausHochkomma("{'projekt':{'id':42,'number':'P-2026-014'},'anfragen':[{'id':5}]}")));
        const KostenSeite s = warteAuf(u->repo.laden(42));
        QCOMPARE(s.projektNumber, "P-2026-014");
        QCOMPARE(s.anfragen.size(), 1);
        // Valid JSON with status 200, but an array has no projekt.id. That must surface as a
        // FormatFehler naming the field, not as an empty page.
        u->server.route("GET", "/api/v1/projekte/43/kosten", Antwort::json("[]"));
        QCOMPARE(fehlerVon<FormatFehler>(u->repo.laden(43)).text, "Feld \"projekt.id\" fehlt oder ist keine Zahl: null");
        u->server.route("GET", "/api/v1/projekte/44/kosten", Antwort::fehler(403, QStringLiteral("forbidden")));
        QCOMPARE(fehlerVon<ApiException>(u->repo.laden(44)).statusCode(), 403);
    }

    void schreiben_data()
    {
        // The number in art selects the repository call in schreiben(), so a new row needs a
        // matching branch there.
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("koerper");
        // The call passes " 1.200,50 " first and a null string second. The amount arrives trimmed
        // as total, still in its German notation, and the null string arrives as an empty day_rate
        // instead of being left out.
        QTest::newRow("Angaben") << 0 << "/api/v1/projekte/42/zumiete/5" << QByteArray(R"({"day_rate":"","total":"1.200,50"})");
        QTest::newRow("Zuschlag") << 1 << "/api/v1/projekte/42/zumiete/5/entscheiden" << QByteArray(R"({"was":"bestaetigt"})");
        QTest::newRow("Zurückziehen") << 2 << "/api/v1/projekte/42/zumiete/5/entscheiden"
                                      << QByteArray(R"({"was":"zurueckgezogen"})");
        // This write and the next carry everything in the path, so the expected body is empty.
        QTest::newRow("Übernehmen") << 3 << "/api/v1/projekte/42/zumiete/5/uebernehmen" << QByteArray();
        QTest::newRow("Nachfassen") << 4 << "/api/v1/projekte/42/zumiete/5/nachfassen" << QByteArray();
    }
    void schreiben()
    {
        QFETCH(int, art);
        QFETCH(QString, pfad);
        QFETCH(QByteArray, koerper);
        // Answers whatever path is asked for, so a wrong path shows up in the comparison below
        // with both values instead of as a failed call.
        u->server.sonst([](const FakeServer::Anfrage &) { return Antwort::json(antwortJson); });
        KostenRepository &r = u->repo;
        // The conditional evaluates just the chosen branch, so one request is sent per row and
        // letzteAnfrage() is certain to be that one.
        const KostenAntwort a = warteAuf(
            art == 0   ? r.angabenSpeichern(42, 5, QStringLiteral(" 1.200,50 "), QString())
            : art == 1 ? r.entscheiden(42, 5, QStringLiteral("bestaetigt"))
            : art == 2 ? r.entscheiden(42, 5, QStringLiteral("zurueckgezogen"))
            : art == 3 ? r.gelesenUebernehmen(42, 5)
                       : r.nachfassen(42, 5, QStringLiteral("k-1")));
        QCOMPARE(a.meldungen.at(0).text, "Gespeichert.");
        const FakeServer::Anfrage anfrage = u->server.letzteAnfrage();
        QCOMPARE(anfrage.methode, "POST");
        QCOMPARE(anfrage.pfad, pfad);
        QCOMPARE(anfrage.body, koerper);
        // Of these writes only nachfassen takes a key from its caller; for the other rows the
        // header must come back empty.
        QCOMPARE(anfrage.header("Idempotency-Key"), art == 4 ? QByteArray("k-1") : QByteArray());
    }

    // An answer that carries only messages is a done write with those messages.
    void antwortNurMitMeldungen()
    {
        u->server.route("POST", "/api/v1/projekte/42/zumiete/5/nachfassen",
                        Antwort::json(ausHochkomma("{'meldungen':[{'typ':'ok','text':'Erinnerung verschickt.'}]}")));
        const KostenAntwort a = warteAuf(u->repo.nachfassen(42, 5, QStringLiteral("k-1")));
        QCOMPARE(a.meldungen.size(), 1);
        QCOMPARE(a.meldungen.at(0).text, "Erinnerung verschickt.");
        // The answer is a JSON string, not an object. It still counts as a done write, merely
        // without messages, so a caller must not take an empty list for a failure.
        u->server.route("POST", "/api/v1/projekte/42/zumiete/5/uebernehmen", Antwort::json("\"ok\""));
        const KostenAntwort leer = warteAuf(u->repo.gelesenUebernehmen(42, 5));
        QVERIFY(leer.meldungen.isEmpty());
    }

    void mailsWartenZweiMinuten_data()
    {
        QTest::addColumn<int>("art");
        QTest::newRow("nachfassen") << 0;
        QTest::newRow("nochmal") << 1;
        QTest::newRow("anfragen") << 2;
        QTest::newRow("aus Positionen") << 3;
    }
    // The four calls that take an idempotency key share one time limit of 120000 ms. The row picks
    // the call, and most arguments stay empty because only the waiting matters here.
    void mailsWartenZweiMinuten()
    {
        QFETCH(int, art);
        FakeUhr uhr;
        // The request is left hanging, so nothing but the time limit can end the call.
        u->server.sonst([](const FakeServer::Anfrage &) { return Antwort::haengen(); });
        KostenRepository &r = u->repo;
        const QString k = QStringLiteral("k-2");
        auto lauf = starte(art == 0   ? r.nachfassen(42, 5, k)
                           : art == 1 ? r.nochmal(42, dreiFirmen(), {}, k)
                           : art == 2 ? r.anfragen(42, {}, {}, {}, QStringLiteral("1"), {}, 0, k, {}, {})
                                      : r.ausPositionen(42, {12}, k));
        // The request has to be on its way before the clock moves, otherwise the advance could
        // pass before the limit has started to run.
        u->server.warteAufAnfragen(1);
        u->zugang.nachziehen(u->server);
        // One millisecond short of two minutes the call must still be open; the single step after
        // it makes 120000 and ends it. Together they pin the limit exactly.
        uhr.vorspulen(119999);
        QVERIFY(!lauf.fertig());
        uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        // The stored exception is thrown again to get at its type; a timeout is reported as an
        // ApiException with the same error name as a network failure.
        try {
            std::rethrow_exception(lauf.fehler());
        } catch (const ApiException &e) {
            QCOMPARE(e.error(), "network_error");
        }
    }

    void nochmalKoerper()
    {
        u->server.route("POST", "/api/v1/projekte/42/zumiete/nochmal", Antwort::json(antwortJson));
        // Firm 6 is set to "nichts" and still appears under wahl, but it has no entry under mail,
        // where firms 5 and 7 list their addresses. The quantity 4 is sent as the text "4".
        const QMap<qint64, QString> wahl{{5, QStringLiteral("erneut")}, {6, QStringLiteral("nichts")},
                                         {7, QStringLiteral("korrektur")}};
        warteAuf(u->repo.nochmal(42, dreiFirmen(), wahl, QStringLiteral("k-3")));
        const FakeServer::Anfrage a = u->server.letzteAnfrage();
        QCOMPARE(a.body, QByteArray(R"({"title":"Truss 3 m","quantity":"4","note":"bis Freitag",)"
                                    R"("wahl":{"5":"erneut","6":"nichts","7":"korrektur"},)"
                                    R"("mail":{"5":["a@nord.example","b@nord.example"],"7":["info@lt.example"]}})"));
        QCOMPARE(a.header("Idempotency-Key"), "k-3");
    }

    // The body of new requests: firms in the order given, contacts only for firms with a choice
    // (0: the general address), the texts without surrounding blanks.
    void anfragenKoerper_data()
    {
        QTest::addColumn<QList<qint64>>("firmen");
        QTest::addColumn<KontaktListe>("kontakte");
        QTest::addColumn<std::optional<qint64>>("vorlage");
        QTest::addColumn<std::optional<QString>>("antwortAn");
        QTest::addColumn<QByteArray>("koerper");
        // Firm 7 gets contact 31 and firm 9 the general address, sent as "0". Ids travel as text
        // throughout, and antwort_an comes last.
        QTest::newRow("zwei Firmen") << QList<qint64>{7, 9} << KontaktListe{{7, {31}}, {9, {0}}} << std::optional<qint64>(3)
                                     << std::optional<QString>(QStringLiteral("ich"))
                                     << QByteArray(R"({"line_id":"12","title":"Truss 3 m","quantity":"4","supplier":["7","9"],)"
                                                   R"("kontakt":{"7":["31"],"9":["0"]},"template_id":"3","note":"bis Freitag",)"
                                                   R"("antwort_an":"ich"})");
        // Firm 7 has an empty contact list and so no key under kontakt, while it stays under
        // supplier. The two missing options differ: template_id is sent as an empty text,
        // antwort_an is dropped altogether.
        QTest::newRow("ohne Kontakt, Vorlage und Antwort") << QList<qint64>{7, 9} << KontaktListe{{7, {}}, {9, {31, 0}}}
                                                           << std::optional<qint64>() << std::optional<QString>()
                                                           << QByteArray(R"({"line_id":"12","title":"Truss 3 m","quantity":"4","supplier":["7","9"],)"
                                                                         R"("kontakt":{"9":["31","0"]},"template_id":"","note":"bis Freitag"})");
        // An empty selection is sent as it is, with an empty list and an empty object; the
        // repository does not reject it.
        QTest::newRow("keine Firma") << QList<qint64>() << KontaktListe() << std::optional<qint64>() << std::optional<QString>()
                                     << QByteArray(R"({"line_id":"12","title":"Truss 3 m","quantity":"4","supplier":[],)"
                                                   R"("kontakt":{},"template_id":"","note":"bis Freitag"})");
    }
    void anfragenKoerper()
    {
        QFETCH(QList<qint64>, firmen);
        QFETCH(KontaktListe, kontakte);
        QFETCH(std::optional<qint64>, vorlage);
        QFETCH(std::optional<QString>, antwortAn);
        QFETCH(QByteArray, koerper);
        u->server.route("POST", "/api/v1/projekte/42/zumiete/anfragen", Antwort::json(antwortJson));
        // Quantity, note and title are passed with blanks around them, so " 4 " must arrive as
        // "4". The 12 becomes line_id.
        const KostenAntwort a = warteAuf(u->repo.anfragen(42, antwortAn, firmen, kontakte, QStringLiteral(" 4 "),
                                                          QStringLiteral(" bis Freitag "), 12, QStringLiteral("k-5"),
                                                          QStringLiteral(" Truss 3 m "), vorlage));
        QCOMPARE(a.meldungen.at(0).text, "Gespeichert.");
        const FakeServer::Anfrage anfrage = u->server.letzteAnfrage();
        QCOMPARE(anfrage.body, koerper);
        QCOMPARE(anfrage.header("Idempotency-Key"), "k-5");
    }

    // The chosen positions become keys of an object, each with the value "1", so 12 and 15 give
    // {"12":"1","15":"1"}.
    void ausPositionenKoerper()
    {
        u->server.route("POST", "/api/v1/projekte/42/zumiete/aus-positionen", Antwort::json(antwortJson));
        const KostenAntwort a = warteAuf(u->repo.ausPositionen(42, {12, 15}, QStringLiteral("k-6")));
        QCOMPARE(a.meldungen.at(0).text, "Gespeichert.");
        const FakeServer::Anfrage anfrage = u->server.letzteAnfrage();
        QCOMPARE(anfrage.body, QByteArray(R"({"frage":{"12":"1","15":"1"}})"));
        QCOMPARE(anfrage.header("Idempotency-Key"), "k-6");
    }

    // A default Rueckfrage without choices: the texts go out as "", the quantity as "0", and wahl
    // and mail stay in the body as empty objects.
    void nochmalMitNull()
    {
        u->server.route("POST", "/api/v1/projekte/42/zumiete/nochmal", Antwort::json(antwortJson));
        Rueckfrage r;
        warteAuf(u->repo.nochmal(42, r, {}, QStringLiteral("k-4")));
        QCOMPARE(u->server.letzteAnfrage().body, QByteArray(R"({"title":"","quantity":"0","note":"","wahl":{},"mail":{}})"));
    }

    void angebotHochladen()
    {
        // The folder is deleted when this object goes out of scope, so it has to live until the
        // upload below has finished.
        QTemporaryDir ordner;
        const QString pfad = kostenDatei(ordner, QStringLiteral("angebot.pdf"));
        u->server.route("POST", "/api/v1/projekte/42/zumiete/5/angebot", Antwort::json(antwortJson));
        warteAuf(u->repo.angebotHochladen(42, 5, pfad));
        const FakeServer::Anfrage a = u->server.letzteAnfrage();
        QCOMPARE(a.teile.size(), 1);
        QCOMPARE(a.teile.at(0).name, "beleg");
        // The bare file name is sent, without the temporary folder it was read from.
        QCOMPARE(a.teile.at(0).dateiname, "angebot.pdf");
        QCOMPARE(a.teile.at(0).daten, "%PDF-1.4 angebot");
        QVERIFY(!a.hatHeader("Idempotency-Key"));
    }

    // Downloads hand back the bytes of the answer unchanged. Row 6 has no route, and the fake
    // server's 404 must reach the caller as an ApiException.
    void dateien()
    {
        u->server.route("GET", "/api/v1/projekte/42/zumiete/5/angebot", Antwort::daten("%PDF angebot", "application/pdf"));
        u->server.route("GET", "/api/v1/projekte/42/zumiete/5/bestellung.pdf", Antwort::daten("%PDF bestellung", "application/pdf"));
        QCOMPARE(warteAuf(u->repo.angebot(42, 5)), "%PDF angebot");
        QCOMPARE(warteAuf(u->repo.bestellPdf(42, 5)), "%PDF bestellung");
        QCOMPARE(fehlerVon<ApiException>(u->repo.angebot(42, 6)).statusCode(), 404);
    }

    // Every position in the page's order, the texts without surrounding blanks, none as "0".
    void zumieteSpeichern()
    {
        u->server.route("POST", "/api/v1/projekte/42/kosten/zumiete", Antwort::json(antwortJson));
        // The values stand in the order total, supplier, quantity, rate, whereas the body lists
        // them as qty, supplier, rate, total. Position 31 comes before 7 on purpose: a body sorted
        // by id would fail the comparison.
        const QList<std::pair<qint64, ZumietWerte>> werte{
            {31, {QStringLiteral(" 1.234,50 "), 801, QStringLiteral(" 2 "), QStringLiteral("45,00")}},
            {7, {QString(), 0, QStringLiteral("0"), QString()}}};
        const KostenAntwort a = warteAuf(u->repo.zumieteSpeichern(42, werte));
        QCOMPARE(a.meldungen.at(0).text, "Gespeichert.");
        const FakeServer::Anfrage anfrage = u->server.letzteAnfrage();
        QCOMPARE(anfrage.body, QByteArray(R"({"zum":{"31":{"qty":"2","supplier":"801","rate":"45,00","total":"1.234,50"},)"
                                          R"("7":{"qty":"0","supplier":"0","rate":"","total":""}}})"));
        QVERIFY(!anfrage.hatHeader("Idempotency-Key"));
    }

    // Stores, removes and fetches the offer of one position. Storing and fetching share a path and
    // differ by method; removing is a POST to the same path with /weg and no body.
    void positionsAngebot()
    {
        QTemporaryDir ordner;
        const QString pfad = kostenDatei(ordner, QStringLiteral("Angebot_Rigging.pdf"), "%PDF-1.4 rigging");
        u->server.route("POST", "/api/v1/projekte/42/kosten/pos/7/beleg", Antwort::json(antwortJson));
        u->server.route("POST", "/api/v1/projekte/42/kosten/pos/7/beleg/weg", Antwort::json(antwortJson));
        u->server.route("GET", "/api/v1/projekte/42/kosten/pos/7/beleg", Antwort::daten("%PDF rigging", "application/pdf"));

        warteAuf(u->repo.positionsAngebotAblegen(42, 7, pfad));
        const FakeServer::Anfrage ablegen = u->server.letzteAnfrage();
        // The short form is field name, @ and file name, so this also proves that there is exactly
        // one part.
        QCOMPARE(ablegen.teileKurz(), QStringList{"beleg@Angebot_Rigging.pdf"});
        QCOMPARE(ablegen.teile.at(0).daten, "%PDF-1.4 rigging");

        const KostenAntwort weg = warteAuf(u->repo.positionsAngebotEntfernen(42, 7));
        QCOMPARE(weg.meldungen.size(), 1);
        const FakeServer::Anfrage entfernen = u->server.letzteAnfrage();
        QCOMPARE(entfernen.pfad, "/api/v1/projekte/42/kosten/pos/7/beleg/weg");
        QVERIFY(entfernen.body.isEmpty());

        QCOMPARE(warteAuf(u->repo.positionsAngebot(42, 7)), "%PDF rigging");
        QCOMPARE(fehlerVon<ApiException>(u->repo.positionsAngebot(42, 8)).statusCode(), 404);
    }

    // The upload waits as long as any upload of the client.
    void positionsAngebotWartetDreiMinuten()
    {
        QTemporaryDir ordner;
        const QString pfad = kostenDatei(ordner, QStringLiteral("a.pdf"));
        FakeUhr uhr;
        u->server.sonst([](const FakeServer::Anfrage &) { return Antwort::haengen(); });
        auto lauf = starte(u->repo.positionsAngebotAblegen(42, 7, pfad));
        u->server.warteAufAnfragen(1);
        u->zugang.nachziehen(u->server);
        // 179999 ms plus the one below make 180000, a minute more than the mail calls get. Here it
        // is checked that the upload ends, not with which error.
        uhr.vorspulen(179999);
        QVERIFY(!lauf.fertig());
        uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
    }
};

QUORVEL_TEST(KostenRepositoryTest)
#include "test_kosten_repository.moc"
