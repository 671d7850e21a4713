/*
 * Exercises keychain access, with and without a fallback that keeps values in memory for the run.
 * NotbehelfTest puts SchluesselbundMitNotbehelf in front of SpeicherSchluesselbund, a store whose
 * faults the tests switch on and off; SystemSchluesselbundTest puts it in front of
 * SystemSchluesselbund with no bus to reach. Its mitSecretService then starts this same executable
 * again inside a private session, where EchterSchluesselbundTest does the real round trip. The
 * environment variable named by kEchterLauf separates the two runs, and each test of the last two
 * classes skips in the wrong one. warteAuf yields a call's result, fehlerVon the error it must
 * fail with.
 */
#include "core/storage/schluesselbund.h"
#include "core/storage/tokenstorage.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace quorvel;
using quorvel::test::fehlerVon;
using quorvel::test::warteAuf;

namespace {

SpeicherSchluesselbund::Stoerung allesGestoert(SchluesselbundFehler::Art art)
{
    SpeicherSchluesselbund::Stoerung s;
    s.lesen = s.schreiben = s.loeschen = true;
    s.art = art;
    return s;
}

const char *const kEchterLauf = "QUORVEL_ECHTER_SCHLUESSELBUND";
const QString kDienst = QStringLiteral("QuorvelTest");

} // namespace

// Without a keychain the token lives in memory for the run, and nowhere else.
class NotbehelfTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With nothing kept yet, the first read passes the keychain's error on. Saving then succeeds
    // with a warning, and from there reads answer from memory although the store still fails.
    void ohneSchluesselbundBleibtDerTokenImSpeicher()
    {
        auto system = std::make_shared<SpeicherSchluesselbund>();
        system->stoere(allesGestoert(SchluesselbundFehler::Art::nichtErreichbar));
        TokenStorage tokens(std::make_shared<SchluesselbundMitNotbehelf>(system));

        fehlerVon<SchluesselbundFehler>(tokens.readToken());
        // Qt Test wants the expected message announced before the call that logs it, and fails the
        // test if it never comes, so these lines pin the warning as well as silence it.
        QTest::ignoreMessage(QtWarningMsg, "Schlüsselbund nicht erreichbar, quorvel_api_token gilt nur bis zum Beenden: "
                                           "Testschlüsselbund gestört beim Schreiben");
        warteAuf(tokens.saveToken(QStringLiteral("geheim")));
        QCOMPARE(warteAuf(tokens.readToken()), std::optional<QString>(QStringLiteral("geheim")));
        QCOMPARE(system->wert(TokenStorage::eintrag), std::optional<QString>());

        QTest::ignoreMessage(QtWarningMsg, "Schlüsselbund nicht erreichbar, quorvel_api_token nur bis zum Beenden gelöscht: "
                                           "Testschlüsselbund gestört beim Löschen");
        warteAuf(tokens.deleteToken());
        // The deletion is remembered too: this read reports an empty entry, where the first read
        // of this test failed.
        QCOMPARE(warteAuf(tokens.readToken()), std::optional<QString>());
    }

    // Value 1 goes to memory during the fault, 2 reaches the store once it is lifted, and 3 is
    // planted in the store behind the fallback's back. Reading 3 shows that neither the 1 kept in
    // memory nor a copy of 2 hides the store any more.
    void derSchluesselbundGehtVorSobaldErSchreibt()
    {
        auto system = std::make_shared<SpeicherSchluesselbund>();
        SchluesselbundMitNotbehelf sb(system);
        system->stoere(allesGestoert(SchluesselbundFehler::Art::nichtErreichbar));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Schlüsselbund nicht erreichbar, ")));
        warteAuf(sb.schreiben(QStringLiteral("k"), QStringLiteral("1")));
        system->behebeStoerung();
        warteAuf(sb.schreiben(QStringLiteral("k"), QStringLiteral("2")));
        system->setze(QStringLiteral("k"), QStringLiteral("3"));
        QCOMPARE(warteAuf(sb.lesen(QStringLiteral("k"))), std::optional<QString>(QStringLiteral("3")));
    }

    // A refused access, unlike an unreachable keychain, does not open the fallback: it has to
    // surface on saving and on reading, or the caller would take the token for stored.
    void verweigerterZugriffErreichtDenAufrufer()
    {
        auto system = std::make_shared<SpeicherSchluesselbund>();
        system->stoere(allesGestoert(SchluesselbundFehler::Art::zugriffVerweigert));
        TokenStorage tokens(std::make_shared<SchluesselbundMitNotbehelf>(system));
        const auto fehler = fehlerVon<SchluesselbundFehler>(tokens.saveToken(QStringLiteral("geheim")));
        QCOMPARE(fehler.art(), SchluesselbundFehler::Art::zugriffVerweigert);
        fehlerVon<SchluesselbundFehler>(tokens.readToken());
    }
};

