#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <sys/resource.h>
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

// The processor time of this process so far, all threads, in milliseconds.
inline double prozessorMs()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// Reports what the benchmark reads ("GEMALT <rss kB> <processor ms>") and ends the process at
// once: what follows (closing windows, freeing memory) is not measured.
[[noreturn]] inline void meldeUndEnde()
{
    std::printf("GEMALT %ld %.1f\n", residentKb(), prozessorMs());
    std::fflush(stdout);
    _exit(0);
}

} // namespace quorvel::bench
