#include <QCoreApplication>

#include <benchmark/benchmark.h>

// One entry for all benchmarks: a QCoreApplication for code that needs one, then Google Benchmark.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
