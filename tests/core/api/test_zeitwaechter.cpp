#include "core/api/zeitwaechter.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslConfiguration>

using namespace quorvel;
using namespace quorvel::test;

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
        Zeitwaechter waechter(reply, Zeitgrenzen(), false);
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

QUORVEL_TEST(ZeitwaechterTest)
#include "test_zeitwaechter.moc"
