/*
 * Checks how coroutines started in a TaskScope run, end and report errors while the scope lives,
 * is cancelled or is destroyed. Where waits are timed, a FakeUhr is created first and vorspulen
 * moves the time, so each test can stop between two waits. The signal and network tests use real
 * Qt objects instead. The later class runs work through laufeIn, where one scope owns the work and
 * the awaiting caller stands outside it, and ends either side first.
 */
#include "core/async/taskscope.h"
#include "core/async/warten.h"
#include "core/netz/antwortwarten.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>

using namespace quorvel;
using quorvel::test::FakeUhr;

namespace {

class Sender : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void fertig(int wert);
};

struct Protokoll
{
    QStringList schritte;
};

QCoro::Task<int> zweiSchritte(Protokoll *p)
{
    // Two waits let a test stop in the middle: at 100 only the first step is noted, at 200 both
    // are.
    co_await schlafe(100);
    p->schritte << QStringLiteral("innen 1");
    co_await schlafe(100);
    p->schritte << QStringLiteral("innen 2");
    co_return 2;
}

} // namespace

class TaskScopeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laeuftBisZumEnde()
    {
        FakeUhr uhr;
        TaskScope scope;
        Protokoll p;
        int ergebnis = 0;
        scope.starte([&p, &ergebnis]() -> QCoro::Task<> {
            ergebnis = co_await zweiSchritte(&p);
        });
        // The second wait only starts when the first has ended, so this one call must also wake a
        // timer that is set while the clock is moving.
        uhr.vorspulen(200);
        QCOMPARE(p.schritte, (QStringList{QStringLiteral("innen 1"), QStringLiteral("innen 2")}));
        QCOMPARE(ergebnis, 2);
    }

    void endetMitDemBesitzerOhneIhnAnzufassen()
    {
        FakeUhr uhr;
        // Declared outside the scope because both are read after the scope is gone.
        Protokoll p;
        bool danach = false;
        auto scope = std::make_unique<TaskScope>();
        scope->starte([&]() -> QCoro::Task<> {
            co_await zweiSchritte(&p);
            danach = true;
        });
        // The nested coroutine's second wait belongs to the scope too.
        uhr.vorspulen(100);
        QCOMPARE(p.schritte.size(), 1);
        scope.reset();
        // Ending the scope must also take back the timer of the pending second wait, not merely
        // ignore it when it fires.
        QCOMPARE(uhr.wartendeWecker(), 0);
        uhr.vorspulen(1000);
        QCOMPARE(p.schritte.size(), 1);
        QVERIFY(!danach);
    }

    void abbrechenLaesstDenScopeNutzbar()
    {
        FakeUhr uhr;
        TaskScope scope;
        int fertig = 0;
        // A count instead of a flag tells the cases apart: 2 would mean that the cancelled run
        // went on, 0 that the scope took no new work after abbrechen.
        auto warte = [&fertig]() -> QCoro::Task<> {
            co_await schlafe(10);
            ++fertig;
        };
        scope.starte(warte);
        scope.abbrechen();
        scope.starte(warte);
        uhr.vorspulen(10);
        QCOMPARE(fertig, 1);
    }

    void haeltDieLambdaAmLeben()
    {
        FakeUhr uhr;
        TaskScope scope;
        QString ergebnis;
        {
            const QString text = QStringLiteral("noch da");
            // A lambda coroutine reaches its captures through the lambda object, not through its
            // own frame. This lambda is a temporary that is gone after the statement, so the scope
            // has to keep it until the wait has ended, or text would dangle.
            scope.starte([text, &ergebnis]() -> QCoro::Task<> {
                co_await schlafe(5);
                ergebnis = text;
            });
        }
        uhr.vorspulen(5);
        QCOMPARE(ergebnis, QStringLiteral("noch da"));
    }

    void entwischterFehlerWirdProtokolliert()
    {
        FakeUhr uhr;
        TaskScope scope;
        // Has to be set before the warning appears, and the test fails if it never does. The text
        // is the second argument of starte, then a colon and the exception's what().
        QTest::ignoreMessage(QtWarningMsg, "Daten nicht geladen: kaputt");
        scope.starte(
            []() -> QCoro::Task<> {
                // The wait moves the throw to a time after starte has returned, when no caller
                // could catch it.
                co_await schlafe(1);
                throw std::runtime_error("kaputt");
            },
            QStringLiteral("Daten nicht geladen"));
        uhr.vorspulen(1);
    }

    void signalWartenLiefertArgument()
    {
        TaskScope scope;
        Sender sender;
        int wert = 0;
        scope.starte([&]() -> QCoro::Task<> { wert = co_await warteAufSignal(&sender, &Sender::fertig); });
        // The coroutine has run up to its wait inside starte, so it is already listening here. The
        // value is compared without running the event loop, so the signal itself must resume the
        // coroutine.
        Q_EMIT sender.fertig(42);
        QCOMPARE(wert, 42);
    }

    void verschwundenerSenderBrichtAb()
    {
        TaskScope scope;
        auto *sender = new Sender;
        bool danach = false;
        scope.starte([&]() -> QCoro::Task<> {
            co_await warteAufSignal(sender, &Sender::fertig);
            danach = true;
        });
        delete sender;
        // Gives a queued resumption its chance to run; without this the check below could pass too
        // early.
        QCoreApplication::processEvents();
        QVERIFY(!danach);
    }

    void antwortWirdBeimEndeDesBesitzersAbgebrochen()
    {
        // A server that accepts and never answers.
        QTcpServer stumm;
        QVERIFY(stumm.listen(QHostAddress::LocalHost));
        QNetworkAccessManager netz;
        QPointer<QNetworkReply> reply;
        bool danach = false;
        auto scope = std::make_unique<TaskScope>();
        scope->starte([&]() -> QCoro::Task<> {
            reply = netz.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(stumm.serverPort()))));
            co_await antwort(reply);
            danach = true;
        });
        // Makes sure the request is under way, so that the scope's end meets an open connection.
        QVERIFY(test::warteBis([&] { return stumm.hasPendingConnections(); }));
        scope.reset();
        // Checked before any events run: the reply must be aborted within reset, and must still
        // exist afterwards.
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        QCoreApplication::processEvents();
        QVERIFY(!danach);
        delete reply;
    }
};

