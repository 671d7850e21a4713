/*
 * Runs the fake HTTPS server against a real QNetworkAccessManager and checks both ends of the
 * exchange: what the client receives and what the server wrote into its log. A test sets up
 * routes, builds a request that carries the server's CA, lets the event loop run until the reply
 * is finished, and then compares status, headers, body and log entries. Servers and managers are
 * local to a test, so no routes, log entries or open connections pass from one test to the next. A
 * second test class starts the demo program as a process of its own and talks to it through its
 * output, its CA file and HTTPS.
 */
#include "support/fakeserver.h"
#include "support/testmain.h"
#include "support/warte.h"

#include "main.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QVersionNumber>

#include <memory>

using quorvel::test::FakeServer;
using quorvel::test::StummerServer;
using quorvel::test::haengt;
using quorvel::test::warteBis;
using Antwort = FakeServer::Antwort;

namespace {

// A request to the server that trusts only what `ca` lists besides the system's CAs.
QNetworkRequest fsAnfrage(const QString &adresse, const QString &pfad, const QList<QSslCertificate> &ca)
{
    // The path is joined to the address as text before QUrl parses it, so callers may pass a query
    // and percent-encoded characters in `pfad` and they reach the server in that form.
    QNetworkRequest anfrage(QUrl(adresse + pfad));
    // This is a copy of the default configuration. Adding the CAs to it affects this one request
    // and leaves the trust of other requests in the process as it was.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(ca);
    anfrage.setSslConfiguration(ssl);
    return anfrage;
}

// Takes address and CAs from the same server, the normal case in which the handshake succeeds.
// Tests that need a mismatch between the two call the other overload.
QNetworkRequest fsAnfrage(const FakeServer &server, const QString &pfad)
{
    return fsAnfrage(server.adresse(), pfad, server.caZertifikate());
}

// Waits in the event loop until the reply is finished and hands the same pointer back, so that a
// call can wrap the request. Finished includes failed: an aborted or refused request comes back
// from here as well, and the caller has to look at error() or the status. The reply stays a child
// of its manager, which deletes it at the end of the test.
QNetworkReply *fsFertig(QNetworkReply *antwort)
{
    if (!warteBis([antwort] { return antwort->isFinished(); }))
        haengt("Antwort des Fake-Servers");
    return antwort;
}

// Without a status line from the server the attribute is an invalid QVariant and this gives 0.
// Tests that expect no answer at all therefore check the attribute's isValid() instead.
int fsStatus(QNetworkReply *antwort)
{
    return antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

// Covers the server's routing, request log, multipart parsing, the ways an answer can be late, cut
// short or missing, and its TLS identity.
class FakeServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows only make sense together with the routes that routen() registers: `body` is the
    // text that tells which of those routes has answered.
    void routen_data()
    {
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("wörtlich") << QByteArray("GET") << "/api/v1/projekte" << 200 << QByteArray("liste");
        QTest::newRow("platzhalter") << QByteArray("GET") << "/api/v1/projekte/12" << 200 << QByteArray("projekt 12");
        // This path also fits the route with `*`. If that one answered, the body would be "projekt
        // vorschlaege".
        QTest::newRow("wörtlich vor platzhalter")
            << QByteArray("GET") << "/api/v1/projekte/vorschlaege" << 200 << QByteArray("vorschläge");
        // Placeholder values arrive in path order: 7 from the first and 3 from the second are
        // joined to "7,3".
        QTest::newRow("zwei platzhalter")
            << QByteArray("GET") << "/api/v1/projekte/7/positionen/3" << 200 << QByteArray("7,3");
        // The query is split off before matching, so the placeholder holds "12" and not
        // "12?seite=2".
        QTest::newRow("query zählt nicht") << QByteArray("GET") << "/api/v1/projekte/12?seite=2" << 200
                                           << QByteArray("projekt 12");
        QTest::newRow("post") << QByteArray("POST") << "/api/v1/projekte" << 201 << QByteArray("angelegt");
        // routen() registers this method and path twice, first with "alt" and then with "neu". The
        // later registration has to win.
        QTest::newRow("spätere route ersetzt") << QByteArray("GET") << "/api/v1/version" << 200 << QByteArray("neu");
        // The server's own answer when nothing fits. It is compared byte for byte, so key order
        // and the empty list are part of the expectation.
        const QByteArray nichtGefunden = R"({"error":"not_found","messages":[]})";
        QTest::newRow("unbekannt") << QByteArray("GET") << "/api/v1/gibtsnicht" << 404 << nichtGefunden;
        // The path exists, but for GET alone. A wrong method counts as an unknown route and gives
        // 404, not 405.
        QTest::newRow("andere methode") << QByteArray("POST") << "/api/v1/version" << 404 << nichtGefunden;
        // A placeholder stands for exactly one segment: `*` takes "12" and leaves "mehr"
        // unmatched, and the route with two placeholders needs the literal "positionen" in
        // between.
        QTest::newRow("segment zu viel") << QByteArray("GET") << "/api/v1/projekte/12/mehr" << 404 << nichtGefunden;
        // An encoded "/" stays inside its segment, as on a real server.
        QTest::newRow("kodierter schrägstrich")
            << QByteArray("GET") << "/api/v1/projekte/7%2Fpositionen%2F3" << 200 << QByteArray("projekt 7/positionen/3");
        // %C3%BC is the UTF-8 form of "ü". The handler sees the decoded segment, and the text
        // answer goes out as UTF-8 again, which is what the row's bytes hold.
        QTest::newRow("kodiertes segment") << QByteArray("GET") << "/api/v1/projekte/B%C3%BChne" << 200
                                           << QByteArray("projekt Bühne");
    }

    void routen()
    {
        QFETCH(QByteArray, methode);
        QFETCH(QString, pfad);
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        // The full route table is set up anew for each data row, so a row can't depend on the ones
        // before it.
        FakeServer server;
        server.route("GET", "/api/v1/projekte", Antwort::text(QStringLiteral("liste")));
        server.route("GET", "/api/v1/projekte/vorschlaege", Antwort::text(QStringLiteral("vorschläge")));
        // `*` here and the named `{id}` and `{pos}` below fill the same list. The handler reads
        // the values by position, not by name.
        server.route("GET", "/api/v1/projekte/*", [](const FakeServer::Anfrage &a) {
            return Antwort::text(QStringLiteral("projekt ") + a.platzhalter.join(QLatin1Char(',')));
        });
        server.route("GET", "/api/v1/projekte/{id}/positionen/{pos}", [](const FakeServer::Anfrage &a) {
            return Antwort::text(a.platzhalter.join(QLatin1Char(',')));
        });
        server.route("POST", "/api/v1/projekte", Antwort::text(QStringLiteral("angelegt"), 201));
        server.route("GET", "/api/v1/version", Antwort::text(QStringLiteral("alt")));
        server.route("GET", "/api/v1/version", Antwort::text(QStringLiteral("neu")));

        QNetworkAccessManager nam;
        // The method is data, so the request goes through sendCustomRequest(), which takes any
        // verb. The POST rows send no body.
        QNetworkReply *antwort = fsFertig(nam.sendCustomRequest(fsAnfrage(server, pfad), methode));
        QCOMPARE(fsStatus(antwort), status);
        QCOMPARE(antwort->readAll(), body);
        // The fallback answer must also declare itself as JSON, since a client may choose by
        // content type how to read an error.
        if (status == 404)
            QCOMPARE(antwort->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));
    }

