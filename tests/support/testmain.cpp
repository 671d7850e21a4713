#include "testmain.h"
#include "support/testumgebung.h"

#include <QApplication>

#include <csignal>
#include <pthread.h>

namespace quorvel::test {

std::vector<TestEintrag> &testRegister()
{
    static std::vector<TestEintrag> eintraege;
    return eintraege;
}

} // namespace quorvel::test

// Runs every registered class, or the one named as the first argument (further arguments go
// to QtTest, e.g. a test function).
int main(int argc, char **argv)
{
    // A socket or pipe the other side closed is an error the code under test handles, not a
    // crash: the write fails with EPIPE. Blocked, not only ignored, because QtTest puts its
    // crash handler in place of an ignoring one for every test class; before any thread starts,
    // so that every thread blocks it.
    sigset_t rohrBruch;
    sigemptyset(&rohrBruch);
    sigaddset(&rohrBruch, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &rohrBruch, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A crash ends the program at once with QtTest's report; its stack trace would attach a
    // debugger first, which can wait for ever.
    if (!qEnvironmentVariableIsSet("QTEST_DISABLE_STACK_DUMP"))
        qputenv("QTEST_DISABLE_STACK_DUMP", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quorvel::test::richteTestumgebungEin();

    QStringList args = app.arguments();
    QString nur;
    if (args.size() > 1 && !args.at(1).startsWith(QLatin1Char('-'))) {
        nur = args.at(1);
        args.removeAt(1);
    }
    int fehler = 0;
    bool gefunden = false;
    for (const auto &eintrag : quorvel::test::testRegister()) {
        if (!nur.isEmpty() && nur != QLatin1String(eintrag.name))
            continue;
        gefunden = true;
        auto objekt = eintrag.fabrik();
        fehler += QTest::qExec(objekt.get(), args);
    }
    // What the tests' ends left for the event loop (a coroutine that learns from there that its
    // owner is gone) still runs, so that nothing is left half done when the program ends.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (!gefunden) {
        qCritical("Keine Testklasse %s", qPrintable(nur));
        return 2;
    }
    return fehler == 0 ? 0 : 1;
}
