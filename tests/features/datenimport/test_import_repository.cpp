/*
 * Checks the import's requests and answers against a fake HTTP server. The first fixture drives
 * the repository directly: a table of calls runs through a helper that picks a call by name, and
 * the test compares the recorded request and the time-out. Further tests cover how answers and
 * errors are read and how an identifier enters the path. Server, access and repository are rebuilt
 * for each test function or table row, so recorded requests do not carry over. The second fixture
 * goes through a provider container and covers loading, reloading, disposal and a changed client.
 */
#include "core/api/api_providers.h"
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "features/datenimport/data/import_repository.h"
#include "features/datenimport/presentation/import_providers.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// One of the nine calls by name, its answer dropped: the table test only looks at the request.
QCoro::Task<> rufeImport(ImportRepository *repo, QString aufruf, QString datei)
{
    // One field with column 0 and one with no column. The expected bodies show what becomes of
    // them: 0 stays a number, and the missing column is sent as null instead of being left out.
    const ImportZuordnung zuordnung{{QStringLiteral("name"), 0}, {QStringLiteral("nummer"), std::nullopt}};
    const QString kennung = QStringLiteral("k-7");
    // A name that matches no branch ends the coroutine without a request, so a new row in the
    // table needs a branch here too, or the test waits for a request that does not come.
    if (aufruf == QLatin1String("start"))
        co_await repo->start();
    else if (aufruf == QLatin1String("datei"))
        co_await repo->datei(QStringLiteral("kunden"), datei);
    else if (aufruf == QLatin1String("rentman"))
        co_await repo->rentman(QStringLiteral("material"), QStringLiteral("geheim-123"));
    else if (aufruf == QLatin1String("blatt"))
        co_await repo->blatt(kennung, 2);
    else if (aufruf == QLatin1String("pruefen"))
        co_await repo->pruefen(kennung, zuordnung, QStringLiteral("neu"));
    else if (aufruf == QLatin1String("ausfuehren"))
        co_await repo->ausfuehren(kennung, zuordnung, QStringLiteral("alle"), QStringLiteral("schluessel-1"));
    else if (aufruf == QLatin1String("verwerfen"))
        co_await repo->verwerfen(kennung);
    else if (aufruf == QLatin1String("zurueck"))
        co_await repo->zurueck(12);
    else if (aufruf == QLatin1String("bilder"))
        co_await repo->bilder(3, QStringLiteral("geheim-123"));
}

} // namespace

// Qt Test calls the private slots by name: initTestCase once, init and cleanup around each test
// function, and for a function with a _data table around each of its rows.
class ImportRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServer> m_server;
    std::unique_ptr<ApiZugang> m_zugang;
    std::unique_ptr<ImportRepository> m_repo;
    // Removes the directory and the CSV file in it when the fixture is destroyed, so no test has
    // to delete the file.
    QTemporaryDir m_ordner;
    QString m_datei;

