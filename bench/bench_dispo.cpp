/*
 * Times the dispatch grid over one generated answer, once built from nothing and once refreshed in
 * place. grosseDispo() makes the JSON text on its first call and returns the same bytes
 * afterwards, so both benchmarks work on equal data. The first makes and destroys a grid in each
 * run from a Dispo read beforehand; the second keeps one shown grid and reads the text again in
 * each run, so only there does decoding count.
 */
#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/dispo/models/dispo.h"
#include "features/dispo/presentation/dispo_gitter.h"

#include <QPixmap>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// The dispatch of a large production: 90 days, 150 rows in three groups, 600 bars.
const QByteArray &grosseDispo()
{
    static const QByteArray json = [] {
        static const char *const arten[] = {"besetzt", "angefragt", "fremd", "gesperrt", "abgesagt", "extern"};
        QByteArray text = "{\"dispo\":{\"zahlen\":{\"offen\":30},\"tage\":[";
        for (int t = 0; t < 90; ++t) {
            const int wt = t % 7;
            // Thirty entries fall to each month and the day stays within 1 to 28, valid in
            // February too: t = 40 gives 2026-02-13, wt 5, and is the one marked as today.
            text += QByteArray(t ? "," : "") + "{\"datum\":\"2026-0" + QByteArray::number(1 + t / 30) + "-"
                + QByteArray::number(1 + t % 28).rightJustified(2, '0') + "\",\"wt\":" + QByteArray::number(wt)
                + ",\"we\":" + (wt == 0 || wt == 6 ? "true" : "false") + ",\"heute\":" + (t == 40 ? "true" : "false") + "}";
        }
        text += "]";
        // Runs on across the groups, so ids stay unique: "crew" starts at 51, "extern" at 101.
        int zeile = 0;
        for (const char *gruppe : {"offen", "crew", "extern"}) {
            text += QByteArray(",\"") + gruppe + "\":[";
            for (int i = 0; i < 50; ++i, ++zeile) {
                const QByteArray n = QByteArray::number(zeile + 1);
                text += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"name\":\"Person " + n
                    + "\",\"rolle\":\"Licht\",\"spuren\":2,\"link\":\"freelancer/" + n + "\",\"bloecke\":[";
                for (int b = 0; b < 4; ++b) {
                    // At most 83, and the longest bar adds 4, so each ends within the 90 days. Row
                    // 12, bar 3: (84 + 66) % 84 = 66, hence "bis" 70.
                    const int von = (zeile * 7 + b * 22) % 84;
                    text += QByteArray(b ? "," : "") + "{\"von\":" + QByteArray::number(von) + ",\"bis\":"
                        + QByteArray::number(von + 1 + b % 4) + ",\"art\":\"" + arten[(zeile + b) % 6]
                        + "\",\"titel\":\"Einsatz " + QByteArray::number(b) + "\",\"zeit\":\"08:00–18:00\",\"spur\":"
                        + QByteArray::number(b % 2) + ",\"kollision\":" + (b == 3 ? "true" : "false")
                        + ",\"link\":\"personal/" + n + "\"}";
                }
                text += "]}";
            }
            text += "]";
        }
        text += "}}";
        return text;
    }();
    return json;
}

// Reading the answer, building the grid with its 600 bars and painting it whole.
void dispoBauenUndMalen(benchmark::State &state)
{
    ProviderContainer container;
    // Read before the loop, so the timed runs hold building, layout, painting and the grid's
    // destruction, but no decoding.
    const Dispo dispo = Dispo::fromJson(JsonWert::ausJson(grosseDispo()));
    for (auto _ : state) {
        DispoGitter gitter(7, nullptr, container);
        gitter.zeige(dispo);
        // The height comes from the filled grid, hence after zeige(), so that render() below
        // covers all rows and not just a screenful.
        gitter.resize(1400, gitter.sizeHint().height());
        gitter.show();
        bench::beruhige();
        QPixmap bild(gitter.size());
        gitter.render(&bild);
        benchmark::DoNotOptimize(bild.cacheKey());
    }
}
BENCHMARK(dispoBauenUndMalen)->Unit(benchmark::kMillisecond);

// A tick with unchanged data: the answer read again and handed to the shown grid.
void dispoTickUnveraendert(benchmark::State &state)
{
    ProviderContainer container;
    DispoGitter gitter(7, nullptr, container);
    // The first filling, layout and painting happen before the loop and are not timed.
    gitter.zeige(Dispo::fromJson(JsonWert::ausJson(grosseDispo())));
    gitter.resize(1400, gitter.sizeHint().height());
    gitter.show();
    bench::beruhige();
    for (auto _ : state) {
        // Decoded anew each time, so the grid gets a fresh object with equal content, as after a
        // real fetch.
        gitter.zeige(Dispo::fromJson(JsonWert::ausJson(grosseDispo())));
        bench::beruhige();
    }
}
BENCHMARK(dispoTickUnveraendert)->Unit(benchmark::kMillisecond);

} // namespace
