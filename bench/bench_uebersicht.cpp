/*
 * Measures two costs of a dashboard refresh on one generated JSON answer: parsing it into the
 * model, and handing the parsed model to a projects widget that already shows it. Both benchmarks
 * take the same text, which is built once on first use and then shared by reference. The second
 * one parses before its loop, so its times hold no JSON work.
 */
#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/uebersicht/models/uebersicht.h"
#include "features/uebersicht/presentation/uebersicht_projekte.h"

#include <QScrollArea>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A dashboard answer of a large firm: 300 projects with their progress and 150 crew rows.
const QByteArray &grosseUebersicht()
{
    static const QByteArray json = [] {
        static const char *const gruppen[] = {"vorbereitung", "laufend", "fertig"};
        QByteArray text = "{\"gruss\":\"Guten Morgen\",\"benutzer\":\"Lena Berg\",\"heute\":\"2026-12-15\","
                          "\"zahlen\":{\"laufend\":\"7\",\"plaetze_30\":150,\"besetzt_30\":121},\"projekte\":[";
        // The index sets the variety: i % 3 puts 100 projects in each group, and i % 9 is a single
        // digit, so the days stay within 10 to 18 and 20 to 28. The percentage runs from 0 to 119,
        // so some values exceed 100.
        for (int i = 0; i < 300; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            // Starting from a QByteArray makes each + a concatenation; two string literals cannot
            // be added.
            text += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"number\":\"P-" + n + "\",\"name\":\"Produktion " + n
                + "\",\"kunde\":\"Kunde " + n + "\",\"status\":\"bestaetigt\",\"gruppe\":\"" + gruppen[i % 3]
                + "\",\"von\":\"2026-12-1" + QByteArray::number(i % 9) + "\",\"bis\":\"2026-12-2" + QByteArray::number(i % 9)
                + "\",\"ort\":\"Halle " + n + "\",\"stand\":{\"prozent\":\"" + QByteArray::number(i % 120)
                + "\",\"offen\":[\"Positionen\",\"Personal\",\"Zeiten\"]}}";
        }
        text += "],\"crew\":[";
        for (int i = 0; i < 150; ++i) {
            // n runs from 1 to 150, so each crew row's pid and project name match a generated
            // project.
            const QByteArray n = QByteArray::number(i + 1);
            text += QByteArray(i ? "," : "") + "{\"name\":\"Person " + n + "\",\"offen\":" + (i % 5 ? "false" : "true")
                + ",\"funktion\":\"Technik\",\"gewerk\":\"Ton\",\"projekt\":\"Produktion " + n + "\",\"pid\":" + n
                + ",\"von\":\"2026-12-16\",\"bis\":\"2026-12-18\"}";
        }
        text += "]}";
        return text;
    }();
    return json;
}

// Decoding the answer and reading it into the model, as every tick does.
void uebersichtLesen(benchmark::State &state)
{
    // Fetched before the loop, so building the text is not timed.
    const QByteArray &json = grosseUebersicht();
    for (auto _ : state) {
        const Uebersicht u = Uebersicht::fromJson(JsonWert::ausJson(json));
        benchmark::DoNotOptimize(u.projekte.size());
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(uebersichtLesen)->Unit(benchmark::kMillisecond);

// A tick with unchanged data: the answer handed to the shown projects list in place.
void uebersichtTickInPlace(benchmark::State &state)
{
    ProviderContainer container;
    const Uebersicht u = Uebersicht::fromJson(JsonWert::ausJson(grosseUebersicht()));
    // Declared after the container and therefore destroyed first, taking the list it owns with it
    // while the container still exists.
    QScrollArea roll;
    auto *projekte = new uebersicht::Projekte(container);
    roll.setWidgetResizable(true);
    roll.setWidget(projekte);
    roll.resize(1200, 800);
    // The first fill happens outside the timing; the loop only repeats it with the same model.
    projekte->zeige(u);
    roll.show();
    bench::beruhige();
    for (auto _ : state) {
        projekte->zeige(u);
        bench::beruhige();
    }
}
BENCHMARK(uebersichtTickInPlace)->Unit(benchmark::kMillisecond);

} // namespace
