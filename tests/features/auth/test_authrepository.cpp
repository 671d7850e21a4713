/*
 * Runs the repository for signing in, passwords and devices against a fake server and checks both
 * what it sends and what it makes of the answer. Each test that calls the repository builds its
 * own AuthUmgebung, so no token or route carries over to the next one. Routes are set before the
 * call they answer; warteAuf then waits for the result, or fehlerVon for the expected exception.
 * After that the test reads the last request and, where the session matters, the stored token. The
 * slots ending in _data supply the rows for the test of the same name.
 */
#include "authtest.h"
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "core/storage/storage_providers.h"
#include "features/auth/data/authrepository.h"
#include "support/testmain.h"
#include "support/warte.h"

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

class AuthRepositoryTest : public QObject
{
    Q_OBJECT

    static std::shared_ptr<AuthRepository> repository(AuthUmgebung &u) { return u.container.read(authRepositoryProvider); }

private Q_SLOTS:
    void ohneTokenFragtCurrentUserNicht()
    {
        AuthUmgebung u(QString{});
        // The routes would answer, so the empty result below comes from the missing token and not
        // from a failed request.
        u.guteRouten();
        QVERIFY(!warteAuf(repository(u)->currentUser()));
        QVERIFY(u.server.anfragen().isEmpty());
    }

    void currentUserAusUserOderDerGanzenAntwort()
    {
        AuthUmgebung u;
        // Here the user's fields are the whole answer, with no object around them.
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::json(kJanaJson));
        const std::optional<AppUser> ganz = warteAuf(repository(u)->currentUser());
        QCOMPARE(ganz->name, QStringLiteral("Jana Körner"));
        QCOMPARE(u.server.letzteAnfrage().header("Authorization"), QByteArray("Bearer t0k"));

