#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

#include "core/providers/provider.h"
#include "core/ui/ladekreis.h"
#include "navigation/bereich.h"
#include "navigation/navigationcontroller.h"
#include "shell/shell.h"
#include "support/demo/demorouten.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace quorvel;

namespace {

constexpr qint64 tickMs = 25'000;
constexpr int stilleMs = 1000;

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

    bool dreht() const
    {
        for (const Ladekreis *k : shell->findChildren<Ladekreis *>()) {
            if (k->isVisible())
                return true;
        }
        return false;
    }

    // Until the page shows what it loaded: no spinner and no new request for a while.
    void warteBisRuhig()
    {
        QElapsedTimer zeit;
        zeit.start();
        qsizetype bisher = -1;
        int ruhig = 0;
        while (zeit.elapsed() < 10000 && ruhig < 3) {
            laufe(15);
            const qsizetype anfragen = server.anfragen().size();
            ruhig = anfragen == bisher && !dreht() ? ruhig + 1 : 0;
            bisher = anfragen;
        }
        bench::beruhige();
    }

    // Runs the event loop for `ms` on the wall clock.
    static void laufe(int ms)
    {
        QEventLoop schleife;
        QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
        schleife.exec();
    }

    test::FakeUhr uhr;
    test::FakeServer server;
    ProviderContainer container;
    test::Sitzung sitzung{server, container};
    std::unique_ptr<Shell> shell;
    bool angemeldet = false;
};

// An area left alone at 1440 × 900: the processor time of a second without a tick and of one
// tick (25 s of the clock, every provider of the page fetched anew from the demo server in this
// process, whose part is counted too), and from them "cpuProzent", the share of one core the
// page takes between its ticks.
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
        qint64 start = bench::prozessZeit();
        DemoFenster::laufe(stilleMs);
        stilleNs = double(bench::prozessZeit() - start);
        start = bench::prozessZeit();
        f.uhr.vorspulen(tickMs);
        f.warteBisRuhig();
        tickNs = double(bench::prozessZeit() - start);
    }
    const double jeSekunde = stilleNs / (stilleMs / 1000.0);
    state.counters["stilleMsJeSekunde"] = jeSekunde / 1e6;
    state.counters["tickMs"] = tickNs / 1e6;
    state.counters["cpuProzent"] = (tickNs + jeSekunde * tickMs / 1000.0) / (tickMs * 1e6) * 100.0;
    state.SetLabel(bereichSchluessel(Bereich(state.range(0))).toStdString());
}
BENCHMARK(ruhendeSeite)->Unit(benchmark::kMillisecond)->Iterations(1)->DenseRange(0, int(bereiche.size()) - 1);

[[maybe_unused]] const bool ruheBegrenzt = [] {
    for (const BereichDaten &b : bereiche) {
        bench::begrenze({.was = "Ruhe, " + b.label.toString().toStdString() + ": CPU zwischen den Ticks",
                         .messung = "ruhendeSeite/" + std::to_string(int(b.bereich)),
                         .mass = "cpuProzent",
                         .hoechstens = 0.1,
                         .einheit = "%"});
    }
    return true;
}();

} // namespace
