#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/storage/schluesselbund.h"
#include "core/storage/storage_providers.h"
#include "core/ui/zeilenstapel.h"
#include "features/belege/models/beleg.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/belege_inhalt.h"

#include <benchmark/benchmark.h>

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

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
struct BelegeSeite
{
    BelegeSeite()
    {
        container.ueberschreibe(schluesselbundProvider,
                                std::shared_ptr<Schluesselbund>(std::make_shared<SpeicherSchluesselbund>()));
        container.ueberschreibe(belegListeProvider, [this](Ref ref) -> QCoro::Task<BelegListe> {
            (void)ref.watch(belegFilterProvider);
            ++abrufe;
            co_return BelegListe::fromJson(JsonWert::ausJson(zweitausendBelege()));
        });
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        inhalt = new BelegeInhalt(nullptr, container);
        layout->addWidget(inhalt);
        fenster.resize(1100, 720);
        fenster.show();
        warte(1);
    }

    // Waits until the list was fetched `n` times and the page shows it, painted.
    void warte(int n)
    {
        const auto fertig = [this, n] {
            const ZeilenStapel *stapel = inhalt->findChild<ZeilenStapel *>();
            const auto wert = container.read(belegListeProvider);
            return abrufe >= n && stapel && !stapel->gebauteZeilen().isEmpty() && wert.hasValue() && !wert.isLoading();
        };
        do
            bench::beruhige();
        while (!fertig());
        fenster.repaint();
    }

    int gebaut() const { return int(inhalt->findChild<ZeilenStapel *>()->gebauteZeilen().size()); }

    ProviderContainer container;
    QWidget fenster;
    BelegeInhalt *inhalt = nullptr;
    int abrufe = 0;
};

// From the answer to the painted area: read by the list provider, only the rows in view built.
void belegeGezeigt(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state)
        gebaut = BelegeSeite().gebaut();
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(belegeGezeigt)->Unit(benchmark::kMillisecond);

// The shown area after a tick that brings the same list: fetched and read anew, rows kept.
void belegeTick(benchmark::State &state)
{
    BelegeSeite s;
    for (auto _ : state) {
        const int n = s.abrufe + 1;
        s.container.invalidate(belegListeProvider);
        s.warte(n);
    }
    state.counters["gebauteZeilen"] = s.gebaut();
}
BENCHMARK(belegeTick)->Unit(benchmark::kMillisecond);

} // namespace
