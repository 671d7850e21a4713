// The patch plans' models, their calls and the sheet names.
#include "features/schaltplan/data/schaltplan_repository.h"
#include "features/schaltplan/models/schaltplan.h"
#include "features/schaltplan/presentation/schaltplan_providers.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/zeitzone.h"

#include "core/api/apiexception.h"

using namespace quorvel;
using namespace quorvel::test;

// Goes from the parsing of plans through file names and repository calls to the providers. The
// model tests feed JSON directly, the repository tests check what reaches a fake server, and the
// provider test counts requests in a signed-in session.
class SchaltplanDatenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liste()
    {
        // Deliberately uneven input: numbers as text, a null project, an empty project name, and a
        // bare 7 among the plans that has to be dropped.
        const SchaltplanListe l = SchaltplanListe::fromJson(hochkommaJson(
            "{'schaltplaene':[{'plan':1,'projekt':12,'name':'Bühne Süd','geraete':'4','kabel':3,'benutzer':'Mara',"
            "'geaendert':'2026-03-12T10:00:00'},{'plan':2,'projekt':null,'projekt_name':'X'},{'plan':3,'projekt':'12'},"
            "{'plan':4,'projekt':17,'projekt_name':''},7],"
            "'formate':['A3',null,'',2]}"));
        QCOMPARE(l.schaltplaene.size(), 4);
        // null and the empty text fall out of the formats, while the number 2 becomes the text
        // "2".
        QCOMPARE(l.formate, (QStringList{"A3", "2"}));
        // Plans 1 and 3 count, since the project id may come as 12 or as '12'.
        QCOMPARE(l.anzahlFuer(12), 2);
        QCOMPARE(l.anzahlFuer(14), 0);
        const SchaltplanEintrag &e = l.schaltplaene.at(0);
        QCOMPARE(e.name, "Bühne Süd");
        QCOMPARE(e.geraete, 4);
        QCOMPARE(e.kabel, 3);
        QCOMPARE(e.projektZeile(), "Projekt 12");
        // Without a project id the plan is a template, even though this entry carries a project
        // name.
        QCOMPARE(l.schaltplaene.at(1).projektZeile(), "Vorlage");
        // An empty project name falls back to the id, as a missing one does for plan 1.
        QCOMPARE(l.schaltplaene.at(3).projektZeile(), "Projekt 17");
        // A list where an object is expected gives an empty result instead of an error.
        QCOMPARE(SchaltplanListe::fromJson(hochkommaJson("['x']")).schaltplaene.size(), 0);
    }

    void detail()
    {
        // The text 'kaputt' among the devices is skipped, which leaves three: Pult with two lines,
        // Stagebox with five, and Nebel with none.
        const SchaltplanDetail d = SchaltplanDetail::fromJson(hochkommaJson(
            "{'plan':5,'name':'FOH','patchplan':[{'name':'Pult','zeilen':[{'port':'In 1'},{'port':'In 2'}]},"
            "{'name':'Stagebox','modell':'SB 32','zeilen':[{'port':'1','schwere':'no'},{},{},{},{'schwere':'warn'}]},"
            "{'name':'Nebel','offen':true},'kaputt'],'formate':['A4']}"));
        QCOMPARE(d.plan, 5);
        QCOMPARE(d.patchplan.size(), 3);
        // The devices hold seven lines together but count as three connections, so lines and
        // connections are not one to one.
        QCOMPARE(d.verbindungen(), 3);
        // Nebel is the one device without lines.
        QCOMPARE(d.ohneVerbindung(), 1);
        QCOMPARE(d.projektZeile(), "Vorlage – keinem Projekt zugeordnet");
        const QList<PatchZeile> &zeilen = d.patchplan.at(1).zeilen;
        // Of the severities seen here, "no" is a problem and "warn" is not; a line without one
        // counts as "ok".
        QVERIFY(zeilen.at(0).istProblem());
        QCOMPARE(zeilen.at(1).schwere, "ok");
        QVERIFY(!zeilen.at(4).istProblem());
        QCOMPARE(d.patchplan.at(1).modell, "SB 32");
        QVERIFY(d.patchplan.at(2).offen);

        // Missing fields take defaults: plan 0 and no devices. With a project id present the
        // project's name is shown instead of the template text.
        const SchaltplanDetail leer = SchaltplanDetail::fromJson(hochkommaJson("{'projekt':9,'projekt_name':'Gala'}"));
        QCOMPARE(leer.plan, 0);
        QCOMPARE(leer.projektZeile(), "Gala");
        QCOMPARE(leer.verbindungen(), 0);
    }

    void dateiname_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("zeichnung");
        QTest::addColumn<QDate>("tag");
        QTest::addColumn<QString>("datei");
        QTest::newRow("Patchplan") << "Halle 3 Süd" << false << QDate(2026, 4, 9) << "Halle 3 Süd-patchplan-20260409.pdf";
        QTest::newRow("Zeichnung") << "Bühne Süd" << true << QDate(2026, 2, 1) << "Bühne Süd-signalfluss-20260201.pdf";
    }
    void dateiname()
    {
        QFETCH(QString, name);
        QFETCH(bool, zeichnung);
        QFETCH(QDate, tag);
        QFETCH(QString, datei);
        // Noon UTC keeps the calendar day the same in zones from twelve hours behind to just under
        // twelve hours ahead, so these rows do not hang on the machine's zone.
        FakeUhr uhr(QDateTime(tag, QTime(12, 0), Qt::UTC));
        QCOMPARE(schaltplan::schaltplanDateiname(name, zeichnung ? SchaltplanBlatt::zeichnung : SchaltplanBlatt::patchplan),
                 datei);
    }

    // The date in the file name is today where the user is.
    void dateinameAmOrtstag_data() { ortsTageZeilen(); }
    // The rows come from ortsTageZeilen() and give a zone, a moment and the day it is there. The
    // expected name is built from that local day, which can differ from the UTC one.
    void dateinameAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        const Zeitzone ort(zone.constData());
        FakeUhr uhr(jetzt);
        QCOMPARE(schaltplan::schaltplanDateiname(QStringLiteral("Halle"), SchaltplanBlatt::patchplan),
                 QStringLiteral("Halle-patchplan-") + heute.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".pdf"));
    }

    // The sheets' paths and their query, with the defaults and with a choice.
    void blaetter()
    {
        FakeServer server;
        ApiZugang zugang(server);
        server.route("GET", "/api/v1/schaltplan/5/patchplan.pdf", FakeServer::Antwort::daten("%PDF-1", "application/pdf"));
        // An empty body with 200 is no failure: the call below yields an empty byte array.
        server.route("GET", "/api/v1/schaltplan/5/blatt.pdf", FakeServer::Antwort::leer(200));
        SchaltplanRepository repository(zugang.client);
        auto a = starte(repository.patchplanPdf(5));
        QCOMPARE(warteAuf(a), QByteArray("%PDF-1"));
        // The defaults differ by sheet: the patch plan asks for A4 with hoch=1, the drawing for A1
        // with hoch=0.
        QCOMPARE(server.letzteAnfrage().pfad + u'?' + server.letzteAnfrage().abfrage(),
                 "/api/v1/schaltplan/5/patchplan.pdf?format=A4&hoch=1");
        auto b = starte(repository.zeichnungPdf(5));
        QCOMPARE(warteAuf(b), QByteArray());
        QCOMPARE(server.letzteAnfrage().pfad + u'?' + server.letzteAnfrage().abfrage(),
                 "/api/v1/schaltplan/5/blatt.pdf?format=A1&hoch=0");
        // A given format and orientation replace both defaults of the drawing.
        auto c = starte(repository.zeichnungPdf(5, QStringLiteral("A3"), true));
        warteAuf(c);
        QCOMPARE(server.letzteAnfrage().abfrage(), "format=A3&hoch=1");
    }

    void listeUndDetailGehenZumServer()
    {
        FakeServer server;
        ApiZugang zugang(server);
        server.route("GET", "/api/v1/schaltplan", FakeServer::Antwort::json(ausHochkomma("{'schaltplaene':[{'projekt':12}]}")));
        server.route("GET", "/api/v1/schaltplan/8", FakeServer::Antwort::json(ausHochkomma("{'plan':8,'name':'FOH'}")));
        server.route("GET", "/api/v1/schaltplan/9", FakeServer::Antwort::fehler(500, QStringLiteral("kaputt"), {"Nicht da."}));
        SchaltplanRepository repository(zugang.client);
        auto l = starte(repository.liste());
        QCOMPARE(warteAuf(l).anzahlFuer(12), 1);
        auto d = starte(repository.detail(8));
        QCOMPARE(warteAuf(d).name, "FOH");
        // Starting the call does not throw; the failure surfaces when the result is awaited, so
        // that is what stands inside the try.
        auto f = starte(repository.detail(9));
        try {
            warteAuf(f);
            // Reached when the wait returns normally, which would mean that the 500 was swallowed.
            QFAIL("kein Fehler");
        } catch (const ApiException &e) {
            QCOMPARE(e.statusCode(), 500);
            QCOMPARE(e.error(), "kaputt");
        }
    }

    void uebergangKoerper_data()
    {
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("koerper");
        // A negative id stands for none in this table: -1 becomes nullopt below, and the body then
        // has no id key at all.
        QTest::newRow("ohne id") << "schaltplan" << qint64(-1) << QByteArray(R"({"ziel":"schaltplan"})");
        QTest::newRow("plan") << "schaltplan-plan" << qint64(42) << QByteArray(R"({"ziel":"schaltplan-plan","id":"42"})");
    }
    void uebergangKoerper()
    {
        QFETCH(QString, ziel);
        QFETCH(qint64, id);
        QFETCH(QByteArray, koerper);
        FakeServer server;
        ApiZugang zugang(server);
        server.route("POST", "/api/v1/uebergang", FakeServer::Antwort::json(ausHochkomma("{'url':'https://portal.example/x'}")));
        SchaltplanRepository repository(zugang.client);
        auto l = starte(repository.portalLink(ziel, id < 0 ? std::nullopt : std::optional<qint64>(id)));
        QCOMPARE(warteAuf(l), std::optional<QString>(QStringLiteral("https://portal.example/x")));
        QCOMPARE(server.letzteAnfrage().body, koerper);
        // The request creates a link and carries no idempotency key, in keeping with each click
        // being a request of its own.
        QVERIFY(!server.letzteAnfrage().hatHeader("Idempotency-Key"));
    }

    void portalAdresse_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("adresse");
        QTest::newRow("https") << QByteArray(ausHochkomma("{'url':'https://portal.demo.example/a?b=1'}"))
                               << "https://portal.demo.example/a?b=1";
        QTest::newRow("Zahl") << QByteArray(R"({"url":17})") << "";
        QTest::newRow("Liste") << QByteArray(ausHochkomma("['https://x.example']")) << "";
        QTest::newRow("leerer Körper") << QByteArray() << "";
        QTest::newRow("leerer Text") << QByteArray(R"({"url":""})") << "";
        QTest::newRow("null") << QByteArray(R"({"url":null})") << "";
        QTest::newRow("ohne url") << QByteArray(ausHochkomma("{'link':'https://x.example'}")) << "";
        QTest::newRow("http") << QByteArray(ausHochkomma("{'url':'http://portal.demo.example/x'}")) << "";
        QTest::newRow("gross") << QByteArray(ausHochkomma("{'url':'HTTPS://portal.demo.example/x'}")) << "";
    }
    void portalAdresse()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, adresse);
        // Empty bytes are not parsed; a default JsonWert takes the place of a response without a
        // body.
        const JsonWert json = antwort.isEmpty() ? JsonWert() : JsonWert::ausJson(antwort);
        QCOMPARE(SchaltplanRepository::portalAdresse(json).value_or(QString()), adresse);
    }

    // The detail provider loads once per plan while it is watched, and again after an
    // invalidation; nothing on a tick.
    void provider()
    {
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        u.server.route("GET", "/api/v1/schaltplan/3", FakeServer::Antwort::json(R"({"plan":3,"name":"A"})"));
        u.server.route("GET", "/api/v1/schaltplan", FakeServer::Antwort::json(R"({"schaltplaene":[]})"));
        // The first read triggers the request and waits for its value. Plan 3 is the provider's
        // argument, and the list is a separate provider with its own request.
        QCOMPARE(u.wert(schaltplanDetailProvider(3)).name, "A");
        QCOMPARE(u.wert(schaltplanListeProvider).formate, QStringList());
        // Moves the fake clock on by 200 s, long enough for a periodic refresh to show; both
        // counts must still be one.
        u.uhr.vorspulen(200000);
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/schaltplan/3")), 1);
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/schaltplan")), 1);
        u.container.invalidate(schaltplanDetailProvider(3));
        // The reload runs by itself after the invalidation, without another read, so the second
        // request is waited for rather than checked at once.
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/schaltplan/3")) == 2; }));
    }
};

QUORVEL_TEST(SchaltplanDatenTest)
#include "test_schaltplan_daten.moc"
