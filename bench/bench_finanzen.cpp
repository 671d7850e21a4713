#include "bench_tabellenseite.h"

#include "core/json/jsonwert.h"
#include "features/finanzen/models/finanzen.h"
#include "features/finanzen/presentation/finanzen_inhalt.h"
#include "features/finanzen/presentation/finanzen_providers.h"

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// 2,000 open items as the server sends them: open, part-paid, overdue and settled ones.
const QByteArray &zweitausendPosten()
{
    static const QByteArray text = [] {
        static const char *stand[] = {"offen", "teilweise", "ueberfaellig", "bezahlt"};
        QByteArray t = "{\"posten\":[";
        for (int i = 0; i < 2000; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            const bool bezahlt = i % 4 == 3;
            t += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"nummer\":\"RE-2026-" + n + "\",\"kunde\":\"Kunde " + n
                + " GmbH\",\"projekt\":\"Veranstaltung " + QByteArray::number(i % 90) + "\",\"faellig\":\"2026-02-"
                + QByteArray::number(10 + i % 18) + "\",\"brutto\":" + QByteArray::number(119.0 + i * 4.165)
                + ",\"gezahlt\":" + (i % 4 == 1 || bezahlt ? QByteArray::number(50.0 + i) : QByteArray("0"))
                + ",\"offen\":" + (bezahlt ? QByteArray("0") : QByteArray::number(69.0 + i * 3.1)) + ",\"tage\":"
                + QByteArray::number(i % 30) + ",\"stand\":\"" + stand[i % 4] + "\",\"zahlungen_anzahl\":"
                + QByteArray::number(i % 4 == 1 ? 2 : bezahlt ? 1 : 0) + "}";
        }
        return t + "],\"summen\":{\"offen\":123456.78,\"ueberfaellig\":4567.8,\"anzahl_ueberfaellig\":500}}";
    }();
    return text;
}

// The floor: decoding the list and reading its 2,000 records.
void postenLesen(benchmark::State &state)
{
    for (auto _ : state) {
        const PostenListe liste = PostenListe::fromJson(JsonWert::ausJson(zweitausendPosten()));
        benchmark::DoNotOptimize(liste.posten.size());
    }
}
BENCHMARK(postenLesen)->Unit(benchmark::kMillisecond);

// The finance area in a window of a laptop's size, its lists answered from memory.
struct FinanzenSeite : bench::TabellenSeite<FinanzenInhalt, PostenListe, PostenFilterController>
{
    FinanzenSeite()
        : TabellenSeite(postenListeProvider, postenFilterProvider, &zweitausendPosten, {1200, 760}, [](ProviderContainer &c) {
              c.ueberschreibe(mahnlaufProvider, [](Ref) -> QCoro::Task<Mahnlauf> { co_return Mahnlauf(); });
          })
    {
    }
};

// From the answer to the painted area: read by the list provider, only the rows in view built.
void postenGezeigt(benchmark::State &state)
{
    bench::seiteGezeigt<FinanzenSeite>(state);
}
BENCHMARK(postenGezeigt)->Unit(benchmark::kMillisecond);

// The shown area after a tick that brings the same list: fetched and read anew, rows kept.
void postenTick(benchmark::State &state)
{
    bench::seiteTick<FinanzenSeite>(state);
}
BENCHMARK(postenTick)->Unit(benchmark::kMillisecond);

} // namespace
