#pragma once

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <time.h>
#include <unistd.h>

namespace quorvel::bench {

// The resident memory of this process in kB (VmRSS).
inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The processor time of this process so far, all threads, in nanoseconds: the one clock of the
// benchmarks that a busy machine does not change.
inline qint64 prozessZeit()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Reports what the benchmark reads ("GEMALT <rss kB> <processor ms>") and ends the process at
// once: what follows (closing windows, freeing memory) is not measured.
[[noreturn]] inline void meldeUndEnde()
{
    std::printf("GEMALT %ld %.1f\n", residentKb(), prozessZeit() / 1e6);
    std::fflush(stdout);
    _exit(0);
}

} // namespace quorvel::bench
