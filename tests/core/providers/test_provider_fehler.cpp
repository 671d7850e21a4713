#include "core/providers/beobachten.h"
#include "core/providers/provider.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"

#include <QPointer>

#include <stdexcept>

using namespace quorvel;
using quorvel::test::FakeUhr;

// How the container copes with computations that fail in ways their authors did not plan for.
namespace {

const StateProvider<int> schalterProvider("schalter", [](Ref &) { return 0; });

// Fails while the switch is on.
const Provider<int> wirftBeiEinsProvider("wirftBeiEins", [](Ref &ref) {
    const int s = ref.watch(schalterProvider);
    if (s == 1)
        throw std::runtime_error("kaputt");
    return s;
});

const Provider<int> quadratDesSchaltersProvider("quadratDesSchalters", [](Ref &ref) {
    const int w = ref.watch(wirftBeiEinsProvider);
    return w * w;
});

int g_stromStarts = 0;
// A stream whose set-up reads a provider that may fail: the read throws out of the set-up.
const StreamProvider<int> stromProvider("strom", [](Ref ref, StreamSink<int> sink) {
    ++g_stromStarts;
    sink.daten(ref.watch(wirftBeiEinsProvider));
});

int g_direktStarts = 0;
// Not a coroutine: it throws before any task exists.
const FutureProvider<int> wirftDirektProvider("wirftDirekt", [](Ref ref) -> QCoro::Task<int> {
    ++g_direktStarts;
    if (ref.read(schalterProvider) == 1)
        throw std::runtime_error("sofort kaputt");
    return [](int wert) -> QCoro::Task<int> { co_return wert; }(7);
});

QPointer<QObject> g_sender;
int g_signalStarts = 0;
// Waits for a signal of an object that may die first.
const FutureProvider<QString> signalProvider("signal", [](Ref) -> QCoro::Task<QString> {
    ++g_signalStarts;
    if (!g_sender)
        co_return QStringLiteral("ohne Sender");
    const QString name = co_await warteAufSignal(g_sender.data(), &QObject::objectNameChanged);
    co_return name;
});

QString fehlertext(std::exception_ptr fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

} // namespace

class ProviderFehlerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        g_stromStarts = g_direktStarts = g_signalStarts = 0;
    }

    void werfenderStromWirdSeinFehlerUndWiederholt()
    {
        FakeUhr uhr;
        ProviderContainer c;
        QList<AsyncValue<int>> gesehen;
        auto abo = c.listen(stromProvider, [&](const AsyncValue<int> &v) { gesehen << v; }, true);
        QCOMPARE(c.read(stromProvider).value(), 0);

        // The set-up throws during the flush that follows the change.
        c.read(schalterProvider.notifier()).setze(1);
        QVERIFY(c.read(stromProvider).hasError());
        QCOMPARE(fehlertext(c.read(stromProvider).error()), QStringLiteral("kaputt"));
        QCOMPARE(c.read(stromProvider).value(), 0); // the old value stays beside the error
        QCOMPARE(g_stromStarts, 2);

        // Retried like any failed computation.
        uhr.vorspulen(199);
        QCOMPARE(g_stromStarts, 2);
        uhr.vorspulen(1);
        QCOMPARE(g_stromStarts, 3);

        // The container is not wedged: the next change flushes and the stream recovers.
        c.read(schalterProvider.notifier()).setze(2);
        QCOMPARE(c.read(stromProvider).value(), 2);
        QVERIFY(!c.read(stromProvider).hasError());
        QVERIFY(gesehen.last().hasValue() && gesehen.last().value() == 2);
    }

    void werfenderAufbauOhneAufgabeIstDerFehler()
    {
        FakeUhr uhr;
        ProviderContainer c;
        c.read(schalterProvider.notifier()).setze(1);
        auto abo = c.listen(wirftDirektProvider, [](const AsyncValue<int> &) {});
        QVERIFY(c.read(wirftDirektProvider).hasError());
        QCOMPARE(fehlertext(c.read(wirftDirektProvider).error()), QStringLiteral("sofort kaputt"));

        c.read(schalterProvider.notifier()).setze(0);
        uhr.vorspulen(200); // the retry finds the switch off
        QCOMPARE(g_direktStarts, 2);
        QCOMPARE(c.read(wirftDirektProvider).value(), 7);
    }

    void werfenderLeserBleibtBeimLeser()
    {
        ProviderContainer c;
        c.read(schalterProvider.notifier()).setze(1);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, c.read(wirftBeiEinsProvider));
        c.read(schalterProvider.notifier()).setze(3);
        QCOMPARE(c.read(wirftBeiEinsProvider), 3);
    }

    void wegfallenderSenderIstEinFehlerUndKeinLaden()
    {
        FakeUhr uhr;
        ProviderContainer c;
        auto *sender = new QObject;
        g_sender = sender;
        auto abo = c.listen(signalProvider, [](const AsyncValue<QString> &) {});
        QVERIFY(c.read(signalProvider).isLoading());

        delete sender;
        uhr.vorspulen(0);
        const AsyncValue<QString> wert = c.read(signalProvider);
        QVERIFY(!wert.isLoading());
        QVERIFY(wert.hasError());

        uhr.vorspulen(200);
        QCOMPARE(g_signalStarts, 2);
        QCOMPARE(c.read(signalProvider).value(), QStringLiteral("ohne Sender"));
    }

    void zuhoererErfahrenDasScheitern()
    {
        ProviderContainer c;
        QList<int> werte;
        QStringList fehler;
        auto abo = c.listen(
            wirftBeiEinsProvider, [&](int w) { werte << w; }, true,
            [&](std::exception_ptr e) { fehler << fehlertext(e); });
        c.read(schalterProvider.notifier()).setze(1);
        QCOMPARE(fehler, QStringList{QStringLiteral("kaputt")});
        c.read(schalterProvider.notifier()).setze(2);
        QCOMPARE(werte, (QList<int>{0, 2}));

        // Also at once, for a provider that has failed already.
        c.read(schalterProvider.notifier()).setze(1);
        QStringList sofort;
        auto spaeter = c.listen(
            wirftBeiEinsProvider, [](int) {}, true, [&](std::exception_ptr e) { sofort << fehlertext(e); });
        QCOMPARE(sofort, QStringList{QStringLiteral("kaputt")});
    }

    void beobachtendesWidgetErfaehrtDasScheitern()
    {
        ProviderContainer c;
        QObject besitzer;
        QList<int> werte;
        int gescheitert = 0;
        beobachte(&besitzer, wirftBeiEinsProvider, [&](int w) { werte << w; }, [&](std::exception_ptr) { ++gescheitert; }, c);
        c.read(schalterProvider.notifier()).setze(1);
        QCOMPARE(gescheitert, 1);

        // Without a failure callback the failure is at least written down.
        c.read(schalterProvider.notifier()).setze(0);
        QObject stummer;
        beobachte(&stummer, quadratDesSchaltersProvider, [](int) {}, c);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Wert von quadratDesSchalters nicht berechnet: kaputt$")));
        c.read(schalterProvider.notifier()).setze(1);
        QCOMPARE(werte, (QList<int>{0, 0}));
        QCOMPARE(gescheitert, 2);
    }
};

QUORVEL_TEST(ProviderFehlerTest)
#include "test_provider_fehler.moc"
