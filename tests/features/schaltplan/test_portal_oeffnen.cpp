// The hand-over into the web portal: what the user sees for each answer, and that the address
// goes to the browser only.
#include "features/schaltplan/presentation/portal_oeffnen.h"
#include "schaltplantest.h"
#include "support/logmitschnitt.h"
#include "support/testmain.h"
#include "support/warte.h"

#include "core/api/apiexception.h"

#include <QPointer>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Shown when the request fails without a handler taking it over, or when the answer holds no
// usable https address.
const QString poKeineAdresse = QStringLiteral("Der Server hat keine Adresse geliefert. Bitte noch einmal.");
// Shown when there was an address but opening it failed.
const QString poBrowserZu = QStringLiteral("Der Browser liess sich nicht öffnen.");
const QString poAdresse = QStringLiteral("https://portal.demo.example/schaltplan?t=geheim");

// What the error handler of a row does: there is none, it takes the failure over (ja), or it
// declines it (nein).
enum class Handler { keiner, ja, nein };

} // namespace

// Lets QTest carry the enum in a data column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Handler)

class PortalOeffnenTest : public QObject
{
    Q_OBJECT

    // Runs one hand-over from a widget of the window to its end.
    static void uebergib(SchaltplanUmgebung &u, QWidget *kontext, portal_oeffnen::BeiFehler beiFehler = {})
    {
        // No id is passed here; the calls with an id are made through portalOeffnen() further
        // down.
        auto lauf = starte(portal_oeffnen::uebergabe(kontext, QStringLiteral("schaltplan"), std::nullopt,
                                                     std::move(beiFehler), u.container));
        warteAuf(lauf);
    }

private Q_SLOTS:
    // Each row gives the server's answer, the browser's reply and the handler, then the messages
    // in the order shown, the number of addresses handed to the browser and the number of times
    // the handler was asked.
    void antworten_data()
    {
        QTest::addColumn<QByteArray>("koerper");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("browserOeffnet");
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<int>("geoeffnet");
        QTest::addColumn<int>("gefragt");
        const QByteArray gut = ausHochkomma("{'url':'https://portal.demo.example/schaltplan?t=geheim'}");
        QTest::newRow("Adresse") << gut << 200 << true << Handler::keiner << QStringList() << 1 << 0;
        // The opener records the address even when it refuses, hence one opened address together
        // with the browser message.
        QTest::newRow("Browser öffnet nicht") << gut << 200 << false << Handler::keiner << QStringList{poBrowserZu} << 1 << 0;
        QTest::newRow("url ist Zahl") << QByteArray(R"({"url":17})") << 200 << true << Handler::keiner
                                      << QStringList{poKeineAdresse} << 0 << 0;
        QTest::newRow("Liste") << QByteArray(ausHochkomma("['https://portal.demo.example']")) << 200 << true << Handler::keiner
                               << QStringList{poKeineAdresse} << 0 << 0;
        QTest::newRow("leerer Körper") << QByteArray() << 200 << true << Handler::keiner << QStringList{poKeineAdresse} << 0 << 0;
        QTest::newRow("leere url") << QByteArray(R"({"url":""})") << 200 << true << Handler::keiner
                                   << QStringList{poKeineAdresse} << 0 << 0;
        QTest::newRow("HTTPS gross") << QByteArray(ausHochkomma("{'url':'HTTPS://portal.demo.example/x'}")) << 200 << true
                                     << Handler::keiner << QStringList{poKeineAdresse} << 0 << 0;
        QTest::newRow("http") << QByteArray(ausHochkomma("{'url':'http://portal.demo.example/x'}")) << 200 << true << Handler::keiner
                              << QStringList{poKeineAdresse} << 0 << 0;
        // Two messages follow each other: first the server's own text from the error display, then
        // the hand-over's.
        QTest::newRow("500 ohne Handler") << QByteArray() << 500 << true << Handler::keiner
                                          << QStringList{"Portal schläft.", poKeineAdresse} << 0 << 0;
        // The handler is asked once, and its false leaves both messages standing.
        QTest::newRow("Handler sagt nein") << QByteArray() << 500 << true << Handler::nein
                                           << QStringList{"Portal schläft.", poKeineAdresse} << 0 << 1;
        // A handler that returns true silences both messages, the server's text included.
        QTest::newRow("Handler sagt ja") << QByteArray() << 500 << true << Handler::ja << QStringList() << 0 << 1;
    }
    void antworten()
    {
        QFETCH(QByteArray, koerper);
        QFETCH(int, status);
        QFETCH(bool, browserOeffnet);
        QFETCH(Handler, handler);
        QFETCH(QStringList, meldungen);
        QFETCH(int, geoeffnet);
        QFETCH(int, gefragt);
        SchaltplanUmgebung u;
        QVERIFY(u.ok);
        LogMitschnitt log;
        u.oeffner.antwort = browserOeffnet;
        // The status is looked at first, so the rows with 500 and an empty body get the error
        // answer; an empty body with 200 becomes a response without content.
        u.server.route("POST", "/api/v1/uebergang",
                       status != 200 ? Antwort::fehler(status, QStringLiteral("schlaeft"), {"Portal schläft."})
                       : koerper.isEmpty() ? Antwort::leer(200)
                                           : Antwort::json(koerper));
        auto *seite = u.zeige(new QWidget);
        int fragen = 0;
        portal_oeffnen::BeiFehler beiFehler;
        if (handler != Handler::keiner) {
            // Counts its calls, and returns true just when the row wants it and the error code
            // from the server has arrived intact.
            beiFehler = [&fragen, handler](const ApiException &e) {
                ++fragen;
                return handler == Handler::ja && e.error() == u"schlaeft";
            };
        }
        uebergib(u, seite, beiFehler);
        // Reading the messages moves the fake clock on, so this empties the snack bar and can be
        // done once per run.
        QCOMPARE(u.meldungen(), meldungen);
        QCOMPARE(u.oeffner.geoeffnet.size(), geoeffnet);
        if (geoeffnet)
            QCOMPARE(u.oeffner.geoeffnet.first().toString(), poAdresse);
        QCOMPARE(fragen, gefragt);
        // No log line may hold the portal's host, whether the hand-over worked or failed.
        for (const QString &zeile : log.zeilen())
            QVERIFY2(!zeile.contains(u"portal.demo.example"), qPrintable(zeile));
    }

