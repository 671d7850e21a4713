#pragma once

#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/warte.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <functional>

namespace quorvel::test {

// The tick as the clock brings it: `ms` pass (25 000 for the lists and details, 180 000 for the
// overviews) and every provider that watches it fetches anew. True once each of `pfade` was
// asked once more and `fertig` holds (the providers' answers have arrived), with what a refresh
// dropped deleted.
//
//     NeueWidgets neu;
//     QVERIFY(tickAbwarten(u.uhr, u.server, 25'000, {"/api/v1/belege"}, [&] { return !u.container.read(p).isLoading(); }));
//     QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
inline bool tickAbwarten(FakeUhr &uhr, const FakeServer &server, qint64 ms, const QStringList &pfade,
                         const std::function<bool()> &fertig)
{
    QList<qsizetype> vorher;
    for (const QString &pfad : pfade)
        vorher.append(server.anfragenNach(pfad).size());
    uhr.vorspulen(ms);
    for (qsizetype i = 0; i < pfade.size(); ++i) {
        const QString pfad = pfade.at(i);
        const qsizetype n = vorher.at(i);
        if (!warteBis([&] { return server.anfragenNach(pfad).size() > n; }))
            return false;
    }
    if (!warteBis(fertig))
        return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

} // namespace quorvel::test
