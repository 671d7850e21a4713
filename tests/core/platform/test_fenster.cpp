/*
 * Checks that window gestures travel over the platform method channel as bare method names, that a
 * missing host goes unnoticed and that a host's error ends in the log. The handler is shared by
 * the process, so each test that needs one installs it.
 */
#include "core/platform/fenster.h"
#include "core/platform/kanal.h"
#include "support/testmain.h"
#include "support/warte.h"

using namespace quorvel;

class FensterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test; one handler refers to a local list that is gone by then.
    void cleanup() { MethodenKanal::setzeHandler(Fenster::kanalName, {}); }

    void ohneHostStill()
    {
        // Turns any warning into a failure, so silence is really tested.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        test::warteAuf(Fenster::ziehen());
        test::warteAuf(Fenster::doppelklick());
    }

    void schicktMethodeOhneArgument()
    {
        QStringList gerufen;
        MethodenKanal::setzeHandler(Fenster::kanalName, [&](const QString &m, const QVariant &arg) {
            gerufen << m + (arg.isValid() ? QStringLiteral("+arg") : QString());
            return QVariant();
        });
        test::warteAuf(Fenster::ziehen());
        test::warteAuf(Fenster::doppelklick());
        QCOMPARE(gerufen, (QStringList{QStringLiteral("ziehen"), QStringLiteral("doppelklick")}));
    }

    void plattformFehlerWirdProtokolliert()
    {
        MethodenKanal::setzeHandler(Fenster::kanalName, [](const QString &, const QVariant &) -> QVariant {
            throw PlattformFehler(QStringLiteral("fenster"), QStringLiteral("kein Fenster"));
        });
        // Must precede the call; the test also fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "Fenster.ziehen: kein Fenster");
        test::warteAuf(Fenster::ziehen());
    }
};

QUORVEL_TEST(FensterTest)
#include "test_fenster.moc"
