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

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace quorvel;

namespace {

constexpr qint64 tickMs = 25'000;
constexpr int stilleMs = 1000;
// The time given a tick: the demo server in this process answers within it.
constexpr int tickFensterMs = 1000;

// Runs the event loop for `ms` on the wall clock; the processor time it took (all threads of
// the process), in ns.
qint64 laufe(int ms)
{
    const qint64 start = bench::prozessZeit();
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
    return bench::prozessZeit() - start;
}

// The processor time of a window of `stilleMs` without a tick, the least of three: the first
// may still finish what came before it (a paint the window system asked for).
qint64 stille()
{
    qint64 wenigste = laufe(stilleMs);
    for (int i = 1; i < 3; ++i)
        wenigste = std::min(wenigste, laufe(stilleMs));
    return wenigste;
}

// The share of one core, in percent, of a page that takes `stilleNs` in `stilleMs` without a
// tick and `tickNs` in a window of `tickFensterMs` with its tick, over a tick's period. Even a
// bare window's event loop costs a little for each wake-up (on a virtual machine noticeably),
// which is why each page is set against one in the same process.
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
// three) and of a second with one tick (25 s of the clock, every provider of the page fetched anew from the
// demo server in this process, whose part is counted too), and from them "cpuProzent", the
// share of one core the page takes over a tick's period. Nothing polls while it is measured:
// whether the tick was done within its second is looked at afterwards.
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
    double stilleNs = 0;
    double tickNs = 0;
    for (auto _ : state) {
        stilleNs = double(stille());
        f.uhr.vorspulen(tickMs);
        tickNs = double(laufe(tickFensterMs));
        const qsizetype anfragen = f.server.anfragen().size();
        if (!f.warteBisRuhig() || f.server.anfragen().size() != anfragen) {
            state.SkipWithError("Der Tick braucht länger als sein Fenster");
            return;
        }
    }
    state.counters["stilleMsJeSekunde"] = stilleNs / stilleMs * 1000.0 / 1e6;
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
    double stilleNs = 0;
    double tickNs = 0;
    for (auto _ : state) {
        stilleNs = double(stille());
        tickNs = double(laufe(tickFensterMs));
    }
    state.counters["stilleMsJeSekunde"] = stilleNs / stilleMs * 1000.0 / 1e6;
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
