#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/ui/dialog.h"
#include "core/ui/knopf.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSet>

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

namespace {

// The write under test: creating a project, with the key that einmalig hands over.
auto projektAnlegen(std::shared_ptr<ApiClient> client)
{
    return [client](QString schluessel) -> QCoro::Task<JsonWert> {
        const JsonWert koerper = JsonWert::objekt({{"name", "Sommerfest"}});
        JsonWert antwort = co_await client->post(QStringLiteral("/projekte"), koerper, schluessel);
        co_return antwort;
    };
}

// Answers the first requests as given, every later one with success.
FakeServer::Handler nacheinander(QList<Antwort> zuerst)
{
    auto rest = std::make_shared<QList<Antwort>>(std::move(zuerst));
    return [rest](const FakeServer::Anfrage &) {
        if (!rest->isEmpty())
            return rest->takeFirst();
        return Antwort::json(R"({"id":41})", 201);
    };
}

// The keys of the writes that reached the server.
QList<QByteArray> schluesselDerAnfragen(const FakeServer &server)
{
    QList<QByteArray> schluessel;
    for (const auto &anfrage : server.anfragen()) {
        if (anfrage.methode == "POST")
            schluessel << anfrage.header("Idempotency-Key");
    }
    return schluessel;
}

qsizetype anlegeVersuche(const FakeServer &server)
{
    return schluesselDerAnfragen(server).size();
}

} // namespace

class EinmaligTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_fenster;

