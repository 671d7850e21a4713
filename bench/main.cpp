#include "core/ui/thema.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// One entry for all benchmarks: a QApplication (offscreen unless a platform is set) with the
// theme, for code that needs widgets, then Google Benchmark.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quorvel::thema::installiere();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
