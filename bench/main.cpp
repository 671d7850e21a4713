#include "bench_verhaeltnis.h"

#include "core/ui/thema.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// One entry for all benchmarks: a QApplication (offscreen unless a platform is set) with the
// theme, for code that needs widgets, then Google Benchmark. After the runs, the ratio of each
// measurement to its floor.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quorvel::thema::installiere();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    quorvel::bench::VerhaeltnisBericht bericht;
    benchmark::RunSpecifiedBenchmarks(&bericht);
    benchmark::Shutdown();
    return 0;
}