// QtKeychain against a real Secret Service (gnome-keyring in a private D-Bus session with a
// home of its own), and against none at all.
class SystemSchluesselbundTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The bus address set here stays in the process afterwards. ohneJedenBusSofortNichtErreichbar
    // saves and clears it for itself, and mitSecretService removes it from the nested run's
    // environment, so neither depends on it.
    void ohneSitzungsbusNichtErreichbar()
    {
        if (qEnvironmentVariableIsSet(kEchterLauf))
            QSKIP("läuft im Secret-Service-Lauf");
        // A bus that is not there, so that nothing autostarts and no real keychain is touched.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorvel-test-bus");
        auto system = std::make_shared<SystemSchluesselbund>(kDienst);
        const auto fehler = fehlerVon<SchluesselbundFehler>(system->lesen(QStringLiteral("quorvel_test")));
        QCOMPARE(fehler.art(), SchluesselbundFehler::Art::nichtErreichbar);

        SchluesselbundMitNotbehelf sb(system);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Schlüsselbund nicht erreichbar, quorvel_test gilt nur bis zum Beenden: ")));
        warteAuf(sb.schreiben(QStringLiteral("quorvel_test"), QStringLiteral("wert")));
        QCOMPARE(warteAuf(sb.lesen(QStringLiteral("quorvel_test"))), std::optional<QString>(QStringLiteral("wert")));
    }

    // No bus address, no session bus in the runtime folder and no display to start one from:
    // every call fails at once, without asking a bus (on Linux; other systems need no bus).
    void ohneJedenBusSofortNichtErreichbar()
    {
        if (qEnvironmentVariableIsSet(kEchterLauf))
            QSKIP("läuft im Secret-Service-Lauf");
        QTemporaryDir laufzeit;
        QVERIFY(laufzeit.isValid());
        const QList<QByteArray> namen{"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
        // Runs parallel to namen by index. nullopt marks a variable that was not set, which must
        // be unset again rather than set to an empty value.
        QList<std::optional<QByteArray>> vorher;
        for (const QByteArray &name : namen)
            vorher.append(qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt);
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(laufzeit.path()));
        // A failing QCOMPARE or QVERIFY leaves the function early; the guard puts the variables
        // back on that path too, before other tests see them.
        const auto zurueck = qScopeGuard([&] {
            for (qsizetype i = 0; i < namen.size(); ++i) {
                if (vorher.at(i))
                    qputenv(namen.at(i).constData(), *vorher.at(i));
                else
                    qunsetenv(namen.at(i).constData());
            }
        });

        SystemSchluesselbund sb(kDienst);
        for (const auto &fehler : {fehlerVon<SchluesselbundFehler>(sb.lesen(QStringLiteral("quorvel_test"))),
                                   fehlerVon<SchluesselbundFehler>(sb.schreiben(QStringLiteral("quorvel_test"), QStringLiteral("w"))),
                                   fehlerVon<SchluesselbundFehler>(sb.loeschen(QStringLiteral("quorvel_test")))}) {
            QCOMPARE(fehler.art(), SchluesselbundFehler::Art::nichtErreichbar);
            // The kind is the same as for a bus address that leads nowhere; the text shows that
            // the call ended before a bus was asked.
            QCOMPARE(fehler.text(), QStringLiteral("Kein Sitzungsbus für den Schlüsselbund"));
        }

        // With the way out, a read finds nothing stored instead of failing; what the run keeps
        // is read back.
        auto system = std::make_shared<SystemSchluesselbund>(kDienst);
        QVERIFY(system->unerreichbar());
        SchluesselbundMitNotbehelf mitNotbehelf(system);
        // With SpeicherSchluesselbund and the same kind of error, the first read in NotbehelfTest
        // has to fail; here unerreichbar() holds and the read comes back empty.
        QCOMPARE(warteAuf(mitNotbehelf.lesen(QStringLiteral("quorvel_test"))), std::optional<QString>());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Schlüsselbund nicht erreichbar, quorvel_test gilt nur bis zum Beenden: ")));
        warteAuf(mitNotbehelf.schreiben(QStringLiteral("quorvel_test"), QStringLiteral("w")));
        QCOMPARE(warteAuf(mitNotbehelf.lesen(QStringLiteral("quorvel_test"))), std::optional<QString>(QStringLiteral("w")));
    }

    void mitSecretService()
    {
        if (qEnvironmentVariableIsSet(kEchterLauf))
            QSKIP("läuft im Secret-Service-Lauf");
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (dbus.isEmpty() || keyring.isEmpty())
            QSKIP("dbus-run-session oder gnome-keyring-daemon fehlt");

        QTemporaryDir heim;
        QVERIFY(heim.isValid());
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("HOME"), heim.path());
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), heim.path());
        umgebung.insert(QStringLiteral("XDG_DATA_HOME"), heim.path() + QStringLiteral("/daten"));
        umgebung.insert(QString::fromLatin1(kEchterLauf), QStringLiteral("1"));
        umgebung.insert(QStringLiteral("PW"), QStringLiteral("test"));
        umgebung.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

        QProcess lauf;
        lauf.setProcessEnvironment(umgebung);
        lauf.setProcessChannelMode(QProcess::MergedChannels);
        // The sh after the script becomes $0, so the daemon's path is $1 and this executable $2.
        // --unlock reads the password from standard input, and printf %s adds no line break to it.
        // The tests start only if the daemon command succeeds.
        const QString skript = QStringLiteral(
            "printf %s \"$PW\" | \"$1\" --unlock --components=secrets >/dev/null && exec \"$2\" EchterSchluesselbundTest");
        lauf.start(dbus, {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), skript, QStringLiteral("sh"),
                          keyring, QCoreApplication::applicationFilePath()});
        QVERIFY(lauf.waitForFinished(60000));
        const QByteArray ausgabe = lauf.readAll();
        QVERIFY2(lauf.exitStatus() == QProcess::NormalExit && lauf.exitCode() == 0, ausgabe.constData());
        // Exit code 0 is not enough, since a skipped test also ends with it; the PASS line proves
        // that the round trip ran. This text and the class name in the script must follow any
        // renaming.
        QVERIFY2(ausgabe.contains("PASS   : EchterSchluesselbundTest::schreibenLesenLoeschen()"), ausgabe.constData());
    }
};

