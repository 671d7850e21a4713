/*
 * Checks the provider container: caching, recomputing what depends on a changed value, notifying
 * listeners, disposing, and loading asynchronously with retries. The providers at the top form
 * small chains, such as a counter feeding its square, and count their runs in globals that init()
 * resets. Each test creates its own container, so cached values do not pass from one test to the
 * next. Asynchronous tests create a FakeUhr before the container and move time by hand, which
 * makes delays exact and lets the clock outlive the container.
 */
#include "core/providers/beobachten.h"
#include "core/providers/provider.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QWidget>

using namespace quorvel;
using quorvel::test::FakeUhr;

namespace {

// These counters tell a cached read from a recomputed one, which the returned values alone could
// not show.
int g_zaehlerBaut = 0;
int g_quadratBaut = 0;
int g_entsorgt = 0;

// The root of the synchronous chains. Setting a value through the notifier replaces it without
// running this function again.
const StateProvider<int> zaehlerProvider("zaehler", [](Ref &) {
    ++g_zaehlerBaut;
    return 1;
});

// watch() both reads the counter and registers the dependency that causes a later recomputation.
const Provider<int> quadratProvider("quadrat", [](Ref &ref) {
    ++g_quadratBaut;
    const int z = ref.watch(zaehlerProvider);
    return z * z;
});

// Sits between the counter and the text as a filter: going from 1 to 3 recomputes this value, but
// it stays false and the text is left alone.
const Provider<bool> geradeProvider("gerade", [](Ref &ref) { return ref.watch(zaehlerProvider) % 2 == 0; });

int g_geradeTextBaut = 0;
const Provider<QString> geradeTextProvider("geradeText", [](Ref &ref) {
    ++g_geradeTextBaut;
    return ref.watch(geradeProvider) ? QStringLiteral("gerade") : QStringLiteral("ungerade");
});

const ProviderFamily<QString, QString> grussProvider(
    "gruss",
    [](Ref &ref, const QString &name) {
        // Counts disposed family members, whatever their key.
        ref.onDispose([] { ++g_entsorgt; });
        return QStringLiteral("Hallo ") + name;
    },
    {.autoDispose = true});

// An async provider whose result the test releases by hand.
struct Schalter
{
    // Counts starts over all keys, and ohneWiederholungProvider adds to it as well.
    int gestartet = 0;
    int fehlerBis = 0; // fail the first n computations
    // Checked before fehlerBis, so it wins when both are set. It selects the exception type that
    // must not be retried.
    bool logikFehler = false;
};
Schalter g_schalter;

// Ref and id are taken by value because the coroutine goes on using its parameters after the wait,
// when a reference to the caller's object could be dead.
const FutureProviderFamily<QString, int> ladeProvider(
    "lade",
    [](Ref ref, int id) -> QCoro::Task<QString> {
        // The number is taken before the wait, so a run keeps its own even if another starts
        // meanwhile. The first run for id 7 yields "7/1".
        const int nr = ++g_schalter.gestartet;
        co_await schlafe(100);
        if (g_schalter.logikFehler)
            throw std::logic_error("kaputt");
        // With fehlerBis at 2, runs 1 and 2 fail and run 3 succeeds. The field is read after the
        // wait, so a test may set it while a run is pending.
        if (nr <= g_schalter.fehlerBis)
            throw std::runtime_error("weg");
        co_return QStringLiteral("%1/%2").arg(id).arg(nr);
    },
    {.autoDispose = true});

// An async provider whose answer the test sets.
QString g_antwort;
// g_antwort is read once the 10 ms are over, so it must hold the wanted answer before the clock is
// advanced that far.
const FutureProvider<QString> antwortProvider("antwort", [](Ref) -> QCoro::Task<QString> {
    co_await schlafe(10);
    QString antwort = g_antwort; // QCoro moves out of what co_return names
    co_return antwort;
});

// Throws the same kind of error as ladeProvider, which is retried there; the option alone makes
// the difference.
const FutureProvider<int> ohneWiederholungProvider(
    "ohneWiederholung",
    [](Ref) -> QCoro::Task<int> {
        ++g_schalter.gestartet;
        co_await schlafe(10);
        throw std::runtime_error("weg");
    },
    {.retry = false});

// Depends on two sources: the loaded text and the counter, which is watched only after the text
// has arrived. "1/1" has three characters, so with the counter at 1 the sum is 4.
const FutureProvider<int> summeProvider("summe", [](Ref ref) -> QCoro::Task<int> {
    const QString a = co_await ref.future(ladeProvider(1));
    co_return int(a.size()) + ref.watch(zaehlerProvider);
});

// A plain provider in place of the counter, so that a test can override it with a fixed value.
const Provider<int> zaehlerProviderAlsWert("zaehlerWert", [](Ref &) { return 1; });
const Provider<int> quadratAusWertProvider("quadratAusWert", [](Ref &ref) {
    const int z = ref.watch(zaehlerProviderAlsWert);
    return z * z;
});

} // namespace

class ProviderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function. g_antwort is left out, so the test using it
    // sets it first.
    void init()
    {
        g_zaehlerBaut = g_quadratBaut = g_entsorgt = g_geradeTextBaut = 0;
        g_schalter = {};
    }

    void cachtUndBautNeuBeiAenderung()
    {
        ProviderContainer c;
        QCOMPARE(c.read(quadratProvider), 1);
        QCOMPARE(c.read(quadratProvider), 1);
        QCOMPARE(g_quadratBaut, 1);
        QCOMPARE(g_zaehlerBaut, 1);

        c.read(zaehlerProvider.notifier()).setze(3);
        // The change marks the square as outdated, and this read finds 9. The square was built
        // twice, the counter still once.
        QCOMPARE(c.read(quadratProvider), 9);
        QCOMPARE(g_quadratBaut, 2);
        QCOMPARE(g_zaehlerBaut, 1);
    }

    void zuhoererSehenJedeAenderung()
    {
        ProviderContainer c;
        QList<int> gesehen;
        // The final true delivers the current value at once, which is the leading 1 in the
        // expected list.
        auto abo = c.listen(quadratProvider, [&](int q) { gesehen << q; }, true);
        c.read(zaehlerProvider.notifier()).setze(2);
        c.read(zaehlerProvider.notifier()).setze(2); // same value: nothing
        c.read(zaehlerProvider.notifier()).setze(4);
        QCOMPARE(gesehen, (QList<int>{1, 4, 16}));
        abo.beende();
        // After beende() this change must not add a 25.
        c.read(zaehlerProvider.notifier()).setze(5);
        QCOMPARE(gesehen.size(), 3);
    }

    void gleicherWertBenachrichtigtNicht()
    {
        ProviderContainer c;
        QStringList gesehen;
        auto abo = c.listen(geradeTextProvider, [&](const QString &t) { gesehen << t; }, true);
        c.read(zaehlerProvider.notifier()).setze(3); // still odd
        // Still the one build from the first delivery, since "odd" stayed "odd".
        QCOMPARE(g_geradeTextBaut, 1);
        c.read(zaehlerProvider.notifier()).setze(4);
        QCOMPARE(gesehen, (QStringList{QStringLiteral("ungerade"), QStringLiteral("gerade")}));
    }

    void familienVergleichenSchluesselNachWert()
    {
        ProviderContainer c;
        QCOMPARE(c.read(grussProvider(QStringLiteral("Anna"))), QStringLiteral("Hallo Anna"));
        auto abo1 = c.listen(grussProvider(QStringLiteral("Anna")), [](const QString &) {});
        // The same key put together at run time, so it does not share its text with the literal;
        // only comparison by value can find the same member.
        auto abo2 = c.listen(grussProvider(QString(QStringLiteral("An")) + QStringLiteral("na")), [](const QString &) {});
        QVERIFY(c.existiert(grussProvider(QStringLiteral("Anna"))));
        QVERIFY(!c.existiert(grussProvider(QStringLiteral("Bert"))));
        // Clears away unwatched members at once. "Anna" has two listeners and must survive.
        c.raeumeAuf();
        QCOMPARE(g_entsorgt, 0);
    }

    void entsorgtWennNiemandMehrZusieht()
    {
        ProviderContainer c;
        {
            // The subscription ends with this block, which leaves the member without a listener.
            auto abo = c.listen(grussProvider(QStringLiteral("Anna")), [](const QString &) {});
            c.raeumeAuf();
            QVERIFY(c.existiert(grussProvider(QStringLiteral("Anna"))));
        }
        // Disposal waits for the event loop, so that a replacing watcher keeps the cache.
        QVERIFY(c.existiert(grussProvider(QStringLiteral("Anna"))));
        // Runs the postponed disposal; until then the member still existed.
        QCoreApplication::processEvents();
        QVERIFY(!c.existiert(grussProvider(QStringLiteral("Anna"))));
        QCOMPARE(g_entsorgt, 1);

        // Long-lived providers stay.
        c.read(quadratProvider);
        // Nobody listens to the square either, but it was declared without autoDispose.
        c.raeumeAuf();
        QVERIFY(c.existiert(quadratProvider));
    }

    void widgetBeobachtetBisZuSeinemEnde()
    {
        ProviderContainer c;
        QList<int> gesehen;
        auto *w = new QWidget;
        // Tied to the widget's life. The callback refers to a local list, and after the deletion
        // the change to 3 must not add a 9.
        beobachte(w, quadratProvider, [&](int q) { gesehen << q; }, c);
        c.read(zaehlerProvider.notifier()).setze(2);
        delete w;
        c.read(zaehlerProvider.notifier()).setze(3);
        QCOMPARE(gesehen, (QList<int>{1, 4}));
    }

    void asyncLaedtUndBehaeltWertBeimNeuladen()
    {
        FakeUhr uhr;
        ProviderContainer c;
        QList<AsyncValue<QString>> gesehen;
        // The subscription also keeps this autoDispose member alive while the test moves the
        // clock.
        auto abo = c.listen(ladeProvider(7), [&](const AsyncValue<QString> &v) { gesehen << v; }, true);
        QVERIFY(gesehen.last().isLoading());
        QVERIFY(!gesehen.last().hasValue());
        uhr.vorspulen(100);
        QCOMPARE(gesehen.last().value(), QStringLiteral("7/1"));
        QVERIFY(!gesehen.last().isLoading());

        c.invalidate(ladeProvider(7));
        QVERIFY(gesehen.last().isLoading());
        QCOMPARE(gesehen.last().value(), QStringLiteral("7/1")); // previous value stays visible
        uhr.vorspulen(100);
        QCOMPARE(gesehen.last().value(), QStringLiteral("7/2"));

        // A failed reload keeps the value and shows the error beside it.
        g_schalter.fehlerBis = 3;
        // This is the third start, and 3 <= 3 makes it fail.
        c.invalidate(ladeProvider(7));
        uhr.vorspulen(100);
        QVERIFY(gesehen.last().hasError());
        QCOMPARE(gesehen.last().value(), QStringLiteral("7/2"));
    }

    // An answer equal to the value before keeps that value's number, so that a screen can tell
    // that a tick brought nothing new; another answer gets a new one. Reloading carries the
    // number of the value it keeps.
    void gleicheAntwortBehaeltDenStand()
    {
        FakeUhr uhr;
        ProviderContainer c;
        g_antwort = QStringLiteral("A");
        QList<AsyncValue<QString>> gesehen;
        auto abo = c.listen(antwortProvider, [&](const AsyncValue<QString> &v) { gesehen << v; }, true);
        uhr.vorspulen(10);
        // Values that come out of the container carry a number other than 0; one made directly
        // with data() has 0, as the last check shows.
        const quint64 erster = gesehen.last().stand();
        QVERIFY(erster != 0);

        c.invalidate(antwortProvider);
        QVERIFY(gesehen.last().isLoading());
        QCOMPARE(gesehen.last().stand(), erster);
        uhr.vorspulen(10);
        QVERIFY(!gesehen.last().isLoading());
        QCOMPARE(gesehen.last().stand(), erster);

        g_antwort = QStringLiteral("B");
        c.invalidate(antwortProvider);
        uhr.vorspulen(10);
        const quint64 zweiter = gesehen.last().stand();
        QCOMPARE(gesehen.last().value(), QStringLiteral("B"));
        QVERIFY(zweiter != 0 && zweiter != erster);

        // Back to "A" is a change as well.
        g_antwort = QStringLiteral("A");
        c.invalidate(antwortProvider);
        uhr.vorspulen(10);
        // The new answer is compared with the value just before it, "B", and not with older ones,
        // so the second "A" does not get its first number back.
        QVERIFY(gesehen.last().stand() != zweiter && gesehen.last().stand() != erster);
        QCOMPARE(AsyncValue<QString>::data(QStringLiteral("A")).stand(), quint64(0));
    }

    void ueberholteBerechnungWirdVerworfen()
    {
        FakeUhr uhr;
        ProviderContainer c;
        QStringList werte;
        auto abo = c.listen(ladeProvider(1), [&](const AsyncValue<QString> &v) {
            if (v.hasValue() && !v.isLoading())
                werte << v.value();
        });
        uhr.vorspulen(50);
        // The second run starts at 50 ms and is due at 150. At 100 ms, when the first would have
        // finished, nothing may arrive.
        c.invalidate(ladeProvider(1)); // the first computation is still waiting
        uhr.vorspulen(50);              // the first one's timer would fire now
        QVERIFY(werte.isEmpty());
        uhr.vorspulen(50);
        QCOMPARE(werte, QStringList{QStringLiteral("1/2")});
        QCOMPARE(g_schalter.gestartet, 2);
        // No alarm is left waiting, not even that of the discarded run.
        QCOMPARE(uhr.wartendeWecker(), 0);
    }

    void wiederholtNachPlan()
    {
        FakeUhr uhr;
        ProviderContainer c;
        g_schalter.fehlerBis = 100;
        auto abo = c.listen(ladeProvider(1), [](const AsyncValue<QString> &) {});
        uhr.vorspulen(100); // first computation fails
        QCOMPARE(g_schalter.gestartet, 1);
        // The pause doubles from 200 ms, is capped at 6400, and there are ten of them.
        const QList<qint64> plan{200, 400, 800, 1600, 3200, 6400, 6400, 6400, 6400, 6400};
        for (int i = 0; i < plan.size(); ++i) {
            // Stops one millisecond short to show that the retry does not come early. In the first
            // round the count stays 1 at 199 ms and becomes 2 at 200.
            uhr.vorspulen(plan[i] - 1);
            QCOMPARE(g_schalter.gestartet, i + 1);
            uhr.vorspulen(1);
            QCOMPARE(g_schalter.gestartet, i + 2);
            uhr.vorspulen(100); // it fails again
        }
        uhr.vorspulen(60000);
        QCOMPARE(g_schalter.gestartet, 11); // the first try and ten retries
        QVERIFY(c.read(ladeProvider(1)).hasError());
    }

    void wiederholungEndetBeiErfolg()
    {
        FakeUhr uhr;
        ProviderContainer c;
        g_schalter.fehlerBis = 2;
        auto abo = c.listen(ladeProvider(1), [](const AsyncValue<QString> &) {});
        // Fail, wait 200, fail, wait 400, succeed: with 100 ms for each run this ends exactly with
        // the third.
        uhr.vorspulen(100 + 200 + 100 + 400 + 100);
        QCOMPARE(c.read(ladeProvider(1)).value(), QStringLiteral("1/3"));
        // Far longer than any pause in the plan, so a further retry would show up in the count.
        uhr.vorspulen(60000);
        QCOMPARE(g_schalter.gestartet, 3);
    }

    void keineWiederholungBeiProgrammierfehlerOderAbwahl()
    {
        FakeUhr uhr;
        ProviderContainer c;
        g_schalter.logikFehler = true;
        auto abo = c.listen(ladeProvider(1), [](const AsyncValue<QString> &) {});
        uhr.vorspulen(60000);
        QCOMPARE(g_schalter.gestartet, 1);

        // Sets the count back to 0, so the 1 below belongs to the second provider. The first is
        // still being listened to and must not start again.
        g_schalter = {};
        auto abo2 = c.listen(ohneWiederholungProvider, [](const AsyncValue<int> &) {});
        uhr.vorspulen(60000);
        QCOMPARE(g_schalter.gestartet, 1);
        QVERIFY(c.read(ohneWiederholungProvider).hasError());
    }

    void zukunftWartetUndFolgtNeustarts()
    {
        FakeUhr uhr;
        ProviderContainer c;
        QList<int> werte;
        auto abo = c.listen(summeProvider, [&](const AsyncValue<int> &v) {
            if (v.hasValue() && !v.isLoading())
                werte << v.value();
        });
        uhr.vorspulen(100);
        QCOMPARE(werte, QList<int>{3 + 1}); // "1/1" and the counter 1
        // The reload gives "1/2", again three characters. The sum is delivered anew although it is
        // 4 both times.
        c.invalidate(ladeProvider(1));
        uhr.vorspulen(100);
        QCOMPARE(werte, (QList<int>{4, 4}));
        // The counter was watched after a co_await, and changing it must still restart the sum.
        c.read(zaehlerProvider.notifier()).setze(10);
        uhr.vorspulen(100);
        QCOMPARE(werte.last(), 3 + 10);
    }

    void ueberschreibenErsetztDieBerechnung()
    {
        FakeUhr uhr;
        ProviderContainer c;
        c.ueberschreibe(zaehlerProviderAlsWert, 7);
        // This replacement never waits, so its value is there at the first read without moving the
        // clock.
        c.ueberschreibe(summeProvider, [](Ref) -> QCoro::Task<int> { co_return 99; });
        QCOMPARE(c.read(quadratAusWertProvider), 49);
        QCOMPARE(c.read(summeProvider).value(), 99);
        // Overrides belong to one container; a second one still computes 1 * 1.
        ProviderContainer ohne;
        QCOMPARE(ohne.read(quadratAusWertProvider), 1);
    }

    void invalidiertGanzeFamilie()
    {
        FakeUhr uhr;
        ProviderContainer c;
        auto a = c.listen(ladeProvider(1), [](const AsyncValue<QString> &) {});
        auto b = c.listen(ladeProvider(2), [](const AsyncValue<QString> &) {});
        uhr.vorspulen(100);
        QCOMPARE(g_schalter.gestartet, 2);
        // Takes the family itself and no key. Both members restart, which brings the count from 2
        // to 4.
        c.invalidateAll(ladeProvider);
        uhr.vorspulen(100);
        QCOMPARE(g_schalter.gestartet, 4);
        // Compares just the id, because the run number depends on which member restarts first.
        QVERIFY(c.read(ladeProvider(2)).value().startsWith(QStringLiteral("2/")));
    }
};

QUORVEL_TEST(ProviderTest)
#include "test_provider.moc"
