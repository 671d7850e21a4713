/*
 * Measures the catalogue and sale-goods data of the material feature on made-up articles. One
 * benchmark decodes a page of 100 articles; the others work on a list of 3,000 goods that is built
 * once and shared. Warenseite feeds that list through replaced providers into a real page, which
 * is either built anew in each pass or scrolled through. A plain table of the same goods serves as
 * the floor, and the last declaration sets the two scroll results against each other.
 */
#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

#include "core/format.h"
#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/zeilenstapel.h"
#include "features/material/models/artikel.h"
#include "features/material/presentation/katalog_seite.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/verkaufsware_inhalt.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace quorvel;
using namespace quorvel::material;

namespace {

// One article as the list sends it, with the keys a real server fills.
QByteArray katalogArtikel(int i, bool verkauf)
{
    // The index spreads the variants: article 12 is bulk with stock 22, 20 good units, 1 bad one
    // and free 1. free runs from -2 to 6, so negative values occur too. The day price is a German
    // text and the sale price a number, so both spellings are in the data.
    const QByteArray n = QByteArray::number(i);
    return "{\"id\":" + n + ",\"name\":\"Moving Head Spot " + n + " mit Zoom\",\"manufacturer\":\"Robe\",\"sku\":\"T-" + n
           + "\",\"kind\":\"" + (i % 3 == 0 ? "bulk" : "serialized") + "\",\"category_id\":21,\"category_name\":\"Moving Heads\""
           + ",\"stock_qty\":" + QByteArray::number(10 + i % 40) + ",\"units_ok\":" + QByteArray::number(8 + i % 30)
           + ",\"units_bad\":" + QByteArray::number(i % 4 == 0 ? 1 : 0) + ",\"units_pruefung\":0,\"verbaut\":"
           + QByteArray::number(i % 7 == 0 ? 2 : 0) + ",\"price_mode\":\"" + (verkauf ? "sale" : "day")
           + "\",\"price_day\":\"85,50\",\"price_sale\":12.9,\"is_active\":1,\"is_subhire\":0,\"min_stock\":null"
           + ",\"unter_mindestbestand\":false,\"netz\":null,\"image\":\"artikel-" + n + ".png\",\"free\":"
           + QByteArray::number(i % 9 - 2) + "}";
}

const QByteArray &hundertArtikel()
{
    // Built on the first call, which the benchmark makes before its timed loop.
    static const QByteArray json = [] {
        QByteArray text = "{\"items\":[";
        // Every tenth article is for sale, which leaves ten of the hundred for ohneVerkauf() to
        // take off.
        for (int i = 0; i < 100; ++i)
            text += (i ? "," : "") + katalogArtikel(i, i % 10 == 0);
        return text + "],\"seite\":1,\"seiten\":31,\"gesamt\":3050,\"netz_sehen\":true}";
    }();
    return json;
}

// Reading one page of 100 articles: decoding and the records, goods for sale taken off.
void artikelSeiteLesen(benchmark::State &state)
{
    const QByteArray &json = hundertArtikel();
    qint64 anzahl = 0;
    for (auto _ : state) {
        const ArtikelSeite seite = ArtikelSeite::fromJson(JsonWert::ausJson(json)).ohneVerkauf();
        anzahl = seite.items.size();
        benchmark::DoNotOptimize(anzahl);
    }
    state.counters["artikel"] = double(anzahl);
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(artikelSeiteLesen)->Unit(benchmark::kMicrosecond);

const VerkaufswareListe &dreitausendWaren()
{
    // Decoded once: the first caller pays for it, later ones share the same list.
    static const VerkaufswareListe waren = [] {
        VerkaufswareListe liste;
        liste.preisartBekannt = true;
        for (int i = 0; i < 3000; ++i)
            liste.artikel.append(Artikel::fromJson(JsonWert::ausJson(katalogArtikel(i, true))));
        return liste;
    }();
    return waren;
}

// The sale-goods page with 3,000 goods, in a container whose catalogue providers answer from
// memory, 1100 × 720 as in a laptop's window.
struct Warenseite
{
    // Must stand before seite: members are destroyed in reverse order, so the page goes while its
    // container still lives.
    ProviderContainer container;
    std::unique_ptr<VerkaufswareInhalt> seite;

    Warenseite()
    {
        // The replacements come before the page is made, so its first reads already meet the
        // answers from memory.
        container.ueberschreibe(verkaufswareListeProvider,
                                [](Ref) -> QCoro::Task<VerkaufswareListe> { co_return dreitausendWaren(); });
        container.ueberschreibe(technikStandProvider,
                                [](Ref) -> QCoro::Task<TechnikStand> { co_return TechnikStand{TechnikRechte{true, true, true, true}}; });
        container.ueberschreibe(kategorienProvider, [](Ref) -> QCoro::Task<QList<Kategorie>> { co_return QList<Kategorie>(); });
        seite = std::make_unique<VerkaufswareInhalt>(nullptr, container);
        seite->resize(1100, 720);
        seite->show();
        bench::beruhige();
    }


    int gebaut() const { return int(seite->tabelle()->zeilen()->gebauteZeilen().size()); }
    int zeilenHoehe() const
    {
        // The average over the whole stack, rounded down; the max keeps an empty stack from
        // dividing by zero. A total of 150,100 px over 3,000 rows gives 50.
        const ZeilenStapel *stapel = seite->tabelle()->zeilen();
        return stapel->gesamtHoehe() / std::max(1, stapel->anzahl());
    }
};

// Building the page and its first screen of rows.
void verkaufswareErsterBildschirm(benchmark::State &state)
{
    int gebaut = 0;
    int zeilen = 0;
    for (auto _ : state) {
        // Made and destroyed within the pass, so the time covers taking the page down as well.
        Warenseite w;
        gebaut = w.gebaut();
        zeilen = w.seite->tabelle()->zeilen()->anzahl();
        benchmark::DoNotOptimize(gebaut);
    }
    state.counters["zeilen"] = zeilen;
    state.counters["gebaut"] = gebaut;
}
BENCHMARK(verkaufswareErsterBildschirm)->Unit(benchmark::kMillisecond);

// Scrolling through all 3,000 goods in wheel steps of 120 px, each step laid out and painted.
void verkaufswareDurchrollen(benchmark::State &state)
{
    Warenseite w;
    QScrollBar *leiste = w.seite->tabelle()->bereich()->rollbereich()->verticalScrollBar();
    bench::rolleDurch(state, leiste, [&w] { return w.gebaut(); });
}
BENCHMARK(verkaufswareDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: a plain QTableView of the same 3,000 goods and columns in the same window.
void verkaufswareBoden(benchmark::State &state)
{
    // Taken from a real page so that the plain table gets rows of the same height and a screen
    // holds about as many. Being static, it costs only one page, however often the benchmark is
    // called.
    static const int zeilenHoehe = Warenseite().zeilenHoehe();
    const QList<Artikel> &artikel = dreitausendWaren().artikel;
    bench::rolleBoden(
        state, int(artikel.size()), {"Artikel", "Kategorie", "Bestand", "Verkaufspreis", ""},
        [&artikel](int zeile, int spalte) -> QString {
            const Artikel &a = artikel.at(zeile);
            // The column numbers follow the order of the headings above; the last one, whose
            // heading is empty, falls to default.
            switch (spalte) {
            case 0:
                return a.kurzinfo().isEmpty() ? a.anzeige() : a.anzeige() + u'\n' + a.kurzinfo();
            case 1:
                return a.categoryName.value_or(format::strich.toString());
            case 2:
                return a.bestandVerfuegbar() ? QString::number(*a.bestandVerfuegbar()) : format::strich.toString();
            case 3:
                return format::euro(a.priceSale);
            default:
                return QStringLiteral("Bearbeiten");
            }
        },
        QSize(1100, 720), zeilenHoehe);
}
BENCHMARK(verkaufswareBoden)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs during static initialisation; the bool only gives the call a place to stand. messung and
// boden repeat the function names above, so renaming a benchmark means changing its string too.
[[maybe_unused]] const bool verkaufswareVerglichen = bench::vergleiche({.was = "3.000 Verkaufswaren rollen, je Bildschirm",
                                                                        .messung = "verkaufswareDurchrollen",
                                                                        .boden = "verkaufswareBoden",
                                                                        .mass = "msJeSchirm",
                                                                        .ziel = 2});

} // namespace
