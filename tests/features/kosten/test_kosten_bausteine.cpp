/*
 * Runs the receipt picker of the costs feature against a recording file chooser: an empty answer
 * must come back as no value, a chosen path as that same path, and the chooser must have been
 * asked once with a single filter.
 */
#include "core/platform/dienste.h"
#include "features/kosten/presentation/bausteine.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

class KostenBausteineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void belegWaehlen_data()
    {
        QTest::addColumn<QStringList>("antwort");
        QTest::addColumn<QString>("pfad");
        QTest::newRow("abgebrochen") << QStringList() << "";
        QTest::newRow("gewählt") << QStringList{"/tmp/angebot.PDF"} << "/tmp/angebot.PDF";
    }
    void belegWaehlen()
    {
        QFETCH(QStringList, antwort);
        QFETCH(QString, pfad);
        MerkWaehler waehler;
        waehler.antwort = antwort;
        plattform::setzeDateiWaehler(&waehler);
        const std::optional<QString> gewaehlt = warteAuf(bausteine::belegWaehlen());
        // The chooser lives on this stack frame and a failing QCOMPARE returns at once, so it is
        // unregistered before the first check.
        plattform::setzeDateiWaehler(nullptr);
        QCOMPARE(gewaehlt.value_or(QString()), pfad);
        // The comparison above would also accept an optional that holds an empty text; a cancelled
        // choice has to be no value at all.
        QCOMPARE(gewaehlt.has_value(), !pfad.isEmpty());
        QCOMPARE(waehler.gefragt, QStringList{"PDF oder Bild|pdf,png,jpg,jpeg,PDF,PNG,JPG,JPEG|eine"});
    }
};

QUORVEL_TEST(KostenBausteineTest)
#include "test_kosten_bausteine.moc"
