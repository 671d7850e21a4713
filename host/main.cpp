#include "hostfenster.h"
#include "kanaele.h"
#include "main.h"

#include <QApplication>
#include <QSettings>

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(quorvel::App::version());

    // The user defaults of the host.
    QSettings vorgaben;

    quorvel::host::SystemOeffner oeffner;
    quorvel::host::SystemDateiWaehler waehler;
    quorvel::plattform::setzeOeffner(&oeffner);
    quorvel::plattform::setzeDateiWaehler(&waehler);

    // The app outlives its window, so that every widget is gone before the state it shows.
    quorvel::App app;
    quorvel::host::HostFenster fenster(vorgaben);
    quorvel::host::registriereFensterKanal(fenster);

    fenster.setCentralWidget(app.anwendungsAnsicht());
    fenster.show();
    const int ergebnis = anwendung.exec();
    quorvel::plattform::setzeOeffner(nullptr);
    quorvel::plattform::setzeDateiWaehler(nullptr);
    return ergebnis;
}
