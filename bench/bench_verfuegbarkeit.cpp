/*
 * Measures the availability matrix in stages on one made-up answer: parsing it and filling the
 * model, filling the model from ready rows, painting the first screen, and scrolling. Filter,
 * answer and row lists are function-local statics, built on first use and then only read, so the
 * benchmarks share the same data. It flows from matrixAntwort through matrixBelegung and
 * vf::zeilen into a MatrixModell, or through zeigeMatrix into a shown Matrix. Work placed before a
 * benchmark's loop is not timed.
 */
#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "features/material/data/materialrepository.h"
#include "features/material/models/belegung.h"
#include "features/material/presentation/belegungs_matrix.h"

#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace quorvel;
using quorvel::material::Artikel;
using quorvel::material::MaterialRepository;
namespace vf = quorvel::material::verfuegbarkeit;
using vf::BelegungsFilter;
using vf::Matrix;
using vf::MatrixModell;
using vf::Zeile;

namespace {

constexpr int matrixArtikel = 500;
constexpr int matrixTage = 60;

const BelegungsFilter &matrixFilter()
{
    static const BelegungsFilter filter{.von = QStringLiteral("2026-03-02"), .tage = matrixTage};
    return filter;
}

// The availability answer for 500 articles over 60 days, with firm, optional, blocked,
// overbooked and hired days as a busy firm has them.
const QByteArray &matrixAntwort()
{
    static const QByteArray json = [] {
        const QStringList tage = matrixFilter().daten();
        QByteArray text = "{\"artikel\":{";
        for (int id = 1; id <= matrixArtikel; ++id) {
            text += (id > 1 ? ",\"" : "\"") + QByteArray::number(id) + "\":{\"stock\":12,\"free\":-1,\"days\":{";
            for (int t = 0; t < tage.size(); ++t) {
                // The remainder depends on id % 6 and on whether t is odd, so each article
                // alternates between two kinds of day. Article 1 gets 1, 4, 1, 4 (optional, free),
                // article 2 gets 2, 5 (blocked, free), article 3 gets 3, 0 (overbooked, firm).
                // Remainders 4 and 5 share the last case.
                const int art = (id * 7 + t * 3) % 6;
                QByteArray tag = art == 0   ? "{\"hard\":4,\"soft\":0,\"blocked\":0,\"free\":8}"
                                 : art == 1 ? "{\"hard\":2,\"soft\":3,\"blocked\":0,\"free\":7}"
                                 : art == 2 ? "{\"hard\":0,\"soft\":0,\"blocked\":1,\"free\":11}"
                                 : art == 3 ? "{\"hard\":14,\"soft\":0,\"blocked\":0,\"free\":-2,\"subhire_hard\":1,\"subhire_free\":-1}"
                                            : "{\"hard\":0,\"soft\":0,\"blocked\":0,\"free\":12}";
                text += (t ? ",\"" : "\"") + tage.at(t).toUtf8() + "\":" + tag;
            }
            text += "}}";
        }
        return text + "}}";
    }();
    return json;
}

vf::Belegung matrixBelegung()
{
    vf::Belegung b;
    for (int id = 1; id <= matrixArtikel; ++id)
        b.artikel.append(Artikel::fromJson(JsonWert::ausJson(
            "{\"id\":" + QByteArray::number(id) + ",\"name\":\"Moving Head Spot " + QByteArray::number(id)
            + "\",\"sku\":\"T-" + QByteArray::number(id) + "\",\"category_name\":\"Moving Heads\"}")));
    b.verfuegbarkeit = MaterialRepository::lies(JsonWert::ausJson(matrixAntwort()));
    b.gesamt = matrixArtikel;
    return b;
}

// From the availability answer to the model: decoding, the records, the rows and every cell.
void matrixModellBauen(benchmark::State &state)
{
    // Built before the loop, which also makes matrixAntwort build its text there, so that neither
    // is timed. Each round then fills a copy that has no availability yet.
    static const vf::Belegung ohneVerfuegbarkeit = [] {
        vf::Belegung b = matrixBelegung();
        b.verfuegbarkeit.clear();
        return b;
    }();
    MatrixModell modell;
    for (auto _ : state) {
        vf::Belegung b = ohneVerfuegbarkeit;
        b.verfuegbarkeit = MaterialRepository::lies(JsonWert::ausJson(matrixAntwort()));
        modell.setze(vf::zeilen(b, matrixFilter()), matrixFilter());
        benchmark::DoNotOptimize(modell.rowCount());
    }
    state.counters["zellen"] = double(modell.rowCount()) * matrixTage;
    state.SetBytesProcessed(state.iterations() * matrixAntwort().size());
}
BENCHMARK(matrixModellBauen)->Unit(benchmark::kMillisecond);

// The model alone, from the records in memory.
void matrixModellAusZeilen(benchmark::State &state)
{
    static const QList<Zeile> liste = vf::zeilen(matrixBelegung(), matrixFilter());
    MatrixModell modell;
    for (auto _ : state) {
        modell.setze(liste, matrixFilter());
        benchmark::DoNotOptimize(modell.rowCount());
    }
}
BENCHMARK(matrixModellAusZeilen)->Unit(benchmark::kMillisecond);

// The 500 rows in a matrix shown at that width and 720 px high.
void zeigeMatrix(Matrix &matrix, int breite)
{
    static const QList<Zeile> liste = vf::zeilen(matrixBelegung(), matrixFilter());
    matrix.zeige(liste, matrixFilter());
    matrix.setzeVerfuegbar(breite);
    matrix.resize(breite, 720);
    matrix.show();
    bench::beruhige();
}

// The matrix shown in a window of 1280 × 720 and its first paint.
void matrixErsterBildschirm(benchmark::State &state)
{
    for (auto _ : state) {
        // A new matrix each round, so that no round profits from what an earlier one laid out or
        // painted; its destruction is timed as well.
        Matrix matrix({});
        zeigeMatrix(matrix, 1280);
        const QPixmap bild = matrix.grab();
        benchmark::DoNotOptimize(bild.cacheKey());
    }
}
BENCHMARK(matrixErsterBildschirm)->Unit(benchmark::kMillisecond);

// Scrolling down through all 500 rows in wheel steps of 120 px, then sideways through the 60
// days; each step painted.
void matrixDurchrollen(benchmark::State &state)
{
    Matrix matrix({});
    zeigeMatrix(matrix, 1000);
    int schritte = 0;
    for (auto _ : state) {
        // Counted afresh each round, so the counter holds the steps of one pass, both directions
        // together.
        schritte = 0;
        for (QScrollBar *leiste : {matrix.verticalScrollBar(), matrix.horizontalScrollBar()}) {
            leiste->setValue(0);
            // setValue stops at the maximum, so the last step may be shorter and the loop ends: a
            // maximum of 300 gives 120, 240, 300, three steps. repaint() paints at once, where
            // update() could merge several steps into one paint.
            while (leiste->value() < leiste->maximum()) {
                leiste->setValue(leiste->value() + 120);
                matrix.viewport()->repaint();
                ++schritte;
            }
        }
    }
    state.counters["schritte"] = schritte;
    // The steps of all rounds divided by the time and then inverted: the seconds one step takes.
    // With 200 steps a round, 3 rounds and 6 s, 600 / 6 = 100 steps a second becomes 0.01 s.
    state.counters["jeSchritt"] =
        benchmark::Counter(double(schritte) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(matrixDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
