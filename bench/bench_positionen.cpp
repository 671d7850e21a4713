#include "bench_positionen_daten.h"

#include "core/json/jsonwert.h"
#include "features/projekte/models/positionenstand.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// Decoding the answer and reading it into the positions model, as every reload does.
void positionenLesen(benchmark::State &state)
{
    const QByteArray &json = bench::positionenListe();
    for (auto _ : state) {
        const PositionenStand stand = PositionenStand::fromJson(JsonWert::ausJson(json));
        benchmark::DoNotOptimize(stand.positionen.size());
    }
    state.SetBytesProcessed(state.iterations() * json.size());
    state.counters["zeilen"] = 2000;
}
BENCHMARK(positionenLesen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// What the table asks of every line once per reload: numbers, shortages and quantities.
void positionenAuswerten(benchmark::State &state)
{
    const PositionenStand stand = PositionenStand::fromJson(JsonWert::ausJson(bench::positionenListe()));
    for (auto _ : state) {
        const QHash<qint64, int> nummern = stand.nummern();
        qint64 summe = nummern.size();
        for (const Position &p : stand.positionen) {
            if (const std::optional<Engpass> e = stand.engpass(p))
                summe += e->fehlt;
            summe += stand.knapp(p) + p.mengeText().size() + p.istDienstAltzeile();
        }
        benchmark::DoNotOptimize(summe);
    }
}
BENCHMARK(positionenAuswerten)->Unit(benchmark::kMillisecond);

} // namespace