    // A network failure without a handler never reaches the browser.
    void keineVerbindung()
    {
        SchaltplanUmgebung u;
        u.server.route("POST", "/api/v1/uebergang", Antwort::abbrechen());
        auto *seite = u.zeige(new QWidget);
        uebergib(u, seite);
        // Status 0 with network_error is how a broken connection is reported; the expected text is
        // taken from ApiException itself, so that a change of wording does not break the test.
        QCOMPARE(u.meldungen(), (QStringList{ApiException(0, QStringLiteral("network_error")).displayMessage(), poKeineAdresse}));
        QVERIFY(u.oeffner.geoeffnet.isEmpty());
    }

    // An address that the system cannot even read is a browser that did not open; the reason,
    // which would hold the address, is not logged.
    void unlesbareAdresse()
    {
        SchaltplanUmgebung u;
        LogMitschnitt log;
        u.server.route("POST", "/api/v1/uebergang", Antwort::json(ausHochkomma("{'url':'https://portal.demo.example/a b%zz'}")));
        auto *seite = u.zeige(new QWidget);
        uebergib(u, seite);
        QCOMPARE(u.meldungen(), QStringList{poBrowserZu});
        QVERIFY(u.oeffner.geoeffnet.isEmpty());
        for (const QString &zeile : log.zeilen())
            QVERIFY2(!zeile.contains(u"portal.demo.example"), qPrintable(zeile));
    }

    // The page goes before the answer: no browser and none of the hand-over's messages; a
    // failed request is still reported by the error display of the window.
    void seiteGeschlossen_data()
    {
        QTest::addColumn<bool>("fehler");
        QTest::addColumn<QStringList>("meldungen");
        QTest::newRow("Adresse kommt") << false << QStringList();
        QTest::newRow("Fehler kommt") << true << QStringList{"Portal schläft."};
    }
    void seiteGeschlossen()
    {
        QFETCH(bool, fehler);
        QFETCH(QStringList, meldungen);
        SchaltplanUmgebung u;
        const Antwort antwort = fehler ? Antwort::fehler(500, QStringLiteral("schlaeft"), {"Portal schläft."})
                                       : Antwort::json(ausHochkomma("{'url':'https://portal.demo.example/x'}"));
        // The delay of 150 ms leaves time to delete the page while the answer is still on its way.
        u.server.route("POST", "/api/v1/uebergang", antwort.verzoegert(150));
        auto *traeger = u.zeige(new QWidget);
        // The page is a child of the shown widget, so deleting it leaves the window and its snack
        // bar in place to be read.
        QPointer<QWidget> seite = new QWidget(traeger);
        portal_oeffnen::portalOeffnen(seite, QStringLiteral("zoll"), 7, {}, u.container);
        // The page may go only after the request has reached the server; deleted earlier, the test
        // would not cover an answer that arrives too late.
        u.server.warteAufAnfragen(int(u.server.anfragen().size()) + 1);
        delete seite;
        // In the error row this waits for the message. In the other row nothing is expected, so
        // the condition holds at once and the pause below gives the late answer its time.
        QVERIFY(warteBis([&] { return !Meldungsleiste::von(traeger)->text().isEmpty() || !fehler; }));
        SeitenUmgebung::ruhe(600);
        QCOMPARE(u.meldungen(), meldungen);
        QVERIFY(u.oeffner.geoeffnet.isEmpty());
        // The id 7 is sent as a JSON string, not as a number.
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/uebergang")).body, R"({"ziel":"zoll","id":"7"})");
    }

    // Each click its own request, each usable answer opened.
    void jederKlickFragt()
    {
        SchaltplanUmgebung u;
        u.server.route("POST", "/api/v1/uebergang", Antwort::json(ausHochkomma("{'url':'https://portal.demo.example/x'}")));
        auto *seite = u.zeige(new QWidget);
        // The second call comes before the first answer, so the two hand-overs overlap; neither
        // replaces nor swallows the other.
        portal_oeffnen::portalOeffnen(seite, QStringLiteral("schaltplan-plan"), 42, {}, u.container);
        portal_oeffnen::portalOeffnen(seite, QStringLiteral("schaltplan-plan"), 42, {}, u.container);
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 2; }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/uebergang")), 2);
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/uebergang")).body, R"({"ziel":"schaltplan-plan","id":"42"})");
    }
};

QUORVEL_TEST(PortalOeffnenTest)
#include "test_portal_oeffnen.moc"
