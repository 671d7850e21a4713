#include "bench_verhaeltnis.h"

#include "core/ui/thema.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

// One entry for all benchmarks: a QApplication (offscreen unless a platform is set) with the
// theme, for code that needs widgets, then Google Benchmark. After the runs, the ratio of each
// measurement to its floor.
int main(int argc, char **argv)
{
    // The heap keeps what was freed instead of giving its top back to the system after each
    // iteration: in a fresh process a benchmark whose allocations lay at the top of the heap
    // grew and shrank it every time, paying page faults the same code does not pay after
    // another benchmark ran, so that a floor measured up to six times its value depending on
    // the order of the runs. Large blocks stay on the heap for the same reason.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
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
