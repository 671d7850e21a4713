#include "core/api/zeitwaechter.h"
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
};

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
};

QUORVEL_TEST(VerbindungsplaetzeTest)
QUORVEL_TEST(ZeitwaechterTest)
#include "test_zeitwaechter.moc"
