#include "bench_listenseite.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/venues/models/venue.h"
#include "features/venues/presentation/venue_providers.h"
#include "features/venues/presentation/venues_inhalt.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvel;
using namespace quorvel::venues;

namespace {

// A page of 500 venues as the server sends it; with `stillgelegte` every tenth one is
// deactivated and lost its position, so that those rows show something new.
QByteArray fuenfhundertVenues(bool stillgelegte)
{
    QByteArray text = "{\"venues\":[";
    for (int i = 0; i < 500; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        const bool aus = stillgelegte && i % 10 == 0;
        text += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"name\":\"Stadthalle " + n + "\",\"street\":\"Hafenstr. "
            + n + "\",\"zip\":\"24103\",\"city\":\"Kiel\",\"country\":\"DE\",\"phone\":\"0431 " + n + "\""
            + (aus || i % 7 == 0 ? QByteArray() : ",\"lat\":54.32" + n + ",\"lng\":10.13" + n)
            + ",\"is_active\":" + (aus ? "0" : "1") + ",\"kontakte\":" + QByteArray::number(i % 4)
            + ",\"fotos\":" + QByteArray::number(i % 5) + ",\"plaene\":" + QByteArray::number(i % 3)
            + ",\"projekte\":" + QByteArray::number(i % 12) + "}";
    }
    return text + "],\"gesamt\":1500,\"seite\":1,\"seiten\":3}";
}

const QByteArray &antwort(bool stillgelegte)
{
    static const QByteArray aktive = fuenfhundertVenues(false);
    static const QByteArray alle = fuenfhundertVenues(true);
    return stillgelegte ? alle : aktive;
}

// The floor: decoding a page and reading its 500 venues.
void venueSeiteLesen(benchmark::State &state)
{
    for (auto _ : state) {
        const VenueSeite seite = VenueSeite::fromJson(JsonWert::ausJson(antwort(false)));
        benchmark::DoNotOptimize(seite.venues.size());
    }
}
BENCHMARK(venueSeiteLesen)->Unit(benchmark::kMillisecond);

// The venue area, its list answered from memory by the box for deactivated venues.
using Venueseite = bench::ListenSeite<VenuesInhalt, VenueSeite, VenueFilterController>;

std::unique_ptr<Venueseite> venueseite()
{
    return std::make_unique<Venueseite>(
        venueListeProvider, venueFilterProvider, [](const VenueFilter &f) -> const QByteArray & { return antwort(f.stillgelegte); },
        [](ProviderContainer &c) { return new VenuesInhalt(nullptr, c); });
}

// From the answer to the painted page: read by the list provider, shown by the venue area, only
// the rows in view built.
void venueSeiteGezeigt(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state)
        gebaut = venueseite()->gebaut();
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(venueSeiteGezeigt)->Unit(benchmark::kMillisecond);

// The shown page after the box "stillgelegte zeigen" changed: the page fetched anew, rows kept by
// their id and only those that show something new filled again.
void venueSeiteNachFilter(benchmark::State &state)
{
    const auto s = venueseite();
    bool stillgelegte = false;
    int gebaut = 0;
    for (auto _ : state) {
        stillgelegte = !stillgelegte;
        gebaut = s->zeige({.stillgelegte = stillgelegte});
    }
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(venueSeiteNachFilter)->Unit(benchmark::kMillisecond);

} // namespace
