#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace quorvel::bench {

// Lets the event loop do what a change left for it: posted events, deferred deletes, layout
// and painting.
inline void beruhige()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Scrolls from the top to the bottom in steps of 120 px (a wheel turn), each step laid out and
// painted as the window system would, as often as the benchmark runs; counts the steps, the
// time of one step and the most rows (or blocks) that `gebaut` reported built at once.
inline void rolleDurch(benchmark::State &state, QScrollBar *leiste, const std::function<int()> &gebaut)
{
    int schritte = 0;
    int hoechstens = 0;
    for (auto _ : state) {
        leiste->setValue(0);
        beruhige();
        schritte = 0;
        while (leiste->value() < leiste->maximum()) {
            leiste->setValue(leiste->value() + 120);
            beruhige(); // lays out, builds and drops rows, paints what changed
            hoechstens = std::max(hoechstens, gebaut());
            ++schritte;
        }
    }
    state.counters["schritte"] = schritte;
    state.counters["jeSchritt"] =
        benchmark::Counter(double(schritte) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hoechstensGebaut"] = hoechstens;
}

} // namespace quorvel::bench