        u.guteRouten();
        const std::optional<AppUser> innen = warteAuf(repository(u)->currentUser());
        // Both forms of the answer have to give an equal user, compared as a whole and not just by
        // name.
        QVERIFY(innen == ganz);
    }

    void loginSpeichertTokenUndSeinenServer()
    {
        AuthUmgebung u(QString{});
        u.guteRouten();
        // An entry for another server is there beforehand, so the last check proves that login
        // overwrites it. A token kept with the wrong server entry would no longer match the server
        // it came from.
        u.zugang.schluesselbund->setze(ServerSpeicher::tokenServerEintrag, QStringLiteral("https://alt.quorvel.app"));
        // The spaces around the password belong to it and have to reach the body unchanged.
        const AppUser user = warteAuf(repository(u)->login(QStringLiteral("jana@firma.example"), QStringLiteral(" geheim ")));
        QCOMPARE(user.id, 7);
        const auto anfrage = u.server.letzteAnfrage();
        QCOMPARE(anfrage.pfad, QStringLiteral("/api/v1/auth/login"));
        QCOMPARE(anfrage.body, QByteArray("{\"email\":\"jana@firma.example\",\"password\":\" geheim \"}"));
        QVERIFY(!anfrage.hatHeader("Idempotency-Key"));
        QCOMPARE(u.token(), QStringLiteral("neu-t0k"));
        QCOMPARE(u.zugang.schluesselbund->wert(ServerSpeicher::tokenServerEintrag), u.server.adresse());
    }

    void loginOhneTokenSpeichertNichts()
    {
        AuthUmgebung u;
        // The answer is a success with a user but without a token. Login has to fail on it before
        // it stores anything, so the token of the existing session is still there afterwards.
        u.server.route("POST", QStringLiteral("/api/v1/auth/login"), Antwort::json("{\"user\":" + kJanaJson + "}"));
        fehlerVon<OhneTokenFehler>(repository(u)->login(QStringLiteral("a@b.example"), QStringLiteral("x")));
        QCOMPARE(u.token(), QStringLiteral("t0k"));
    }

    void logoutLoeschtDenTokenAuchWennDerServerScheitert()
    {
        AuthUmgebung u;
        // The failure still reaches the caller as an ApiException, yet the token is gone. The
        // request carries the old token, so it has to be read before it is deleted.
        u.server.route("POST", QStringLiteral("/api/v1/auth/logout"), Antwort::fehler(500, QStringLiteral("kaputt")));
        const auto fehler = fehlerVon<ApiException>(repository(u)->logout());
        QCOMPARE(fehler.statusCode(), 500);
        QCOMPARE(u.server.letzteAnfrage().header("Authorization"), QByteArray("Bearer t0k"));
        QVERIFY(u.server.letzteAnfrage().body.isEmpty());
        QVERIFY(!u.token());
    }

    void passwortVergessen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("meldung");
        // The fallback for each answer without a usable text: the key is missing, its value is
        // empty or no string, or the answer is no object. None of these is an error to the caller.
        const QString standard =
            QStringLiteral("Wenn es zu dieser Adresse ein Konto gibt, ist eine Nachricht mit einem Link unterwegs.");
        // QtTest turns the plain literal into a QString here, which fits the column's type.
        QTest::newRow("mit Meldung") << QByteArray("{\"meldung\":\"Mail ist raus.\"}") << "Mail ist raus.";
        QTest::newRow("ohne Meldung") << QByteArray("{}") << standard;
        QTest::newRow("leere Meldung") << QByteArray("{\"meldung\":\"\"}") << standard;
        QTest::newRow("Meldung keine Zeichenkette") << QByteArray("{\"meldung\":5}") << standard;
        QTest::newRow("kein Objekt") << QByteArray("[\"meldung\"]") << standard;
    }

    void passwortVergessen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        AuthUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/passwort-vergessen"), Antwort::json(antwort));
        QCOMPARE(warteAuf(repository(u)->passwortVergessen(QStringLiteral("jana@firma.example"))), meldung);
        QCOMPARE(u.server.letzteAnfrage().body, QByteArray("{\"email\":\"jana@firma.example\"}"));
    }

    void passwortAendernSchicktBeideUngekuerzt()
    {
        AuthUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/passwort"), Antwort::leer());
        // One space leads the old password and one ends the new one, so trimming either side of
        // either value would show in the body.
        warteAuf(repository(u)->passwortAendern(QStringLiteral(" alt"), QStringLiteral("neu ")));
        QCOMPARE(u.server.letzteAnfrage().body, QByteArray("{\"aktuell\":\" alt\",\"neu\":\"neu \"}"));
    }

    void geraete_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QStringList>("labels");
        // Entries that are no objects are skipped: of the four, "x" and null drop out. Id 1 has no
        // label and gets the substitute text, id 2 keeps "iPad", which leaves two labels in the
        // order of the answer.
        QTest::newRow("Objekte der Liste") << QByteArray(R"({"geraete":[{"id":1,"aktuell":true},"x",null,{"id":2,"label":"iPad"}]})")
                                           << QStringList{QStringLiteral("Unbekanntes Gerät"), QStringLiteral("iPad")};
        QTest::newRow("ohne geraete") << QByteArray(R"({"anzahl":2})") << QStringList{};
        QTest::newRow("keine Liste") << QByteArray(R"({"geraete":{"id":1}})") << QStringList{};
        QTest::newRow("leere Liste") << QByteArray(R"({"geraete":[]})") << QStringList{};
    }

    void geraete()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QStringList, labels);
        AuthUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/auth/geraete"), Antwort::json(antwort));
        QStringList gelesen;
        for (const Geraet &g : warteAuf(repository(u)->geraete()))
            gelesen << g.label;
        QCOMPARE(gelesen, labels);
    }

    // The line between empty and unreadable: a missing or wrongly typed "geraete" counts as no
    // devices, but an array at the top level or a device without id throws. One bad device rejects
    // the whole list, even with a good one before it.
    void unlesbareGeraete_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("Liste statt Objekt") << QByteArray(R"([{"id":1}])");
        QTest::newRow("Gerät ohne id") << QByteArray(R"({"geraete":[{"id":1},{"label":"iPad"}]})");
    }

    void unlesbareGeraete()
    {
        QFETCH(QByteArray, antwort);
        AuthUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/auth/geraete"), Antwort::json(antwort));
        fehlerVon<FormatFehler>(repository(u)->geraete());
    }

    void geraetAbmeldenOhneKoerper()
    {
        AuthUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/geraete/2/abmelden"), Antwort::leer());
        warteAuf(repository(u)->geraetAbmelden(2));
        const auto anfrage = u.server.letzteAnfrage();
        QCOMPARE(anfrage.pfad, QStringLiteral("/api/v1/auth/geraete/2/abmelden"));
        // A POST without a body must not announce a content type either.
        QVERIFY(anfrage.body.isEmpty());
        QVERIFY(!anfrage.hatHeader("Idempotency-Key"));
        QVERIFY(!anfrage.hatHeader("Content-Type"));

        // The same path now answers 404, which has to come through as an exception with its
        // status.
        u.server.route("POST", QStringLiteral("/api/v1/auth/geraete/2/abmelden"), Antwort::fehler(404, QStringLiteral("not_found")));
        QCOMPARE(fehlerVon<ApiException>(repository(u)->geraetAbmelden(2)).statusCode(), 404);
    }

    void istQuorvelServer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("ja");
        // The key alone decides. Its value may be null, while an object without it or a bare
        // string with the same word means no.
        QTest::newRow("mit aktuell") << 200 << QByteArray("{\"aktuell\":null}") << true;
        QTest::newRow("ohne aktuell") << 200 << QByteArray("{\"version\":\"1.0.0\"}") << false;
        QTest::newRow("keine JSON-Antwort") << 200 << QByteArray("\"aktuell\"") << false;
        // An error status is an answer too and gives false instead of throwing.
        QTest::newRow("404") << 404 << QByteArray("{\"error\":\"not_found\"}") << false;
        QTest::newRow("401") << 401 << QByteArray("{\"error\":\"unauthorized\"}") << false;
    }

    void istQuorvelServer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        QFETCH(bool, ja);
        AuthUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/version"), Antwort::json(antwort, status));
        QCOMPARE(warteAuf(repository(u)->istQuorvelServer()), ja);
        QCOMPARE(u.server.letzteAnfrage().query.queryItemValue(QStringLiteral("plattform")), QStringLiteral("macos"));
    }

    void istQuorvelServerMeldetKeineVerbindung()
    {
        AuthUmgebung u;
        // The connection breaks off without an answer. That says nothing about what kind of server
        // it is, so it has to throw and must not come back as false like the 404 above.
        u.server.route("GET", QStringLiteral("/api/v1/version"), Antwort::abbrechen());
        const auto fehler = fehlerVon<ApiException>(repository(u)->istQuorvelServer());
        QCOMPARE(fehler.error(), QStringLiteral("network_error"));
    }
};

// The moc include has to stay below the class: it holds the generated code for a Q_OBJECT class
// that is defined in this source file.
QUORVEL_TEST(AuthRepositoryTest)
#include "test_authrepository.moc"
