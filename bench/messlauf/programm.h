#pragma once

#include "hostdienste.h"
#include "main.h"
#include "mainwindow.h"

#include <QApplication>
#include <QSettings>

namespace quorvel::bench {

// The program `quorvel` as it starts, once named (host::benenneProgramm): the same window with
// the same app and services; runs until the measurement ends the process.
inline int laufeWieDasProgramm(QApplication &anwendung)
{
    QSettings vorgaben;
    App app;
    host::MainWindow fenster([&app] { return app.anwendungsAnsicht(); }, vorgaben, host::systemDienste());
    fenster.show();
    return anwendung.exec();
}

} // namespace quorvel::bench
