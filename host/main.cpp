#include "hostdienste.h"
#include "main.h"
#include "mainwindow.h"
#include "programmname.h"
#include "signale.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    quorvel::host::benenneProgramm();

    // The user settings of the host.
    QSettings vorgaben;
    const quorvel::host::BeendenBeiSignal beendenBeiSignal;

    // The app outlives its window, so that every widget is gone before the state it shows.
    quorvel::App app;
    quorvel::host::MainWindow fenster([&app] { return app.anwendungsAnsicht(); }, vorgaben,
                                      quorvel::host::systemDienste());
    fenster.show();
    return anwendung.exec();
}
