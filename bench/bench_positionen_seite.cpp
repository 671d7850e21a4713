#include "bench_hilfe.h"
#include "bench_positionen_daten.h"
#include "bench_verhaeltnis.h"

#include "core/format.h"
#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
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
// the first screen built, laid out and painted.
void positionenEditorGezeigt(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state)
        gebaut = Editorseite(bench::positionenListe()).gebaut();
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(positionenEditorGezeigt)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The editor of 2,000 lines scrolled through in wheel steps.
void positionenEditorDurchrollen(benchmark::State &state)
{
    Editorseite seite(bench::positionenListe());
    bench::rolleDurch(state, seite.liste->verticalScrollBar(), [&seite] { return seite.gebaut(); });
}
BENCHMARK(positionenEditorDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(2);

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
// a backspace in turn; the 95th percentile and the median of one keystroke, in ms.
void tippe(benchmark::State &state, QLineEdit *feld, int anzahl)
{
    std::vector<double> zeiten;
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
            uhr.start();
            QTest::keyClick(feld, i % 2 ? Qt::Key_Backspace : Qt::Key_5);
            bench::beruhige();
            zeiten.push_back(uhr.nsecsElapsed() / 1e6);
        }
    }
    std::sort(zeiten.begin(), zeiten.end());
    state.counters["p95ms"] = zeiten[std::min(zeiten.size() - 1, size_t(zeiten.size() * 0.95))];
    state.counters["medianMs"] = zeiten[zeiten.size() / 2];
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
        for (QLineEdit *f : zeile->findChildren<QLineEdit *>()) {
            if (f->objectName().startsWith(QStringLiteral("rabatt-")) && f->isVisible()
                && zeile->mapTo(seite.liste->viewport(), QPoint()).y() > 200) {
                feld = f;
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