    void anfrageImLog()
    {
        FakeServer server;
        server.route("POST", "/api/v1/projekte", Antwort::json(R"({"id":5})", 201));
        QNetworkAccessManager nam;

        // The value of `suche` contains an encoded "&" (%26). It has to stay inside the value and
        // must not start a third query item.
        QNetworkRequest anfrage = fsAnfrage(server, QStringLiteral("/api/v1/projekte?seite=2&suche=M%C3%BCller%20%26%20Co"));
        anfrage.setRawHeader("Authorization", "Bearer t0k3n");
        anfrage.setRawHeader("Idempotency-Key", "0b7c1f3e-5a43-4c1e-9a51-3c2f0e7d9b11");
        anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // "z" stands before "a" on purpose for the check below: QJsonDocument writes keys sorted,
        // so a log that stored re-serialised JSON instead of the received bytes would differ.
        const QByteArray body = R"({"z":1,"a":"Bühne"})";
        QNetworkReply *antwort = fsFertig(nam.post(anfrage, body));
        QCOMPARE(fsStatus(antwort), 201);
        QCOMPARE(antwort->readAll(), QByteArray(R"({"id":5})"));

        server.warteAufAnfragen(1);
        QCOMPARE(server.anfragen().size(), 1);
        // A copy of the log entry, so the later requests and leereLog() can't change what is
        // compared here.
        const FakeServer::Anfrage a = server.letzteAnfrage();
        QCOMPARE(a.methode, QByteArray("POST"));
        // The logged path is without the query, which is kept apart in `query`.
        QCOMPARE(a.pfad, QStringLiteral("/api/v1/projekte"));
        QCOMPARE(a.query.queryItemValue(QStringLiteral("seite")), QStringLiteral("2"));
        // FullyDecoded turns %C3%BC, %20 and %26 all into plain characters:
        // "M%C3%BCller%20%26%20Co" becomes "Müller & Co".
        QCOMPARE(a.query.queryItemValue(QStringLiteral("suche"), QUrl::FullyDecoded), QStringLiteral("Müller & Co"));
        // Header names are looked up without regard to case. The request sent "Authorization" and
        // "Idempotency-Key", and the lookups use all lower and all upper case.
        QCOMPARE(a.header("authorization"), QByteArray("Bearer t0k3n"));
        QCOMPARE(a.header("IDEMPOTENCY-KEY"), QByteArray("0b7c1f3e-5a43-4c1e-9a51-3c2f0e7d9b11"));
        QVERIFY(a.hatHeader("Content-Type"));
        QVERIFY(!a.hatHeader("X-Fehlt"));
        // A missing header reads as an empty value, the same as a header sent empty. hatHeader()
        // is the way to tell the two apart.
        QCOMPARE(a.header("X-Fehlt"), QByteArray());
        QCOMPARE(a.body, body);
        QCOMPARE(a.json[QStringLiteral("a")].toString(), QStringLiteral("Bühne"));
        QCOMPARE(a.json[QStringLiteral("z")].toInt(), 1);

        // No route fits this path and the client gets a 404, yet the request is logged like any
        // other. Having no body, it leaves `json` null.
        fsFertig(nam.get(fsAnfrage(server, QStringLiteral("/api/v1/x"))));
        QCOMPARE(server.anfragen().size(), 2);
        QCOMPARE(server.letzteAnfrage().methode, QByteArray("GET"));
        QVERIFY(server.letzteAnfrage().json.isNull());
        server.leereLog();
        QVERIFY(server.anfragen().isEmpty());
        // With an empty log letzteAnfrage() returns a blank request, so asking too early gives
        // empty fields.
        QVERIFY(server.letzteAnfrage().methode.isEmpty());
    }

