/*
 * Checks that a write under an idempotency key can be repeated without being carried out twice.
 * EinmaligTest runs einmalig::einmalig against a FakeServer that hangs or fails first, answers the
 * question dialog by click or key, and compares the keys that reached the server. SchreibregelTest
 * checks the rule beneath it: lageVon sorts each ending of a write into done, refused or open, and
 * that decides whether a key is kept or replaced. Its last two tests follow the rule through
 * postEinmal and through the error display of a screen.
 */
#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/formatfehler.h"
#include "core/ui/aktion.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/dialog.h"
#include "core/ui/knopf.h"
#include "support/apitest.h"
#include "support/einmalroute.h"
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

// Lets std::exception_ptr be a column type, as lage_data and its QFETCH need. The macro has to
// stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// The write under test: creating a project, with the key that einmalig hands over.
auto projektAnlegen(std::shared_ptr<ApiClient> client)
{
    // Each call starts a new request, so the same function can be run again with the same key. The
    // captured client lives in the lambda object and not in the coroutine frame, so that object
    // must outlive the task. The key is a parameter by value and is held in the frame.
    return [client](QString schluessel) -> QCoro::Task<JsonWert> {
        const JsonWert koerper = JsonWert::objekt({{"name", "Sommerfest"}});
        JsonWert antwort = co_await client->post(QStringLiteral("/projekte"), koerper, schluessel);
        co_return antwort;
    };
}

// Answers the first requests as given, every later one with success.
FakeServer::Handler nacheinander(QList<Antwort> zuerst)
{
    // Copies of the handler share this one list, so an answer used up through one copy is gone for
    // all. The pointer also allows takeFirst inside a lambda whose captures are const.
    auto rest = std::make_shared<QList<Antwort>>(std::move(zuerst));
    return [rest](const FakeServer::Anfrage &) {
        if (!rest->isEmpty())
            return rest->takeFirst();
        // The id 41 marks success, and the tests look for it in the result. With one hanging
        // answer in the list, the first request hangs and the second gets 41.
        return Antwort::json(R"({"id":41})", 201);
    };
}

// The keys of the writes that reached the server.
QList<QByteArray> schluesselDerAnfragen(const FakeServer &server)
{
    // Keys stay in order of arrival and are not merged, so repeats under one key show up as equal
    // neighbours. Requests with other methods are left out.
    QList<QByteArray> schluessel;
    for (const auto &anfrage : server.anfragen()) {
        if (anfrage.methode == "POST")
            schluessel << anfrage.header("Idempotency-Key");
    }
    return schluessel;
}

// Counts attempts, not carried out writes: a POST that hangs or fails counts as well.
qsizetype anlegeVersuche(const FakeServer &server)
{
    return schluesselDerAnfragen(server).size();
}

} // namespace

