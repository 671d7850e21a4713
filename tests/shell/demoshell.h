#pragma once

#include "shelltest.h"

#include "core/ui/ladekreis.h"
#include "support/demo/demorouten.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

namespace quorvel::test {

// A spinner turns somewhere below `w`.
inline bool dreht(QWidget *w)
{
    for (Ladekreis *k : w->findChildren<Ladekreis *>()) {
        if (k->isVisible())
            return true;
    }
    return false;
}

// The shell against the demo firm's data; the clock stands still until a tick is asked for.
struct DemoShell : ShellUmgebung
{
    DemoShell()
    {
        richteDemoEin(server);
        ok = meldeAn(demoNutzerJson());
        if (ok)
            zeigeShell();
    }
    ~DemoShell()
    {
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Until the page shows what it loaded: no spinner and no new request for three looks.
    void warteBisRuhig()
    {
        QElapsedTimer zeit;
        zeit.start();
        qsizetype bisher = -1;
        int ruhig = 0;
        while (zeit.elapsed() < 10000) {
            QTest::qWait(15);
            const qsizetype anfragen = server.anfragen().size();
            if (anfragen == bisher && !dreht(shell.get())) {
                if (++ruhig >= 3)
                    break;
            } else {
                ruhig = 0;
            }
            bisher = anfragen;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool ok = false;
};

} // namespace quorvel::test
