#include "support/testmain.h"

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

const char *const probeVariable = "QUORVEL_ABSTURZPROBE";

} // namespace

// Run by TestlaufTest in a program of its own: with the variable set it crashes. It is no CTest
// test of its own (it is registered without QUORVEL_TEST), and without the variable it does
// nothing.
class AbsturzProbe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stuerzt()
    {
        if (!qEnvironmentVariableIsSet(probeVariable))
            QSKIP("nur als Probe eines anderen Tests");
        std::abort();
    }
};

static const quorvel::test::TestAnmeldung absturzProbeAnmeldung("AbsturzProbe",
                                                                [] { return std::unique_ptr<QObject>(new AbsturzProbe); });

// What a test program does when the unexpected happens, so that no run of the suite hangs.
class TestlaufTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Writing to a pipe whose reader is gone fails with EPIPE; the program goes on.
    void geschlossenesGegenueberIstKeinAbsturz()
    {
        int enden[2];
        QCOMPARE(::pipe(enden), 0);
        ::close(enden[0]);
        errno = 0;
        const ssize_t geschrieben = ::write(enden[1], "x", 1);
        const int fehler = errno;
        ::close(enden[1]);
        QCOMPARE(geschrieben, ssize_t(-1));
        QCOMPARE(fehler, EPIPE);
    }

    // A crash ends the program with QtTest's report and without a debugger attached for a stack
    // trace, which could wait for ever.
    void absturzOhneDebugger()
    {
        QProcess programm;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QString::fromLatin1(probeVariable), QStringLiteral("1"));
        programm.setProcessEnvironment(umgebung);
        programm.setProcessChannelMode(QProcess::MergedChannels);
        programm.start(QCoreApplication::applicationFilePath(), {QStringLiteral("AbsturzProbe")});
        QVERIFY(programm.waitForFinished(120000));
        const QByteArray ausgabe = programm.readAll();
        QCOMPARE(programm.exitStatus(), QProcess::CrashExit);
        QVERIFY2(ausgabe.contains("Received signal"), ausgabe.constData());
        QVERIFY2(!ausgabe.contains("Stack trace"), ausgabe.constData());
    }
};

QUORVEL_TEST(TestlaufTest)

#include "test_testlauf.moc"
