#include "bench_listenseite.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/kunden/models/kunde.h"
#include "features/kunden/models/kunden_filter.h"
#include "features/kunden/presentation/kunden_inhalt.h"
#include "features/kunden/presentation/kunden_providers.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvel;

namespace {

// A page of 500 customers as the server sends it; with `stillgelegte` every tenth one is
// deactivated and its discount changed, so that those rows show something new.
QByteArray fuenfhundertKunden(bool stillgelegte)
{
    QByteArray text = "{\"kunden\":[";
    for (int i = 0; i < 500; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        const bool aus = stillgelegte && i % 10 == 0;
        text += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"number\":\"K-" + QByteArray::number(10000 + i)
            + "\",\"company\":\"Veranstaltungstechnik " + n + " GmbH\",\"street\":\"Hafenstr. " + n
            + "\",\"zip\":\"24103\",\"city\":\"Kiel\",\"country\":\"Deutschland\",\"email\":\"kunde" + n
            + "@firma.example\",\"phone\":\"0431 " + n + "\",\"discount_percent\":" + QByteArray::number(aus ? 2.5 : i % 15)
            + ",\"project_count\":" + QByteArray::number(i % 40) + ",\"is_active\":" + (aus ? "0" : "1")
            + ",\"is_supplier\":" + (i % 8 == 0 ? "1" : "0") + ",\"is_private\":0,\"language\":\"de\"}";
    }
    return text + "],\"gesamt\":1500,\"seite\":1,\"seiten\":3}";
}

const QByteArray &antwort(bool stillgelegte)
{
    static const QByteArray aktive = fuenfhundertKunden(false);
    static const QByteArray alle = fuenfhundertKunden(true);
    return stillgelegte ? alle : aktive;
}

// The floor: decoding a page and reading its 500 records.
void kundenSeiteLesen(benchmark::State &state)
{
    for (auto _ : state) {
        const KundenSeite seite = KundenSeite::fromJson(JsonWert::ausJson(antwort(false)));
        benchmark::DoNotOptimize(seite.kunden.size());
    }
}
BENCHMARK(kundenSeiteLesen)->Unit(benchmark::kMillisecond);

// The customer area, its list answered from memory by the box for deactivated records.
using Kundenseite = bench::ListenSeite<KundenInhalt, KundenSeite, KundenFilterController>;

std::unique_ptr<Kundenseite> kundenseite()
{
    return std::make_unique<Kundenseite>(
        kundenListeProvider, kundenFilterProvider, [](const KundenFilter &f) -> const QByteArray & { return antwort(f.stillgelegte); },
        [](ProviderContainer &c) { return new KundenInhalt(false, nullptr, c); });
}

// From the answer to the painted page: read by the list provider, shown by the customer area,
// only the rows in view built.
void kundenSeiteGezeigt(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state)
        gebaut = kundenseite()->gebaut();
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(kundenSeiteGezeigt)->Unit(benchmark::kMillisecond);

// The shown page after the box "stillgelegte zeigen" changed: the page fetched anew, rows kept
// by their id and only those that show something new filled again.
void kundenSeiteNachFilter(benchmark::State &state)
{
    const auto s = kundenseite();
    bool stillgelegte = false;
    int gebaut = 0;
    for (auto _ : state) {
        stillgelegte = !stillgelegte;
        gebaut = s->zeige({.seite = 1, .stillgelegte = stillgelegte});
    }
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(kundenSeiteNachFilter)->Unit(benchmark::kMillisecond);

} // namespace