    void multipartVomClient()
    {
        FakeServer server;
        server.route("POST", "/api/v1/projekte/4/dateien", Antwort::leer(204));
        QNetworkAccessManager nam;

        // Created without a parent because the reply that will own it does not exist yet.
        auto *mehrteilig = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // Two fields share one name. Both have to survive in sending order, so the parts can't be
        // kept in a map by name.
        for (const char *wert : {"erster", "zweiter"}) {
            QHttpPart feld;
            feld.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"tag\""));
            feld.setBody(wert);
            mehrteilig->append(feld);
        }
        // Bytes that look like a line break and a delimiter must stay part of the file.
        const QByteArray bild = QByteArray("\x89PNG\r\n--\r\n\r\n", 12) + QByteArray(1, '\0') + QByteArray("\xff\xfe");
        QHttpPart datei;
        datei.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"datei\"; filename=\"bühne.png\""));
        datei.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
        // The content has 15 bytes: 12 with an explicit length, one NUL, and two that are not
        // valid UTF-8. Code that treated it as a C string would stop after 12, and a round trip
        // through QString would alter the last two.
        datei.setBody(bild);
        mehrteilig->append(datei);

        QNetworkReply *antwort =
            fsFertig(nam.post(fsAnfrage(server, QStringLiteral("/api/v1/projekte/4/dateien")), mehrteilig));
        // post() does not take ownership, and the manager reads from the multipart while it sends.
        // It has to live until the reply is finished; from here on it is deleted together with the
        // reply.
        mehrteilig->setParent(antwort);
        QCOMPARE(fsStatus(antwort), 204);

        const FakeServer::Anfrage a = server.letzteAnfrage();
        // Two "tag" fields and one file, in the order they were appended, which is why index 2
        // below is the file.
        QCOMPARE(a.teile.size(), 3);
        const QList<FakeServer::Teil> tags = a.teileNamens(QStringLiteral("tag"));
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags.at(0).daten, QByteArray("erster"));
        QCOMPARE(tags.at(1).daten, QByteArray("zweiter"));
        // An ordinary form field has no file name. That is what separates it from an upload.
        QVERIFY(tags.at(0).dateiname.isEmpty());
        const FakeServer::Teil d = a.teile.at(2);
        QCOMPARE(d.name, QStringLiteral("datei"));
        QCOMPARE(d.dateiname, QStringLiteral("bühne.png"));
        QCOMPARE(d.typ, QByteArray("image/png"));
        QCOMPARE(d.daten, bild);
    }

    // Sends a body written by hand, with forms that are allowed but differ from what the tests
    // with QHttpMultiPart send.
    void multipartMitGequoteterGrenze()
    {
        FakeServer server;
        QNetworkAccessManager nam;
        QNetworkRequest anfrage = fsAnfrage(server, QStringLiteral("/api/v1/hochladen"));
        // Type and subtype are in mixed case, another parameter comes before the boundary, and the
        // boundary itself contains "; ". Splitting the header at each semicolon would cut it down
        // to `"gr`.
        anfrage.setRawHeader("Content-Type", R"(Multipart/Form-Data; charset=utf-8; boundary="gr; enze")");
        // The text before the first delimiter is a preamble and must not become a part. The first
        // part has a lower-case header name, puts `filename` before `name`, and has an escaped
        // quote and a semicolon inside the file name. The second has an unquoted name and no
        // content. The last delimiter ends with "--".
        const QByteArray body = "Vorspann\r\n"
                                "--gr; enze\r\n"
                                "content-disposition: form-data; filename=\"a\\\"b;c.txt\"; name=\"anhang\"\r\n"
                                "\r\n"
                                "Zeile 1\r\nZeile 2\r\n"
                                "--gr; enze\r\n"
                                "Content-Disposition: form-data; name=leer\r\n"
                                "\r\n"
                                "\r\n"
                                "--gr; enze--\r\n";
        // There is no route for this path. The parts are parsed for the log regardless of who
        // answers, so the 404 does not matter here.
        fsFertig(nam.post(anfrage, body));

        const QList<FakeServer::Teil> teile = server.letzteAnfrage().teile;
        QCOMPARE(teile.size(), 2);
        QCOMPARE(teile.at(0).name, QStringLiteral("anhang"));
        QCOMPARE(teile.at(0).dateiname, QStringLiteral("a\"b;c.txt"));
        QVERIFY(teile.at(0).typ.isEmpty());
        // The line break directly before a delimiter belongs to the delimiter, the one between the
        // two lines to the data. So "Zeile 2" ends without "\r\n".
        QCOMPARE(teile.at(0).daten, QByteArray("Zeile 1\r\nZeile 2"));
        QCOMPARE(teile.at(1).name, QStringLiteral("leer"));
        QCOMPARE(teile.at(1).daten, QByteArray());
    }

    void verzoegerteAntwort()
    {
        FakeServer server;
        server.route("GET", "/api/v1/langsam", Antwort::json(R"({"ok":true})").verzoegert(300));
        QNetworkAccessManager nam;
        QElapsedTimer uhr;
        // The clock starts before the request is sent, so the measured time covers the whole delay
        // and can't come out below 300 ms because of the order of these steps.
        uhr.start();
        QNetworkReply *antwort = nam.get(fsAnfrage(server, QStringLiteral("/api/v1/langsam")));
        // The request is in the log as soon as it has arrived, not when it is answered. That
        // leaves time to see the reply still open.
        server.warteAufAnfragen(1);
        QVERIFY(!antwort->isFinished());
        fsFertig(antwort);
        // Only a lower bound is checked, since a busy machine may take any amount of time longer.
        QVERIFY2(uhr.elapsed() >= 300, qPrintable(QString::number(uhr.elapsed())));
        QCOMPARE(fsStatus(antwort), 200);
        QCOMPARE(antwort->readAll(), QByteArray(R"({"ok":true})"));
    }

    void haengendeAntwortBrichtDerClientAb()
    {
        FakeServer server;
        server.route("GET", "/api/v1/haengt", Antwort::haengen());
        QNetworkAccessManager nam;
        QNetworkReply *antwort = nam.get(fsAnfrage(server, QStringLiteral("/api/v1/haengt")));
        // Waits until the server has the request, so the abort hits a request that is waiting for
        // its answer and not one still connecting.
        server.warteAufAnfragen(1);
        // The reply is the timer's context object: if it were destroyed first, the abort would not
        // be called.
        QTimer::singleShot(200, antwort, &QNetworkReply::abort);
        fsFertig(antwort);
        QCOMPARE(antwort->error(), QNetworkReply::OperationCanceledError);
        // The client has not even seen a status line, so this is different from an answer whose
        // body is missing.
        QVERIFY(!antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    }

    void haengendeAntwortEndetMitDemServer()
    {
        // Held by pointer so that the server can be destroyed in the middle of the test while the
        // manager and its reply live on.
        auto server = std::make_unique<FakeServer>();
        server->route("GET", "/api/v1/haengt", Antwort::haengen());
        QNetworkAccessManager nam;
        QNetworkReply *antwort = nam.get(fsAnfrage(*server, QStringLiteral("/api/v1/haengt")));
        server->warteAufAnfragen(1);
        // This wait is expected to run out: the reply must still be open when the server goes
        // away, or the next step would prove nothing.
        QVERIFY(!warteBis([antwort] { return antwort->isFinished(); }, 200));
        server.reset();
        fsFertig(antwort);
        // Checks that there is an error without naming which, as the client may see the end of the
        // connection in more than one way.
        QVERIFY(antwort->error() != QNetworkReply::NoError);
        QVERIFY(!antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    }

    void abgebrocheneVerbindung()
    {
        FakeServer server;
        server.route("POST", "/api/v1/weg", Antwort::abbrechen());
        QNetworkAccessManager nam;
        QNetworkRequest anfrage = fsAnfrage(server, QStringLiteral("/api/v1/weg"));
        anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *antwort = fsFertig(nam.post(anfrage, QByteArray("{}")));
        // The connection closes after the request was read and before any byte of an answer, which
        // Qt reports with this error.
        QCOMPARE(antwort->error(), QNetworkReply::RemoteHostClosedError);
        QVERIFY(!antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
        // Qt sends a request again, unasked, when the connection drops before the answer (on
        // Qt 6.4 four times in all, even a POST): the log shows every attempt.
        QVERIFY(!server.anfragen().isEmpty());
        // The body is checked for each logged attempt, so a repeated POST has to arrive complete
        // as well.
        for (const FakeServer::Anfrage &a : server.anfragen())
            QCOMPARE(a.body, QByteArray("{}"));
    }

    void teilweiseAntwort()
    {
        FakeServer server;
        // The body has 21 bytes and the server sends the first 5, `{"ein`, then stalls with the
        // connection open. The header still announces all 21.
        server.route("GET", "/api/v1/stockt", Antwort::json(R"({"eintraege":[1,2,3]})").teilweise(5));
        QNetworkAccessManager nam;
        QNetworkReply *antwort = nam.get(fsAnfrage(server, QStringLiteral("/api/v1/stockt")));
        // Also stops when the reply finishes early, so a failed request shows up in the next check
        // at once and does not use up the waiting time.
        if (!warteBis([antwort] { return antwort->bytesAvailable() >= 5 || antwort->isFinished(); }))
            haengt("Teil der Antwort");
        QVERIFY(!antwort->isFinished());
        // Status and headers are already there although the reply is not finished.
        QCOMPARE(fsStatus(antwort), 200);
        QCOMPARE(antwort->header(QNetworkRequest::ContentLengthHeader).toInt(), 21);
        QCOMPARE(antwort->readAll(), QByteArray(R"({"ein)"));
        QTimer::singleShot(100, antwort, &QNetworkReply::abort);
        fsFertig(antwort);
        QCOMPARE(antwort->error(), QNetworkReply::OperationCanceledError);
    }

    void umleitungMitLocation()
    {
        FakeServer server;
        // The Location is a bare path. The client resolves it against the URL it asked for and so
        // comes back to the same host and port, where the CA from the first request still applies.
        server.route("GET", "/api/v1/alt", Antwort::umleitung(QStringLiteral("/api/v1/neu")));
        server.route("GET", "/api/v1/neu", Antwort::json(R"({"hier":1})"));
        QNetworkAccessManager nam;
        QNetworkReply *antwort = fsFertig(nam.get(fsAnfrage(server, QStringLiteral("/api/v1/alt"))));
        QCOMPARE(antwort->error(), QNetworkReply::NoError);
        // After a redirect url() is the address that finally answered, not the one the request was
        // made with.
        QCOMPARE(antwort->url().path(), QStringLiteral("/api/v1/neu"));
        QCOMPARE(antwort->readAll(), QByteArray(R"({"hier":1})"));
        const QList<FakeServer::Anfrage> log = server.anfragen();
        // Both hops are logged as requests of their own, in the order they came in.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0).pfad, QStringLiteral("/api/v1/alt"));
        QCOMPARE(log.at(1).pfad, QStringLiteral("/api/v1/neu"));
    }

    void umleitungNichtGefolgt()
    {
        FakeServer server;
        server.route("GET", "/api/v1/alt",
                     Antwort::umleitung(QStringLiteral("https://anderswo.example/api/v1/neu"), 307)
                         .mitHeader("X-Grund", "umgezogen"));
        QNetworkAccessManager nam;
        QNetworkRequest anfrage = fsAnfrage(server, QStringLiteral("/api/v1/alt"));
        // With Qt's default policy the client would follow the redirect to the other host. Set to
        // manual, it hands over the 307 itself with its headers.
        anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *antwort = fsFertig(nam.get(anfrage));
        QCOMPARE(fsStatus(antwort), 307);
        QCOMPARE(antwort->rawHeader("Location"), QByteArray("https://anderswo.example/api/v1/neu"));
        QCOMPARE(antwort->rawHeader("X-Grund"), QByteArray("umgezogen"));
    }

    void sonstUndFehlerhafterHandler()
    {
        FakeServer server;
        // The fallback handler takes the place of the built-in 404 for paths without a route. A
        // route still goes first, as the request to /api/v1/kaputt below shows.
        server.sonst([](const FakeServer::Anfrage &) { return Antwort::fehler(503, QStringLiteral("wartung"), {QStringLiteral("Gleich zurück")}); });
        server.route("GET", "/api/v1/kaputt", [](const FakeServer::Anfrage &) -> Antwort {
            throw std::runtime_error("Testfehler");
        });
        QNetworkAccessManager nam;
        QNetworkReply *sonst = fsFertig(nam.get(fsAnfrage(server, QStringLiteral("/api/v1/was"))));
        QCOMPARE(fsStatus(sonst), 503);
        QCOMPARE(sonst->readAll(), QByteArray(R"({"error":"wartung","messages":["Gleich zurück"]})"));
        // Has to come before the request that causes the warning. QtTest compares the full text,
        // and the test fails if the message does not appear.
        QTest::ignoreMessage(QtWarningMsg, "Fake-Server: Handler für GET /api/v1/kaputt warf: Testfehler");
        QNetworkReply *kaputt = fsFertig(nam.get(fsAnfrage(server, QStringLiteral("/api/v1/kaputt"))));
        // The exception stops at the server, which answers 500. It does not reach the event loop,
        // where it would end the test program.
        QCOMPARE(fsStatus(kaputt), 500);
    }

    void stummerServerLaesstDenClientWarten()
    {
        StummerServer stumm;
        QNetworkAccessManager nam;
        // No CAs are passed, as the test expects no answer whose certificate would matter.
        QNetworkRequest anfrage = fsAnfrage(stumm.adresse(), QStringLiteral("/api/v1/version"), {});
        // Nothing comes back from this server, so the client's own timeout ends the wait. Qt
        // reports it as a canceled operation, like an abort() by hand.
        anfrage.setTransferTimeout(300);
        QNetworkReply *antwort = fsFertig(nam.get(anfrage));
        QCOMPARE(antwort->error(), QNetworkReply::OperationCanceledError);
        // At least one, because how many connections a client opens for a single request is its
        // own affair.
        QVERIFY(stumm.verbindungen() >= 1);
    }

    void nurDieEigeneCaGiltDemServer()
    {
        FakeServer a;
        FakeServer b;
        // Two servers in one process must not share a CA, or the refusal further down could not
        // happen.
        QVERIFY(a.caZertifikate().constFirst().subjectInfo(QSslCertificate::CommonName)
                != b.caZertifikate().constFirst().subjectInfo(QSslCertificate::CommonName));
        a.route("GET", "/api/v1/version", Antwort::leer(204));
        QNetworkAccessManager nam;

        QNetworkReply *eigene = fsFertig(nam.get(fsAnfrage(a, QStringLiteral("/api/v1/version"))));
        QCOMPARE(eigene->error(), QNetworkReply::NoError);
        // The client connects to "localhost", so the certificate has to list that name among its
        // alternative names for the host check to pass.
        QVERIFY(eigene->sslConfiguration().peerCertificate().subjectAlternativeNames().values(QSsl::DnsEntry).contains(
            QStringLiteral("localhost")));
        // A manager reuses an open connection whatever the next request trusts: fresh ones.
        QNetworkAccessManager nam2;
        // Address of server `a`, CA of server `b`: the certificate is in order but signed by a CA
        // the client does not know here.
        QNetworkReply *fremde =
            fsFertig(nam2.get(fsAnfrage(a.adresse(), QStringLiteral("/api/v1/version"), b.caZertifikate())));
        QCOMPARE(fremde->error(), QNetworkReply::SslHandshakeFailedError);
        QNetworkAccessManager nam3;
        QNetworkReply *ohne = fsFertig(nam3.get(fsAnfrage(a.adresse(), QStringLiteral("/api/v1/version"), {})));
        QCOMPARE(ohne->error(), QNetworkReply::SslHandshakeFailedError);
        // The two refused handshakes leave no trace in the log. Only the first request got as far
        // as HTTP.
        QCOMPARE(a.anfragen().size(), 1);
    }
};

// The demo program as a demo or a person starts it.
class FakeServerDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows the way a person would take: read the address from the first output line, load the
    // CA file, ask over HTTPS, and look at the error output for a path that does not exist.
    void versionUndAdresse()
    {
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const QString caDatei = ordner.filePath(QStringLiteral("ca.pem"));
        QProcess programm;
        // Standard output carries the address line and standard error the reports about missing
        // routes. Merged, a message could come before the address and be read as the first line.
        programm.setProcessChannelMode(QProcess::SeparateChannels);
        programm.start(QStringLiteral(QUORVEL_FAKESERVER_PROGRAMM),
                       {QStringLiteral("--demo"), QStringLiteral("--ca-datei"), caDatei});
        // A failed QVERIFY or QCOMPARE returns from the function at that point. The guard ends the
        // program on those ways out too.
        auto beenden = qScopeGuard([&] {
            programm.kill();
            programm.waitForFinished(5000);
        });
        // A program of its own, with its demo data and its key: under the sanitizers on a busy
        // machine its start takes far longer than a request.
        if (!warteBis([&] { return programm.canReadLine() || programm.state() == QProcess::NotRunning; }, 90'000))
            haengt("Start des Demo-Servers");
        const QByteArray zeile = programm.readLine().trimmed();
        QVERIFY2(zeile.startsWith("ADRESSE https://localhost:"), zeile.constData());
        // "ADRESSE " is 8 characters long with its space; what follows is the base address, which
        // the tests extend with a path.
        const QString adresse = QString::fromUtf8(zeile.mid(8));

        // The address line is the signal that the server is ready, so the CA file has to be
        // complete by the time the line is out.
        QFile datei(caDatei);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        const QList<QSslCertificate> ca = QSslCertificate::fromData(datei.readAll(), QSsl::Pem);
        QCOMPARE(ca.size(), 1);

        QNetworkAccessManager nam;
        QNetworkReply *version = fsFertig(nam.get(fsAnfrage(adresse, QStringLiteral("/api/v1/version"), ca)));
        QCOMPARE(version->error(), QNetworkReply::NoError);
        const QJsonObject versionen = QJsonDocument::fromJson(version->readAll()).object();
        // A newer version is there, and this build is still supported.
        const QVersionNumber eigene = QVersionNumber::fromString(quorvel::App::version());
        // Versions are compared number by number, so 1.10 is above 1.9, where a text comparison
        // would say the opposite. The first check is strict, the second allows equality.
        QVERIFY(eigene < QVersionNumber::fromString(versionen.value(QStringLiteral("aktuell")).toString()));
        QVERIFY(QVersionNumber::fromString(versionen.value(QStringLiteral("mindestens")).toString()) <= eigene);
        QNetworkReply *fehlt = fsFertig(nam.get(fsAnfrage(adresse, QStringLiteral("/api/v1/gibtsnicht"), ca)));
        QCOMPARE(fsStatus(fehlt), 404);
        // Collected across calls, because reading empties the process's buffer and the line may
        // arrive in pieces. A check of the latest piece alone could miss it.
        QByteArray fehlerausgabe;
        const bool gemeldet = warteBis([&] {
            fehlerausgabe += programm.readAllStandardError();
            return fehlerausgabe.contains("Keine Demo-Route: GET /api/v1/gibtsnicht");
        });
        QVERIFY2(gemeldet, fehlerausgabe.constData());
    }
};

// Makes the two classes known to the shared test program, which starts a class by its name.
QUORVEL_TEST(FakeServerTest)
QUORVEL_TEST(FakeServerDemoTest)

#include "test_fakeserver.moc"
