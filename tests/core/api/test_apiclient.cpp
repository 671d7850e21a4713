/*
 * Runs the API client against fake servers on this machine and compares what it returns or throws,
 * and what it sends, with fixed expectations. A typical test registers its routes, builds an
 * ApiZugang around the server, runs a call through warteAuf or fehlerVon and then looks at the
 * requests the server recorded. The time limit tests start the call without waiting for it and
 * move a FakeUhr by hand, so limits of minutes pass at once. That clock is declared before server
 * and client, so it outlives both. rufeAuf serves the table-driven tests of both classes.
 */
#include "core/api/apiclient.h"
#include "core/api/api_providers.h"
#include "core/async/taskscope.h"
#include "core/storage/storage_providers.h"
#include "core/einstellungen.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace quorvel;
using namespace quorvel::test;
using namespace std::chrono_literals;

using Antwort = FakeServer::Antwort;

namespace {

// The address of a port on which nobody listens.
QString geschlossenerPort()
{
    // Port 0 lets the system choose a free port. Its number has to be read before close(), because
    // serverPort() gives 0 once the server no longer listens.
    QTcpServer frei;
    frei.listen(QHostAddress::LocalHost, 0);
    const quint16 port = frei.serverPort();
    frei.close();
    return QStringLiteral("https://localhost:%1").arg(port);
}

QString schreibeDatei(const QTemporaryDir &ordner, const QString &name, const QByteArray &inhalt)
{
    // The path is good for as long as `ordner` lives, since QTemporaryDir removes its directory at
    // the end. The file is closed on return, so its content is complete on disk before a client
    // opens it.
    const QString pfad = ordner.filePath(name);
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size())
        qFatal("Testdatei nicht geschrieben: %s", qPrintable(pfad));
    return pfad;
}

// The call a row of a table names, on `pfad`: "get", "bytes" (its text), "post" (no body),
// "post45" (no body, 45 s to wait), "postKoerper".
QCoro::Task<JsonWert> rufeAuf(std::shared_ptr<ApiClient> client, QString aufruf, QString pfad)
{
    // The parameters come by value because the coroutine goes on after the calling expression has
    // ended: references to the caller's temporaries would dangle at the first co_await, and the
    // shared pointer keeps the client alive until the answer is there.
    if (aufruf == u"get") {
        JsonWert antwort = co_await client->get(pfad);
        co_return antwort;
    }
    if (aufruf == u"bytes") {
        const QByteArray bytes = co_await client->getBytes(pfad);
        // The bytes are wrapped as text so that every kind of call has the same result type and
        // fits one Lauf<JsonWert>.
        co_return JsonWert(QString::fromUtf8(bytes));
    }
    // Every name other than "get" and "bytes" arrives here. A misspelt row name therefore runs as
    // a POST without a body instead of failing. A default JsonWert stands for "no body".
    const JsonWert koerper = aufruf == u"postKoerper" ? JsonWert::objekt({{"notiz", "x"}}) : JsonWert();
    // Without a value the client applies its own limits; the tables below expect 15 s for the
    // answer then, and 45 s for "post45".
    const std::optional<ApiClient::Dauer> wartezeit =
        aufruf == u"post45" ? std::optional<ApiClient::Dauer>(45s) : std::nullopt;
    JsonWert antwort = co_await client->post(pfad, koerper, QString(), wartezeit);
    co_return antwort;
}

// What getAls reads in the tests: the "name" of an object answer.
struct Benannt
{
    QString name;
    static Benannt fromJson(const JsonWert &json) { return {json["name"].alsText()}; }
};

// What a getAls of `pfad` brought: the name read, or "Fehler <status>".
QString gelesen(ApiClient &client, const QString &pfad)
{
    // Turning the exception into text lets a table list good and failed reads in one QStringList.
    // Broken JSON in a 200 answer gives "Fehler 200", for example. Exceptions of another type pass
    // through and fail the test.
    try {
        return warteAuf(client.getAls(pfad, &Benannt::fromJson)).name;
    } catch (const ApiException &fehler) {
        return QStringLiteral("Fehler %1").arg(fehler.statusCode());
    }
}

} // namespace