// Work handed to another owner's scope with laufeIn.
class FremdeArbeitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liefertErgebnisUndScopeDesAufrufers()
    {
        FakeUhr uhr;
        TaskScope besitzer;
        TaskScope aufrufer;
        Protokoll p;
        int ergebnis = 0;
        bool danachAbgebrochen = false;
        aufrufer.starte([&]() -> QCoro::Task<> {
            auto arbeit = [&p] { return zweiSchritte(&p); };
            ergebnis = co_await laufeIn(besitzer, std::move(arbeit));
            // Waits after the work belong to the caller again.
            try {
                co_await schlafe(100);
            } catch (const Abgebrochen &) {
                danachAbgebrochen = true;
                // Passed on so that the cancellation also ends this coroutine.
                throw;
            }
        });
        // Uses up the work's 200 exactly, so the caller has its result and has just begun its own
        // wait of 100.
        uhr.vorspulen(200);
        QCOMPARE(ergebnis, 2);
        // Only the caller's scope is cancelled. If the last wait still belonged to besitzer, it
        // would stay pending and nothing would be caught.
        aufrufer.abbrechen();
        QCoreApplication::processEvents();
        QVERIFY(danachAbgebrochen);
    }

    void arbeitLaeuftWeiterWennDerAufruferGeht()
    {
        FakeUhr uhr;
        TaskScope besitzer;
        Protokoll p;
        bool weiter = false;
        {
            TaskScope aufrufer;
            aufrufer.starte([&]() -> QCoro::Task<> {
                auto arbeit = [&p] { return zweiSchritte(&p); };
                co_await laufeIn(besitzer, std::move(arbeit));
                weiter = true;
            });
        }
        // The caller's scope ended during the work's first wait; both steps still come, but nobody
        // is resumed with the result.
        uhr.vorspulen(200);
        QCOMPARE(p.schritte.size(), 2);
        QVERIFY(!weiter);
    }

    void endetMitDemBesitzerDerArbeit()
    {
        FakeUhr uhr;
        auto besitzer = std::make_unique<TaskScope>();
        Protokoll p;
        bool abgebrochen = false;
        TaskScope aufrufer;
        aufrufer.starte([&]() -> QCoro::Task<> {
            auto arbeit = [&p] { return zweiSchritte(&p); };
            try {
                co_await laufeIn(*besitzer, std::move(arbeit));
            } catch (const Abgebrochen &) {
                abgebrochen = true;
                throw;
            }
        });
        uhr.vorspulen(100);
        // The work is in its second wait here. The caller's scope lives on, so it has to learn of
        // the end through Abgebrochen, or it would wait forever.
        besitzer.reset();
        QCoreApplication::processEvents();
        QVERIFY(abgebrochen);
        QCOMPARE(p.schritte.size(), 1);
    }

    void fehlerErreichtDenAufrufer()
    {
        FakeUhr uhr;
        TaskScope besitzer;
        auto lauf = test::starte(scheitertIn(&besitzer));
        uhr.vorspulen(100);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, test::warteAuf(lauf));
    }

private:
    // A function with a parameter, not a capturing lambda: the pointer is copied into the
    // coroutine's frame and stays valid across the wait.
    static QCoro::Task<int> scheitertIn(TaskScope *besitzer)
    {
        auto arbeit = []() -> QCoro::Task<int> {
            co_await schlafe(100);
            throw std::runtime_error("kaputt");
        };
        const int wert = co_await laufeIn(*besitzer, arbeit);
        co_return wert;
    }
};

QUORVEL_TEST(TaskScopeTest)
QUORVEL_TEST(FremdeArbeitTest)
#include "test_taskscope.moc"
