#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/projekte/models/positionenstand.h"
#include "features/projekte/presentation/positionen_inhalt.h"
#include "features/projekte/presentation/positionen_liste_state.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A project's positions of 1,000 lines (headings, articles with their availability, kits with
// parts, services, sale lines, free text), in two versions as two polls bring them: in the
// second every article line has another quantity, amount and stamp.
PositionenStand tausendZeilen(int abruf)
{
    JsonListe positionen;
    JsonWert verfuegbarkeit = JsonWert::objekt();
    for (int i = 0; i < 1000; ++i) {
        JsonWert z = JsonWert::objekt({{"id", i + 1},
                                       {"name", QStringLiteral("Line-Array-Element K2 Nr. %1").arg(i + 1)},
                                       {"stand", QStringLiteral("%1-%2").arg(abruf).arg(i)},
                                       {"unit_price", 12.5 + i % 37},
                                       {"net", 100.5 * (abruf + 1) + i}});
        const qint64 artikel = 100 + i % 200;
        switch (i % 10) {
        case 0:
            z.setze(QStringLiteral("line_type"), "group");
            break;
        case 1:
            z.setze(QStringLiteral("line_type"), "text");
            z.setze(QStringLiteral("description"), "Aufbau am Vortag ab 14 Uhr");
            break;
        case 2:
            z.setze(QStringLiteral("line_type"), "set");
            z.setze(QStringLiteral("item_id"), artikel);
            z.setze(QStringLiteral("quantity"), 2);
            break;
        case 3:
            z.setze(QStringLiteral("parent_id"), i);
            z.setze(QStringLiteral("item_id"), artikel);
            z.setze(QStringLiteral("quantity"), 4);
            break;
        case 4:
            z.setze(QStringLiteral("kind"), "service");
            z.setze(QStringLiteral("quantity"), 2.5);
            z.setze(QStringLiteral("charge_days"), 1);
            break;
        case 5:
            z.setze(QStringLiteral("item_id"), artikel);
            z.setze(QStringLiteral("quantity"), 3);
            z.setze(QStringLiteral("price_mode"), "sale");
            break;
        default:
            z.setze(QStringLiteral("item_id"), artikel);
            z.setze(QStringLiteral("quantity"), i % 12 + 1 + abruf);
            z.setze(QStringLiteral("subhire_qty"), i % 3);
            z.setze(QStringLiteral("charge_days"), 3);
            z.setze(QStringLiteral("factor"), 2.4);
            z.setze(QStringLiteral("unit"), "Stk");
            z.setze(QStringLiteral("is_option"), i % 7 == 0);
        }
        positionen.append(z);
    }
    for (int a = 0; a < 200; ++a)
        verfuegbarkeit.setze(QString::number(100 + a), JsonWert::objekt({{"free", a % 15}, {"subhire_stock", 8},
                                                                         {"subhire_free", a % 5}}));
    return PositionenStand::fromJson(JsonWert::objekt({{"positionen", positionen},
                                                       {"summen", JsonWert::objekt({{"net", 123456.78}})},
                                                       {"verfuegbarkeit", verfuegbarkeit}}));
}

// The merge of a poll into the editing state of 1,000 lines, nothing shown.
void positionenAbgleich(benchmark::State &state)
{
    ProviderContainer container;
    const PositionenStand staende[2] = {tausendZeilen(0), tausendZeilen(1)};
    positionen_inhalt::ListeState liste(PositionenQuelle{7, std::nullopt}, staende[0], nullptr, container);
    int abruf = 0;
    for (auto _ : state) {
        abruf = 1 - abruf;
        liste.abgleich(staende[abruf]);
        benchmark::DoNotOptimize(liste.zeilen().size());
    }
    state.counters["zeilen"] = 1000;
}
BENCHMARK(positionenAbgleich)->Unit(benchmark::kMillisecond);

// A poll of 1,000 lines reaching the shown editor: the merge, the table's rows kept by their
// ids and the rows on screen updated in place, and the layout and painting that follow, until
// the event loop is idle again. The page is scrolled into the middle of the list. Argument 0:
// the poll brings the same data (the usual case); 1: every article line has changed.
void positionenAbrufImEditor(benchmark::State &state)
{
    ProviderContainer container;
    const PositionenStand staende[2] = {tausendZeilen(0), tausendZeilen(1)};
    positionen_inhalt::Liste liste(PositionenQuelle{7, std::nullopt}, staende[0], container);
    liste.resize(1100, 800);
    liste.show();
    QCoreApplication::processEvents();
    liste.verticalScrollBar()->setValue(liste.verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    int abruf = 0;
    for (auto _ : state) {
        if (state.range(0))
            abruf = 1 - abruf;
        liste.zeige(staende[abruf]);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    state.counters["zeilen"] = 1000;
}
BENCHMARK(positionenAbrufImEditor)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

} // namespace

