#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/ui/rollseite.h"
#include "core/ui/zeilenstapel.h"
#include "features/personal/models/kandidat.h"
#include "features/personal/presentation/karten/kandidaten_karte.h"
#include "features/personal/presentation/personal_providers.h"
#include "support/fakeserver.h"
#include "support/sitzung.h"

#include <QPixmap>
#include <QtGlobal>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

constexpr int kandidatenAnzahl = 300;
const QString kandidatenPfad = QStringLiteral("/api/v1/personal/9/kandidaten");

// 300 freelancers for one demand, each with a few marks.
const QByteArray &vieleKandidaten()
{
    static const QByteArray json = [] {
        QByteArray text = "{\"hat_zeiten\":true,\"kandidaten\":[";
        for (int i = 0; i < kandidatenAnzahl; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            text += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"first_name\":\"Vorname" + n
                + "\",\"last_name\":\"Nachname\",\"city\":\"Kassel\",\"distance_km\":" + QByteArray::number(i % 400)
                + ",\"day_rate\":" + QByteArray::number(300 + i % 200) + ",\"gewerk_passt\":" + (i % 3 ? "true" : "false")
                + ",\"schon_gefragt\":" + (i % 7 ? "false" : "true") + ",\"ohne_zugang\":false,\"abwesend\":[],"
                + "\"belegt\":[" + (i % 5 ? "" : "{\"number\":\"P-1051\",\"name\":\"Messe\"}") + "]}";
        }
        text += "]}";
        return text;
    }();
    return json;
}

// The floor: decoding and reading the answer.
void kandidatenLesen(benchmark::State &state)
{
    for (auto _ : state) {
        const KandidatenResult liste = KandidatenResult::fromJson(JsonWert::ausJson(vieleKandidaten()));
        benchmark::DoNotOptimize(liste.kandidaten.size());
    }
}
BENCHMARK(kandidatenLesen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

struct KandidatenBank
{
    KandidatenBank()
    {
        angemeldet = sitzung.meldeAn(R"({"id":1,"role":"disposition","rechte":["projects.view","projects.edit"]})");
        server.route("GET", kandidatenPfad, test::FakeServer::Antwort::json(vieleKandidaten()));
    }
    int abrufe() const
    {
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.pfad == kandidatenPfad;
        return n;
    }
    // Shows the card in `fenster` as the demand's page does, in a scrolling column, and waits
    // until its rows are there.
    KandidatenKarte *zeige(QWidget &fenster)
    {
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *karte = new KandidatenKarte(7, 9, nullptr, container);
        layout->addWidget(new RollSeite(karte));
        fenster.resize(760, 900);
        fenster.show();
        bench::warteBis([karte] { return karte->findChild<QWidget *>(QStringLiteral("kandidat-1")) != nullptr; });
        return karte;
    }
    test::FakeServer server;
    ProviderContainer container;
    test::Sitzung sitzung{server, container};
    bool angemeldet = false;
};

// From the answer of a local fake server to the painted card with its 300 candidates, in a window
// of 760 × 900 ("gebauteZeilen": the rows built for it).
void kandidatenKarteGezeigt(benchmark::State &state)
{
    KandidatenBank bank;
    if (!bank.angemeldet) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    qint64 gebaut = 0;
    for (auto _ : state) {
        const auto vorher = ZeilenStapel::zaehlung().gebaut;
        QWidget fenster;
        bank.zeige(fenster);
        bench::beruhige();
        QPixmap bild(fenster.size());
        fenster.render(&bild);
        benchmark::DoNotOptimize(bild.cacheKey());
        gebaut = qint64(ZeilenStapel::zaehlung().gebaut - vorher);
    }
    state.counters["gebauteZeilen"] = double(gebaut);
}
BENCHMARK(kandidatenKarteGezeigt)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(10);

// A tick with an unchanged list: fetched and read again, handed to the shown card, which keeps
// every row ("gebauteZeilen": rows built by all ticks, 0).
void kandidatenTickUnveraendert(benchmark::State &state)
{
    KandidatenBank bank;
    if (!bank.angemeldet) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    QWidget fenster;
    bank.zeige(fenster);
    const auto gebautVorher = ZeilenStapel::zaehlung().gebaut;
    for (auto _ : state) {
        const int vorher = bank.abrufe();
        bank.container.invalidate(kandidatenProvider(9));
        bench::warteBis([&bank, vorher] {
            return bank.abrufe() != vorher && !bank.container.read(kandidatenProvider(9)).isLoading();
        });
        fenster.repaint();
    }
    state.counters["gebauteZeilen"] = double(ZeilenStapel::zaehlung().gebaut - gebautVorher);
}
BENCHMARK(kandidatenTickUnveraendert)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(10);

[[maybe_unused]] const bool kandidatenGezeigtVerglichen = bench::vergleiche({.was = "300 Kandidaten: Antwort bis gemalt, zum Lesen",
                                                                             .messung = "kandidatenKarteGezeigt",
                                                                             .boden = "kandidatenLesen"});
[[maybe_unused]] const bool kandidatenGezeigtBegrenzt = bench::begrenze({.was = "300 Kandidaten: Antwort bis gemalt",
                                                                         .messung = "kandidatenKarteGezeigt",
                                                                         .mass = "",
                                                                         .hoechstens = 50});
[[maybe_unused]] const bool kandidatenTickVerglichen = bench::vergleiche({.was = "300 Kandidaten: Tick mit derselben Liste, zum Lesen",
                                                                          .messung = "kandidatenTickUnveraendert",
                                                                          .boden = "kandidatenLesen",
                                                                          .ziel = 2});

} // namespace
