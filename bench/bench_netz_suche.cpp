/*
 * Measures how long the result of a network search takes to build, lay out and paint.
 * sucheVerlauf() makes one full answer as JSON values, reads it through the real model and keeps
 * it for later passes. The first benchmark turns it into the real result widget, the second builds
 * a similar grid from empty widgets. Both end in zeigeUndMale(), so they are laid out at the same
 * width and painted over the same area.
 */
#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/ui/fliesslayout.h"
#include "features/netz/models/netz_suche.h"
#include "features/netz/presentation/netz_suche_treffer.h"

#include <QDate>
#include <QPixmap>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quorvel;

namespace {

constexpr int sucheTreffer = 20;
// Each day becomes one box per hit, so this multiplies with sucheTreffer: 20 × 62 = 1,240 boxes.
constexpr int sucheTage = 62;
constexpr int sucheBreite = 1200;
constexpr int sucheBildHoehe = 900;

// A full answer: 20 hits of partners and strangers, each with a light for 62 days.
const NetzSucheVerlauf &sucheVerlauf()
{
    static const NetzSucheVerlauf verlauf = [] {
        const char *stufen[] = {"gruen", "gelb", "rot", ""};
        QStringList tageText;
        JsonListe tage;
        // The days run from 2026-04-15 to 2026-06-15. Their texts are kept apart as well, because
        // the lights of each hit and the von and bis of the answer must name the same days.
        for (int t = 0; t < sucheTage; ++t) {
            tageText << QDate(2026, 4, 15).addDays(t).toString(Qt::ISODate);
            tage.append(tageText.last());
        }
        JsonListe treffer;
        for (int i = 0; i < sucheTreffer; ++i) {
            JsonListe licht;
            // The level shifts by one from hit to hit, so neighbouring rows differ: hit 2 on day 7
            // gets stufen[1], gelb, and frei 2.
            for (int t = 0; t < sucheTage; ++t)
                licht.append(JsonWert::objekt({{"tag", tageText.at(t)}, {"stufe", stufen[(i + t) % 4]}, {"frei", qint64(t % 5)}}));
            // partner and beziehung hang on the same parity and so agree. Seven firms take turns,
            // so hit 8 has the firm of hit 1.
            treffer.append(JsonWert::objekt({{"kennung", QStringLiteral("n-%1").arg(i)},
                                             {"name", QStringLiteral("Sony FX30 Body %1").arg(i)},
                                             {"hersteller", "Sony"},
                                             {"kategorie", "Kamera"},
                                             {"firma_id", 300 + i % 7},
                                             {"firma_name", QStringLiteral("Firma %1").arg(i % 7)},
                                             {"ort", "Kiel"},
                                             {"entfernung", "40 km"},
                                             {"partner", i % 2 == 0},
                                             {"beziehung", i % 2 == 0 ? "verbunden" : "keine"},
                                             {"sichtstufe", i % 3 == 0 ? "ampel" : "preis"},
                                             {"preis", "45,00 €"},
                                             {"tage", licht},
                                             {"deckung", JsonWert::objekt({{"farbe", "ok"}, {"text", "an allen Tagen frei"}})},
                                             {"sichtsatz", "Zeigt euch Menge und Preis."}}));
        }
        const JsonWert antwort = JsonWert::objekt({{"ok", true},
                                                   {"von", tageText.first()},
                                                   {"bis", tageText.last()},
                                                   {"tage", tage},
                                                   {"treffer", treffer},
                                                   {"darf_manage", true},
                                                   {"darf_anfragen", true}});
        return NetzSucheVerlauf{.anfrage = {.technik = QStringLiteral("FX30")},
                                .antwort = NetzSucheAntwort::fromJson(antwort),
                                .eingeladen = {}};
    }();
    return verlauf;
}

// Laid out at its full height, painted as far as a screen shows it (the tab scrolls).
void zeigeUndMale(QWidget *w)
{
    // heightForWidth() gives -1 when a widget's height does not depend on its width; the fixed
    // 4000 is used then.
    w->resize(sucheBreite, w->heightForWidth(sucheBreite) > 0 ? w->heightForWidth(sucheBreite) : 4000);
    bench::beruhige();
    // grab() renders into a pixmap, so the widget need not be shown. Only the top 900 px are
    // painted, although the layout covers the full height.
    const QPixmap bild = w->grab(QRect(0, 0, sucheBreite, sucheBildHoehe));
    benchmark::DoNotOptimize(bild);
}

// The result as the tab builds it: the legend, 20 hit rows with 62 painted day boxes each, laid
// out and painted once.
void netzSucheErgebnisBauen(benchmark::State &state)
{
    // The handlers do nothing, as no button is pressed here.
    const NetzSucheTrefferAktionen aktionen{.einladen = [](qint64) {}, .anfragen = [](const NetzSucheTreffer &) {}};
    for (auto _ : state) {
        std::unique_ptr<QWidget> ergebnis(netzSucheErgebnis(sucheVerlauf(), false, aktionen));
        zeigeUndMale(ergebnis.get());
    }
    state.counters["kaestchen"] = double(sucheTreffer) * sucheTage;
}
BENCHMARK(netzSucheErgebnisBauen)->Unit(benchmark::kMillisecond);

// The floor: as many bare widgets of the boxes' size in the same wrapping rows, nothing else.
void netzSucheBoden(benchmark::State &state)
{
    for (auto _ : state) {
        // The top widget owns the rows and boxes below it, so the unique_ptr frees the whole tree
        // within the pass.
        auto w = std::make_unique<QWidget>();
        auto *spalte = new QVBoxLayout(w.get());
        for (int i = 0; i < sucheTreffer; ++i) {
            auto *zeile = new QWidget;
            auto *fluss = new FliessLayout(3, 3, zeile);
            for (int t = 0; t < sucheTage; ++t) {
                auto *k = new QWidget;
                k->setFixedSize(34, 34);
                fluss->addWidget(k);
            }
            spalte->addWidget(zeile);
        }
        zeigeUndMale(w.get());
    }
}
BENCHMARK(netzSucheBoden)->Unit(benchmark::kMillisecond);

} // namespace
