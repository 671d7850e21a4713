#include "bench_tabellenseite.h"

#include "core/json/jsonwert.h"
#include "features/belege/models/beleg.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/belege_inhalt.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// The unpaged list of 2,000 documents as the server sends it, of every kind and status.
const QByteArray &zweitausendBelege()
{
    static const QByteArray text = [] {
        static const char *arten[] = {"angebot", "auftragsbestaetigung", "rechnung", "lieferschein", "packliste"};
        static const char *status[] = {"final", "versendet", "angenommen", "bezahlt", "storniert"};
        QByteArray t = "{\"belege\":[";
        for (int i = 0; i < 2000; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            t += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"project_id\":" + QByteArray::number(1000 + i % 90)
                + ",\"type\":\"" + arten[i % 5] + "\",\"number\":\"RE-2026-" + n + "\",\"status\":\"" + status[i % 5]
                + "\",\"doc_date\":\"2026-02-" + QByteArray::number(10 + i % 18) + "\",\"total_net\":"
                + QByteArray::number(100.0 + i * 3.5) + ",\"total_gross\":" + QByteArray::number(119.0 + i * 4.165)
                + ",\"company\":\"Kunde " + n + " GmbH\",\"project_number\":\"P-2026-" + QByteArray::number(i % 90)
                + "\",\"project_name\":\"Veranstaltung " + QByteArray::number(i % 90) + "\"}";
        }
        return t + "]}";
    }();
    return text;
}

// The floor: decoding the list and reading its 2,000 records.
void belegeLesen(benchmark::State &state)
{
    for (auto _ : state) {
        const BelegListe liste = BelegListe::fromJson(JsonWert::ausJson(zweitausendBelege()));
        benchmark::DoNotOptimize(liste.belege.size());
    }
}
BENCHMARK(belegeLesen)->Unit(benchmark::kMillisecond);

// The documents area in a window of a laptop's size, its list answered from memory.
struct BelegeSeite : bench::TabellenSeite<BelegeInhalt, BelegListe, BelegFilterController>
{
    BelegeSeite() : TabellenSeite(belegListeProvider, belegFilterProvider, &zweitausendBelege, {1100, 720}) {}
};

// From the answer to the painted area: read by the list provider, only the rows in view built.
void belegeGezeigt(benchmark::State &state)
{
    bench::seiteGezeigt<BelegeSeite>(state);
}
BENCHMARK(belegeGezeigt)->Unit(benchmark::kMillisecond);

// The shown area after a tick that brings the same list: fetched and read anew, rows kept.
void belegeTick(benchmark::State &state)
{
    bench::seiteTick<BelegeSeite>(state);
}
BENCHMARK(belegeTick)->Unit(benchmark::kMillisecond);

} // namespace