private Q_SLOTS:
    void init()
    {
        m_fenster = std::make_unique<QWidget>();
        m_fenster->resize(400, 300);
        m_fenster->show();
    }

    void cleanup() { m_fenster.reset(); }

    void neuerSchluesselIstEineZufaelligeUuid()
    {
        static const QRegularExpression form(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> gesehen;
        for (int i = 0; i < 200; ++i) {
            const QString schluessel = einmalig::neuerSchluessel();
            QVERIFY2(form.match(schluessel).hasMatch(), qPrintable(schluessel));
            gesehen.insert(schluessel);
        }
        QCOMPARE(gesehen.size(), 200);
    }

    void wiederholungNachNetzfehlerMitGleichemSchluessel()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("POST", "/api/v1/projekte", nacheinander({Antwort::haengen()}));
        ApiZugang zugang(server);

        auto lauf = starte(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client)));
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        uhr.vorspulen(15000);
        QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
        QVERIFY(frage);
        QCOMPARE(frage->windowTitle(), QStringLiteral("Keine Antwort vom Server"));
        QCOMPARE(finde<QLabel>(QStringLiteral("nochmal-text"), frage)->text(),
                 QStringLiteral("Ob die Aktion angekommen ist, lässt sich nicht sagen. «Erneut versuchen» ist gefahrlos: "
                                "der Server führt sie höchstens einmal aus."));
        QCOMPARE(anlegeVersuche(server), 1); // nothing goes out while the question is open
        klicke(finde(QStringLiteral("nochmal-erneut"), frage));

        QCOMPARE(warteAuf(lauf)["id"], JsonWert(41));
        const auto schluessel = schluesselDerAnfragen(server);
        QCOMPARE(schluessel.size(), 2);
        QCOMPARE(schluessel[0].size(), 36);
        QCOMPARE(schluessel[1], schluessel[0]);
    }

    void wiederholungWennDerServerNochArbeitet()
    {
        FakeServer server;
        server.route("POST", "/api/v1/projekte",
                     nacheinander({Antwort::fehler(409, QStringLiteral("in_arbeit")), Antwort::fehler(409, QStringLiteral("in_arbeit"))}));
        ApiZugang zugang(server);
        const QString eigener = einmalig::neuerSchluessel();

        auto lauf = starte(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client), eigener));
        for (int runde = 0; runde < 2; ++runde) {
            QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
            QVERIFY(frage);
            QCOMPARE(frage->windowTitle(), QStringLiteral("Läuft noch"));
            QCOMPARE(finde<QLabel>(QStringLiteral("nochmal-text"), frage)->text(),
                     QStringLiteral("Der Server arbeitet noch an dieser Aktion. Einen Moment warten und dann erneut versuchen – "
                                    "sie wird dabei nicht doppelt ausgeführt."));
            klicke(finde(QStringLiteral("nochmal-erneut"), frage));
            QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("nochmal-frage")); }));
        }
        QCOMPARE(warteAuf(lauf)["id"], JsonWert(41));
        const QByteArray erwartet = eigener.toLatin1();
        QCOMPARE(schluesselDerAnfragen(server), (QList<QByteArray>{erwartet, erwartet, erwartet}));
    }

    // The question looks like every other question of the app.
    void frageImDialogDesKits()
    {
        FakeServer server;
        server.route("POST", "/api/v1/projekte", nacheinander({Antwort::fehler(409, QStringLiteral("in_arbeit"))}));
        ApiZugang zugang(server);
        auto lauf = starte(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client)));
        QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
        QVERIFY(qobject_cast<Dialogfenster *>(frage));
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), frage)->text(), QStringLiteral("Läuft noch"));
        QCOMPARE(texteIn(frage).join(u'|'),
                 QStringLiteral("Läuft noch|Der Server arbeitet noch an dieser Aktion. Einen Moment warten und dann erneut "
                                "versuchen – sie wird dabei nicht doppelt ausgeführt.|Abbrechen|Erneut versuchen"));
        QCOMPARE(finde<Knopf>(QStringLiteral("nochmal-erneut"), frage)->art(), KnopfArt::primaer);
        QCOMPARE(finde<Knopf>(QStringLiteral("nochmal-abbrechen"), frage)->art(), KnopfArt::standard);
        speichereBild(frage, QStringLiteral("einmalig-frage"));
        klicke(finde(QStringLiteral("nochmal-abbrechen"), frage));
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
    }

    void abbrechenGibtDenLetztenFehlerWeiter()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("POST", "/api/v1/projekte", nacheinander({Antwort::haengen()}));
        ApiZugang zugang(server);

        auto lauf = starte(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client)));
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        uhr.vorspulen(15000);
        QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("nochmal-abbrechen"), frage));
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        try {
            std::rethrow_exception(lauf.fehler());
        } catch (const ApiException &fehler) {
            QCOMPARE(fehler.error(), QStringLiteral("network_error"));
            QCOMPARE(fehler.displayMessage(), QStringLiteral("Keine Verbindung zum Server möglich."));
        }
        QCOMPARE(anlegeVersuche(server), 1);
    }

    void escapeZaehltAlsAbbrechen()
    {
        FakeServer server;
        server.route("POST", "/api/v1/projekte", nacheinander({Antwort::fehler(409, QStringLiteral("in_arbeit"))}));
        ApiZugang zugang(server);

        auto lauf = starte(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client)));
        QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
        QVERIFY(frage);
        // A click beside the question does not answer it.
        QTest::mouseClick(finde(QStringLiteral("abdunkelung"), m_fenster.get()), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!lauf.fertig());
        QVERIFY(frage->isVisible());
        QTest::keyClick(frage, Qt::Key_Escape);
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        QVERIFY(lauf.fehler());
        QCOMPARE(anlegeVersuche(server), 1);
    }

    void andereFehlerFragenNicht_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("validation") << 422 << QStringLiteral("validation");
        QTest::newRow("idempotenz_konflikt") << 409 << QStringLiteral("idempotenz_konflikt");
        QTest::newRow("serverfehler") << 500 << QStringLiteral("kaputt");
    }

    void andereFehlerFragenNicht()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        FakeServer server;
        server.route("POST", "/api/v1/projekte", nacheinander({Antwort::fehler(status, code, {QStringLiteral("Name fehlt.")})}));
        ApiZugang zugang(server);

        const auto fehler = fehlerVon<ApiException>(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client)));
        QCOMPARE(fehler.error(), code);
        QVERIFY(!finde<QDialog>(QStringLiteral("nochmal-frage")));
        QCOMPARE(anlegeVersuche(server), 1);
    }

    void geschlossenerBildschirmFragtNicht()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("POST", "/api/v1/projekte", Antwort::haengen());
        ApiZugang zugang(server);

        auto lauf = starte(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client)));
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        m_fenster.reset();
        uhr.vorspulen(15000);
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        QVERIFY(!finde<QDialog>(QStringLiteral("nochmal-frage")));
        try {
            std::rethrow_exception(lauf.fehler());
        } catch (const ApiException &fehler) {
            QCOMPARE(fehler.error(), QStringLiteral("network_error"));
        }
    }
};

QUORVEL_TEST(EinmaligTest)
#include "test_einmalig.moc"
