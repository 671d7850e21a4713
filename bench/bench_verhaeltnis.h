#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace quorvel::bench {

// A measurement set against its floor, measured in the same run: the screen against a plain Qt
// view of the same rows, the painted page against reading its answer, the program against a
// bare Qt window. `mass` names the counter compared (the same in both benchmarks); empty: the
// processor time of one iteration (of the process, where the benchmark measures it so), which
// a busy machine does not change; "wand": the time on the clock. `messungMass`, when set, names
// the measurement's counter instead (a part of the process's time that the benchmark counted
// itself, against the floor's `mass`).
struct Vergleich
{
    std::string was; // what is measured, as the table says it
    std::string messung; // the benchmark's name, with its arguments ("name/1")
    std::string boden; // the floor's benchmark
    std::string mass = {};
    double ziel = 0; // the highest ratio the goal allows; 0: none
    std::string einheit = "ms";
    std::string messungMass = {};
};

// Registers a comparison; returns true, so that a file can register at load time:
//   const bool x = bench::vergleiche({...});
bool vergleiche(Vergleich vergleich);

// A value that stands on its own with an upper limit (a 95th percentile, a memory size): it is
// printed with the ratios, against its limit.
struct Grenze
{
    std::string was;
    std::string messung;
    std::string mass;
    double hoechstens;
    std::string einheit = "ms";
};
bool begrenze(Grenze grenze);

// The console's report, and after all runs the table of every registered comparison whose two
// benchmarks ran: the median of each over its repetitions, their ratio and the goal.
class VerhaeltnisBericht : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    // The values of each benchmark's repetitions, by benchmark and measure ("" for the time),
    // and the medians of their aggregates where Google Benchmark reported them.
    std::map<std::string, std::map<std::string, std::vector<double>>> m_werte;
    std::map<std::string, std::map<std::string, std::vector<double>>> m_mediane;
};

} // namespace quorvel::bench
