#include "bench_hilfe.h"
#include "bench_positionen_daten.h"
#include "bench_verhaeltnis.h"

#include "core/format.h"
#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/ui/tabellenfeld.h"
#include "core/ui/zeilenstapel.h"
#include "features/projekte/models/positionenstand.h"
#include "features/projekte/presentation/positionen_inhalt.h"
#include "features/projekte/presentation/positionen_tabelle.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace quorvel;

namespace {

const QSize fensterGroesse(1100, 800);

// The positions editor of a project with the 2,000 lines of an answer, in a window of a laptop's
// size, until its first screen is painted.
struct Editorseite
{
    ProviderContainer container;
    std::unique_ptr<positionen_inhalt::Liste> liste;

    explicit Editorseite(const QByteArray &antwort)
    {
        liste = std::make_unique<positionen_inhalt::Liste>(PositionenQuelle{7, std::nullopt},
                                                            PositionenStand::fromJson(JsonWert::ausJson(antwort)), container);
        liste->resize(fensterGroesse);
        liste->show();
        do
            bench::beruhige();
        while (stapel()->gebauteZeilen().isEmpty());
    }

    ZeilenStapel *stapel() const { return liste->tabelle()->stapel(); }
    int gebaut() const { return int(stapel()->gebauteZeilen().size()); }
    int zeilenHoehe() const { return stapel()->gesamtHoehe() / std::max(1, stapel()->anzahl()); }
};

// From the answer to the painted editor: read, the editing state of 2,000 lines, the rows of
// the first screen built, laid out and painted. The user waits from the answer to the painted
// page; taking the previous editor down (closing it) is not part of that wait and is not timed.
// Once more outside the measured runs, where the time goes (reading, the editor made, shown
// until painted, in ms of processor time) and what the widgets do meanwhile: widgets made (per
// row built), layouts asked for, widgets painted.
void positionenEditorGezeigt(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state) {
        auto seite = std::make_unique<Editorseite>(bench::positionenListe());
        gebaut = seite->gebaut();
        state.PauseTiming();
        seite.reset();
        bench::beruhige(); // what the editor left for deletion goes too
        state.ResumeTiming();
    }
    state.counters["gebauteZeilen"] = gebaut;

