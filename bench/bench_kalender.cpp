#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/zeitplan/models/kalender.h"
#include "features/zeitplan/presentation/kalender_detail.h"
#include "features/zeitplan/presentation/kalender_diagramm.h"
#include "features/zeitplan/presentation/kalender_raster.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A calendar of 90 days with 200 rows of 10 bars each, as the server sends it.
JsonWert zweihundertZeilen()
{
    const QDate von(2026, 3, 1);
    const auto iso = [&](int tag) { return von.addDays(tag).toString(Qt::ISODate); };
    JsonListe zeilen;
    for (int z = 0; z < 200; ++z) {
        JsonListe einsaetze;
        for (int b = 0; b < 10; ++b) {
            const int start = b * 9 + z % 3;
            einsaetze.append(JsonWert::objekt({{"von", iso(start)}, {"bis", iso(start + 5)}, {"frei", (z + b) % 7 - 2},
                                               {"eigen", 4}, {"fremd", 2}, {"was", "Verleih"}}));
        }
        zeilen.append(JsonWert::objekt({{"typ", z % 4 ? "material" : "personal"},
                                        {"name", QStringLiteral("Zeile %1").arg(z)},
                                        {"unter", "Ton"},
                                        {"bestand", 12},
                                        {"einsaetze", einsaetze}}));
    }
    JsonListe phasen;
    for (int p = 0; p < 4; ++p)
        phasen.append(JsonWert::objekt({{"id", p + 1}, {"name", "Phase"}, {"von", iso(p * 20)}, {"bis", iso(p * 20 + 3)},
                                        {"art", p == 2 ? "durch" : "aufbau"}}));
    return JsonWert::objekt({{"projekt", JsonWert::objekt({{"von", iso(0)}, {"bis", iso(89)}, {"heute", iso(30)},
                                                           {"phasen", phasen}})},
                             {"zeilen", zeilen}});
}

// The floor: reading the answer into the calendar.
void kalenderLesen(benchmark::State &state)
{
    const JsonWert json = zweihundertZeilen();
    for (auto _ : state)
        benchmark::DoNotOptimize(Kalender::fromJson(json).zeilen.size());
}
BENCHMARK(kalenderLesen)->Unit(benchmark::kMillisecond);

// The chart as the schedule tab shows it: in a scrolling page 1,200 px wide and 800 high,
// scrolled to the middle of its rows.
struct KalenderSeite
{
    explicit KalenderSeite(const Kalender &kalender)
    {
        diagramm = new KalenderDiagramm(kalender, 1, true, {}, container);
        seite.setWidgetResizable(true);
        seite.setWidget(diagramm);
        seite.resize(1200, 800);
        seite.show();
        bench::beruhige();
        seite.verticalScrollBar()->setValue(seite.verticalScrollBar()->maximum() / 2);
        bench::beruhige();
    }

    ProviderContainer container;
    QScrollArea seite;
    KalenderDiagramm *diagramm;
};

// The full chart built and shown at 1,200 px, until its first paint is done.
void kalenderErsteMalen(benchmark::State &state)
{
    const Kalender kalender = Kalender::fromJson(zweihundertZeilen());
    for (auto _ : state) {
        KalenderSeite s(kalender);
        s.diagramm->detail()->zeilen()->repaint();
    }
}
BENCHMARK(kalenderErsteMalen)->Unit(benchmark::kMillisecond);

// One scroll step of the grid by a day: the strip, the head and the rows repaint.
void kalenderRollen(benchmark::State &state)
{
    KalenderSeite s(Kalender::fromJson(zweihundertZeilen()));
    KalenderDiagramm &diagramm = *s.diagramm;
    QScrollBar *leiste = diagramm.leiste();
    int schritt = 1;
    for (auto _ : state) {
        if (leiste->value() >= leiste->maximum() - 100 || leiste->value() < 100)
            schritt = -schritt;
        diagramm.rolleUm(schritt * diagramm.tagBreite());
        diagramm.detail()->zeilen()->repaint();
        bench::beruhige();
    }
}
BENCHMARK(kalenderRollen)->Unit(benchmark::kMillisecond);

// A tick with unchanged data: read the answer, hand it to the chart in place, repaint.
void kalenderTickUnveraendert(benchmark::State &state)
{
    const JsonWert json = zweihundertZeilen();
    KalenderSeite s(Kalender::fromJson(json));
    KalenderDiagramm &diagramm = *s.diagramm;
    for (auto _ : state) {
        diagramm.setzeKalender(Kalender::fromJson(json));
        diagramm.detail()->zeilen()->repaint();
        bench::beruhige();
    }
}
BENCHMARK(kalenderTickUnveraendert)->Unit(benchmark::kMillisecond);

} // namespace
