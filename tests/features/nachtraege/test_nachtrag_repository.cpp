/*
 * Runs NachtragRepository against a fake HTTP server and compares both directions: the path, body
 * bytes and idempotency header that go out, and the parsed value or error that comes back. A test
 * sets its route first, starts the call, waits for the coroutine and then reads the last request
 * from the server. Server, access and repository are local to the test function, so nothing
 * carries over from one test or table row to the next.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "features/nachtraege/data/nachtrag_repository.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

// Makes the optional id usable as a column of the table in anlegen_data and readable through
// QFETCH. The macro specialises a Qt template and so stands at global scope.
Q_DECLARE_METATYPE(std::optional<qint64>)

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

struct RepoUmgebung
{
    // The order of these three members matters: zugang is built from server and repo from
    // zugang.client, and destruction runs the other way, so neither outlives what it was built
    // from.
    FakeServer server;
    ApiZugang zugang{server};
    NachtragRepository repo{zugang.client};
};

const QByteArray detailAntwort = ausHochkomma("{'nachtrag':{'id':7,'nr':2,'projekt_id':42}}");

} // namespace

// The calls on change orders as they reach the server.
class NachtragRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void positionenJson()
    {
        // Three entries go in and two come out, because the bare string is dropped. The flag
        // decides the kind: '1' as a string turns item into service, while the number 0 leaves
        // item as it is.
        const JsonWert json = NachtragRepository::positionenJson(hochkommaJson(
            "{'positionen':[{'id':1,'kind':'item','ist_dienst':'1'},'Freitext',{'id':2,'kind':'item','ist_dienst':0}],"
            "'gesperrt':{'aktiv':true}}"));
        QCOMPARE(json["positionen"].size(), 2);
        QCOMPARE(json["positionen"][0]["kind"], JsonWert("service"));
        QCOMPARE(json["positionen"][1]["kind"], JsonWert("item"));
        QCOMPARE(json["gesperrt"]["aktiv"], JsonWert(true));
    }

    void positionenMitSperre()
    {
        RepoUmgebung u;
        // The lock flag arrives here as the number 1, not as true, and must still count as locked.
        u.server.route("GET", "/api/v1/nachtraege/7/positionen",
                       Antwort::json(ausHochkomma("{'positionen':[],'gesperrt':{'aktiv':1,'grund':'NR-5 ist fest.'}}")));
        const PositionenStand stand = warteAuf(u.repo.positionen(7));
        QVERIFY(stand.gesperrt);
        QCOMPARE(stand.grund, QStringLiteral("NR-5 ist fest."));
    }

    void anlegen_data()
    {
        QTest::addColumn<std::optional<qint64>>("rechnung");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("notiz");
        QTest::addColumn<QByteArray>("koerper");
        // Bodies are compared byte by byte, so key order and trimming both count: " Aufbau " must
        // go out as "Aufbau" and "intern " as "intern".
        QTest::newRow("alles") << std::optional<qint64>(31) << " Aufbau " << "intern "
                               << QByteArray(R"({"titel":"Aufbau","notiz":"intern","ref_doc_id":31})");
        // A title of two spaces is empty after trimming. Empty fields and an absent invoice are
        // left out, which reduces the body to {}.
        QTest::newRow("leerer Titel, kein Bezug") << std::optional<qint64>() << "  " << "" << QByteArray("{}");
    }
    void anlegen()
    {
        QFETCH(std::optional<qint64>, rechnung);
        QFETCH(QString, titel);
        QFETCH(QString, notiz);
        QFETCH(QByteArray, koerper);
        RepoUmgebung u;
        u.server.route("POST", "/api/v1/projekte/42/nachtraege", Antwort::json(detailAntwort));
        // The note comes before the key and the title after it. All three are strings, so a swap
        // would still compile; the body and header checks below catch it.
        const NachtragDetail d = warteAuf(u.repo.anlegen(42, rechnung, notiz, QStringLiteral("k-1"), titel));
        QCOMPARE(d.id, 7);
        QCOMPARE(u.server.letzteAnfrage().body, koerper);
        QCOMPARE(u.server.letzteAnfrage().header("Idempotency-Key"), QByteArray("k-1"));
    }

    void anlegenOhneNachtragScheitert()
    {
        RepoUmgebung u;
        // A well-formed answer without an id is an error, not an empty detail, and the error text
        // has to name the field.
        u.server.route("POST", "/api/v1/projekte/42/nachtraege", Antwort::json("{}"));
        QVERIFY(fehlerVon<FormatFehler>(u.repo.anlegen(42, std::nullopt, {}, QStringLiteral("k"), {})).text.contains("id"));
    }

    void festschreiben_data()
    {
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QByteArray>("koerper");
        QTest::newRow("mit Sprache") << "en" << QByteArray(R"({"type":"rechnung","doc_date":"2026-03-04","sprache":"en"})");
        // An empty language leaves the key out of the body instead of sending an empty string.
        QTest::newRow("ohne Sprache") << "" << QByteArray(R"({"type":"rechnung","doc_date":"2026-03-04"})");
    }
    void festschreiben()
    {
        QFETCH(QString, sprache);
        QFETCH(QByteArray, koerper);
        RepoUmgebung u;
        u.server.route("POST", "/api/v1/nachtraege/7/beleg", Antwort::json(ausHochkomma("{'meldung':'NR-5 ist fest.'}")));
        const NachtragBelegErgebnis e = warteAuf(
            u.repo.festschreiben(7, QStringLiteral("rechnung"), QStringLiteral("2026-03-04"), QStringLiteral("k-2"), sprache));
        QCOMPARE(e.meldung, "NR-5 ist fest.");
        QCOMPARE(u.server.letzteAnfrage().body, koerper);
        QCOMPARE(u.server.letzteAnfrage().header("Idempotency-Key"), QByteArray("k-2"));
    }

    void bearbeitenSchicktLeeres()
    {
        RepoUmgebung u;
        u.server.route("POST", "/api/v1/nachtraege/7/bearbeiten", Antwort::json(detailAntwort));
        // Unlike anlegen, editing sends empty fields too, and null strings go out as "". No
        // idempotency key is sent, so the header reads as empty.
        QCOMPARE(warteAuf(u.repo.bearbeiten(7, QString(), QString())).id, 7);
        QCOMPARE(u.server.letzteAnfrage().body, QByteArray(R"({"titel":"","notiz":""})"));
        QCOMPARE(u.server.letzteAnfrage().header("Idempotency-Key"), QByteArray());
    }

    void zustandswechsel_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("meldung");
        // The repository's own sentence is used when the server gives no usable message: an empty
        // text, no body at all, or a list where an object is expected.
        QTest::newRow("verwerfen, leere Meldung") << "verwerfen" << QByteArray("{'meldung':''}") << "Der Nachtrag ist verworfen.";
        QTest::newRow("öffnen ohne Antwort") << "oeffnen" << QByteArray("") << "Der Nachtrag ist wieder offen.";
        QTest::newRow("löschen mit Meldung") << "loeschen" << QByteArray("{'meldung':'Weg.'}") << "Weg.";
        QTest::newRow("löschen als Liste") << "loeschen" << QByteArray("['Weg.']") << "Der Nachtrag ist gelöscht.";
    }
    void zustandswechsel()
    {
        QFETCH(QString, was);
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        RepoUmgebung u;
        u.server.route("POST", "/api/v1/nachtraege/7/" + was,
                       antwort.isEmpty() ? Antwort::leer() : Antwort::json(ausHochkomma(antwort.constData())));
        // Only the chosen branch is evaluated, so one request goes out per row; a word other than
        // the first two ends in loeschen.
        QCoro::Task<QString> t = was == "verwerfen" ? u.repo.verwerfen(7) : was == "oeffnen" ? u.repo.oeffnen(7) : u.repo.loeschen(7);
        QCOMPARE(warteAuf(std::move(t)), meldung);
        QCOMPARE(u.server.letzteAnfrage().body, QByteArray());
    }

    void listeUndDetail()
    {
        RepoUmgebung u;
        u.server.route("GET", "/api/v1/projekte/42/nachtraege", Antwort::json(ausHochkomma("{'nachtraege':[{'id':7}]}")));
        u.server.route("GET", "/api/v1/nachtraege/7", Antwort::json(ausHochkomma("{'id':7,'nr':2}")));
        QCOMPARE(warteAuf(u.repo.liste(42)).nachtraege.size(), 1);
        QCOMPARE(warteAuf(u.repo.detail(7)).name, "Nachtrag 2");
        // Setting the same path again replaces the earlier answer, so this second detail call sees
        // an object without an id.
        u.server.route("GET", "/api/v1/nachtraege/7", Antwort::json("{}"));
        QVERIFY(fehlerVon<FormatFehler>(u.repo.detail(7)).text.contains("id"));
    }
};

// The class has Q_OBJECT and is declared in a .cpp file, so the moc output must be included below
// or its meta-object would be undefined at link time.
QUORVEL_TEST(NachtragRepositoryTest)
#include "test_nachtrag_repository.moc"
