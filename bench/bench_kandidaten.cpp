#include "bench_hilfe.h"
#include "bench_serverfaden.h"
#include "bench_verhaeltnis.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/ui/rollseite.h"
#include "core/ui/zeilenstapel.h"
#include "features/auth/presentation/auth_providers.h"
#include "features/personal/models/kandidat.h"
#include "features/personal/presentation/karten/kandidaten_karte.h"
#include "features/personal/presentation/personal_providers.h"
#include "support/fakeserver.h"
#include "support/sitzung.h"
#include "support/warte.h"

#include <QPixmap>
#include <QtGlobal>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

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
        faden.imFaden([this] {
            sitzung.nutzer(R"({"id":1,"role":"disposition","rechte":["projects.view","projects.edit"]})");
            faden.server().route("GET", kandidatenPfad, [this](const test::FakeServer::Anfrage &) {
                ++m_abrufe;
                return test::FakeServer::Antwort::json(vieleKandidaten());
            });
        });
        container.read(authControllerProvider); // restores the stored session
        angemeldet = test::warteBis(
            [this] { return container.read(authControllerProvider).status == AuthStatus::authenticated; });
    }
    int abrufe() const { return m_abrufe; }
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
    // One tick: the list fetched anew until its answer is read, then what the event loop does
    // with it (a change would be laid out and painted there).
    void tick()
    {
        const int vorher = abrufe();
        container.invalidate(kandidatenProvider(9));
        bench::warteBis(
            [this, vorher] { return abrufe() != vorher && !container.read(kandidatenProvider(9)).isLoading(); });
    }
    bench::ServerFaden faden;
    ProviderContainer container;
    test::Sitzung sitzung{faden.server(), container};
    bool angemeldet = false;

private:
    std::atomic<int> m_abrufe = 0; // counted in the server's thread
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

// A tick with an unchanged list: fetched and read again, handed to the shown card, and what the
// event loop does after it, as in the program. The server runs in a thread of its own and its
// time is left out: "clientMs", the processor time of the client's threads per tick (its own and
// Qt's network thread), is what the user's machine pays ("serverMs": the server's). Nothing
// changed, so a tick builds no row ("gebauteZeilen", over all ticks), makes no widget
// ("neueWidgets"), lays nothing out ("layouts") and paints nothing ("gemalt"), per tick.
void kandidatenTickUnveraendert(benchmark::State &state)
{
    KandidatenBank bank;
    if (!bank.angemeldet) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    QWidget fenster;
    bank.zeige(fenster);
    bench::beruhigeGanz();
    const auto gebautVorher = ZeilenStapel::zaehlung().gebaut;
    const bench::Ereignisse ereignisse;
    qint64 clientNs = 0;
    qint64 serverNs = 0;
    for (auto _ : state) {
        const qint64 server = bank.faden.zeit();
        const qint64 prozess = bench::prozessZeit();
        bank.tick();
        const qint64 beimServer = bank.faden.zeit() - server;
        clientNs += bench::prozessZeit() - prozess - beimServer;
        serverNs += beimServer;
    }
    const double ticks = double(std::max<qint64>(1, state.iterations()));
    state.counters["clientMs"] = double(clientNs) / 1e6 / ticks;
    state.counters["serverMs"] = double(serverNs) / 1e6 / ticks;
    state.counters["gebauteZeilen"] = double(ZeilenStapel::zaehlung().gebaut - gebautVorher);
    state.counters["neueWidgets"] = ereignisse.neueWidgets / ticks;
    state.counters["layouts"] = ereignisse.layouts / ticks;
    state.counters["gemalt"] = ereignisse.gemalt / ticks;
}
BENCHMARK(kandidatenTickUnveraendert)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(50);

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
                                                                          .ziel = 2,
                                                                          .messungMass = "clientMs"});

} // namespace
