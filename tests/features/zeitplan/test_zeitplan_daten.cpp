/*
 * Runs the schedule's data layer against a fake server, from the JSON of an answer to the bytes of
 * a request. The tests set a route, wait for a repository call, and then compare both the parsed
 * result and the request the server saw last. The provider tests use a page environment with a
 * test clock and count the requests for each path, which shows what is fetched again by the tick
 * or after a write. A route has to stand before the call that needs it, and a provider has to be
 * in use before its reload can be counted.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/zeitplan/data/zeitplanrepository.h"
#include "features/zeitplan/presentation/aufgaben_karten.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;
using Schreiben = std::function<QCoro::Task<QStringList>(ZeitplanRepository &)>;

} // namespace

// Lets a column of test data hold a function, which QTest needs a metatype for. The macro
// specialises a Qt template and so has to stand at global scope, outside the unnamed namespace
// that holds the alias.
Q_DECLARE_METATYPE(Schreiben)

// The schedule's reads and writes against the server.
class ZeitplanRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lesen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("eintraege");
        // Answers of the wrong shape give an empty schedule and no error: a list where an object
        // is due, or an object with the unknown key "phase" in place of "phasen". In the last row
        // phases and milestones count together.
        QTest::newRow("Liste") << QByteArray("[{'id':1}]") << 0;
        QTest::newRow("ohne Listen") << QByteArray("{'phase':[{'id':1}]}") << 0;
        QTest::newRow("beide") << QByteArray("{'phasen':[{'id':1}],'meilensteine':[{'id':2}]}") << 2;
    }
    void lesen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, eintraege);
        RepoUmgebung<ZeitplanRepository> u;
        // The rows are written with single quotes and become real JSON here.
        u.server.route("GET", "/api/v1/projekte/1043/zeitplan", Antwort::json(ausHochkomma(antwort.constData())));
        const Zeitplan plan = warteAuf(u.repo.fuerProjekt(1043));
        QCOMPARE(plan.alle().size(), eintraege);
        QCOMPARE(plan.istLeer(), eintraege == 0);
    }

    void phaseOhneIdScheitert()
    {
        RepoUmgebung<ZeitplanRepository> u;
        u.server.route("GET", "/api/v1/projekte/1043/zeitplan",
                       Antwort::json(ausHochkomma("{'phasen':[{'id':1},{'name':'Show'}]}")));
        const FormatFehler f = fehlerVon<FormatFehler>(u.repo.fuerProjekt(1043));
        QVERIFY2(f.text.startsWith(QStringLiteral("Feld \"id\" fehlt oder ist keine Zahl: ")), qPrintable(f.text));
    }

    void schreiben_data()
    {
        QTest::addColumn<Schreiben>("schreiben");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("body");
        // The bodies are compared byte by byte, so the order of the keys counts too. A new entry
        // has no "id" key at all, the flag goes out as "0" or "1" in quotes, and a missing time or
        // note is sent as an empty text.
        QTest::newRow("neuer Meilenstein")
            << Schreiben([](ZeitplanRepository &r) {
                   return r.meilensteinSpeichern(1043, QStringLiteral("Load-in"), QStringLiteral("2025-05-02"), {}, false, {});
               })
            << "/api/v1/projekte/1043/zeitplan/meilenstein"
            << QByteArray(R"({"name":"Load-in","day":"2025-05-02","at_time":"","important":"0","note":""})");
        // With an id the same call changes the existing milestone. The id leads the body as a
        // plain number and the path stays the same.
        QTest::newRow("geänderter Meilenstein")
            << Schreiben([](ZeitplanRepository &r) {
                   return r.meilensteinSpeichern(1043, QStringLiteral("Load-in"), QStringLiteral("2025-05-02"),
                                                 QStringLiteral("07:00"), true, QStringLiteral("Tor 3"), 3);
               })
            << "/api/v1/projekte/1043/zeitplan/meilenstein"
            << QByteArray(R"({"id":3,"name":"Load-in","day":"2025-05-02","at_time":"07:00","important":"1","note":"Tor 3"})");
        QTest::newRow("geänderte Phase")
            << Schreiben([](ZeitplanRepository &r) {
                   return r.phaseSpeichern(1043, QStringLiteral("Show"), QStringLiteral("2025-05-03"),
                                           QStringLiteral("2025-05-04"), QStringLiteral("durch"), QStringLiteral("Halle"), 7);
               })
            << "/api/v1/projekte/1043/zeitplan/phase"
            << QByteArray(R"({"id":7,"name":"Show","date_from":"2025-05-03","date_to":"2025-05-04","kind":"durch","note":"Halle"})");
        QTest::newRow("neue Phase")
            << Schreiben([](ZeitplanRepository &r) {
                   return r.phaseSpeichern(1043, QStringLiteral("Prep"), QStringLiteral("2025-05-01"),
                                           QStringLiteral("2025-05-01"), QStringLiteral("prep"), {});
               })
            << "/api/v1/projekte/1043/zeitplan/phase"
            << QByteArray(R"({"name":"Prep","date_from":"2025-05-01","date_to":"2025-05-01","kind":"prep","note":""})");
        // Removals carry the id in the path and send no body.
        QTest::newRow("Meilenstein weg")
            << Schreiben([](ZeitplanRepository &r) { return r.meilensteinLoeschen(1043, 3); })
            << "/api/v1/projekte/1043/zeitplan/meilenstein/3/weg" << QByteArray();
        QTest::newRow("Phase weg") << Schreiben([](ZeitplanRepository &r) { return r.phaseLoeschen(1043, 7); })
                                   << "/api/v1/projekte/1043/zeitplan/phase/7/weg" << QByteArray();
        // Phase 0 with empty dates still sends all three keys. The phase's id is a text here,
        // unlike the numeric "id" of the saving calls.
        QTest::newRow("eigener Zeitraum ohne Daten")
            << Schreiben([](ZeitplanRepository &r) { return r.zeitraumSetzen(1043, 55, 0, {}, {}); })
            << "/api/v1/projekte/1043/position/55/zeitraum"
            << QByteArray(R"({"phase_id":"0","date_from":"","date_to":""})");
        QTest::newRow("Zeitraum einer Phase")
            << Schreiben([](ZeitplanRepository &r) {
                   return r.zeitraumSetzen(1043, 55, 7, QStringLiteral("2025-05-03"), QStringLiteral("2025-05-04"));
               })
            << "/api/v1/projekte/1043/position/55/zeitraum"
            << QByteArray(R"({"phase_id":"7","date_from":"2025-05-03","date_to":"2025-05-04"})");
    }
    void schreiben()
    {
        QFETCH(Schreiben, schreiben);
        QFETCH(QString, pfad);
        QFETCH(QByteArray, body);
        RepoUmgebung<ZeitplanRepository> u;
        u.server.route("POST", pfad, Antwort::json(ausHochkomma("{'ok':true,'betroffene_plaetze':['Jonas Keller (Ton)']}")));
        // The function from the data row returns a task that does nothing for the test until it is
        // awaited. The affected places come from the answer, the same for each row, so the rows
        // differ in what is sent.
        QCOMPARE(warteAuf(schreiben(u.repo)), QStringList{"Jonas Keller (Ton)"});
        const FakeServer::Anfrage a = u.server.letzteAnfrage();
        QCOMPARE(a.methode, "POST");
        QCOMPARE(a.pfad, pfad);
        QCOMPARE(a.body, body);
        // A new phase or milestone is created once under a key, also when pressed again after no
        // answer; changes and removals go without one.
        const bool neu = QByteArray(QTest::currentDataTag()).startsWith("neue");
        QCOMPARE(a.hatHeader("Idempotency-Key"), neu);
    }

    void betroffen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QStringList>("plaetze");
        // Empty texts and null are dropped, and the number 5 becomes the text "5".
        QTest::newRow("gemischt") << QByteArray("{'betroffene_plaetze':['A','',5,null]}") << QStringList{"A", "5"};
        QTest::newRow("Liste") << QByteArray("['A']") << QStringList();
        QTest::newRow("ohne Schlüssel") << QByteArray("{'ok':true}") << QStringList();
        // For an object the values are taken and the keys ignored. Without the expected key, or
        // with an answer that is no object, the list is empty and the write still counts as done.
        QTest::newRow("Objekt") << QByteArray("{'betroffene_plaetze':{'a':'B'}}") << QStringList{"B"};
        QTest::newRow("Text") << QByteArray("'ok'") << QStringList();
    }
    void betroffen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QStringList, plaetze);
        QCOMPARE(ZeitplanRepository::_betroffen(hochkommaJson(antwort)), plaetze);
    }

    // A refusal comes to the caller as the client's exception; nothing is swallowed.
    void fehlerGehenDurch()
    {
        RepoUmgebung<ZeitplanRepository> u;
        u.server.route("POST", "/api/v1/projekte/1043/zeitplan/phase/7/weg", Antwort::fehler(422, "validation", {"Gesperrt."}));
        QCOMPARE(fehlerVon<ApiException>(u.repo.phaseLoeschen(1043, 7)).statusCode(), 422);
    }

    void kalender_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("gesamt");
        QTest::addColumn<int>("zeilen");
        // A list gives an empty calendar, whose length is nevertheless 1 day and not 0, so that
        // widths can be divided by it. The full row has 31 + 30 + 29 = 90 days, both ends counted.
        QTest::newRow("Liste") << QByteArray("[1]") << 1 << 0;
        QTest::newRow("voll") << QByteArray("{'projekt':{'von':'2025-05-01','bis':'2025-07-29'},'zeilen':[{'typ':'material'}]}")
                              << 90 << 1;
    }
    void kalender()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, gesamt);
        QFETCH(int, zeilen);
        RepoUmgebung<ZeitplanRepository> u;
        u.server.route("GET", "/api/v1/projekte/1043/zeitplan/kalender", Antwort::json(ausHochkomma(antwort.constData())));
        const Kalender k = warteAuf(u.repo.kalender(1043));
        QCOMPARE(k.gesamt(), gesamt);
        QCOMPARE(k.zeilen.size(), zeilen);
    }
};

// A project's tasks: the model and its calls.
class AufgabenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versatz_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text"); // "-": none
        // The sign is written for positive numbers too, 0 has none, and 1 and -1 take the
        // singular. The offset may come as a number or as text, as the second row shows. A missing
        // one gives no text, which the test turns into "-".
        QTest::newRow("12") << QByteArray("{'due_offset':12}") << "+12 Tage";
        QTest::newRow("1") << QByteArray("{'due_offset':'1'}") << "+1 Tag";
        QTest::newRow("0") << QByteArray("{'due_offset':0}") << "0 Tage";
        QTest::newRow("-1") << QByteArray("{'due_offset':-1}") << "-1 Tag";
        QTest::newRow("ohne") << QByteArray("{}") << "-";
    }
    void versatz()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(Aufgabe::fromJson(hochkommaJson(json)).versatzText().value_or(QStringLiteral("-")), text);
    }

    void erledigt_data()
    {
        QTest::addColumn<QByteArray>("wert");
        QTest::addColumn<bool>("done");
        // The server's yes and no come in several forms. Not every filled text counts as true:
        // "false", "nein", "null" and "0" in quotes are all no.
        for (const char *wahr : {"1", "'1'", "'ja'", "true"})
            QTest::newRow(wahr) << QByteArray(wahr) << true;
        for (const char *falsch : {"0", "'0'", "'false'", "'nein'", "'null'", "''"})
            QTest::newRow(falsch) << QByteArray(falsch) << false;
    }
    void erledigt()
    {
        QFETCH(QByteArray, wert);
        QFETCH(bool, done);
        QCOMPARE(Aufgabe::fromJson(hochkommaJson("{'done':" + wert + "}")).done, done);
    }

    void stand()
    {
        RepoUmgebung<ZeitplanRepository> u;
        // The list contains a 5 among the tasks, which is skipped without failing the read. The
        // second task has neither an id nor a state and gets 0 and open, which leaves one open
        // task.
        u.server.route("GET", "/api/v1/projekte/1043/aufgaben",
                       Antwort::json(ausHochkomma("{'aufgaben':[{'title':'A','done':true},5,{'title':'B'}],"
                                                  "'punkte':[{'typ':'phase','id':4},{'typ':'milestone','id':2,'name':'Load-in','von':'2025-05-02'}]}")));
        const AufgabenStand s = warteAuf(u.repo.aufgaben(1043));
        QCOMPARE(s.aufgaben.size(), 2);
        QCOMPARE(s.aufgaben.at(0).title, "A");
        QVERIFY(s.aufgaben.at(0).done);
        QCOMPARE(s.aufgaben.at(1).id, 0);
        QVERIFY(!s.aufgaben.at(1).done);
        QCOMPARE(s.offen(), 1);
        QCOMPARE(s.punkte.size(), 2);
        // The key joins type and id, because a phase and a milestone may share the same number.
        // This is the form in which a new task names its point, see "phase:4" in anlegen_data().
        QCOMPARE(s.punkte.at(0).schluessel(), "phase:4");
        QCOMPARE(s.punkte.at(0).name, "");
        QCOMPARE(s.punkte.at(0).von, "");
        QCOMPARE(s.punkte.at(1).schluessel(), "milestone:2");
    }

    void anlegen_data()
    {
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("bezug");
        QTest::addColumn<QString>("versatz");
        QTest::addColumn<QString>("datum"); // empty: none
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QByteArray>("body");
        // Title, offset and owner lose the blanks around them. The offset is typed with the
        // typographic minus U+2212, which must reach the server as a plain hyphen. The escape
        // takes exactly four digits, so the last 2 is the number itself: the text reads minus two.
        QTest::newRow("am Punkt") << " Funk prüfen " << "phase:4" << QString::fromUtf8(" \u22122 ") << "" << " Ton "
                                  << QByteArray(R"({"title":"Funk prüfen","bezug":"phase:4","due_offset":"-2","due_date":"","owner":"Ton"})");
        QTest::newRow("leer") << "Plan drucken" << "" << "" << "" << ""
                              << QByteArray(R"({"title":"Plan drucken","bezug":"","due_offset":"","due_date":"","owner":""})");
        // An offset and a fixed day are both sent as they are; the repository doesn't choose
        // between them.
        QTest::newRow("fester Tag") << "Abholen" << "" << "5" << "2025-05-09" << "Lager"
                                    << QByteArray(R"({"title":"Abholen","bezug":"","due_offset":"5","due_date":"2025-05-09","owner":"Lager"})");
    }
    void anlegen()
    {
        QFETCH(QString, titel);
        QFETCH(QString, bezug);
        QFETCH(QString, versatz);
        QFETCH(QString, datum);
        QFETCH(QString, owner);
        QFETCH(QByteArray, body);
        RepoUmgebung<ZeitplanRepository> u;
        u.server.route("POST", "/api/v1/projekte/1043/aufgabe", Antwort::json(ausHochkomma("{'aufgaben':[{'id':1,'title':'X'}]}")));
        const AufgabenStand s = warteAuf(u.repo.aufgabeAnlegen(1043, titel, bezug, versatz,
                                                               datum.isEmpty() ? std::nullopt : std::optional(datum), owner));
        QCOMPARE(s.aufgaben.size(), 1);
        QCOMPARE(u.server.letzteAnfrage().body, body);
        // A task is entered once, also when pressed again after no answer.
        QVERIFY(u.server.letzteAnfrage().hatHeader("Idempotency-Key"));
    }

    void haken_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("erledigt");
        QTest::addColumn<int>("aufgaben");
        QTest::newRow("wieder offen") << QByteArray("{'erledigt':false,'aufgaben':[{'id':4,'title':'A'}]}") << false << 1;
        QTest::newRow("erledigt") << QByteArray("{'erledigt':true,'aufgaben':[{'id':4,'done':1}]}") << true << 1;
        // An answer that is no object counts as not done and brings no tasks.
        QTest::newRow("kein Objekt") << QByteArray("[{'id':4}]") << false << 0;
    }
    void haken()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, erledigt);
        QFETCH(int, aufgaben);
        RepoUmgebung<ZeitplanRepository> u;
        u.server.route("POST", "/api/v1/projekte/1043/aufgabe/4/haken", Antwort::json(ausHochkomma(antwort.constData())));
        // The call returns the new state of the one task together with the whole list. It sends no
        // body, so the wanted state isn't named; the result is known from the answer alone.
        const auto [istErledigt, s] = warteAuf(u.repo.aufgabeHaken(1043, 4));
        QCOMPARE(istErledigt, erledigt);
        QCOMPARE(s.aufgaben.size(), aufgaben);
        QVERIFY(s.punkte.isEmpty());
        QVERIFY(u.server.letzteAnfrage().body.isEmpty());
    }

    // A task the server sent without id is removed as task 0.
    void loeschenOhneId()
    {
        RepoUmgebung<ZeitplanRepository> u;
        u.server.route("POST", "/api/v1/projekte/1043/aufgabe/0/weg", Antwort::json("{}"));
        // The id comes from a task parsed without one, so the 0 in the path is the model's default
        // and not a number chosen by the test. The empty answer gives an empty list.
        const AufgabenStand s = warteAuf(u.repo.aufgabeLoeschen(1043, Aufgabe::fromJson(hochkommaJson("{'title':'A'}")).id));
        QVERIFY(s.aufgaben.isEmpty());
        QCOMPARE(u.server.letzteAnfrage().pfad, "/api/v1/projekte/1043/aufgabe/0/weg");
        QVERIFY(u.server.letzteAnfrage().body.isEmpty());
    }
};

// The providers on the slow tick and the reloads after writes.
class ZeitplanProviderTest : public QObject
{
    Q_OBJECT

    static void routen(SeitenUmgebung &u)
    {
        // Gives each path that the tests below count an answer of the smallest valid shape. The
        // two personal records are separate routes because their details are loaded one by one.
        u.server.route("GET", "/api/v1/projekte/7/zeitplan", Antwort::json(R"({"phasen":[],"meilensteine":[]})"));
        u.server.route("GET", "/api/v1/projekte/7/zeitplan/kalender", Antwort::json(R"({"projekt":{}})"));
        u.server.route("GET", "/api/v1/projekte/7/aufgaben", Antwort::json(R"({"aufgaben":[]})"));
        u.server.route("GET", "/api/v1/projekte/7", Antwort::json(R"({"id":7})"));
        u.server.route("GET", "/api/v1/projekte/7/positionen", Antwort::json(R"({"positionen":[]})"));
        u.server.route("GET", "/api/v1/projekte/7/personal", Antwort::json("[]"));
        u.server.route("GET", "/api/v1/personal/1", Antwort::json(R"({"id":1})"));
        u.server.route("GET", "/api/v1/personal/2", Antwort::json(R"({"id":2})"));
    }

private Q_SLOTS:
    void tickSolangeBeobachtet()
    {
        SeitenUmgebung u;
        // The user is signed in before the first provider starts.
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        routen(u);
        // Reading each value once starts its provider. An empty project gives a calendar length of
        // 1, the same lower limit as in the repository test.
        QVERIFY(u.wert(zeitplanProvider(7)).istLeer());
        QCOMPARE(u.wert(kalenderProvider(7)).gesamt(), 1);
        QCOMPARE(u.wert(aufgabenProvider(7)).offen(), 0);
        const QStringList pfade{"/api/v1/projekte/7/zeitplan", "/api/v1/projekte/7/zeitplan/kalender",
                                "/api/v1/projekte/7/aufgaben"};
        for (const QString &pfad : pfade)
            QCOMPARE(u.anfragenAn(pfad), 1);
        // Moves the test clock by three minutes, one slow tick, so each path gets its second
        // request without the test having to wait that long.
        u.uhr.vorspulen(180 * 1000);
        for (const QString &pfad : pfade)
            QVERIFY2(warteBis([&] { return u.anfragenAn(pfad) == 2; }), qPrintable(pfad));

        // With the subscriptions gone and the container tidied, nobody watches the three providers
        // any more. Another tick must then cause no request.
        u.abos.clear();
        u.container.raeumeAuf();
        u.uhr.vorspulen(180 * 1000);
        // Nothing can be waited for when nothing should happen. The pause gives a wrong request
        // the time to arrive before the counts are compared.
        SeitenUmgebung::ruhe();
        for (const QString &pfad : pfade)
            QCOMPARE(u.anfragenAn(pfad), 2);
    }

    void aufgabenNeuLaden()
    {
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        routen(u);
        (void)u.zustand(aufgabenProvider(7));
        (void)u.zustand(projektDetailProvider(7));
        (void)u.zustand(zeitplanProvider(7));
        // The project's details are fetched again along with the tasks, but the schedule is not,
        // since a task doesn't change it. All three were loaded before, so a second request can
        // only come from this call.
        aufgaben_karten::aufgabenNeuLaden(u.container, 7);
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/7/aufgaben") == 2; }));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/7") == 2; }));
        // The two reloads have arrived by now; the pause lets a needless third one show itself
        // before the schedule's count is checked.
        SeitenUmgebung::ruhe();
        QCOMPARE(u.anfragenAn("/api/v1/projekte/7/zeitplan"), 1);
    }

    // After a schedule write every view of what hangs on the schedule is fetched anew,
    // the details of every crew demand included.
    void nachSchreibenAllesNeu()
    {
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        routen(u);
        (void)u.zustand(zeitplanProvider(7));
        (void)u.zustand(positionenProvider(7));
        (void)u.zustand(projektDetailProvider(7));
        (void)u.zustand(personalListProvider(7));
        (void)u.zustand(bedarfDetailProvider(1));
        (void)u.zustand(bedarfDetailProvider(2));
        (void)u.zustand(kalenderProvider(7));
        (void)u.zustand(aufgabenProvider(7));
        const QStringList pfade{"/api/v1/projekte/7/zeitplan", "/api/v1/projekte/7/positionen", "/api/v1/projekte/7",
                                "/api/v1/projekte/7/personal", "/api/v1/personal/1", "/api/v1/personal/2",
                                "/api/v1/projekte/7/zeitplan/kalender", "/api/v1/projekte/7/aufgaben"};
        // Proves that each view was loaded exactly once, so the 2 below means one reload for each
        // and not a late first request.
        for (const QString &pfad : pfade)
            QCOMPARE(u.anfragenAn(pfad), 1);
        // The call is given the project alone and knows neither 1 nor 2, the ids of the crew
        // demands. Their details must be reloaded as a whole group, which is why two of them are
        // opened here and not one.
        zeitplanGeaendert(u.container, 7);
        for (const QString &pfad : pfade)
            QVERIFY2(warteBis([&] { return u.anfragenAn(pfad) == 2; }), qPrintable(pfad));
    }
};

QUORVEL_TEST(ZeitplanRepositoryTest)
QUORVEL_TEST(AufgabenTest)
QUORVEL_TEST(ZeitplanProviderTest)
#include "test_zeitplan_daten.moc"
