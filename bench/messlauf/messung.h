#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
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

// Reports what the benchmark reads ("GEMALT <rss kB>") and ends the process at once: what
// follows (closing windows, freeing memory) is not measured.
[[noreturn]] inline void meldeUndEnde()
{
    std::printf("GEMALT %ld\n", residentKb());
    std::fflush(stdout);
    _exit(0);
}

} // namespace quorvel::bench
