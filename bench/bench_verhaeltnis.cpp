/*
 * Collects the measures of the benchmark runs and, after their console output, prints a table of
 * ratios and limits. vergleiche and begrenze fill two lists, usually while the program loads;
 * ReportRuns files times and counters under the benchmark's name, and Finalize joins lists and
 * values by that name. A name without values gives no row and no message.
 */
#include "bench_verhaeltnis.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>

namespace quorvel::bench {

namespace {

// A static inside a function, because registration runs while the globals of other files are
// initialised, in no fixed order across files: whichever call comes first builds the list.
std::vector<Vergleich> &vergleichsliste()
{
    static std::vector<Vergleich> liste;
    return liste;
}

std::vector<Grenze> &grenzliste()
{
    static std::vector<Grenze> liste;
    return liste;
}

// Needs at least one value, which its caller checks: with none, n / 2 - 1 would wrap around. {4,
// 1, 3, 2} gives 2.5.
double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    const size_t n = werte.size();
    return n % 2 ? werte[n / 2] : (werte[n / 2 - 1] + werte[n / 2]) / 2;
}

std::string zahl(double wert)
{
    char text[32];
    std::snprintf(text, sizeof text, wert >= 100 ? "%.0f" : wert >= 10 ? "%.1f" : "%.2f", wert);
    return text;
}

} // namespace

bool vergleiche(Vergleich vergleich)
{
    vergleichsliste().push_back(std::move(vergleich));
    return true;
}

bool begrenze(Grenze grenze)
{
    grenzliste().push_back(std::move(grenze));
    return true;
}

void VerhaeltnisBericht::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // The repetitions one by one, or (when only aggregates are reported) their median.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred)
            continue;
        // By function and arguments, without the run's settings ("iterations:3", "repeats:5").
        const std::string &argumente = run.run_name.args;
        const std::string name = run.run_name.function_name + (argumente.empty() ? "" : "/" + argumente);
        auto &werte = (median ? m_mediane : m_werte)[name];
        // Brings each time unit to milliseconds: 2500 µs × 1e3 / 1e6 = 2.5 ms.
        const double proMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        werte[""].push_back(run.GetAdjustedCPUTime() * proMs);
        werte["wand"].push_back(run.GetAdjustedRealTime() * proMs);
        for (const auto &[name, zaehler] : run.counters)
            werte[name].push_back(zaehler.value);
    }
    ConsoleReporter::ReportRuns(runs);
}

void VerhaeltnisBericht::Finalize()
{
    // Prefers the library's own median and otherwise computes one from the single runs, also when
    // just this measure is missing among the medians. Empty when nothing was measured.
    const auto wert = [this](const std::string &name, const std::string &mass) -> std::optional<double> {
        for (const auto *quelle : {&m_mediane, &m_werte}) {
            const auto it = quelle->find(name);
            if (it == quelle->end())
                continue;
            const auto w = it->second.find(mass);
            if (w != it->second.end() && !w->second.empty())
                return median(w->second);
        }
        return {};
    };

    std::ostream &aus = GetOutputStream();
    bool kopf = false;
    const auto zeile = [&](const std::string &was, const std::string &messung, const std::string &boden,
                           const std::string &verhaeltnis, const std::string &ziel) {
        char text[256];
        std::snprintf(text, sizeof text, "%-60s %14s %14s %11s  %s\n", was.c_str(), messung.c_str(), boden.c_str(),
                      verhaeltnis.c_str(), ziel.c_str());
        aus << text;
    };
    const auto ueberschrift = [&] {
        if (kopf)
            return;
        kopf = true;
        aus << "\nVerhältnisse (Median der Wiederholungen, jede Messung zu ihrem Boden im selben Lauf)\n";
        zeile("was", "Messung", "Boden", "Verhältnis", "Ziel");
    };

    for (const Vergleich &v : vergleichsliste()) {
        const std::optional<double> m = wert(v.messung, v.messungMass.empty() ? v.mass : v.messungMass);
        const std::optional<double> b = wert(v.boden, v.mass);
        if (!m || !b)
            continue;
        ueberschrift();
        const double verhaeltnis = *b > 0 ? *m / *b : 0;
        std::string ziel = v.ziel > 0 ? "≤ " + zahl(v.ziel) + "×" : "";
        // The unrounded ratio decides, and reaching the goal still meets it: at a goal of 3, 12 ms
        // over 4 ms gets no mark, while 3.001 prints as 3.00× with one.
        if (v.ziel > 0 && verhaeltnis > v.ziel)
            ziel += " !";
        zeile(v.was, zahl(*m) + " " + v.einheit, zahl(*b) + " " + v.einheit, zahl(verhaeltnis) + "×", ziel);
    }
    for (const Grenze &g : grenzliste()) {
        const std::optional<double> m = wert(g.messung, g.mass);
        if (!m)
            continue;
        ueberschrift();
        std::string ziel = "< " + zahl(g.hoechstens) + " " + g.einheit;
        // Unlike a goal, the limit itself already counts as exceeded: 50 against "< 50.0" gets the
        // mark.
        if (*m >= g.hoechstens)
            ziel += " !";
        zeile(g.was, zahl(*m) + " " + g.einheit, "", "", ziel);
    }
    ConsoleReporter::Finalize();
}

} // namespace quorvel::bench
