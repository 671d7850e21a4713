#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/storage/schluesselbund.h"
#include "core/storage/storage_providers.h"
#include "core/ui/zeilenstapel.h"
#include "features/projekte/models/projekt.h"
#include "features/projekte/presentation/projekt_liste.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A page of 100 projects of the list as the server sends it.
const QByteArray &projektSeite()
{
    static const QByteArray json = [] {
        static const char *const status[] = {"angebot", "option", "bestaetigt", "kommissioniert", "unterwegs"};
        QByteArray text = "{\"projekte\":[";
        for (int i = 0; i < 100; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            text += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"number\":\"P-2026-" + n
                + "\",\"name\":\"Stadtfest Kassel " + n + "\",\"status\":\"" + status[i % 5] + "\",\"company\":\"Kunde "
                + QByteArray::number(i % 37) + " GmbH\"" + (i % 3 ? ",\"location\":\"Halle " + n + ", Kiel\"" : "")
                + ",\"reserve_start\":\"2026-06-0" + QByteArray::number(i % 9 + 1) + "\",\"reserve_end\":\"2026-06-1"
                + QByteArray::number(i % 9) + "\"}";
        }
        return text + "],\"seite\":1,\"seiten\":12,\"gesamt\":1180,\"status_liste\":[\"angebot\",\"option\",\"bestaetigt\"]}";
    }();
    return json;
}

// The floor: decoding the page and reading its 100 projects.
void projektSeiteLesen(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjekteSeite::fromJson(JsonWert::ausJson(projektSeite())).projekte.size());
}
BENCHMARK(projektSeiteLesen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The area "Projekte" in a window of a laptop's size, its page answered from memory.
struct Projektseite
{
    ProviderContainer container;
    QWidget fenster;
    int abrufe = 0;

    Projektseite()
    {
        container.ueberschreibe(schluesselbundProvider,
                                std::shared_ptr<Schluesselbund>(std::make_shared<SpeicherSchluesselbund>()));
        container.ueberschreibe(projektListeProvider, [this](Ref ref) -> QCoro::Task<ProjekteSeite> {
            (void)ref.watch(projektFilterProvider);
            ++abrufe;
            co_return ProjekteSeite::fromJson(JsonWert::ausJson(projektSeite()));
        });
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new ProjektListe(nullptr, container));
        fenster.resize(1100, 720);
        fenster.show();
        warte(1);
        bench::beruhigeGanz();
    }

    // Until the page was read `n` times and what it brought is shown.
    void warte(int n)
    {
        const auto fertig = [this, n] {
            const ZeilenStapel *stapel = fenster.findChild<ZeilenStapel *>();
            const auto wert = container.read(projektListeProvider);
            return abrufe >= n && stapel && !stapel->gebauteZeilen().isEmpty() && wert.hasValue() && !wert.isLoading();
        };
        do
            bench::beruhige();
        while (!fertig());
    }
};

// A tick with an unchanged page: read again and handed to the shown list, with what the event
// loop does after it (a change would be laid out and painted there). Counts, for the last tick,
// the rows built or filled anew ("erneuerteZeilen"), the widgets made ("neueWidgets"), the
// layouts asked for ("layouts") and the widgets painted ("gemalt"): nothing changed, so 0 is
// right for each. Looking at the rows is not timed.
void projektListeTickUnveraendert(benchmark::State &state)
{
    Projektseite seite;
    int erneuert = 0;
    int neu = 0;
    int layouts = 0;
    int gemalt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bench::ZeilenAbdruck vorher(&seite.fenster);
        const bench::Ereignisse ereignisse;
        state.ResumeTiming();
        const int n = seite.abrufe + 1;
        seite.container.invalidate(projektListeProvider);
        seite.warte(n);
        bench::beruhige();
        neu = ereignisse.neueWidgets;
        layouts = ereignisse.layouts;
        gemalt = ereignisse.gemalt;
        state.PauseTiming();
        erneuert = bench::ZeilenAbdruck(&seite.fenster).erneuertSeit(vorher);
        state.ResumeTiming();
    }
    state.counters["erneuerteZeilen"] = erneuert;
    state.counters["neueWidgets"] = neu;
    state.counters["layouts"] = layouts;
    state.counters["gemalt"] = gemalt;
}
BENCHMARK(projektListeTickUnveraendert)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

[[maybe_unused]] const bool projektListeVerglichen = bench::vergleiche({.was = "Projektliste (100): Tick mit denselben Daten, zum Lesen",
                                                                        .messung = "projektListeTickUnveraendert",
                                                                        .boden = "projektSeiteLesen",
                                                                        .ziel = 2});
[[maybe_unused]] const bool projektListeBegrenzt = bench::begrenze({.was = "Projektliste (100): Tick mit denselben Daten, erneuerte Zeilen",
                                                                    .messung = "projektListeTickUnveraendert",
                                                                    .mass = "erneuerteZeilen",
                                                                    .hoechstens = 1,
                                                                    .einheit = "Zeilen"});

} // namespace
