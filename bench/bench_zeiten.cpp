#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/ui/rollseite.h"
#include "core/ui/zeilenstapel.h"
#include "features/personal/models/bedarf.h"
#include "features/personal/presentation/karten/zeiten_karte.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A demand of 90 days, each with a shift (every seventh over midnight).
const QByteArray &neunzigTage()
{
    static const QByteArray json = [] {
        QByteArray text = "{\"id\":9,\"title\":\"Tour\",\"date_from\":\"2026-01-01\",\"date_to\":\"2026-03-31\",\"zeiten\":{";
        const QDate anfang(2026, 1, 1);
        for (int i = 0; i < 90; ++i) {
            const QByteArray tag = anfang.addDays(i).toString(Qt::ISODate).toLatin1();
            text += QByteArray(i ? "," : "") + "\"" + tag + "\":{\"start\":\"" + (i % 7 ? "08:00" : "22:00")
                + "\",\"end\":\"" + (i % 7 ? "17:30" : "06:00") + "\",\"note\":\"\"}";
        }
        text += "}}";
        return text;
    }();
    return json;
}

// The floor: decoding and reading the demand.
void zeitenLesen(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Bedarf::fromJson(JsonWert::ausJson(neunzigTage())).zeiten.size());
}
BENCHMARK(zeitenLesen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The card with its 90 days in a window of 760 × 900, in a scrolling column as on the demand's
// page: built, laid out and painted ("gebauteZeilen": the rows built for it).
void zeitenKarteGebaut(benchmark::State &state)
{
    ProviderContainer container;
    const Bedarf bedarf = Bedarf::fromJson(JsonWert::ausJson(neunzigTage()));
    qint64 gebaut = 0;
    for (auto _ : state) {
        const auto vorher = ZeilenStapel::zaehlung().gebaut;
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *karte = new ZeitenKarte(7, nullptr, container);
        karte->zeige(bedarf);
        layout->addWidget(new RollSeite(karte));
        fenster.resize(760, 900);
        fenster.show();
        bench::beruhige();
        QPixmap bild(fenster.size());
        fenster.render(&bild);
        benchmark::DoNotOptimize(bild.cacheKey());
        gebaut = qint64(ZeilenStapel::zaehlung().gebaut - vorher);
    }
    state.counters["gebauteZeilen"] = double(gebaut);
}
BENCHMARK(zeitenKarteGebaut)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The floor: 90 rows of bare Qt widgets as a day's row has them (the date with its hint, a bar,
// two time fields with their error lines, a clear button), all built, in a plain scroll area in
// the same window, laid out and painted.
void zeitenNackteZeilen(benchmark::State &state)
{
    const Bedarf bedarf = Bedarf::fromJson(JsonWert::ausJson(neunzigTage()));
    for (auto _ : state) {
        QWidget fenster;
        auto *rahmen = new QVBoxLayout(&fenster);
        rahmen->setContentsMargins(0, 0, 0, 0);
        auto *karte = new QWidget;
        auto *liste = new QVBoxLayout(karte);
        for (const auto &[tag, zeit] : bedarf.zeiten) {
            auto *zeile = new QWidget;
            auto *reihe = new QHBoxLayout(zeile);
            auto *datum = new QVBoxLayout;
            datum->addWidget(new QLabel(tag));
            auto *nacht = new QLabel(QStringLiteral("bis zum nächsten Tag"));
            nacht->hide();
            datum->addWidget(nacht);
            reihe->addLayout(datum);
            auto *balken = new QWidget;
            balken->setFixedHeight(26);
            reihe->addWidget(balken, 1);
            for (int f = 0; f < 2; ++f) {
                auto *feld = new QVBoxLayout;
                feld->addWidget(new QLineEdit(QStringLiteral("08:00")));
                auto *fehler = new QLabel;
                fehler->hide();
                feld->addWidget(fehler);
                reihe->addLayout(feld);
            }
            reihe->addWidget(new QToolButton);
            liste->addWidget(zeile);
        }
        auto *roll = new QScrollArea;
        roll->setWidgetResizable(true);
        roll->setWidget(karte);
        rahmen->addWidget(roll);
        fenster.resize(760, 900);
        fenster.show();
        bench::beruhige();
        QPixmap bild(fenster.size());
        fenster.render(&bild);
        benchmark::DoNotOptimize(bild.cacheKey());
    }
}
BENCHMARK(zeitenNackteZeilen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A tick with unchanged data: the demand read again and handed to the shown card, which builds
// no row ("gebauteZeilen": rows built by all ticks, 0).
void zeitenTickUnveraendert(benchmark::State &state)
{
    ProviderContainer container;
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *karte = new ZeitenKarte(7, nullptr, container);
    karte->zeige(Bedarf::fromJson(JsonWert::ausJson(neunzigTage())));
    layout->addWidget(new RollSeite(karte));
    fenster.resize(760, 900);
    fenster.show();
    bench::beruhige();
    const auto gebautVorher = ZeilenStapel::zaehlung().gebaut;
    for (auto _ : state) {
        karte->zeige(Bedarf::fromJson(JsonWert::ausJson(neunzigTage())));
        bench::beruhige();
    }
    state.counters["gebauteZeilen"] = double(ZeilenStapel::zaehlung().gebaut - gebautVorher);
}
BENCHMARK(zeitenTickUnveraendert)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool zeitenGebautVerglichen = bench::vergleiche({.was = "Arbeitszeiten (90 Tage): Karte gebaut, zu nackten Qt-Zeilen",
                                                                        .messung = "zeitenKarteGebaut",
                                                                        .boden = "zeitenNackteZeilen",
                                                                        .ziel = 3});
[[maybe_unused]] const bool zeitenLesenVerglichen = bench::vergleiche({.was = "Arbeitszeiten (90 Tage): Karte gebaut, zum Lesen",
                                                                       .messung = "zeitenKarteGebaut",
                                                                       .boden = "zeitenLesen"});

} // namespace