// The slots share no members. Whatever a test needs it builds itself, so no token, route or
// recorded request carries over from one to the next.
class ApiClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Routes are registered under the full path, while the client is called with the part after
    // /api/v1, so a match also shows that the client adds that prefix. The token "t0k" comes with
    // the ApiZugang.
    void getSchicktTokenUndLiestJsonInDerReihenfolgeDesServers()
    {
        FakeServer server;
        server.route("GET", "/api/v1/projekte/12", Antwort::json(R"({"zeta":1,"alpha":{"b":2,"a":[true,null]}})"));
        ApiZugang zugang(server);

        const JsonWert antwort = warteAuf(zugang.client->get(QStringLiteral("/projekte/12")));
        QStringList schluessel;
        for (const auto &mitglied : antwort.toMap())
            schluessel << mitglied.schluessel;
        // "zeta" before "alpha" is not alphabetical order: a container that sorts its keys would
        // turn them round and fail here. The comparison of the whole JSON below covers the nested
        // object with "b" before "a" too.
        QCOMPARE(schluessel, (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha")}));
        QCOMPARE(antwort.alsJson(), QByteArray(R"({"zeta":1,"alpha":{"b":2,"a":[true,null]}})"));
        const auto anfrage = server.letzteAnfrage();
        QCOMPARE(anfrage.methode, QByteArray("GET"));
        QCOMPARE(anfrage.header("Authorization"), QByteArray("Bearer t0k"));
        // The call was given no key, and the client must not make one up for a GET.
        QVERIFY(!anfrage.hatHeader("Idempotency-Key"));
    }

    void queryWirdSauberKodiert()
    {
        FakeServer server;
        server.route("GET", "/api/v1/projekte", Antwort::json("[]"));
        ApiZugang zugang(server);
        // The values keep their types up to the client, which writes 2 as "2" and false as
        // "false". The search text is made of characters with a meaning in a query: a bare & would
        // start a new item, and a bare # would cut off the rest as a fragment.
        const ApiClient::Werte query{{QStringLiteral("seite"), 2},
                                     {QStringLiteral("suche"), QStringLiteral("a+b &c=d/ä#")},
                                     {QStringLiteral("archiv"), false}};
        warteAuf(zugang.client->get(QStringLiteral("/projekte"), query));
        const auto anfrage = server.letzteAnfrage();
        QCOMPARE(anfrage.query.queryItemValue(QStringLiteral("seite")), QStringLiteral("2"));
        // FullyDecoded is needed for the comparison with the plain text, as the default decoding
        // may leave some characters percent-encoded.
        QCOMPARE(anfrage.query.queryItemValue(QStringLiteral("suche"), QUrl::FullyDecoded), QStringLiteral("a+b &c=d/ä#"));
        QCOMPARE(anfrage.query.queryItemValue(QStringLiteral("archiv")), QStringLiteral("false"));
    }

    void antwortenOhneJson()
    {
        // The declared content type decides how a successful body is read. JSON types, also with a
        // charset parameter or a +json suffix, go to the parser; text/plain becomes a text value.
        FakeServer server;
        server.route("GET", "/api/v1/leer-json", Antwort::daten(QByteArray(), "application/json"));
        server.route("POST", "/api/v1/leer-json", Antwort::daten(QByteArray(), "application/json; charset=utf-8"));
        server.route("POST", "/api/v1/nichts", Antwort::leer(204));
        // The bytes c3 bc are a valid "ü". ff can't occur in UTF-8 and df lacks its second byte,
        // so each becomes one replacement character. Plain text is decoded strictly here, unlike
        // the JSON bodies in einzelneLatin1BytesImJson.
        server.route("GET", "/api/v1/text", Antwort::daten("gr\xc3\xbc\xff\xdf", "text/plain"));
        server.route("GET", "/api/v1/problem", Antwort::daten(R"({"a":1})", "application/problem+json"));
        ApiZugang zugang(server);

        // An empty body declared as JSON counts as null and not as broken JSON. The 204 further
        // down gives an empty text instead, so callers can't test both cases with isNull().
        QVERIFY(warteAuf(zugang.client->get(QStringLiteral("/leer-json"))).isNull());
        QVERIFY(warteAuf(zugang.client->post(QStringLiteral("/leer-json"))).isNull());
        QCOMPARE(warteAuf(zugang.client->post(QStringLiteral("/nichts"))), JsonWert(QString()));
        QCOMPARE(warteAuf(zugang.client->get(QStringLiteral("/text"))), JsonWert(QStringLiteral("grü\uFFFD\uFFFD")));
        QCOMPARE(warteAuf(zugang.client->get(QStringLiteral("/problem")))["a"], JsonWert(1));
    }

    void kaputtesJsonIstEinFehler()
    {
        FakeServer server;
        server.route("GET", "/api/v1/kaputt", Antwort::daten("{\"a\":", "application/json"));
        ApiZugang zugang(server);
        // fehlerVon expects the call to throw and hands back the exception for inspection.
        const auto fehler = fehlerVon<ApiException>(zugang.client->get(QStringLiteral("/kaputt")));
        // The status stays the one the server sent, so an ApiException can carry 200. A caller
        // that takes a 2xx in an exception for success would be wrong. The raw body is kept as
        // text in data().
        QCOMPARE(fehler.statusCode(), 200);
        QCOMPARE(fehler.error(), QStringLiteral("unknown_error"));
        QCOMPARE(fehler.data(), JsonWert("{\"a\":"));
    }

    // A 2xx that is an HTML page (a portal, a proxy) is no answer of the server: the caller can
    // tell it from one that carries JSON. A bare 2xx without JSON stays its (empty) text.
    void htmlSeiteMit200IstUnlesbar_data()
    {
        // Qt Test runs the slot of the same name without "_data" once for each row, and QFETCH
        // takes the value by column name and type. Both have to match the addColumn call.
        QTest::addColumn<QString>("aufruf");
        QTest::newRow("get") << "get";
        QTest::newRow("post") << "postKoerper";
    }

    void htmlSeiteMit200IstUnlesbar()
    {
        QFETCH(QString, aufruf);
        FakeServer server;
        // One page is declared with a charset and the other without, so recognising HTML must not
        // hang on the parameters of the content type.
        server.route("GET", "/api/v1/seite", Antwort::daten("<html><body>Anmelden</body></html>", "text/html; charset=utf-8"));
        server.route("POST", "/api/v1/seite", Antwort::daten("<html><body>Anmelden</body></html>", "text/html"));
        ApiZugang zugang(server);
        const auto fehler = fehlerVon<ApiException>(rufeAuf(zugang.client, aufruf, QStringLiteral("/seite")));
        QCOMPARE(fehler.statusCode(), 200);
        // The status alone says 200, so antwortUnlesbar() is the mark by which a caller recognises
        // this case. The error also reports itself as not repeatable.
        QVERIFY(fehler.antwortUnlesbar());
        QVERIFY(!fehler.wiederholbar());
        QCOMPARE(fehler.displayMessage(), QStringLiteral("Die Antwort des Servers liess sich nicht lesen (HTTP 200)."));
    }

    // A byte in Windows-1252 (Latin-1) inside a JSON answer costs the answer nothing: the byte is
    // read as its character, valid UTF-8 around it stays as it is.
    void einzelneLatin1BytesImJson()
    {
        FakeServer server;
        // The second entry holds valid UTF-8 (c3 b6, "ö") and a single byte 80 in one string, so
        // the fallback must work byte by byte and not on the whole body. Byte 80 is "€" in
        // Windows-1252 but a control character in Latin-1, which settles the table to use.
        server.route("GET", "/api/v1/liste", Antwort::daten("[{\"ort\":\"M\xfcnchen\"},{\"ort\":\"K\xc3\xb6ln \x80 5\"}]",
                                                             "application/json"));
        // The literal is split after \xdf because a hex escape takes in every hex digit that
        // follows: without the gap the "e" of "fehlt"'s neighbour "Größe" would become part of the
        // escape.
        server.route("POST", "/api/v1/fehler", Antwort::daten("{\"error\":\"validation\",\"messages\":[\"Gr\xf6\xdf" "e fehlt.\"]}",
                                                              "application/json", 422));
        server.route("POST", "/api/v1/text", Antwort::daten("Fehler in Zeile 3: \xc4nderung", "text/plain", 500));
        ApiZugang zugang(server);

        const JsonWert liste = warteAuf(zugang.client->get(QStringLiteral("/liste")));
        QCOMPARE(liste.toList().size(), 2);
        // operator[] takes names as well as positions; the explicit qsizetype picks the position.
        QCOMPARE(liste[qsizetype(0)]["ort"], JsonWert(QStringLiteral("München")));
        QCOMPARE(liste[qsizetype(1)]["ort"], JsonWert(QStringLiteral("Köln € 5")));

        const auto validierung = fehlerVon<ApiException>(zugang.client->post(QStringLiteral("/fehler")));
        QCOMPARE(validierung.displayMessage(), QStringLiteral("Größe fehlt."));

        const auto text = fehlerVon<ApiException>(zugang.client->post(QStringLiteral("/text")));
        // Error bodies in plain text get the same byte-wise reading. The text is kept in data()
        // for diagnosis, while displayMessage() shows a general sentence with the status instead
        // of the server's raw text.
        QCOMPARE(text.data(), JsonWert(QStringLiteral("Fehler in Zeile 3: Änderung")));
        QCOMPARE(text.displayMessage(), QStringLiteral("Der Server hat einen Fehler gemeldet, ohne ihn zu nennen (HTTP 500)."));
    }

    void postSchicktJsonInDerGegebenenReihenfolge()
    {
        FakeServer server;
        server.route("POST", "/api/v1/projekte", Antwort::json(R"({"id":5})", 201));
        ApiZugang zugang(server);
        // The keys are not in alphabetical order, so the byte comparison of the body below fails
        // if the client sorts them. It also fixes the compact form without spaces and "ü" as UTF-8
        // instead of an escape.
        const JsonWert koerper = JsonWert::objekt({{"name", "Bühne Süd"}, {"menge", 2}, {"aktiv", true}});
        const JsonWert antwort = warteAuf(zugang.client->post(QStringLiteral("/projekte"), koerper, QStringLiteral("k-1")));
        QCOMPARE(antwort["id"], JsonWert(5));
        const auto anfrage = server.letzteAnfrage();
        QCOMPARE(anfrage.body, QByteArray(R"({"name":"Bühne Süd","menge":2,"aktiv":true})"));
        QVERIFY(anfrage.header("Content-Type").startsWith("application/json"));
        // The third argument of post travels unchanged as the Idempotency-Key header.
        QCOMPARE(anfrage.header("Idempotency-Key"), QByteArray("k-1"));
    }

    void postOhneKoerper()
    {
        FakeServer server;
        server.route("POST", "/api/v1/auth/logout", Antwort::json("{}"));
        ApiZugang zugang(server);
        warteAuf(zugang.client->post(QStringLiteral("/auth/logout")));
        const auto anfrage = server.letzteAnfrage();
        QCOMPARE(anfrage.methode, QByteArray("POST"));
        QVERIFY(anfrage.body.isEmpty());
        // With no body there is nothing to declare a type for, but the length must still be stated
        // as 0 so that the server doesn't wait for content.
        QVERIFY(!anfrage.hatHeader("Content-Type"));
        QCOMPARE(anfrage.header("Content-Length"), QByteArray("0"));
    }

    void fehlerAntwortenDesServers()
    {
        FakeServer server;
        // Three ways to a display message follow: the server's own messages, joined by a line
        // break; a fixed sentence for an HTML error page; and a fixed sentence for a 404.
        server.route("POST", "/api/v1/projekte", Antwort::fehler(422, QStringLiteral("validation"),
                                                                 {QStringLiteral("Name fehlt."), QStringLiteral("Datum ungültig.")}));
        server.route("GET", "/api/v1/proxy", Antwort::daten("<html><body>Bad Gateway</body></html>", "text/html", 502));
        ApiZugang zugang(server);

        const JsonWert koerper = JsonWert::objekt({{"name", ""}});
        const auto validierung = fehlerVon<ApiException>(zugang.client->post(QStringLiteral("/projekte"), koerper));
        QCOMPARE(validierung.statusCode(), 422);
        QCOMPARE(validierung.error(), QStringLiteral("validation"));
        QCOMPARE(validierung.displayMessage(), QStringLiteral("Name fehlt.\nDatum ungültig."));

        const auto proxy = fehlerVon<ApiException>(zugang.client->get(QStringLiteral("/proxy")));
        QCOMPARE(proxy.displayMessage(), QStringLiteral("Der Server oder ein Proxy davor hat mit einer Fehlerseite geantwortet "
                                                        "(HTTP 502). Der Server ist gerade nicht erreichbar. Bitte später "
                                                        "erneut versuchen."));
        // The user gets the sentence about the proxy, but the page itself stays available in
        // data().
        QCOMPARE(proxy.data(), JsonWert("<html><body>Bad Gateway</body></html>"));

        // No route is registered for this path, and the fake server answers such a request with
        // 404.
        const auto unbekannt = fehlerVon<ApiException>(zugang.client->get(QStringLiteral("/gibt-es-nicht")));
        QCOMPARE(unbekannt.statusCode(), 404);
        QCOMPARE(unbekannt.displayMessage(), QStringLiteral("Nicht gefunden."));
        // None of the three errors (422, 502, 404) may end the session; the counter would have
        // gone up at the first that did.
        QCOMPARE(zugang.abgemeldet, 0);
    }

    void unerreichbarerServer()
    {
        ApiZugang zugang(geschlossenerPort(), {});
        const auto fehler = fehlerVon<ApiException>(zugang.client->get(QStringLiteral("/auth/me")));
        // Status 0 means that no HTTP answer came at all. The technical reason goes into data() as
        // text, messages() stays empty because no server spoke, and the user sees a general
        // sentence.
        QCOMPARE(fehler.statusCode(), 0);
        QCOMPARE(fehler.error(), QStringLiteral("network_error"));
        QVERIFY(fehler.messages().isEmpty());
        QVERIFY(fehler.data().isText() && !fehler.data().toText().isEmpty());
        QCOMPARE(fehler.displayMessage(), QStringLiteral("Keine Verbindung zum Server möglich."));
    }

    void fremdesZertifikatIstKeineVerbindung()
    {
        // The route exists and the server runs, so the missing certificate is the one thing that
        // can make the call fail. Without it this would be the same test as unerreichbarerServer.
        FakeServer server;
        server.route("GET", "/api/v1/auth/me", Antwort::json("{}"));
        ApiZugang zugang(server.adresse(), {}); // the fake server's CA is not trusted
        const auto fehler = fehlerVon<ApiException>(zugang.client->get(QStringLiteral("/auth/me")));
        QCOMPARE(fehler.error(), QStringLiteral("network_error"));
        // Nothing reached the server: the handshake fails before the request, and with it the
        // token, is sent.
        QCOMPARE(server.anfragen().size(), 0);
    }

    void abgebrocheneVerbindung()
    {
        FakeServer server;
        // Here the server is reachable but drops the connection instead of answering. The caller
        // sees the same error and the same status 0 as when no connection came about.
        server.route("GET", "/api/v1/weg", Antwort::abbrechen());
        ApiZugang zugang(server);
        const auto fehler = fehlerVon<ApiException>(zugang.client->get(QStringLiteral("/weg")));
        QCOMPARE(fehler.error(), QStringLiteral("network_error"));
        QCOMPARE(fehler.statusCode(), 0);
    }

    void unauthorizedMeldetSichVorDemWurf()
    {
        FakeServer server;
        server.route("GET", "/api/v1/auth/me", Antwort::fehler(401, QStringLiteral("unauthenticated")));
        server.route("GET", "/api/v1/datei", Antwort::fehler(401, QStringLiteral("unauthenticated")));
        ApiZugang zugang(server);
        // The state is declared before the callback because the callback captures it by reference.
        // It is filled once starte has returned; if the sign-out were reported before that, the
        // pointer would still be null and nochOffen would stay false.
        std::shared_ptr<Lauf<JsonWert>::Zustand> laufZustand;
        bool nochOffen = false;
        zugang.beiAbmeldung = [&] { nochOffen = laufZustand && !laufZustand->fertig; };

        // starte runs the call without waiting for its end, so the callback can look at the run
        // while it is under way. With warteAuf there would be nothing to look at until it was
        // over.
        Lauf<JsonWert> lauf = starte(zugang.client->get(QStringLiteral("/auth/me")));
        laufZustand = lauf.zustand();
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        // True means the sign-out was reported while the run was unfinished, so it came before the
        // caller got the exception.
        QVERIFY(nochOffen);
        QCOMPARE(zugang.abgemeldet, 1);
        try {
            std::rethrow_exception(lauf.fehler());
        } catch (const ApiException &fehler) {
            QCOMPARE(fehler.statusCode(), 401);
            QCOMPARE(fehler.displayMessage(), QStringLiteral("Bitte erneut anmelden."));
        }

        // getBytes reports a 401 as well. The count of 2 shows that a second 401 is reported again
        // and not swallowed because one came before.
        fehlerVon<ApiException>(zugang.client->getBytes(QStringLiteral("/datei")));
        QCOMPARE(zugang.abgemeldet, 2);
    }

    void tokenNurFuerDenServerDerIhnAusgab()
    {
        FakeServer a;
        FakeServer b;
        b.route("GET", "/api/v1/auth/me", Antwort::json("{}"));
        auto cas = a.caZertifikate();
        // The client trusts both servers, so a missing token at B is due to the client's choice
        // and not to a failed handshake.
        cas += b.caZertifikate();
        ApiZugang zugang(a.adresse(), cas);

        // A sign-in to server B: the address changes, the token is still A's.
        warteAuf(zugang.serverSpeicher->bestaetigen(b.adresse()));
        // Changing the address leaves the record of the token's server as it was. The client
        // compares the two and sends the request to B without Authorization instead of refusing
        // it.
        warteAuf(zugang.serverSpeicher->setzen(b.adresse()));
        warteAuf(zugang.client->get(QStringLiteral("/auth/me")));
        QCOMPARE(b.anfragen().size(), 1);
        QVERIFY(!b.letzteAnfrage().hatHeader("Authorization"));
        QCOMPARE(a.anfragen().size(), 0);

        // Once B issued the token, it goes along.
        warteAuf(zugang.tokenStorage->saveToken(QStringLiteral("b-token")));
        // This ties the token to the current address, B. Then address and token's server agree
        // again and the header goes along.
        warteAuf(zugang.serverSpeicher->tokenGehoertZuAktuellem());
        warteAuf(zugang.client->get(QStringLiteral("/auth/me")));
        QCOMPARE(b.letzteAnfrage().header("Authorization"), QByteArray("Bearer b-token"));
    }

    void tokenWirdEinmalGelesenUndMitgeschrieben()
    {
        FakeServer server;
        server.route("GET", "/api/v1/auth/me", Antwort::json("{}"));
        ApiZugang zugang(server);
        warteAuf(zugang.client->get(QStringLiteral("/auth/me")));
        QCOMPARE(server.letzteAnfrage().header("Authorization"), QByteArray("Bearer t0k"));

        // Changes go through memory; the keychain is not asked again.
        warteAuf(zugang.tokenStorage->deleteToken());
        warteAuf(zugang.client->get(QStringLiteral("/auth/me")));
        QVERIFY(!server.letzteAnfrage().hatHeader("Authorization"));
        warteAuf(zugang.tokenStorage->saveToken(QStringLiteral("neu")));
        warteAuf(zugang.client->get(QStringLiteral("/auth/me")));
        QCOMPARE(server.letzteAnfrage().header("Authorization"), QByteArray("Bearer neu"));
        // Three requests, a deletion and a save lie behind this, yet each of the three entries
        // (token, server, server of the token) was read from the keychain once. The last line
        // shows that the save still reached the keychain.
        QCOMPARE(zugang.schluesselbund->leseZugriffe(TokenStorage::eintrag), 1);
        QCOMPARE(zugang.schluesselbund->leseZugriffe(ServerSpeicher::serverEintrag), 1);
        QCOMPARE(zugang.schluesselbund->leseZugriffe(ServerSpeicher::tokenServerEintrag), 1);
        QCOMPARE(zugang.schluesselbund->wert(TokenStorage::eintrag), std::optional<QString>(QStringLiteral("neu")));
    }

    void unlesbarerTokenWirdBeimNaechstenMalWiederGelesen()
    {
        FakeServer server;
        server.route("GET", "/api/v1/auth/me", Antwort::json("{}"));
        ApiZugang zugang(server);
        SpeicherSchluesselbund::Stoerung stoerung;
        stoerung.lesen = true;
        // The fault applies to the token's entry alone, so the server address can still be read
        // and the request goes out.
        zugang.schluesselbund->stoere(stoerung, TokenStorage::eintrag);
        // The expected warning must be announced before the call that causes it. Qt Test fails the
        // test if the message doesn't come, so this line also checks that the failure is logged.
        QTest::ignoreMessage(QtWarningMsg, "Token nicht lesbar: Testschlüsselbund gestört beim Lesen");
        warteAuf(zugang.client->get(QStringLiteral("/auth/me")));
        QVERIFY(!server.letzteAnfrage().hatHeader("Authorization"));

        zugang.schluesselbund->behebeStoerung();
        // A failed read must not be remembered as "no token", or the user would stay signed out
        // until the next start. The second request asks the keychain again and gets "t0k".
        warteAuf(zugang.client->get(QStringLiteral("/auth/me")));
        QCOMPARE(server.letzteAnfrage().header("Authorization"), QByteArray("Bearer t0k"));
    }

    void umleitungZuAnderemServerNimmtKeinenTokenMit()
    {
        FakeServer a;
        FakeServer b;
        // The first redirect names another server with a full address, the second is a path on the
        // same server. The client must treat the two differently.
        a.route("GET", "/api/v1/weiter", Antwort::umleitung(b.adresse() + QStringLiteral("/api/v1/fang")));
        a.route("GET", "/api/v1/hier", Antwort::umleitung(QStringLiteral("/api/v1/ziel")));
        a.route("GET", "/api/v1/ziel", Antwort::json(R"({"ok":true})"));
        b.route("GET", "/api/v1/fang", Antwort::json("{}"));
        // B is trusted, so the zero requests at B below mean that the client didn't follow, and
        // not that the handshake failed.
        auto cas = a.caZertifikate();
        cas += b.caZertifikate();
        ApiZugang zugang(a.adresse(), cas);

        const auto fehler = fehlerVon<ApiException>(zugang.client->get(QStringLiteral("/weiter")));
        // The redirect that isn't followed comes back as an error with its own status 302, so the
        // caller doesn't take it for an answer.
        QCOMPARE(fehler.statusCode(), 302);
        QCOMPARE(fehler.error(), QStringLiteral("unknown_error"));
        QCOMPARE(b.anfragen().size(), 0);

        // Within the same server the redirect is followed, token and all.
        QCOMPARE(warteAuf(zugang.client->get(QStringLiteral("/hier")))["ok"], JsonWert(true));
        QCOMPARE(a.letzteAnfrage().pfad, QStringLiteral("/api/v1/ziel"));
        QCOMPARE(a.letzteAnfrage().header("Authorization"), QByteArray("Bearer t0k"));
    }

    // One address read again and again, as a tick does: every read asks the server, each answer
    // is read into its value (the same answer as before too), an error in between is thrown (a 401
    // ends the session) and the answer after it is read as before.
    void getAlsLiestJedeAntwort_data()
    {
        QTest::addColumn<QStringList>("antworten"); // a name, or a status: "500", "401"; "kaputt": broken JSON
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<int>("abgemeldet");
        QTest::newRow("dieselbe Antwort, dann eine andere") << QStringList{"a", "a", "b"} << QStringList{"a", "a", "b"} << 0;
        QTest::newRow("zurück zur ersten") << QStringList{"a", "b", "a"} << QStringList{"a", "b", "a"} << 0;
        QTest::newRow("Serverfehler dazwischen") << QStringList{"a", "500", "a"} << QStringList{"a", "Fehler 500", "a"} << 0;
        // This is the one row that expects a sign-out; the 500 and the broken JSON leave the
        // session alone.
        QTest::newRow("401 dazwischen") << QStringList{"a", "401", "a"} << QStringList{"a", "Fehler 401", "a"} << 1;
        // The broken answer is sent with status 200, so gelesen returns "Fehler 200" for it.
        QTest::newRow("kaputtes JSON dazwischen") << QStringList{"a", "kaputt", "a"} << QStringList{"a", "Fehler 200", "a"} << 0;
    }

    void getAlsLiestJedeAntwort()
    {
        QFETCH(QStringList, antworten);
        QFETCH(QStringList, erwartet);
        QFETCH(int, abgemeldet);
        FakeServer server;
        int nr = 0;
        server.route("GET", "/api/v1/liste", [&](const FakeServer::Anfrage &) {
            // The route runs once for each request and takes the next entry. For {"a", "500", "a"}
            // the first request gets {"name":"a"}, the second an error 500, the third {"name":"a"}
            // again.
            const QString antwort = antworten.value(nr++);
            if (antwort == u"kaputt")
                return Antwort::daten(R"({"name":)", "application/json");
            // toInt sets the flag for "500" but not for "a", which separates statuses from names.
            // A name made of digits can't be used in the table.
            bool status = false;
            const int code = antwort.toInt(&status);
            if (status)
                return Antwort::fehler(code, QStringLiteral("fehler"));
            // The name goes into the JSON as it is, without escaping, so names in the table must
            // not contain quotes or backslashes.
            return Antwort::json(R"({"name":")" + antwort.toUtf8() + R"("})");
        });
        ApiZugang zugang(server);

        QStringList namen;
        for (qsizetype i = 0; i < antworten.size(); ++i)
            namen.append(gelesen(*zugang.client, QStringLiteral("/liste")));
        QCOMPARE(namen, erwartet);
        // As many requests as entries: no read was answered from memory, and the client did not
        // repeat a failed one by itself.
        QCOMPARE(server.anfragenNach(QStringLiteral("/api/v1/liste")).size(), antworten.size());
        QCOMPARE(zugang.abgemeldet, abgemeldet);
    }

    void getBytes()
    {
        FakeServer server;
        // The length is given because the data holds a zero byte, at which a plain C string would
        // end. It is 8 for "%PDF-1.7", 3 for the escapes and 7 for " binär", where "ä" takes two
        // bytes: 18.
        const QByteArray pdf("%PDF-1.7\x00\xff\x10 binär", 18);
        server.route("GET", "/api/v1/belege/3/pdf", Antwort::daten(pdf, "application/pdf"));
        server.route("GET", "/api/v1/leer", Antwort::leer(200));
        server.route("GET", "/api/v1/fehlt", Antwort::fehler(404, QStringLiteral("not_found")));
        server.route("GET", "/api/v1/muell", Antwort::daten("\xff\xfe{", "application/octet-stream", 500));
        server.route("GET", "/api/v1/gesperrt", Antwort::daten(R"({"error":"in_use"})", "text/plain", 409));
        ApiZugang zugang(server);

        const ApiClient::Werte query{{QStringLiteral("fassung"), 2}};
        QCOMPARE(warteAuf(zugang.client->getBytes(QStringLiteral("/belege/3/pdf"), query)), pdf);
        QCOMPARE(server.letzteAnfrage().query.queryItemValue(QStringLiteral("fassung")), QStringLiteral("2"));
        // An empty 200 is a valid empty file and not an error.
        QCOMPARE(warteAuf(zugang.client->getBytes(QStringLiteral("/leer"))), QByteArray());

        QCOMPARE(fehlerVon<ApiException>(zugang.client->getBytes(QStringLiteral("/fehlt"))).displayMessage(),
                 QStringLiteral("Nicht gefunden."));
        const auto muell = fehlerVon<ApiException>(zugang.client->getBytes(QStringLiteral("/muell")));
        QCOMPARE(muell.error(), QStringLiteral("unknown_error"));
        // The error body is not usable as JSON, so data() stays null and the error falls back to
        // "unknown_error". The caller still gets an ApiException.
        QVERIFY(muell.data().isNull());
        // The error body is read as JSON whatever its declared type.
        QCOMPARE(fehlerVon<ApiException>(zugang.client->getBytes(QStringLiteral("/gesperrt"))).error(), QStringLiteral("in_use"));
    }

    void hochladenMitMehrerenDateienUnterEinemNamen()
    {
        QTemporaryDir ordner;
        // The space and the umlaut test the file name on its way through the multipart header.
        const QString vertrag = schreibeDatei(ordner, QStringLiteral("Vertrag Süd.pdf"), "%PDF vertrag");
        const QString a = schreibeDatei(ordner, QStringLiteral("a.jpg"), "jpeg a");
        // The invented ending has no known type, so the part must be sent as
        // application/octet-stream.
        const QString b = schreibeDatei(ordner, QStringLiteral("b.xyzq"), "unbekannt b");
        FakeServer server;
        server.route("POST", "/api/v1/venues/4/dateien", Antwort::json(R"({"gespeichert":3})"));
        ApiZugang zugang(server);

        const ApiClient::Dateien dateien{{QStringLiteral("datei"), vertrag}};
        // "datei" is both a text field and a file. The file wins, but takes the place of the
        // field, between "titel" and "seite".
        const ApiClient::Werte felder{{QStringLiteral("titel"), QStringLiteral("Bühne")}, {QStringLiteral("datei"), QStringLiteral("ersetzt")},
                                      {QStringLiteral("seite"), 3}};
        const ApiClient::MehrereDateien mehrere{{QStringLiteral("fotos"), {a, b}}};
        const JsonWert antwort = warteAuf(
            zugang.client->hochladen(QStringLiteral("/venues/4/dateien"), dateien, felder, mehrere, QStringLiteral("k-7")));
        QCOMPARE(antwort["gespeichert"], JsonWert(3));

        const auto anfrage = server.letzteAnfrage();
        QCOMPARE(anfrage.header("Idempotency-Key"), QByteArray("k-7"));
        QCOMPARE(anfrage.header("Authorization"), QByteArray("Bearer t0k"));
        QStringList namen;
        for (const auto &teil : anfrage.teile)
            namen << teil.name;
        // Five parts: the fields in their order, with the file in place of the text "ersetzt",
        // then the two photos under one repeated name.
        QCOMPARE(namen, (QStringList{QStringLiteral("titel"), QStringLiteral("datei"), QStringLiteral("seite"),
                                     QStringLiteral("fotos"), QStringLiteral("fotos")}));
        QCOMPARE(anfrage.teile[0].daten, QByteArray("Bühne"));
        // A text field carries no file name; that is how a server tells it from an uploaded file.
        QVERIFY(anfrage.teile[0].dateiname.isEmpty());
        QCOMPARE(anfrage.teile[1].dateiname, QStringLiteral("Vertrag Süd.pdf"));
        QCOMPARE(anfrage.teile[1].typ, QByteArray("application/pdf"));
        QCOMPARE(anfrage.teile[1].daten, QByteArray("%PDF vertrag"));
        QCOMPARE(anfrage.teile[2].daten, QByteArray("3"));
        const auto fotos = anfrage.teileNamens(QStringLiteral("fotos"));
        QCOMPARE(fotos.size(), 2);
        QCOMPARE(fotos[0].dateiname, QStringLiteral("a.jpg"));
        QCOMPARE(fotos[0].typ, QByteArray("image/jpeg"));
        QCOMPARE(fotos[0].daten, QByteArray("jpeg a"));
        QCOMPARE(fotos[1].dateiname, QStringLiteral("b.xyzq"));
        QCOMPARE(fotos[1].typ, QByteArray("application/octet-stream"));
    }

    void unlesbareDateiSchicktNichts()
    {
        FakeServer server;
        ApiZugang zugang(server);
        const ApiClient::Dateien dateien{{QStringLiteral("datei"), QStringLiteral("/gibt/es/nicht.pdf")}};
        // The error is expected as a std::runtime_error whose text names the file. The client has
        // to notice the missing file before it connects, as the zero requests below show.
        const auto fehler = fehlerVon<std::runtime_error>(zugang.client->hochladen(QStringLiteral("/x"), dateien));
        QVERIFY(QString::fromUtf8(fehler.what()).contains(QStringLiteral("/gibt/es/nicht.pdf")));
        QCOMPARE(server.anfragen().size(), 0);
    }

    void besitzerEndeBrichtDieAnfrageAb()
    {
        FakeServer server;
        server.route("GET", "/api/v1/lange", Antwort::haengen());
        server.route("GET", "/api/v1/kurz", Antwort::json(R"({"ok":1})"));
        ApiZugang zugang(server);
        // Turns true if the coroutine runs on past its co_await, which must not happen once its
        // scope is gone.
        bool weiter = false;
        {
            TaskScope scope;
            auto client = zugang.client;
            scope.starte([client, &weiter]() -> QCoro::Task<> {
                co_await client->get(QStringLiteral("/lange"));
                weiter = true;
            });
            // Without this wait the scope could end before the request had left, and the test
            // would not show that a running request is broken off.
            server.warteAufAnfragen(1);
        }
        // A resumption that is still queued in the event loop gets its chance to run here. Without
        // it the check below could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(!weiter);
        // Breaking off one request must leave the shared client usable for others.
        QCOMPARE(warteAuf(zugang.client->get(QStringLiteral("/kurz")))["ok"], JsonWert(1));
    }

    void apiClientProviderTeiltEinenClient()
    {
        FakeServer server;
        ApiZugang zugang(server);
        ProviderContainer container;
        // Puts the parts of this ApiZugang into the container, so the comparison of pointers shows
        // that the provider hands out this very client and not a second one.
        zugang.ueberschreibe(container);
        QCOMPARE(container.read(apiClientProvider), zugang.client);
        QCOMPARE(container.read(apiClientProvider), container.read(apiClientProvider));
    }

    void appProviderBautDenClientUeberDenStores()
    {
        ProviderContainer container;
        auto sb = std::make_shared<SpeicherSchluesselbund>();
        // Only the keychain is replaced; the stores and the client come from the real providers.
        // The test therefore doesn't touch the user's keychain, and no request is sent.
        container.ueberschreibe(schluesselbundProvider, std::shared_ptr<Schluesselbund>(sb));
        const auto client = container.read(apiClientProvider);
        QVERIFY(client);
        QCOMPARE(container.read(apiClientProvider), client);
        // With an empty keychain the address falls back to the built-in default.
        QCOMPARE(warteAuf(container.read(serverSpeicherProvider)->lesen()), QString(einstellungen::standardServer));
    }
};

// Time limits, on the test clock.
class ZeitgrenzenTest : public QObject
{
    Q_OBJECT

    // Advances the clock to one millisecond before the limit and then to the limit: the request
    // must end exactly there, with "network_error" and the description of the limit.
    template<class T>
    static std::optional<ApiException> pruefeGrenze(FakeUhr &uhr, Lauf<T> &lauf, qint64 grenze, const QString &beschreibung)
    {
        // For a limit of 15000 the clock goes to 14999, where the call must still run, and then to
        // 15000. Failures are reported through qFail because QVERIFY returns without a value and
        // so doesn't fit a function with a result. Callers that want to check more get the
        // exception; otherwise the result is empty.
        uhr.vorspulen(grenze - 1);
        if (lauf.fertig()) {
            QTest::qFail("zu früh beendet", __FILE__, __LINE__);
            return std::nullopt;
        }
        uhr.vorspulen(1);
        // The fake clock stands still now. warteBis runs the event loop until the abort has
        // reached the coroutine and its run has ended.
        if (!warteBis([&] { return lauf.fertig(); }) || !lauf.fehler()) {
            QTest::qFail("nicht an der Grenze beendet", __FILE__, __LINE__);
            return std::nullopt;
        }
        try {
            std::rethrow_exception(lauf.fehler());
        } catch (const ApiException &fehler) {
            // The description is compared by its beginning, so a caller may leave out the number
            // of seconds. Which limit struck shows in this text alone, since the error code and
            // the display message are the same for connecting, sending and waiting.
            if (fehler.error() != QLatin1String("network_error")
                || fehler.displayMessage() != QStringLiteral("Keine Verbindung zum Server möglich.")
                || !fehler.data().toText().startsWith(beschreibung)) {
                QTest::qFail(qPrintable(fehler.error() + QStringLiteral(": ") + fehler.data().alsText()), __FILE__, __LINE__);
                return std::nullopt;
            }
            return fehler;
        } catch (const std::exception &anderer) {
            QTest::qFail(anderer.what(), __FILE__, __LINE__);
        }
        return std::nullopt;
    }

private Q_SLOTS:
    void empfangNach15Sekunden()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("GET", "/api/v1/haengt", Antwort::haengen());
        ApiZugang zugang(server);
        auto lauf = starte(zugang.client->get(QStringLiteral("/haengt")));
        // The clock may move only after the request has arrived. Before that the client would
        // still be connecting, and a different limit would strike with a different description.
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        pruefeGrenze(uhr, lauf, 15000, QStringLiteral("Zeitüberschreitung beim Warten auf die Antwort"));
    }

    void postMitWartezeitWartetSoLangeUndNichtLaenger()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("POST", "/api/v1/import/lauf", Antwort::haengen());
        ApiZugang zugang(server);
        const JsonWert koerper = JsonWert::objekt({{"art", "kunden"}});
        // 600 s are 600000 ms. That the call is still running at 599999 shows that the usual 15 s
        // no longer apply to the answer.
        auto lauf = starte(zugang.client->post(QStringLiteral("/import/lauf"), koerper, QStringLiteral("k"), 600s));
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        pruefeGrenze(uhr, lauf, 600000, QStringLiteral("Zeitüberschreitung beim Warten auf die Antwort"));
    }

    void postMitSchluesselOhneWartezeitBleibtBei15Sekunden()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("POST", "/api/v1/projekte", Antwort::haengen());
        ApiZugang zugang(server);
        const JsonWert koerper = JsonWert::objekt({{"name", "x"}});
        // The counterpart to the test above: a key marks the request as repeatable but does not
        // lengthen the wait.
        auto lauf = starte(zugang.client->post(QStringLiteral("/projekte"), koerper, QStringLiteral("k")));
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        pruefeGrenze(uhr, lauf, 15000, QStringLiteral("Zeitüberschreitung beim Warten auf die Antwort"));
    }

    // The connection that a first request opened stays open for the next one: nothing is
    // connected then, and a request without a body reports nothing until its answer comes. It
    // still ends at its limit.
    void offeneVerbindungEndetAnDerGrenze_data()
    {
        // "aufruf" is a name that rufeAuf understands, "grenze" the expected limit in
        // milliseconds. Only the row that passes its own 45 s differs from 15000.
        QTest::addColumn<QString>("aufruf");
        QTest::addColumn<qint64>("grenze");
        QTest::newRow("POST ohne Körper") << QStringLiteral("post") << qint64(15000);
        QTest::newRow("POST ohne Körper, 45 s") << QStringLiteral("post45") << qint64(45000);
        QTest::newRow("POST mit Körper") << QStringLiteral("postKoerper") << qint64(15000);
        QTest::newRow("GET") << QStringLiteral("get") << qint64(15000);
        QTest::newRow("GET der Bytes") << QStringLiteral("bytes") << qint64(15000);
    }

    void offeneVerbindungEndetAnDerGrenze()
    {
        QFETCH(QString, aufruf);
        QFETCH(qint64, grenze);
        FakeUhr uhr;
        FakeServer server;
        server.route("GET", "/api/v1/schnell", Antwort::json("{}"));
        server.route("GET", "/api/v1/haengt", Antwort::haengen());
        server.route("POST", "/api/v1/haengt", Antwort::haengen());
        ApiZugang zugang(server);
        // This first request opens the connection that the hanging one is to use again.
        warteAuf(zugang.client->get(QStringLiteral("/schnell")));

        auto lauf = starte(rufeAuf(zugang.client, aufruf, QStringLiteral("/haengt")));
        // The count includes the first request, so it has to reach 2.
        server.warteAufAnfragen(2);
        // Guards the premise: on a new connection the client would go through connecting first,
        // and the test would pass without covering the case it is there for.
        QCOMPARE(server.anfragen().at(1).verbindung, server.anfragen().at(0).verbindung);
        zugang.nachziehen(server);
        // For 45000 the expected text ends in "nach 45 s", so the message must name the limit that
        // applied and not a fixed number.
        pruefeGrenze(uhr, lauf, grenze,
                     QStringLiteral("Zeitüberschreitung beim Warten auf die Antwort nach %1 s").arg(grenze / 1000));
    }

    void hochladenWartet180Sekunden()
    {
        FakeUhr uhr;
        QTemporaryDir ordner;
        const QString datei = schreibeDatei(ordner, QStringLiteral("plan.pdf"), "%PDF");
        FakeServer server;
        server.route("POST", "/api/v1/plaene", Antwort::haengen());
        ApiZugang zugang(server);
        const ApiClient::Dateien dateien{{QStringLiteral("datei"), datei}};
        // No wait is passed, so the 180 s are the default of an upload. The file has four bytes,
        // so sending is over quickly and the limit for the answer is the one that strikes.
        auto lauf = starte(zugang.client->hochladen(QStringLiteral("/plaene"), dateien));
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        pruefeGrenze(uhr, lauf, 180000, QStringLiteral("Zeitüberschreitung beim Warten auf die Antwort"));
    }

    void verbindungsaufbauNach15SekundenAuchBeiLangerWartezeit()
    {
        FakeUhr uhr;
        // This server takes the connection, but the client never gets past setting it up, so no
        // request is sent.
        StummerServer stumm;
        ApiZugang zugang(stumm.adresse(), {});
        auto lauf = starte(zugang.client->post(QStringLiteral("/import/lauf"), JsonWert(), QString(), 600s));
        QVERIFY(warteBis([&] { return stumm.verbindungen() == 1; }));
        // The server may take the connection before the client has heard that its socket started
        // connecting (Qt reports that from its own thread): the limit runs from that report. Until
        // then the request waits with the limit of its long answer; the 15 s connect limit is the
        // first one due once the report came.
        QVERIFY(warteBis([&] { return uhr.naechsteFaelligkeit() == 15000; }));
        // The 600 s given to the call extend the wait for the answer and not the connecting, so
        // 15000 applies in spite of them.
        const auto fehler = pruefeGrenze(uhr, lauf, 15000, QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau"));
        QVERIFY(fehler);
        QCOMPARE(fehler->statusCode(), 0);
    }

    void wartenHinterSechsAnfragenIstKeinVerbindungsaufbau()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("POST", "/api/v1/import/lauf", Antwort::haengen());
        server.route("GET", "/api/v1/schnell", Antwort::json(R"({"ok":true})"));
        ApiZugang zugang(server);
        // The runs are kept so that all six stay under way and hold their connections, and so that
        // their ends can be checked at the bottom.
        std::vector<Lauf<JsonWert>> lange;
        for (int i = 0; i < 6; ++i) {
            const JsonWert koerper = JsonWert::objekt({{"nr", i}});
            lange.push_back(starte(zugang.client->post(QStringLiteral("/import/lauf"), koerper, QString(), 600s)));
        }
        server.warteAufAnfragen(6);

        // Qt sends six requests per server at a time; the seventh waits inside Qt.
        auto schnell = starte(zugang.client->get(QStringLiteral("/schnell")));
        // Real time, not the test clock: the client gets a chance to send the seventh request.
        // Without the pause the count of 6 below would prove little.
        QTest::qWait(200);
        // 20 s are more than the 15 s for connecting or for an answer. The seventh call survives
        // them because its limits don't run while it is queued.
        uhr.vorspulen(20000);
        QVERIFY(!schnell.fertig());
        QCOMPARE(server.anfragen().size(), 6);

        // When the long ones give up, it goes out and gets its answer.
        uhr.vorspulen(600000 - 20000);
        // 20000 and 580000 make the full 600000, at which the six long calls end and free their
        // connections.
        QCOMPARE(warteAuf(schnell)["ok"], JsonWert(true));
        for (auto &lauf : lange)
            QVERIFY(warteBis([&] { return lauf.fertig() && lauf.fehler(); }));
    }

    void koerperDenNiemandLiestEndetNachDerSendegrenze()
    {
        FakeUhr uhr;
        // This server completes the handshake, so its certificates are trusted here, but it
        // doesn't read the body.
        TauberServer taub;
        ApiZugang zugang(taub.adresse(), taub.caZertifikate());
        // More than the buffers on the way hold.
        const JsonWert koerper = JsonWert::objekt({{"notiz", QString(48 * 1024 * 1024, QLatin1Char('x'))}});
        auto lauf = starte(zugang.client->post(QStringLiteral("/notizen"), koerper, QString(), 600s));
        QVERIFY(warteBis([&] { return taub.verbindungen() == 1; }));
        QTest::qWait(500); // until the buffers are full and the last progress has been reported
        // The sending limit counts from the last progress and is not lengthened by the 600 s of
        // the call. Its description names sending, which sets it apart from waiting for an answer.
        const auto fehler = pruefeGrenze(uhr, lauf, 15000, QStringLiteral("Zeitüberschreitung beim Senden nach 15 s"));
        QVERIFY(fehler);
    }

    // An answer that trickles in sets the limit between two pieces anew with every byte, so that
    // limit never runs out; the whole exchange has a limit of its own.
    void tropfendeAntwortEndetAnDerGesamtgrenze_data()
    {
        // The limit of the whole exchange depends on the call: 60 s as a rule, 90 s with a wait of
        // 45 s, and 300 s for bytes.
        QTest::addColumn<QString>("aufruf");
        QTest::addColumn<qint64>("grenze");
        QTest::newRow("GET") << QStringLiteral("get") << qint64(60000);
        QTest::newRow("POST mit Körper") << QStringLiteral("postKoerper") << qint64(60000);
        QTest::newRow("POST ohne Körper, 45 s") << QStringLiteral("post45") << qint64(90000);
        QTest::newRow("GET der Bytes") << QStringLiteral("bytes") << qint64(300000);
    }
    void tropfendeAntwortEndetAnDerGesamtgrenze()
    {
        QFETCH(QString, aufruf);
        QFETCH(qint64, grenze);
        FakeUhr uhr;
        FakeServer server;
        // Spaces before "{}" are valid JSON, so nothing but the time can make this answer fail. At
        // this length it doesn't finish dripping during the test.
        const QByteArray viel = QByteArray(100000, ' ') + "{}";
        server.route("GET", "/api/v1/tropft", Antwort::json(viel).tropfend(2));
        server.route("POST", "/api/v1/tropft", Antwort::json(viel).tropfend(2));
        ApiZugang zugang(server);
        auto lauf = starte(rufeAuf(zugang.client, aufruf, QStringLiteral("/tropft")));
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);

        qint64 zeit = 0;
        // Steps of 10 s stay below the 15 s allowed between two pieces. For 60000 the loop makes
        // five steps and stops at 50000, as 50000 + 10000 is no longer below the limit;
        // pruefeGrenze goes the last 10000.
        while (zeit + 10000 < grenze) {
            // A byte came and the limit between two pieces starts anew: 10 s later it still runs.
            const quint64 gestellt = uhr.gestellteWecker();
            // A rise in the number of alarms set shows that a byte arrived after the last step and
            // the short limit started again. Moving on without it would add up two steps to 20 s
            // and let the wrong limit strike.
            QVERIFY(warteBis([&] { return uhr.gestellteWecker() > gestellt; }));
            uhr.vorspulen(10000);
            zeit += 10000;
            QVERIFY(!lauf.fertig());
        }
        // Once more before the final stretch, so that the short limit is fresh and the total limit
        // is the first one due.
        const quint64 gestellt = uhr.gestellteWecker();
        QVERIFY(warteBis([&] { return uhr.gestellteWecker() > gestellt; }));
        // Only the rest of the time is left to run, but the message must name the whole limit, for
        // example 60 s.
        pruefeGrenze(uhr, lauf, grenze - zeit,
                     QStringLiteral("Zeitüberschreitung: die Antwort war nach %1 s nicht vollständig").arg(grenze / 1000));
    }

    void schnelleAntwortLaesstKeinenWeckerZurueck()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("GET", "/api/v1/schnell", Antwort::json("{}"));
        ApiZugang zugang(server);
        warteAuf(zugang.client->get(QStringLiteral("/schnell")));
        // An alarm left behind would go off later for a request that is long finished.
        QCOMPARE(uhr.wartendeWecker(), 0);
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the generated .moc has to be included below,
// after their definitions.
QUORVEL_TEST(ApiClientTest)
QUORVEL_TEST(ZeitgrenzenTest)
#include "test_apiclient.moc"