    const bench::Ereignisse ereignisse;
    const qint64 t0 = bench::prozessZeit();
    PositionenStand stand = PositionenStand::fromJson(JsonWert::ausJson(bench::positionenListe()));
    const qint64 t1 = bench::prozessZeit();
    ProviderContainer container;
    positionen_inhalt::Liste liste(PositionenQuelle{7, std::nullopt}, std::move(stand), container);
    const qint64 t2 = bench::prozessZeit();
    liste.resize(fensterGroesse);
    liste.show();
    do
        bench::beruhige();
    while (liste.tabelle()->stapel()->gebauteZeilen().isEmpty());
    const qint64 t3 = bench::prozessZeit();
    const int zeilen = std::max(1, int(liste.tabelle()->stapel()->gebauteZeilen().size()));
    state.counters["leseMs"] = (t1 - t0) / 1e6;
    state.counters["aufbauMs"] = (t2 - t1) / 1e6;
    state.counters["zeigeMs"] = (t3 - t2) / 1e6;
    state.counters["widgets"] = ereignisse.neueWidgets;
    state.counters["widgetsJeZeile"] = double(ereignisse.neueWidgets) / zeilen;
    state.counters["layouts"] = ereignisse.layouts;
    state.counters["gemalt"] = ereignisse.gemalt;
}
BENCHMARK(positionenEditorGezeigt)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The editor of 2,000 lines scrolled through in wheel steps.
void positionenEditorDurchrollen(benchmark::State &state)
{
    Editorseite seite(bench::positionenListe());
    bench::rolleDurch(state, seite.liste->verticalScrollBar(), [&seite] { return seite.gebaut(); });
}
BENCHMARK(positionenEditorDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(2);

// What one scroll through the editor makes the widgets do, per wheel step: widgets made,
// layouts asked for, widgets painted (an opaque page paints only the strip that comes into
// view).
void positionenEditorRollenZaehlung(benchmark::State &state)
{
    Editorseite seite(bench::positionenListe());
    QScrollBar *leiste = seite.liste->verticalScrollBar();
    for (auto _ : state) {
        leiste->setValue(0);
        bench::beruhigeGanz();
        const bench::Ereignisse ereignisse;
        int schritte = 0;
        while (leiste->value() < leiste->maximum()) {
            const int vorher = leiste->value();
            leiste->setValue(vorher + 120);
            bench::beruhige();
            ++schritte;
            if (leiste->value() <= vorher)
                break;
        }
        const double n = std::max(1, schritte);
        state.counters["gemaltJeSchritt"] = ereignisse.gemalt / n;
        state.counters["widgetsJeSchritt"] = ereignisse.neueWidgets / n;
        state.counters["layoutsJeSchritt"] = ereignisse.layouts / n;
    }
}
BENCHMARK(positionenEditorRollenZaehlung)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: a plain QTableView of the same 2,000 lines and ten columns in the same window.
void positionenEditorBoden(benchmark::State &state)
{
    static const int zeilenHoehe = Editorseite(bench::positionenListe()).zeilenHoehe();
    const PositionenStand stand = PositionenStand::fromJson(JsonWert::ausJson(bench::positionenListe()));
    const QHash<qint64, int> nummern = stand.nummern();
    bench::rolleBoden(
        state, int(stand.positionen.size()),
        {"", "Bezeichnung", "Menge", "Einheit", "Tage", "Faktor", "Einzel", "Rab. %", "Gesamt", ""},
        [&stand, &nummern](int zeile, int spalte) -> QString {
            const Position &p = stand.positionen.at(zeile);
            switch (spalte) {
            case 1:
                return nummern.contains(p.id) ? QString::number(nummern.value(p.id)) + QStringLiteral(". ") + p.name : p.name;
            case 2:
                return p.mengeText();
            case 3:
                return p.unit.value_or(QString());
            case 4:
                return p.chargeDays ? format::zahl(*p.chargeDays) : QString();
            case 5:
                return format::zahl(p.factor);
            case 6:
                return format::zahl(p.unitPrice);
            case 7:
                return format::zahl(p.discountPercent);
            case 8:
                return format::euro(p.net);
            default:
                return {};
            }
        },
        fensterGroesse, zeilenHoehe);
}
BENCHMARK(positionenEditorBoden)->Unit(benchmark::kMillisecond)->Iterations(2);

// Types into `feld` and waits until the window is painted again, `anzahl` times, a digit and
// a backspace in turn; the 95th percentile and the median of one keystroke, in ms, and the
// widgets painted per keystroke.
void tippe(benchmark::State &state, QLineEdit *feld, int anzahl)
{
    std::vector<double> zeiten;
    int gemalt = 0;
    QElapsedTimer uhr;
    const QString vorher = feld->text();
    QTest::keyClick(feld, Qt::Key_5);
    bench::beruhige();
    if (feld->text() == vorher) {
        state.SkipWithError("das Feld nimmt keine Taste");
        return;
    }
    QTest::keyClick(feld, Qt::Key_Backspace);
    bench::beruhige();
    for (auto _ : state) {
        for (int i = 0; i < anzahl; ++i) {
            const bench::Ereignisse ereignisse;
            uhr.start();
            QTest::keyClick(feld, i % 2 ? Qt::Key_Backspace : Qt::Key_5);
            bench::beruhige();
            zeiten.push_back(uhr.nsecsElapsed() / 1e6);
            gemalt += ereignisse.gemalt;
        }
    }
    std::sort(zeiten.begin(), zeiten.end());
    state.counters["p95ms"] = zeiten[std::min(zeiten.size() - 1, size_t(zeiten.size() * 0.95))];
    state.counters["medianMs"] = zeiten[zeiten.size() / 2];
    state.counters["gemaltJeTaste"] = double(gemalt) / zeiten.size();
}

// A keystroke in a line of the editor of 2,000 lines, scrolled to the middle, until the line
// is painted anew.
void positionenEditorTaste(benchmark::State &state)
{
    Editorseite seite(bench::positionenListe());
    QScrollBar *leiste = seite.liste->verticalScrollBar();
    leiste->setValue(leiste->maximum() / 2);
    bench::beruhige();
    QLineEdit *feld = nullptr;
    for (QWidget *zeile : seite.stapel()->gebauteZeilen()) {
        for (TabellenFeld *f : zeile->findChildren<TabellenFeld *>()) {
            if (f->objectName().startsWith(QStringLiteral("rabatt-")) && f->isVisible()
                && zeile->mapTo(seite.liste->viewport(), QPoint()).y() > 200) {
                feld = f->eingabe();
                break;
            }
        }
        if (feld)
            break;
    }
    if (!feld) {
        state.SkipWithError("kein Rabattfeld zu sehen");
        return;
    }
    seite.liste->activateWindow();
    feld->setFocus();
    bench::beruhige();
    tippe(state, feld, 100);
}
BENCHMARK(positionenEditorTaste)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: a keystroke in a plain line edit in a window of the same size.
void tasteBoden(benchmark::State &state)
{
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *feld = new QLineEdit(QStringLiteral("10,00"));
    layout->addWidget(feld);
    layout->addStretch(1);
    fenster.resize(fensterGroesse);
    fenster.show();
    fenster.activateWindow();
    feld->setFocus();
    bench::beruhige();
    tippe(state, feld, 100);
}
BENCHMARK(tasteBoden)->Unit(benchmark::kMillisecond)->Iterations(3);

[[maybe_unused]] const bool positionenGezeigtVerglichen = bench::vergleiche({.was = "Positionen (2.000): Antwort bis gemalt, zum Lesen",
                                                                             .messung = "positionenEditorGezeigt",
                                                                             .boden = "positionenLesen",
                                                                             .ziel = 5});
[[maybe_unused]] const bool positionenRollenVerglichen = bench::vergleiche({.was = "Positionen (2.000) rollen, je Bildschirm",
                                                                            .messung = "positionenEditorDurchrollen",
                                                                            .boden = "positionenEditorBoden",
                                                                            .mass = "msJeSchirm",
                                                                            .ziel = 2});
[[maybe_unused]] const bool positionenTasteVerglichen = bench::vergleiche({.was = "Positionen (2.000): Taste bis gemalt, 95. Perzentil",
                                                                           .messung = "positionenEditorTaste",
                                                                           .boden = "tasteBoden",
                                                                           .mass = "p95ms"});
[[maybe_unused]] const bool positionenTasteBegrenzt = bench::begrenze({.was = "Positionen (2.000): Taste bis gemalt, 95. Perzentil",
                                                                       .messung = "positionenEditorTaste",
                                                                       .mass = "p95ms",
                                                                       .hoechstens = 16});

} // namespace
