/*
 * Checks on a fake clock that both tick providers stay in loading for one full period, then count
 * up from 0 by one per period, and that a provider watching a tick is computed anew each time.
 */
#include "core/polling.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"

using namespace quorvel;
using quorvel::test::FakeUhr;

namespace {
// Shared with the provider's function, so a test sets it to 0 before it listens.
int g_neuGeladen = 0;
const Provider<int> listeProvider("liste", [](Ref &ref) {
    ref.watch(pollingTickProvider);
    return ++g_neuGeladen;
});
} // namespace

class TickTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ersterTickNachEinerPeriode_data()
    {
        QTest::addColumn<bool>("langsam");
        QTest::addColumn<qint64>("periode");
        QTest::newRow("polling") << false << qint64(25000);
        QTest::newRow("langsam") << true << qint64(180000);
    }

    void ersterTickNachEinerPeriode()
    {
        QFETCH(bool, langsam);
        QFETCH(qint64, periode);
        FakeUhr uhr;
        ProviderContainer c;
        const auto &tick = langsam ? langsamerTickProvider : pollingTickProvider;
        QList<int> ticks;
        auto abo = c.listen(tick, [&](const AsyncValue<int> &v) {
            if (v.hasValue())
                ticks << v.value();
        }, true);
        QVERIFY(ticks.isEmpty());
        QVERIFY(c.read(tick).isLoading());
        // One millisecond short of the period must still be silent.
        uhr.vorspulen(periode - 1);
        QVERIFY(ticks.isEmpty());
        uhr.vorspulen(1);
        QCOMPARE(ticks, QList<int>{0});
        uhr.vorspulen(periode);
        QCOMPARE(ticks, (QList<int>{0, 1}));
        // Two periods in one step give two ticks, 2 and 3, not one merged tick.
        uhr.vorspulen(periode * 2);
        QCOMPARE(ticks, (QList<int>{0, 1, 2, 3}));
    }

    void beobachterLadenBeiJedemTick()
    {
        FakeUhr uhr;
        ProviderContainer c;
        g_neuGeladen = 0;
        auto abo = c.listen(listeProvider, [](int) {}, true);
        QCOMPARE(g_neuGeladen, 1);
        uhr.vorspulen(25000);
        QCOMPARE(g_neuGeladen, 2);
        // 50000 is two periods of 25000, hence two more loads.
        uhr.vorspulen(50000);
        QCOMPARE(g_neuGeladen, 4);
    }
};

QUORVEL_TEST(TickTest)
#include "test_ticks.moc"
