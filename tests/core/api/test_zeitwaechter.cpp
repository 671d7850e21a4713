#include "core/netz/zeitwaechter.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslConfiguration>

#include <memory>
#include <vector>

using namespace quorvel;
using namespace quorvel::test;

// How the client counts Qt's places per server.
class VerbindungsplaetzeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Six requests to one server have their places at once; the seventh gets one when one of
    // them has finished. Another server has six of its own.
    void siebteAnfrageWartetAufEinenPlatz()
    {
        Verbindungsplaetze plaetze;
        QList<int> frei;
        std::vector<std::unique_ptr<Verbindungsplaetze::Platz>> belegt;
        for (int i = 0; i < 8; ++i)
            belegt.push_back(plaetze.nimm(QUrl(QStringLiteral("https://a.example/api/v1/x")), [&frei, i] { frei.append(i); }));
        QCOMPARE(frei, (QList<int>{0, 1, 2, 3, 4, 5}));
        auto anderer = plaetze.nimm(QUrl(QStringLiteral("https://a.example:8443/y")), [&frei] { frei.append(100); });
        QCOMPARE(frei.last(), 100);

        belegt[7].reset(); // the last one gives up while it waits
        belegt[2].reset();
        QCOMPARE(frei, (QList<int>{0, 1, 2, 3, 4, 5, 100, 6}));
        belegt[0].reset();
        QCOMPARE(frei.size(), 8);
    }

    // Over HTTP/2 Qt sends the requests to one server side by side on one connection: once a
    // server is known to speak it, a request has its place at once, also one that waited.
    void http2GibtJederAnfrageIhrenPlatz()
    {
        Verbindungsplaetze plaetze;
        const QUrl url(QStringLiteral("https://a.example/api/v1/x"));
        QList<int> frei;
        std::vector<std::unique_ptr<Verbindungsplaetze::Platz>> belegt;
        for (int i = 0; i < 8; ++i)
            belegt.push_back(plaetze.nimm(url, [&frei, i] { frei.append(i); }));
        QCOMPARE(frei.size(), 6);
        plaetze.merkeProtokoll(url, true);
        QCOMPARE(frei, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        for (int i = 8; i < 20; ++i)
            belegt.push_back(plaetze.nimm(url, [&frei, i] { frei.append(i); }));
        QCOMPARE(frei.size(), 20);
        // Another server still has six.
        for (int i = 0; i < 7; ++i)
            belegt.push_back(plaetze.nimm(QUrl(QStringLiteral("https://b.example/y")), [&frei, i] { frei.append(100 + i); }));
        QCOMPARE(frei.size(), 26);
    }
};

namespace {

// A reply that reports what the test tells it, as Qt's replies do: here that its answer's head
// came over HTTP/2. No fake server in this Qt speaks HTTP/2, so the guard is shown the report
// it would read from Qt.
class BerichtendeAntwort : public QNetworkReply
{
public:
    explicit BerichtendeAntwort(const QUrl &url)
    {
        setUrl(url);
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly);
    }

    void meldeKopf(bool http2)
    {
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setAttribute(QNetworkRequest::Http2WasUsedAttribute, http2);
        Q_EMIT metaDataChanged();
    }

    void abort() override
    {
        if (isFinished())
            return;
        setError(OperationCanceledError, QStringLiteral("abgebrochen"));
        setFinished(true);
        Q_EMIT finished();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace

// The guard on a reply that the test holds, so that the test can wait for the reply's own
// signals before it moves the clock.
class ZeitwaechterTest : public QObject
{
    Q_OBJECT

    static QNetworkRequest anfrage(const FakeServer &server, const QString &pfad)
    {
        QNetworkRequest anfrage(QUrl(server.adresse() + pfad));
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(server.caZertifikate());
        anfrage.setSslConfiguration(ssl);
        return anfrage;
    }

private Q_SLOTS:
    void abgerisseneAntwortBehaeltIhrenStatus()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("GET", "/halb", FakeServer::Antwort::json(R"({"viele":"daten"})", 202).teilweise(5));
        QNetworkAccessManager nam;
        QNetworkReply *reply = nam.get(anfrage(server, QStringLiteral("/halb")));
        Verbindungsplaetze plaetze;
        Zeitwaechter waechter(reply, Zeitgrenzen(), false, plaetze);
        QSignalSpy gelesen(reply, &QNetworkReply::readyRead);
        QVERIFY(gelesen.wait(10000));

        uhr.vorspulen(14999);
        QVERIFY(!reply->isFinished());
        uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return reply->isFinished(); }));
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        QVERIFY(waechter.abgelaufen());
        QVERIFY(waechter.abgelaufen()->startsWith(QStringLiteral("Zeitüberschreitung beim Warten auf die Antwort nach 15 s")));
        QCOMPARE(waechter.status(), std::optional<qint64>(202));
        reply->deleteLater();
    }

    // Six requests to a server whose protocol is not known yet are under way; a seventh waits
    // for its place as over HTTP/1.1. When an answer tells that the server speaks HTTP/2, the
    // seventh is on its way already and its limits start.
    void siebteAnfrageBeginntSobaldHttp2Bekannt()
    {
        FakeUhr uhr;
        Verbindungsplaetze plaetze;
        const QUrl url(QStringLiteral("https://a.example/api/v1/lang"));
        Zeitgrenzen lang;
        lang.empfangen = 600000;
        lang.gesamt = 700000;
        std::vector<std::unique_ptr<BerichtendeAntwort>> antworten;
        std::vector<std::unique_ptr<Zeitwaechter>> waechter;
        for (int i = 0; i < 7; ++i) {
            antworten.push_back(std::make_unique<BerichtendeAntwort>(url));
            waechter.push_back(std::make_unique<Zeitwaechter>(antworten.back().get(), i < 6 ? lang : Zeitgrenzen(),
                                                              false, plaetze));
        }
        uhr.vorspulen(20000);
        QVERIFY(!waechter[6]->abgelaufen()); // it waits without a limit of its own

        antworten[0]->meldeKopf(true);
        uhr.vorspulen(14999);
        QVERIFY(!waechter[6]->abgelaufen());
        uhr.vorspulen(1);
        QVERIFY(waechter[6]->abgelaufen());
        QCOMPARE(*waechter[6]->abgelaufen(), QStringLiteral("Zeitüberschreitung beim Warten auf die Antwort nach 15 s"));
        QVERIFY(warteBis([&] { return antworten[6]->isFinished(); }));
        for (int i = 0; i < 6; ++i)
            QVERIFY(!waechter[i]->abgelaufen());
        waechter.clear();
    }
};

QUORVEL_TEST(VerbindungsplaetzeTest)
QUORVEL_TEST(ZeitwaechterTest)
#include "test_zeitwaechter.moc"
