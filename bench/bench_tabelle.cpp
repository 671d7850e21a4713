#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

#include "core/format.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "core/ui/zeitraum.h"
#include "features/projekte/presentation/projekt_listen_inhalt.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

struct ListenProjekt
{
    QString nummer;
    QString name;
    QString ort;
    QString kunde;
    QString von;
    QString bis;
    QString status;
};

// The columns of the project list.
const QList<Spalte> &listenSpalten()
{
    return ProjektListenInhalt::spalten();
}

// 5,000 projects as the project list shows them; every third without a location, so that the
// rows differ in height (two height classes).
const QList<ListenProjekt> &listenProjekte()
{
    static const QList<ListenProjekt> projekte = [] {
        QList<ListenProjekt> liste;
        const QDate anfang(2026, 1, 1);
        for (int i = 0; i < 5000; ++i) {
            const QDate von = anfang.addDays(i % 300);
            liste.append({QStringLiteral("P-2026-%1").arg(i, 4, 10, QLatin1Char('0')),
                          QStringLiteral("Veranstaltung Nummer %1 mit Technik und Bühne").arg(i),
                          i % 3 == 0 ? QString() : QStringLiteral("Halle %1, Kiel").arg(i % 17),
                          QStringLiteral("Kunde %1 GmbH").arg(i % 211), von.toString(Qt::ISODate),
                          von.addDays(i % 5).toString(Qt::ISODate),
                          format::projektStatus[i % format::projektStatus.size()].toString()});
        }
        return liste;
    }();
    return projekte;
}

QWidget *listenZeile(const ListenProjekt &p, const ZeitraumSpalte &zeitraum)
{
    auto *projekt = new QWidget;
    auto *spalte = new QVBoxLayout(projekt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    spalte->addWidget(new Zelle({.text = p.name, .fett = true, .einzeilig = true}));
    if (!p.ort.isEmpty())
        spalte->addWidget(new Zelle({.text = p.ort, .klein = true, .einzeilig = true}));
    return new TabellenZeile(listenSpalten(),
                             {new Nummer(p.nummer), projekt, new Zelle({.text = p.kunde, .klein = true, .einzeilig = true}),
                              zeitraum.zelle(p.von, p.bis),
                              new StatusMarke(format::statusText(p.status), marke::projektStatusArt(p.status))},
                             [] {});
}

// A page of 1000 × 800 that scrolls, with the table in a card.
struct Listenseite
{
    QScrollArea roll;
    KartenTabelle *tabelle;

    Listenseite()
    {
        QList<ZeitraumWerte> zeitraeume;
        for (const ListenProjekt &p : listenProjekte())
            zeitraeume.append({p.von, p.bis});
        const ZeitraumSpalte zeitraum = ZeitraumSpalte::messen(zeitraeume, Schrift::zahl());
        tabelle = new KartenTabelle(listenSpalten());
        tabelle->zeilen()->setzeDaten<ListenProjekt>(
            listenProjekte(), [](const ListenProjekt &p) { return p.nummer; },
            [zeitraum](const ListenProjekt &p) { return listenZeile(p, zeitraum); }, {},
            [](const ListenProjekt &p) { return p.ort.isEmpty() ? 1 : 2; });
        // An opaque page, as the shell's pages are: scrolling moves its pixels instead of
        // painting it anew.
        auto *inhalt = new QWidget;
        inhalt->setAutoFillBackground(true);
        auto *spalte = new QVBoxLayout(inhalt);
        spalte->setContentsMargins(20, 20, 20, 20);
        spalte->addWidget(new Karte({.ohneInnenabstand = true, .kind = tabelle}));
        roll.setWidgetResizable(true);
        roll.setWidget(inhalt);
        roll.resize(1000, 800);
        roll.show();
        bench::beruhige();
    }


    int gebaut() const { return int(tabelle->zeilen()->gebauteZeilen().size()); }
    // The rows' height on average, as far as they are measured or estimated.
    int zeilenHoehe() const { return tabelle->zeilen()->gesamtHoehe() / std::max(1, tabelle->zeilen()->anzahl()); }
};

// Building the table of 5,000 rows and showing its first screen.
void tabelleBauen(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state) {
        Listenseite seite;
        gebaut = seite.gebaut();
        benchmark::DoNotOptimize(gebaut);
    }
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(tabelleBauen)->Unit(benchmark::kMillisecond);

// Scrolling through all 5,000 rows in steps of 120 px (a wheel turn), each step laid out and
// painted as the window system would.
void tabelleDurchrollen(benchmark::State &state)
{
    Listenseite seite;
    QScrollBar *leiste = seite.roll.verticalScrollBar();
    bench::rolleDurch(state, leiste, [&seite] { return seite.gebaut(); });
}
BENCHMARK(tabelleDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: a plain QTableView of the same 5,000 rows and columns in the same window.
void tabelleBoden(benchmark::State &state)
{
    static const int zeilenHoehe = Listenseite().zeilenHoehe();
    QStringList titel;
    for (const Spalte &s : listenSpalten())
        titel.append(s.titel);
    bench::rolleBoden(
        state, int(listenProjekte().size()), titel,
        [](int zeile, int spalte) -> QString {
            const ListenProjekt &p = listenProjekte().at(zeile);
            switch (spalte) {
            case 0:
                return p.nummer;
            case 1:
                return p.ort.isEmpty() ? p.name : p.name + u'\n' + p.ort;
            case 2:
                return p.kunde;
            case 3:
                return format::zeitraum(p.von, p.bis);
            default:
                return format::statusText(p.status);
            }
        },
        QSize(1000, 800), zeilenHoehe);
}
BENCHMARK(tabelleBoden)->Unit(benchmark::kMillisecond)->Iterations(3);

[[maybe_unused]] const bool tabelleVerglichen = bench::vergleiche({.was = "5.000 Kartenzeilen rollen, je Bildschirm",
                                                                   .messung = "tabelleDurchrollen",
                                                                   .boden = "tabelleBoden",
                                                                   .mass = "msJeSchirm",
                                                                   .ziel = 2});

} // namespace
