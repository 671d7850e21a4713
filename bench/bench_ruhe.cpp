#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

#include "core/providers/provider.h"
#include "navigation/bereich.h"
#include "navigation/navigationcontroller.h"
#include "shell/shell.h"
#include "support/demo/demorouten.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"
#include "support/widgets.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

using namespace quorvel;

namespace {

constexpr qint64 tickMs = 25'000;
constexpr int stilleMs = 1000;
// The time given a tick: the demo server in this process answers within it.
constexpr int tickFensterMs = 1000;

// The processor time of the calling thread so far, in nanoseconds.
qint64 fadenZeit()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// How often the threads of this process but `ohne` were put on a processor so far: each
// wake-up of a sleeping thread counts one.
qint64 weckrufe(pid_t ohne = 0)
{
    qint64 n = 0;
    const QDir faeden(QStringLiteral("/proc/self/task"));
    for (const QString &faden : faeden.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (faden.toInt() == ohne)
            continue;
        QFile stat(faeden.filePath(faden + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            n += stat.readAll().trimmed().split(' ').value(2).toLongLong();
    }
    return n;
}

// What a window of the event loop took: processor time (all threads, in ns) and wake-ups.
struct Aufwand
{
    qint64 ns = 0;
    qint64 weckrufe = 0;
};

// Now, on this thread: the wake-ups read first, so that reading them is not counted.
Aufwand jetzt()
{
    const qint64 n = weckrufe();
    return {bench::prozessZeit(), n};
}

// Runs the event loop for `ms` on the wall clock; what the process took from `start`, read on
// this thread, to the window's end. The end is read by a thread of its own, which leaves itself
// out and only then ends the loop: a timer ending the window would wake the page once per
// window, which a page that sleeps between its ticks never is, and on a virtual machine a
// wake-up after a second of sleep costs about a millisecond, as much as the whole limit allows.
Aufwand laufe(int ms, Aufwand start)
{
    QEventLoop schleife;
    Aufwand ende;
    std::thread messfaden([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ende = {bench::prozessZeit() - fadenZeit(), weckrufe(pid_t(syscall(SYS_gettid)))};
        QMetaObject::invokeMethod(&schleife, &QEventLoop::quit, Qt::QueuedConnection);
    });
    schleife.exec();
    messfaden.join();
    return {ende.ns - start.ns, ende.weckrufe - start.weckrufe};
}

// A window of `stilleMs` without a tick, the one of three that took the least processor time:
// the first may still finish what came before it (a paint the window system asked for).
Aufwand stille()
{
    Aufwand wenigste = laufe(stilleMs, jetzt());
    for (int i = 1; i < 3; ++i) {
        const Aufwand a = laufe(stilleMs, jetzt());
        if (a.ns < wenigste.ns)
            wenigste = a;
    }
    return wenigste;
}

// The share of one core, in percent, of a page that takes `stilleNs` in `stilleMs` without a
// tick and `tickNs` in a window of `tickFensterMs` with its tick, over a tick's period. A bare
// window measured the same way in the same process shows what is left when nothing wakes.
double anteil(double stilleNs, double tickNs)
{
    const double stilleJeMs = stilleNs / stilleMs;
    return (tickNs + stilleJeMs * double(tickMs - tickFensterMs)) / (double(tickMs) * 1e6) * 100.0;
}

// The signed-in window at a laptop's size against the demo firm's data, in this process; the
// clock moves only when asked to, so a tick comes exactly when the benchmark wants it.
struct DemoFenster
{
    DemoFenster()
    {
        test::richteDemoEin(server);
        angemeldet = sitzung.meldeAn(test::demoNutzerJson());
        if (!angemeldet)
            return;
        shell = std::make_unique<Shell>(nullptr, container);
        shell->resize(1440, 900);
        shell->show();
        warteBisRuhig();
    }

    // Until the page shows what it loaded; false when it did not come to rest.
    bool warteBisRuhig()
    {
        const bool ruhig = test::warteBisRuhig(server, shell.get(), 10000);
        bench::beruhige();
        return ruhig;
    }

    test::FakeUhr uhr;
    test::FakeServer server;
    ProviderContainer container;
    test::Sitzung sitzung{server, container};
    std::unique_ptr<Shell> shell;
    bool angemeldet = false;
};

// An area left alone at 1440 × 900: the processor time of a second without a tick (the least of
// three) with its wake-ups ("weckrufeJeSekunde": 0 for a page that sleeps), and of the tick (25 s
// of the clock, every provider of the page fetched anew from the demo server in this process,
// whose part is counted too) with the rest of its second, and from them "cpuProzent", the share
// of one core the page takes over a tick's period. Nothing polls while it is measured: whether
// the tick was done within its second is looked at afterwards.
void ruhendeSeite(benchmark::State &state)
{
    DemoFenster f;
    if (!f.angemeldet) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    f.container.read(navigationProvider.notifier()).geheZu(Bereich(state.range(0)));
    f.warteBisRuhig();
    f.uhr.vorspulen(tickMs); // the first tick may load what the page asks for later
    f.warteBisRuhig();
    Aufwand ruhe;
    double tickNs = 0;
    for (auto _ : state) {
        ruhe = stille();
        const Aufwand start = jetzt(); // the clock runs the tick's timers at once
        f.uhr.vorspulen(tickMs);
        tickNs = double(laufe(tickFensterMs, start).ns);
        const qsizetype anfragen = f.server.anfragen().size();
        if (!f.warteBisRuhig() || f.server.anfragen().size() != anfragen) {
            state.SkipWithError("Der Tick braucht länger als sein Fenster");
            return;
        }
    }
    const double stilleNs = double(ruhe.ns);
    state.counters["stilleMsJeSekunde"] = stilleNs / stilleMs * 1000.0 / 1e6;
    state.counters["weckrufeJeSekunde"] = double(ruhe.weckrufe) * 1000.0 / stilleMs;
    state.counters["tickMs"] = (tickNs - stilleNs / stilleMs * tickFensterMs) / 1e6;
    state.counters["cpuProzent"] = anteil(stilleNs, tickNs);
    state.SetLabel(bereichSchluessel(Bereich(state.range(0))).toStdString());
}
BENCHMARK(ruhendeSeite)->Unit(benchmark::kMillisecond)->Iterations(1)->DenseRange(0, int(bereiche.size()) - 1);

// The floor: a bare Qt window of the same size in this process, left alone as long.
void ruhendesLeerfenster(benchmark::State &state)
{
    QWidget fenster;
    fenster.resize(1440, 900);
    fenster.show();
    bench::beruhigeGanz();
    Aufwand ruhe;
    double tickNs = 0;
    for (auto _ : state) {
        ruhe = stille();
        tickNs = double(laufe(tickFensterMs, jetzt()).ns);
    }
    const double stilleNs = double(ruhe.ns);
    state.counters["stilleMsJeSekunde"] = stilleNs / stilleMs * 1000.0 / 1e6;
    state.counters["weckrufeJeSekunde"] = double(ruhe.weckrufe) * 1000.0 / stilleMs;
    state.counters["cpuProzent"] = anteil(stilleNs, tickNs);
}
BENCHMARK(ruhendesLeerfenster)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool ruheBegrenzt = [] {
    for (const BereichDaten &b : bereiche) {
        const std::string was = "Ruhe, " + b.label.toString().toStdString() + ": CPU zwischen den Ticks";
        const std::string messung = "ruhendeSeite/" + std::to_string(int(b.bereich));
        bench::begrenze({.was = was, .messung = messung, .mass = "cpuProzent", .hoechstens = 0.1, .einheit = "%"});
        bench::vergleiche({.was = was + ", zum leeren Fenster",
                           .messung = messung,
                           .boden = "ruhendesLeerfenster",
                           .mass = "cpuProzent",
                           .einheit = "%"});
    }
    return true;
}();

} // namespace
