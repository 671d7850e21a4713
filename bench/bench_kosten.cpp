#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/ui/feld.h"
#include "core/ui/rollseite.h"
#include "core/ui/zeilenstapel.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/zumietung_karte.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace quorvel;
using namespace quorvel::kosten;

namespace {

constexpr int positionsAnzahl = 300;

// The cost page of a large production: 300 article positions, every third one hired.
const KostenSeite &grosseSeite()
{
    static const KostenSeite seite = [] {
        QByteArray text = "{\"projekt\":{\"id\":42},\"darf_bearbeiten\":true,"
                          "\"lieferanten\":[{\"id\":801,\"name\":\"Rigging Nord\"},{\"id\":802,\"name\":\"Bühnenbau Süd\"}],"
                          "\"ergebnis\":{\"nach_art\":[{\"art\":\"zumietung\",\"betrag\":12500}]},\"positionen\":[";
        for (int i = 0; i < positionsAnzahl; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            const bool gemietet = i % 3 == 0;
            text += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"name\":\"Position " + n
                    + "\",\"quantity\":12,\"factor\":1.5,\"subhire_qty\":" + (gemietet ? "2" : "0")
                    + (gemietet ? ",\"purchase_day_rate\":45,\"supplier_id\":801,\"hat_angebot\":true,\"kosten\":135" : "")
                    + "}";
        }
        text += "]}";
        return KostenSeite::fromJson(JsonWert::ausJson(text).toMap());
    }();
    return seite;
}

// 300 rows of a label and four inputs that `feld` makes, laid out at a page's width.
template<class F>
void zeilenBauen(benchmark::State &state, F feld)
{
    for (auto _ : state) {
        QWidget karte;
        auto *liste = new QVBoxLayout(&karte);
        for (int i = 0; i < positionsAnzahl; ++i) {
            auto *zeile = new QWidget;
            auto *spalte = new QVBoxLayout(zeile);
            spalte->addWidget(new QLabel(QStringLiteral("Position %1").arg(i + 1)));
            for (int f = 0; f < 4; ++f)
                spalte->addWidget(feld());
            liste->addWidget(zeile);
        }
        karte.resize(700, 400);
        karte.layout()->activate();
        bench::beruhige();
    }
}

// The floor: the same number of rows made of bare Qt widgets.
void zumietungNackteZeilen(benchmark::State &state)
{
    zeilenBauen(state, []() -> QWidget * { return new QLineEdit; });
}
BENCHMARK(zumietungNackteZeilen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The floor of the kit: the same rows made of the kit's labelled fields.
void zumietungKitZeilen(benchmark::State &state)
{
    zeilenBauen(state, []() -> QWidget * { return new Feld({.label = QStringLiteral("Feld"), .mitAbstand = false}); });
}
BENCHMARK(zumietungKitZeilen)->Unit(benchmark::kMillisecond);

// The sub-hire card shown as on the cost page, in a scrolling column of a window of 700 × 900.
struct ZumietFenster
{
    explicit ZumietFenster(ProviderContainer &container)
    {
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        karte = new ZumietungKarte(grosseSeite(), {}, container);
        layout->addWidget(new RollSeite(karte));
        fenster.resize(700, 900);
        fenster.show();
        bench::beruhige();
    }
    QWidget fenster;
    ZumietungKarte *karte;
};

// Making the sub-hire card for 300 positions, laying it out at a page's width and painting it
// ("gebauteZeilen": the rows built for it).
void zumietungKarteBauen(benchmark::State &state)
{
    ProviderContainer container;
    qint64 gebaut = 0;
    for (auto _ : state) {
        const auto vorher = ZeilenStapel::zaehlung().gebaut;
        ZumietFenster f(container);
        QPixmap bild(f.fenster.size());
        f.fenster.render(&bild);
        benchmark::DoNotOptimize(bild.cacheKey());
        gebaut = qint64(ZeilenStapel::zaehlung().gebaut - vorher);
    }
    state.counters["gebauteZeilen"] = double(gebaut);
}
BENCHMARK(zumietungKarteBauen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A reload whose sub-hire is unchanged: the page is handed to the card in place, no row is made
// anew ("gebauteZeilen": rows built by all reloads, 0).
void zumietungNeuLadenGleich(benchmark::State &state)
{
    ProviderContainer container;
    ZumietFenster f(container);
    const auto gebautVorher = ZeilenStapel::zaehlung().gebaut;
    for (auto _ : state) {
        f.karte->zeige(grosseSeite());
        bench::beruhige();
    }
    state.counters["gebauteZeilen"] = double(ZeilenStapel::zaehlung().gebaut - gebautVorher);
}
BENCHMARK(zumietungNeuLadenGleich)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool zumietungVerglichen = bench::vergleiche({.was = "Zumietung (300 Positionen): Karte gebaut, zu nackten Qt-Zeilen",
                                                                     .messung = "zumietungKarteBauen",
                                                                     .boden = "zumietungNackteZeilen",
                                                                     .ziel = 3});

} // namespace
