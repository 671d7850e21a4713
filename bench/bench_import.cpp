/*
 * Times the import preview with 1,000 generated rows: once for building and first showing it, once
 * for changing the filter on a page already shown. Both benchmarks go through Vorschauseite, which
 * takes the one shared result from pruefung() and drains the event queue with beruhigeVorschau(),
 * so layout and painting that Qt puts off still happen within the step that caused them. Widgets
 * are created here, so a QApplication must exist before either runs.
 */
#include "core/json/jsonwert.h"
#include "features/datenimport/models/import_modelle.h"
#include "features/datenimport/presentation/import_vorschau.h"
#include "features/datenimport/presentation/import_zustand.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A check that lists 1,000 rows: every action, details on most, warnings on some.
const ImportErgebnis &pruefung()
{
    // Built on the first call and then shared, so later pages pay nothing for the test data.
    static const ImportErgebnis ergebnis = [] {
        const char *aktionen[] = {"neu", "geaendert", "gleich", "uebersprungen", "fehler"};
        JsonListe zeilen;
        for (int i = 0; i < 1000; ++i) {
            JsonListe hinweise;
            if (i % 7 == 0)
                hinweise.append(JsonWert(QStringLiteral("Kategorie «Licht» wird neu angelegt")));
            // For i = 7 this gives row 9 with action "gleich" (7 % 5 = 2) and one warning (7 % 7 =
            // 0).
            zeilen.append(JsonWert::objekt(
                {{QStringLiteral("zeile"), i + 2},
                 {QStringLiteral("aktion"), aktionen[i % 5]},
                 {QStringLiteral("titel"), QStringLiteral("Moving Head Spot %1").arg(i)},
                 {QStringLiteral("details"),
                  JsonWert::liste({QStringLiteral("Kategorie Licht"), QStringLiteral("Tagesmiete 85,00 €")})},
                 {QStringLiteral("hinweise"), JsonWert(std::move(hinweise))}}));
        }
        // The totals must match the loop above: 1,000 rows over five actions make 200 of each.
        return ImportErgebnis::fromJson(JsonWert::objekt({{QStringLiteral("ok"), true},
                                                          {QStringLiteral("angelegt"), 200},
                                                          {QStringLiteral("geaendert"), 200},
                                                          {QStringLiteral("zeilen"), JsonWert(std::move(zeilen))},
                                                          {QStringLiteral("zeilen_gesamt"), 1000}}));
    }();
    return ergebnis;
}

void beruhigeVorschau()
{
    QCoreApplication::sendPostedEvents();
    // Objects given to deleteLater() need this explicit call, as no event loop runs here to delete
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The preview on a page of 1000 × 800 that scrolls, as the import page shows it.
struct Vorschauseite
{
    QScrollArea roll;
    ImportAktionen aktionen;
    // Owned by `roll` through `inhalt`, so it is not deleted here.
    ImportVorschau *vorschau;

    Vorschauseite()
    {
        vorschau = new ImportVorschau(pruefung(), aktionen);
        vorschau->setzeFilter(QStringLiteral("alle"));
        auto *inhalt = new QWidget;
        inhalt->setAutoFillBackground(true);
        auto *spalte = new QVBoxLayout(inhalt);
        spalte->setContentsMargins(20, 20, 20, 20);
        spalte->addWidget(vorschau);
        roll.setWidgetResizable(true);
        roll.setWidget(inhalt);
        roll.resize(1000, 800);
        roll.show();
        beruhigeVorschau();
    }
};

// Building the preview of 1,000 rows and showing its first screen.
void importVorschauBauen(benchmark::State &state)
{
    for (auto _ : state) {
        // Destroyed at the end of each pass, so the teardown is timed too.
        Vorschauseite seite;
        benchmark::DoNotOptimize(seite.vorschau->gezeigteZeilen());
    }
}
BENCHMARK(importVorschauBauen)->Unit(benchmark::kMillisecond);

// Switching the filter through all six chips and back, each time laid out and painted.
void importFilterWechseln(benchmark::State &state)
{
    Vorschauseite seite;
    // "alle" comes last because the page starts with it; that way each of the six steps is a real
    // change, in every pass.
    const QStringList filter{QStringLiteral("neu"),           QStringLiteral("geaendert"), QStringLiteral("gleich"),
                             QStringLiteral("uebersprungen"), QStringLiteral("fehler"),    QStringLiteral("alle")};
    for (auto _ : state) {
        for (const QString &f : filter) {
            seite.vorschau->setzeFilter(f);
            beruhigeVorschau();
        }
    }
    // Rate and invert together give seconds per switch: 10 passes in 0.6 s are 60 switches, so
    // 0.01.
    state.counters["jeWechsel"] = benchmark::Counter(double(filter.size()) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(importFilterWechseln)->Unit(benchmark::kMillisecond);

} // namespace
