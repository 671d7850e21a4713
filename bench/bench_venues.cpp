#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/storage/schluesselbund.h"
#include "core/storage/storage_providers.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/zeilenstapel.h"
#include "features/venues/models/venue.h"
#include "features/venues/presentation/venue_providers.h"
#include "features/venues/presentation/venues_inhalt.h"

#include <QApplication>
#include <QVBoxLayout>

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

// The venue area in a window of a laptop's size, its list answered from memory by the filter.
struct Venueseite
{
    ProviderContainer container;
    QWidget fenster;
    VenuesInhalt *inhalt;

    Venueseite()
    {
        container.ueberschreibe(schluesselbundProvider,
                                std::shared_ptr<Schluesselbund>(std::make_shared<SpeicherSchluesselbund>()));
        container.ueberschreibe(venueListeProvider, [](Ref ref) -> QCoro::Task<VenueSeite> {
            const VenueFilter filter = ref.watch(venueFilterProvider);
            co_return VenueSeite::fromJson(JsonWert::ausJson(antwort(filter.stillgelegte)));
        });
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        inhalt = new VenuesInhalt(nullptr, container);
        layout->addWidget(inhalt);
        fenster.resize(1100, 720);
        fenster.show();
        zeigeBis(false);
    }

    // Until the page shows the answer for `stillgelegte`, painted; the rows built.
    int zeigeBis(bool stillgelegte)
    {
        const auto fertig = [this, stillgelegte] {
            const ZeilenStapel *stapel = inhalt->tabelle()->zeilen();
            const auto wert = container.read(venueListeProvider);
            return stapel && !stapel->gebauteZeilen().isEmpty() && wert.hasValue() && !wert.isLoading()
                && container.read(venueFilterProvider).stillgelegte == stillgelegte;
        };
        do
            bench::beruhige();
        while (!fertig());
        fenster.repaint();
        return int(inhalt->tabelle()->zeilen()->gebauteZeilen().size());
    }
};

// From the answer to the painted page: read by the list provider, shown by the venue area, only
// the rows in view built.
void venueSeiteGezeigt(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state) {
        Venueseite s;
        gebaut = int(s.inhalt->tabelle()->zeilen()->gebauteZeilen().size());
    }
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(venueSeiteGezeigt)->Unit(benchmark::kMillisecond);

// The shown page after the box "stillgelegte zeigen" changed: the page fetched anew, rows kept by
// their id and only those that show something new filled again.
void venueSeiteNachFilter(benchmark::State &state)
{
    Venueseite s;
    bool stillgelegte = false;
    int gebaut = 0;
    for (auto _ : state) {
        stillgelegte = !stillgelegte;
        s.container.read(venueFilterProvider.notifier()).setze({.stillgelegte = stillgelegte});
        gebaut = s.zeigeBis(stillgelegte);
    }
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(venueSeiteNachFilter)->Unit(benchmark::kMillisecond);

} // namespace