// Most tests here take the same path: start the write with starte, let the first answer fail, find
// the dialog "nochmal-frage", answer it, then look at the result and at the requests. The window
// is the screen that einmalig is given for its question.
class EinmaligTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_fenster;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no dialog or overlay from
    // one run is found by the next.
    void init()
    {
        m_fenster = std::make_unique<QWidget>();
        m_fenster->resize(400, 300);
        m_fenster->show();
    }

    // Runs after a failed test too. Where the test has already closed the window, the reset does
    // nothing.
    void cleanup() { m_fenster.reset(); }

    void neuerSchluesselIstEineZufaelligeUuid()
    {
        // The form of a random UUID, version 4: the third group begins with 4, the fourth with 8,
        // 9, a or b, all in lower case.
        static const QRegularExpression form(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> gesehen;
        for (int i = 0; i < 200; ++i) {
            const QString schluessel = einmalig::neuerSchluessel();
            QVERIFY2(form.match(schluessel).hasMatch(), qPrintable(schluessel));
            gesehen.insert(schluessel);
        }
        // The set drops duplicates, so 200 entries after 200 rounds mean that no key came twice.
        QCOMPARE(gesehen.size(), 200);
    }

    // The first POST hangs until the fake clock runs past the wait. The question then appears, a
    // click repeats the write, and the second POST succeeds under the first key.
    void wiederholungNachNetzfehlerMitGleichemSchluessel()
    {
        FakeUhr uhr;
        FakeServer server;
        server.route("POST", "/api/v1/projekte", nacheinander({Antwort::haengen()}));
        ApiZugang zugang(server);

        auto lauf = starte(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client)));
        // The clock may move on only when the request is at the server; otherwise the attempt
        // counted below might not have arrived yet.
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

        // The caller still waits on the first task and receives the answer of the repeat through
        // it.
        QCOMPARE(warteAuf(lauf)["id"], JsonWert(41));
        const auto schluessel = schluesselDerAnfragen(server);
        QCOMPARE(schluessel.size(), 2);
        // The length is checked first because two absent keys would also be equal to each other.
        QCOMPARE(schluessel[0].size(), 36);
        QCOMPARE(schluessel[1], schluessel[0]);
    }

    // The server says in_arbeit twice, so the question comes twice and the third POST succeeds.
    // This also covers a key brought along by the caller, which must be used in place of a new
    // one.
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
            // The old question must be gone before the next round, or findeDialog could return the
            // same dialog again.
            QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("nochmal-frage")); }));
        }
        QCOMPARE(warteAuf(lauf)["id"], JsonWert(41));
        // A key consists of hex digits and hyphens, so the conversion to Latin-1 loses nothing.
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
        // The cast of a null pointer gives null, so this also fails when no question was found.
        QVERIFY(qobject_cast<Dialogfenster *>(frage));
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), frage)->text(), QStringLiteral("Läuft noch"));
        // Joining the texts fixes their order as well as their wording: title, explanation,
        // cancel, repeat.
        QCOMPARE(texteIn(frage).join(u'|'),
                 QStringLiteral("Läuft noch|Der Server arbeitet noch an dieser Aktion. Einen Moment warten und dann erneut "
                                "versuchen – sie wird dabei nicht doppelt ausgeführt.|Abbrechen|Erneut versuchen"));
        QCOMPARE(finde<Knopf>(QStringLiteral("nochmal-erneut"), frage)->art(), KnopfArt::primaer);
        QCOMPARE(finde<Knopf>(QStringLiteral("nochmal-abbrechen"), frage)->art(), KnopfArt::standard);
        speichereBild(frage, QStringLiteral("einmalig-frage"));
        // The question has to be answered before the test ends, so that the write finishes while
        // its server and window still exist.
        klicke(finde(QStringLiteral("nochmal-abbrechen"), frage));
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
    }

    // The same path as after a network error, but the question is declined. The caller then gets
    // the error that led to the question, and no second request goes out.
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
            // The stored exception is thrown again to reach its type. A failure that is no
            // ApiException is not caught by the handler below.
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
        // Gives a wrongly accepted click the chance to take effect; without it the two checks
        // below could pass too early.
        QCoreApplication::processEvents();
        QVERIFY(!lauf.fertig());
        QVERIFY(frage->isVisible());
        QTest::keyClick(frage, Qt::Key_Escape);
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        // Escape ends the write with an error and not with an empty success.
        QVERIFY(lauf.fehler());
        QCOMPARE(anlegeVersuche(server), 1);
    }

    // Errors that go to the caller at once. The 409 here differs from in_arbeit by its code. The
    // 500 is not asked about either, although lage_data ranks a 500 as open: whether to ask and
    // whether to keep the key are two decisions.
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

        // Runs the write to its end and hands back its ApiException. No answer is given to a
        // dialog here, so the write has to end without one.
        const auto fehler = fehlerVon<ApiException>(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client)));
        QCOMPARE(fehler.error(), code);
        QVERIFY(!finde<QDialog>(QStringLiteral("nochmal-frage")));
        QCOMPARE(anlegeVersuche(server), 1);
    }

    // The screen is closed while the request is still under way. The write must then end with its
    // error, since there is no window left to ask in.
    void geschlossenerBildschirmFragtNicht()
    {
        FakeUhr uhr;
        FakeServer server;
        // Here each POST hangs, not just the first, so a repeat could not turn the result into a
        // success.
        server.route("POST", "/api/v1/projekte", Antwort::haengen());
        ApiZugang zugang(server);

        auto lauf = starte(einmalig::einmalig(m_fenster.get(), projektAnlegen(zugang.client)));
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        // From here on the pointer given to einmalig refers to a deleted widget. The code under
        // test has to notice this before it opens a question.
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

// The one rule of every write: which endings keep an idempotency key and which free it.
class SchreibregelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lage_data()
    {
        QTest::addColumn<std::exception_ptr>("fehler");
        QTest::addColumn<int>("lage");
        // Wraps status and code as the exception a failed write would end with, since lageVon
        // takes an exception_ptr.
        const auto e = [](int status, const char *code) {
            return std::make_exception_ptr(ApiException(status, QString::fromLatin1(code)));
        };
        // The enum values travel as int, matching the column type, and lage() casts its result the
        // same way.
        const int erledigt = int(einmalig::Lage::erledigt);
        const int abgelehnt = int(einmalig::Lage::abgelehnt);
        const int offen = int(einmalig::Lage::offen);
        // A null exception_ptr stands for a write that ended without an error.
        QTest::newRow("Erfolg") << std::exception_ptr() << erledigt;
        // The 2xx status says the write was accepted; that its answer was unreadable does not make
        // it open again.
        QTest::newRow("200 unlesbar") << e(200, "unknown_error") << erledigt;
        // Here the answer was read but did not have the expected form. The write itself is done,
        // so its key must not be used for another one.
        QTest::newRow("Antwort ohne Id") << std::make_exception_ptr(FormatFehler(QStringLiteral("id"))) << erledigt;
        QTest::newRow("Prüfung") << e(422, "validation") << abgelehnt;
        QTest::newRow("passt nicht zur ersten") << e(409, "idempotenz_konflikt") << abgelehnt;
        QTest::newRow("zu gross") << e(413, "unknown_error") << abgelehnt;
        // From here on it is unknown whether the write took effect. A new key could carry it out a
        // second time, so the old one has to stay.
        QTest::newRow("keine Verbindung") << e(0, "network_error") << offen;
        QTest::newRow("läuft noch") << e(409, "in_arbeit") << offen;
        QTest::newRow("500") << e(500, "unknown_error") << offen;
        QTest::newRow("502") << e(502, "unknown_error") << offen;
        // An exception of any other type says nothing about the server, so the outcome counts as
        // open.
        QTest::newRow("anderer Fehler") << std::make_exception_ptr(std::runtime_error("x")) << offen;
    }

    void lage()
    {
        QFETCH(std::exception_ptr, fehler);
        QFETCH(int, lage);
        QCOMPARE(int(einmalig::lageVon(fehler)), lage);
    }

    // One key per intended change: kept while the outcome is open, new after a success, a
    // definite refusal, or another body.
    void pfandHaeltDenSchluessel()
    {
        // fuer gives the key for a body, nach reports how the write ended. "a" keeps its key over
        // a lost connection, a 502 and in_arbeit. "b" gets a new one although "a" is still open,
        // then another after the refusal with 422, and a third after success.
        einmalig::Schluesselpfand pfand;
        const QString erster = pfand.fuer("a");
        pfand.nach(std::make_exception_ptr(ApiException(0, QStringLiteral("network_error"))));
        QCOMPARE(pfand.fuer("a"), erster);
        pfand.nach(std::make_exception_ptr(ApiException(502, QStringLiteral("unknown_error"))));
        QCOMPARE(pfand.fuer("a"), erster);
        pfand.nach(std::make_exception_ptr(ApiException(409, QStringLiteral("in_arbeit"))));
        QCOMPARE(pfand.fuer("a"), erster);
        const QString anderer = pfand.fuer("b");
        QVERIFY(anderer != erster);
        pfand.nach(std::make_exception_ptr(ApiException(422, QStringLiteral("validation"))));
        const QString nachAblehnung = pfand.fuer("b");
        QVERIFY(nachAblehnung != anderer);
        // The empty braces are a null exception_ptr, which means success.
        pfand.nach({});
        QVERIFY(pfand.fuer("b") != nachAblehnung);
    }

    // Writes without the question: the same body after a lost answer goes under the same key,
    // and the server carries it out once.
    void postEinmalBehaeltDenSchluessel()
    {
        FakeServer server;
        EinmalRoute route(server, "POST", QStringLiteral("/api/v1/dinge"), Antwort::json(R"({"id":1})"));
        ApiZugang zugang(server);
        const JsonWert koerper = JsonWert::objekt({{"name", "Kabel"}});
        // One disturbance is planned, so the first write ends in a server error and the later ones
        // go through.
        route.stoere({EinmalRoute::Stoerung::serverfehler});
        (void)fehlerVon<ApiException>(einmalig::postEinmal(zugang.client, QStringLiteral("/dinge"), koerper));
        // The two calls have client, path and body in common and pass no key, so the key must be
        // remembered outside the call.
        warteAuf(einmalig::postEinmal(zugang.client, QStringLiteral("/dinge"), koerper));
        // Done: the same body once more is another change.
        warteAuf(einmalig::postEinmal(zugang.client, QStringLiteral("/dinge"), koerper));
        const QList<QByteArray> schluessel = route.schluessel();
        // Three requests arrive, the first two under one key. The route counts each key once,
        // which makes two executions and not three.
        QCOMPARE(schluessel.size(), 3);
        QCOMPARE(schluessel.at(1), schluessel.at(0));
        QVERIFY(schluessel.at(2) != schluessel.at(1));
        QCOMPARE(route.ausgefuehrt(), 2);
    }

    // A write whose answer cannot be read is done: the screen reads its data again and says so,
    // instead of a failure.
    void unlesbareAntwortLiestNeu()
    {
        // This class has no shared window, so the test makes its own for the message bar.
        QWidget fenster;
        fenster.resize(400, 300);
        fenster.show();
        FakeServer server;
        // The request succeeds, but its body is an HTML page where the client expects JSON.
        server.route("POST", "/api/v1/dinge", Antwort::daten("<html>Portal</html>", "text/html"));
        ApiZugang zugang(server);
        int gelesen = 0;
        const auto neuLesen = [&gelesen] { ++gelesen; };
        QCoro::Task<JsonWert> schreiben = zugang.client->post(QStringLiteral("/dinge"));
        // The wrapper takes over the task and returns a result without a value, because there is
        // no answer to hand on. The callback must have run exactly once, and the bar must show the
        // text for a write that is done without a readable answer.
        const auto ausgang = warteAuf(aktion::mitFehleranzeige(&fenster, std::move(schreiben), neuLesen));
        QVERIFY(!ausgang);
        QCOMPARE(gelesen, 1);
        QCOMPARE(Meldungsleiste::von(&fenster)->text(), einmalig::erledigtOhneAntwort());
    }
};

// Both classes have to be named here. The moc output follows them because it needs their full
// definitions.
QUORVEL_TEST(EinmaligTest)
QUORVEL_TEST(SchreibregelTest)
#include "test_einmalig.moc"