// Runs only inside the session that SystemSchluesselbundTest::mitSecretService sets up.
class EchterSchluesselbundTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first read expects nothing stored, which holds because mitSecretService gives the run a
    // fresh home. The second write must replace the value, and another key must stay empty.
    void schreibenLesenLoeschen()
    {
        if (!qEnvironmentVariableIsSet(kEchterLauf))
            QSKIP("nur im Secret-Service-Lauf");
        SystemSchluesselbund sb(kDienst);
        const QString schluessel = QStringLiteral("quorvel_api_token");
        QCOMPARE(warteAuf(sb.lesen(schluessel)), std::optional<QString>());
        warteAuf(sb.schreiben(schluessel, QStringLiteral("Tökən 1")));
        QCOMPARE(warteAuf(sb.lesen(schluessel)), std::optional<QString>(QStringLiteral("Tökən 1")));
        warteAuf(sb.schreiben(schluessel, QStringLiteral("t2")));
        QCOMPARE(warteAuf(sb.lesen(schluessel)), std::optional<QString>(QStringLiteral("t2")));
        QCOMPARE(warteAuf(sb.lesen(QStringLiteral("quorvel_server"))), std::optional<QString>());
        warteAuf(sb.loeschen(schluessel));
        QCOMPARE(warteAuf(sb.lesen(schluessel)), std::optional<QString>());
        warteAuf(sb.loeschen(schluessel)); // a missing entry is no error
    }
};

QUORVEL_TEST(NotbehelfTest)
QUORVEL_TEST(SystemSchluesselbundTest)
QUORVEL_TEST(EchterSchluesselbundTest)
#include "test_schluesselbund.moc"
