/*
 * Measures reading a large JSON answer and writing amounts as text. Three benchmarks decode the
 * same 10,000 lines: one also reads the fields through the parse functions, one stops after
 * decoding, and one uses Qt's reader. The gap between the first two is roughly the cost of reading
 * the fields and writing the euro texts. A fourth formats amounts alone, one per pass.
 */
#include "core/format.h"
#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A positions answer as servers send it: 10,000 lines of mixed spelling (numbers as numbers
// and as German texts, flags as booleans and words), with nested maps and lists.
const QByteArray &positionenAntwort()
{
    // Built on first use; the benchmarks fetch it before their loops, so building it is not timed.
    static const QByteArray json = [] {
        QByteArray text = "{\"seite\":1,\"positionen\":[";
        for (int i = 0; i < 10000; ++i) {
            if (i > 0)
                text += ',';
            const QByteArray n = QByteArray::number(i);
            text += "{\"id\":" + n + ",\"art\":\"artikel\",\"name\":\"Line-Array-Element K2 Nr. " + n
                + " für Bühne links\",\"sku\":\"K2-" + n + "\",\"menge\":"
                + (i % 5 == 0 ? "\"2,5\"" : QByteArray::number(i % 7 + 1)) + ",\"preis\":"
                + QByteArray::number(123.45 + i * 0.37, 'f', 2) + ",\"rabatt\":"
                + (i % 3 == 0 ? "\"10,5\"" : "0") + ",\"tage\":3.0,\"einheit\":\"Stk\""
                + ",\"optional\":" + (i % 4 == 0 ? "\"nein\"" : "false") + ",\"alternativ\":" + (i % 9 == 0 ? "1" : "0")
                + ",\"flags\":{\"gesperrt\":false,\"zumiete\":" + (i % 11 == 0 ? "true" : "false")
                + ",\"hinweis\":null},\"kategorie\":{\"id\":" + QByteArray::number(i % 40)
                + ",\"name\":\"Audio › Lautsprecher\"},\"zubehoer\":[" + QByteArray::number(i + 1) + ","
                + QByteArray::number(i + 2) + "],\"von\":\"2025-03-03\",\"bis\":\"2025-03-05T18:00:00\""
                + ",\"stand\":\"2025-03-01T10:00:00.123456Z\",\"notiz\":null}";
        }
        text += "],\"summen\":{\"netto\":123456.78,\"brutto\":146913.57}}";
        return text;
    }();
    return json;
}

void decodierenUndLesen(benchmark::State &state)
{
    const QByteArray &json = positionenAntwort();
    for (auto _ : state) {
        const JsonWert antwort = JsonWert::ausJson(json);
        // Something of each value read flows into this sum, so the compiler cannot drop the
        // reading as unused.
        qint64 summe = 0;
        for (const JsonWert &p : parse::asList(antwort["positionen"])) {
            summe += parse::requireInt(p["id"], QStringLiteral("id"));
            const QString name = parse::asText(p["name"]).value_or(QString());
            const std::optional<Menge> menge = parse::asMenge(p["menge"]);
            const double preis = parse::asDouble(p["preis"]).value_or(0);
            const double rabatt = parse::asDouble(p["rabatt"]).value_or(0);
            const bool optional = parse::asBool(p["optional"]) || parse::asBool(p["alternativ"]);
            const JsonObjekt flags = parse::asMap(p["flags"]);
            const bool zumiete = parse::asBool(flags["zumiete"]);
            const JsonObjekt kategorie = parse::asMap(p["kategorie"]);
            const qint64 kategorieId = parse::asInt(kategorie["id"]).value_or(0);
            const std::optional<QString> kategorieName = parse::asText(kategorie["name"]);
            const JsonListe zubehoer = parse::asList(p["zubehoer"]);
            const std::optional<QString> notiz = parse::asText(p["notiz"]);
            const QString betrag = format::euro(preis * (menge ? menge->wert() : 0) * (1 - rabatt / 100));
            summe += name.size() + betrag.size() + optional + zumiete + kategorieId + zubehoer.size()
                + (kategorieName ? 1 : 0) + (notiz ? 1 : 0);
        }
        benchmark::DoNotOptimize(summe);
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(decodierenUndLesen)->Unit(benchmark::kMillisecond);

// The decoded tree is freed at the end of each pass, so its release is part of the time.
void nurDecodieren(benchmark::State &state)
{
    const QByteArray &json = positionenAntwort();
    for (auto _ : state) {
        JsonWert antwort = JsonWert::ausJson(json);
        benchmark::DoNotOptimize(antwort);
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(nurDecodieren)->Unit(benchmark::kMillisecond);

// Qt's own reader, for comparison: it sorts keys, so the app cannot use it.
void qJsonDocumentFromJson(benchmark::State &state)
{
    const QByteArray &json = positionenAntwort();
    for (auto _ : state) {
        QJsonDocument dokument = QJsonDocument::fromJson(json);
        benchmark::DoNotOptimize(dokument);
    }
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(qJsonDocumentFromJson)->Unit(benchmark::kMillisecond);

void formatEuro(benchmark::State &state)
{
    // Grows by 1.37 per pass, so no two neighbouring calls get the same amount: 0.005, then 1.375,
    // and about 1,370 after 1,000 passes.
    double wert = 0.005;
    for (auto _ : state) {
        QString text = format::euro(wert);
        benchmark::DoNotOptimize(text);
        wert += 1.37;
    }
}
// With no unit set, the time is reported in nanoseconds.
BENCHMARK(formatEuro);

} // namespace
