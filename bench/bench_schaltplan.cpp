#include "bench_hilfe.h"

#include "core/ui/rollseite.h"
#include "core/ui/zeilenstapel.h"
#include "features/schaltplan/models/schaltplan.h"
#include "features/schaltplan/presentation/pdf_zeile.h"
#include "features/schaltplan/presentation/schaltplan_ansicht.h"

#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvel;

namespace {

constexpr int zeilenJeGeraet = 20;

// A plan of `geraete` devices with 20 connectors each (150 devices: 3,000 patch rows).
SchaltplanDetail plan(int geraete)
{
    SchaltplanDetail d;
    d.plan = 1;
    d.name = QStringLiteral("Großbühne");
    d.projekt = 1043;
    d.projektName = QStringLiteral("Stadtfest Kassel");
    d.geaendert = QStringLiteral("2026-03-12");
    for (int g = 0; g < geraete; ++g) {
        PatchBlock b;
        b.name = QStringLiteral("Gerät %1").arg(g + 1);
        b.modell = QStringLiteral("Stagebox 32/16");
        for (int z = 0; z < zeilenJeGeraet; ++z) {
            PatchZeile r;
            r.port = QStringLiteral("In %1").arg(z + 1);
            r.richtung = z % 2 ? QStringLiteral("aus") : QStringLiteral("ein");
            r.gegen = QStringLiteral("Gerät %1 · Out %2").arg((g + 1) % geraete + 1).arg(z + 1);
            r.signal = QStringLiteral("AES50");
            r.stecker = QStringLiteral("XLR 3-pol");
            r.kabel = QStringLiteral("K-%1").arg(g * zeilenJeGeraet + z);
            r.laenge = QStringLiteral("10");
            r.hinweis = z == 3 ? QStringLiteral("Phantomspeisung fehlt") : QString();
            r.schwere = z == 3 ? QStringLiteral("no") : QStringLiteral("ok");
            b.zeilen.append(r);
        }
        d.patchplan.append(b);
    }
    return d;
}

// The plan view as the area shows it, 1000 × 800.
struct Planansicht
{
    std::unique_ptr<SchaltplanAnsicht> ansicht;

    explicit Planansicht(const SchaltplanDetail &d)
    {
        ansicht = std::make_unique<SchaltplanAnsicht>(d, std::make_shared<SchaltplanWahl>(),
                                                      QStringList{QStringLiteral("A4"), QStringLiteral("A1")},
                                                      SchaltplanAnsicht::Aktionen{[] {}, [](SchaltplanBlatt, bool) {}});
        ansicht->resize(1000, 800);
        ansicht->show();
        bench::beruhige();
    }

    QScrollBar *leiste() const
    {
        return ansicht->findChild<RollSeite *>(QStringLiteral("schaltplan-ansicht-rolle"))->verticalScrollBar();
    }
    int gebaut() const { return int(ansicht->bloecke()->gebauteZeilen().size()); }
};

// The floor: a plan of 5 devices (100 rows), about one screen, shown.
void schaltplanEinBildschirm(benchmark::State &state)
{
    const SchaltplanDetail d = plan(5);
    for (auto _ : state) {
        Planansicht p(d);
        benchmark::DoNotOptimize(p.gebaut());
    }
}
BENCHMARK(schaltplanEinBildschirm)->Unit(benchmark::kMillisecond);

// The plan of 150 devices and 3,000 rows until its first screen shows.
void schaltplanErsterBildschirm(benchmark::State &state)
{
    const SchaltplanDetail d = plan(150);
    int gebaut = 0;
    for (auto _ : state) {
        Planansicht p(d);
        gebaut = p.gebaut();
        benchmark::DoNotOptimize(gebaut);
    }
    state.counters["gebauteBloecke"] = gebaut;
}
BENCHMARK(schaltplanErsterBildschirm)->Unit(benchmark::kMillisecond);

// Scrolling through the 150 devices in steps of 120 px (a wheel turn), each step laid out and
// painted; blocks are built as they come into view and dropped far from it.
void schaltplanDurchrollen(benchmark::State &state)
{
    Planansicht p(plan(150));
    QScrollBar *leiste = p.leiste();
    bench::rolleDurch(state, leiste, [&p] { return p.gebaut(); });
}
BENCHMARK(schaltplanDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
