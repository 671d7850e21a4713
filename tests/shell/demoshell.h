#pragma once

#include "shelltest.h"

#include "support/demo/demorouten.h"
#include "support/widgets.h"

#include <QCoreApplication>

namespace quorvel::test {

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

    // Until the page shows what it loaded.
    void warteBisRuhig()
    {
        test::warteBisRuhig(server, shell.get(), 10000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool ok = false;
};

} // namespace quorvel::test
