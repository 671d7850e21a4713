/*
 * Defines two counters on repeating timers; each computation starts its own count at 0.
 */
#include "polling.h"

namespace quorvel {

namespace {
void tickeAlle(qint64 ms, Ref ref, StreamSink<int> sink)
{
    // Held by pointer because the lambda is not mutable: it may change the int pointed to, but not
    // a captured one.
    auto zaehler = std::make_shared<int>(0);
    std::shared_ptr<Wecker> wecker = Uhr::aktuell().wecke(
        ms, [sink, zaehler] { sink.daten((*zaehler)++); }, true);
    ref.halte(std::move(wecker));
}
} // namespace

const StreamProvider<int> pollingTickProvider(QStringLiteral("pollingTick"),
                                              [](Ref ref, StreamSink<int> sink) { tickeAlle(25000, ref, sink); });

const StreamProvider<int> langsamerTickProvider(QStringLiteral("langsamerTick"),
                                                [](Ref ref, StreamSink<int> sink) { tickeAlle(180000, ref, sink); });

} // namespace quorvel