private Q_SLOTS:
    // The file is written once and then only read, so the tests can share it. Its name has a space
    // and an umlaut on purpose: the upload test expects it back unchanged as the file name of the
    // part.
    void initTestCase()
    {
        m_datei = m_ordner.filePath(QStringLiteral("Kunden Süd.csv"));
        QFile f(m_datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Name;Ort\nMeyer;Köln\n");
    }

    // The order follows the dependencies: the access is built on the server, and the repository on
    // the access's client.
    void init()
    {
        m_server = std::make_unique<FakeServer>();
        m_zugang = std::make_unique<ApiZugang>(*m_server);
        m_repo = std::make_unique<ImportRepository>(m_zugang->client);
    }
    // Takes the objects down in reverse order of init, so that the repository goes before the
    // client it was given, and the access before its server. The plain order of the members'
    // destructors is thus not relied on.
    void cleanup()
    {
        m_repo.reset();
        m_zugang.reset();
        m_server.reset();
    }

    void aufrufe_data()
    {
        QTest::addColumn<QString>("aufruf");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("body"); // exactly as sent; empty: none (the upload is checked apart)
        QTest::addColumn<QByteArray>("schluessel");
        // The time after which the call gives up, in the unit that FakeUhr::vorspulen takes. It
        // differs per call: the quick ones share the standard value, the upload and the images get
        // 180000, and the long-running ones 600000.
        QTest::addColumn<qint64>("grenze");

        const qint64 standard = 15000;
        QTest::newRow("start") << "start" << QByteArray("GET") << "/api/v1/import" << QByteArray() << QByteArray()
                               << standard;
        // The body column is empty here although the call does send one. The test branches on the
        // name of the call and compares the form parts instead.
        QTest::newRow("datei") << "datei" << QByteArray("POST") << "/api/v1/import/datei" << QByteArray() << QByteArray()
                               << qint64(180000);
        QTest::newRow("rentman") << "rentman" << QByteArray("POST") << "/api/v1/import/rentman"
                                 << QByteArray(R"({"ziel":"material","token":"geheim-123"})") << QByteArray()
                                 << qint64(600000);
        QTest::newRow("blatt") << "blatt" << QByteArray("POST") << "/api/v1/import/k-7/blatt"
                               << QByteArray(R"({"blatt":2})") << QByteArray() << standard;
        // The fields are compared as text, so their order counts as well: the mapping comes before
        // the mode, and "name" before "nummer".
        QTest::newRow("pruefen") << "pruefen" << QByteArray("POST") << "/api/v1/import/k-7/pruefen"
                                 << QByteArray(R"({"zuordnung":{"name":0,"nummer":null},"modus":"neu"})")
                                 << QByteArray() << qint64(600000);
        // The one row with a key. The key is expected in the Idempotency-Key header and not in the
        // body, which has the same shape as the one for pruefen.
        QTest::newRow("ausfuehren") << "ausfuehren" << QByteArray("POST") << "/api/v1/import/k-7/ausfuehren"
                                    << QByteArray(R"({"zuordnung":{"name":0,"nummer":null},"modus":"alle"})")
                                    << QByteArray("schluessel-1") << qint64(600000);
        QTest::newRow("verwerfen") << "verwerfen" << QByteArray("POST") << "/api/v1/import/k-7/verwerfen"
                                   << QByteArray() << QByteArray() << standard;
        QTest::newRow("zurueck") << "zurueck" << QByteArray("POST") << "/api/v1/import/laeufe/12/zurueck"
                                 << QByteArray() << QByteArray() << standard;
        QTest::newRow("bilder") << "bilder" << QByteArray("POST") << "/api/v1/import/laeufe/3/bilder"
                                << QByteArray(R"({"token":"geheim-123"})") << QByteArray() << qint64(180000);
    }

    // Each call: its method, path, body and key, and a wait that ends exactly at its limit.
    void aufrufe()
    {
        QFETCH(QString, aufruf);
        QFETCH(QByteArray, methode);
        QFETCH(QString, pfad);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, schluessel);
        QFETCH(qint64, grenze);

        // Set up before the call starts, so that the call's time limit is measured by the clock
        // the test moves.
        FakeUhr uhr;
        // The route never answers, which leaves the time limit as the way for the call to end.
        m_server->route(methode, pfad, Antwort::haengen());
        auto lauf = starte(rufeImport(m_repo.get(), aufruf, m_datei));
        // The request has to have arrived before it is read: first() on an empty list is not
        // allowed.
        m_server->warteAufAnfragen(1);
        m_zugang->nachziehen(*m_server);
        const FakeServer::Anfrage a = m_server->anfragen().first();
        QCOMPARE(a.methode, methode);
        QCOMPARE(a.pfad, pfad);
        // The target has to come before the file, and the file's bytes have to arrive as they are
        // on disk, with the umlaut still in UTF-8.
        if (aufruf == QLatin1String("datei")) {
            QCOMPARE(a.teile.size(), 2);
            QCOMPARE(a.teile[0].name, QStringLiteral("ziel"));
            QCOMPARE(a.teile[0].daten, QByteArray("kunden"));
            QCOMPARE(a.teile[1].name, QStringLiteral("datei"));
            QCOMPARE(a.teile[1].dateiname, QStringLiteral("Kunden Süd.csv"));
            QCOMPARE(a.teile[1].daten, QByteArray("Name;Ort\nMeyer;Köln\n"));
        } else {
            QCOMPARE(a.body, body);
        }
        // Presence is checked apart from the value, since a header sent with an empty value would
        // pass the comparison of values alone.
        QCOMPARE(a.hatHeader("Idempotency-Key"), !schluessel.isEmpty());
        QCOMPARE(a.header("Idempotency-Key"), schluessel);
        QCOMPARE(a.header("Authorization"), QByteArray("Bearer t0k"));

        // With a limit of 15000 the clock stands at 14999 here and the call must still be running.
        // One more unit reaches 15000 and must end it, so a limit that is off by one in either
        // direction fails.
        uhr.vorspulen(grenze - 1);
        QVERIFY(!lauf.fertig());
        uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        // Rethrowing is the way to look into a stored exception pointer. An exception of another
        // type is not caught here and does not pass as a time-out.
        try {
            std::rethrow_exception(lauf.fehler());
        } catch (const ApiException &e) {
            QCOMPARE(e.error(), QStringLiteral("network_error"));
        }
    }

    void antwortenWerdenGelesen()
    {
        // The run names its target but brings no label. The label then falls back to the key
        // "crew"; it is not looked up as "Freelancer" in the list of targets of the same answer.
        m_server->route("GET", "/api/v1/import", Antwort::json(R"({"ziele":{"crew":"Freelancer","material":"Technik"},)"
                                                               R"("laeufe":[{"id":4,"ziel":"crew"}]})"));
        const ImportStart start = warteAuf(m_repo->start());
        QCOMPARE(start.ziele.first().first, QStringLiteral("crew"));
        QCOMPARE(start.laeufe.first().zielLabel, QStringLiteral("crew"));

        m_server->route("POST", "/api/v1/import/rentman", Antwort::json(R"({"kennung":"r1","fest":true})"));
        const ImportUebersicht u = warteAuf(m_repo->rentman(QStringLiteral("material"), QStringLiteral("t")));
        QCOMPARE(u.kennung, QStringLiteral("r1"));
        QVERIFY(u.fest);

        // Answers that are no object read as empty ones.
        m_server->route("POST", "/api/v1/import/{k}/pruefen", Antwort::json("[1,2]"));
        // The array makes ok false instead of raising an error. The empty mapping still has to be
        // sent as an empty object, not as null and not left out.
        QVERIFY(!warteAuf(m_repo->pruefen(QStringLiteral("r1"), {}, QStringLiteral("neu"))).ok);
        QCOMPARE(m_server->letzteAnfrage().body, QByteArray(R"({"zuordnung":{},"modus":"neu"})"));
        m_server->route("POST", "/api/v1/import/laeufe/{id}/bilder", Antwort::leer());
        QCOMPARE(warteAuf(m_repo->bilder(3, QStringLiteral("t"))).offen, 0);
        // A plain text answer is not JSON at all; verwerfen has no result to read from it and must
        // finish without an error.
        m_server->route("POST", "/api/v1/import/{k}/verwerfen", Antwort::text(QStringLiteral("weg")));
        warteAuf(m_repo->verwerfen(QStringLiteral("r1")));
    }

    void laufOhneIdLaesstStartUndRuecknahmeScheitern()
    {
        // The first run is fine and the second lacks its id. One bad run fails the whole answer;
        // it is not skipped while the rest is kept.
        m_server->route("GET", "/api/v1/import", Antwort::json(R"({"laeufe":[{"id":1},{"name":"x"}]})"));
        QCOMPARE(fehlerVon<FormatFehler>(m_repo->start()).text,
                 QStringLiteral("Feld \"id\" fehlt oder ist keine Zahl: null"));
        // The message ends with the value that was found: null when the field is missing, as
        // above, and x when it is text that is no number.
        m_server->route("POST", "/api/v1/import/laeufe/5/zurueck", Antwort::json(R"({"laeufe":[{"id":"x"}]})"));
        QCOMPARE(fehlerVon<FormatFehler>(m_repo->zurueck(5)).text,
                 QStringLiteral("Feld \"id\" fehlt oder ist keine Zahl: x"));
    }

    void fehlerKommenUnveraendert()
    {
        m_server->route("POST", "/api/v1/import/laeufe/3/bilder",
                        Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Token ungültig.")}));
        // Status and message of the server reach the caller as they are, so that the card can show
        // the server's own words.
        const ApiException e = fehlerVon<ApiException>(m_repo->bilder(3, QStringLiteral("t")));
        QCOMPARE(e.statusCode(), 422);
        QCOMPARE(e.displayMessage(), QStringLiteral("Token ungültig."));
        // One recorded request means that the repository does not try again by itself after a 422.
        QCOMPARE(m_server->anfragen().size(), 1);
    }

    // The kennung is the server's, but it must not steer the request elsewhere.
    void kennungBleibtEinSegment_data()
    {
        QTest::addColumn<QString>("kennung");
        QTest::addColumn<QString>("rohPfad");
        QTest::newRow("schrägstrich") << "a/b" << "/api/v1/import/a%2Fb/blatt";
        // Left unescaped, the slashes would make the path climb out of the import and name another
        // endpoint. Escaped as %2F they stay inside one segment.
        QTest::newRow("aufwärts") << "../laeufe/1/zurueck" << "/api/v1/import/..%2Flaeufe%2F1%2Fzurueck/blatt";
        // A bare question mark would start the query and a bare hash the fragment, and both would
        // cut off the /blatt behind them.
        QTest::newRow("frage und raute") << "x?y#z" << "/api/v1/import/x%3Fy%23z/blatt";
        QTest::newRow("umlaut und leerzeichen") << "Bühne 1" << "/api/v1/import/B%C3%BChne%201/blatt";
    }

    void kennungBleibtEinSegment()
    {
        QFETCH(QString, kennung);
        QFETCH(QString, rohPfad);
        QStringList gesehen;
        // The placeholder stands for the identifier, so the handler sees what a server would take
        // it for after decoding.
        m_server->route("POST", "/api/v1/import/{k}/blatt", [&](const FakeServer::Anfrage &a) {
            gesehen = a.platzhalter;
            return Antwort::json(R"({"kennung":"neu"})");
        });
        QCOMPARE(warteAuf(m_repo->blatt(kennung, 1)).kennung, QStringLiteral("neu"));
        // Both ends are compared: the raw path shows the escaping on the wire, and the placeholder
        // below shows that decoding gives back the original, neither cut nor escaped twice.
        QCOMPARE(m_server->letzteAnfrage().rohPfad, rohPfad);
        QCOMPARE(m_server->letzteAnfrage().query.toString(), QString());
        QCOMPARE(gesehen, QStringList{kennung});
    }

    // Escaping does not help with these values. Dots are unreserved characters, and a segment of
    // one or two dots is resolved away as a relative path; an empty identifier leaves no segment
    // at all. They have to be refused instead.
    void punkteAlsKennungGehenNichtHinaus_data()
    {
        QTest::addColumn<QString>("kennung");
        QTest::newRow("leer") << "";
        QTest::newRow("punkt") << ".";
        QTest::newRow("zwei punkte") << "..";
    }

    void punkteAlsKennungGehenNichtHinaus()
    {
        QFETCH(QString, kennung);
        const FormatFehler f = fehlerVon<FormatFehler>(m_repo->pruefen(kennung, {}, QStringLiteral("neu")));
        QCOMPARE(f.text, QStringLiteral("Ungültige Kennung des Imports: \"%1\"").arg(kennung));
        fehlerVon<FormatFehler>(m_repo->verwerfen(kennung));
        // Both calls failed before anything was sent. The error alone would not show that, as it
        // could also come after the request.
        QVERIFY(m_server->anfragen().isEmpty());
    }
};

class ImportProviderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Loaded while somebody watches, reloaded when invalidated, not retried after a failure,
    // dropped when nobody watches any more.
    void startLaedtNurAufWunsch()
    {
        FakeUhr uhr;
        FakeServer server;
        ApiZugang zugang(server);
        ProviderContainer container;
        zugang.ueberschreibe(container);
        // Counts the requests and serves as the id of the run in the answer, so the list of ids
        // tells which request a value came from: 1 from the first, an error for the second, 3 from
        // the third.
        int nr = 0;
        server.route("GET", "/api/v1/import", [&nr](const FakeServer::Anfrage &) {
            ++nr;
            if (nr == 2)
                return Antwort::fehler(500, QStringLiteral("server_error"));
            return Antwort::json(R"({"laeufe":[{"id":)" + QByteArray::number(nr) + "}]}");
        });
        QList<qint64> laeufe;
        bool fehler = false;
        {
            // The subscription lives as long as this block. Its end is what leaves the provider
            // without a listener.
            auto abo = container.listen(importStartProvider, [&](const AsyncValue<ImportStart> &v) {
                // A failed reload keeps the value it had; only fresh values count.
                if (v.hasValue() && !v.isLoading() && !v.hasError())
                    laeufe << v.value().laeufe.first().id;
                fehler = v.hasError() && !v.isLoading();
            });
            QVERIFY(warteBis([&] { return laeufe == QList<qint64>{1}; }));
            container.invalidate(importStartProvider);
            QVERIFY(warteBis([&] { return fehler; }));
            // Lets plenty of time pass on the fake clock, so that a planned retry would fall due
            // and raise the counter above 2.
            uhr.vorspulen(60000);
            zugang.nachziehen(server);
            QCOMPARE(nr, 2);
            // After the failure an explicit invalidation must still load again, which brings the
            // value with id 3.
            container.invalidate(importStartProvider);
            QVERIFY(warteBis([&] { return laeufe == QList<qint64>({1, 3}); }));
        }
        // Disposes of what nobody listens to. Without this call the check below would depend on
        // when the container gets round to it.
        container.raeumeAuf();
        QVERIFY(!container.existiert(importStartProvider));
    }

    void neuerClientGibtNeuesRepository()
    {
        FakeServer server;
        ApiZugang zugang(server);
        ProviderContainer container;
        zugang.ueberschreibe(container);
        ApiZugang anderer(server);
        std::shared_ptr<ApiClient> client = zugang.client;
        // The override captures the variable by reference, so assigning another client to it
        // changes what the provider returns the next time it is built.
        container.ueberschreibe(apiClientProvider, [&client](Ref &) { return client; });
        const auto erstes = container.read(importRepositoryProvider);
        // Two reads without a change in between give the same repository. This makes the
        // inequality at the end meaningful.
        QCOMPARE(container.read(importRepositoryProvider), erstes);
        client = anderer.client;
        // The container cannot notice the assignment to a local variable. The invalidation makes
        // it build the client again, and with it the repository that depends on it.
        container.invalidate(apiClientProvider);
        QVERIFY(container.read(importRepositoryProvider) != erstes);
    }
};

// Both classes are declared in a .cpp file with Q_OBJECT, which is why the moc file has to be
// included after them.
QUORVEL_TEST(ImportRepositoryTest)
QUORVEL_TEST(ImportProviderTest)
#include "test_import_repository.moc"
