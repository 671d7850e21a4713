// The program's signed-in part as the program loads it: the sign-in screen comes without it,
// and the first signed-in view loads it from beside the app library. Linked with the app
// library as the program ships it; ends with 0 once the shell came from the loaded part.
#include "main.h"
#include "root_screen.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

bool geladen()
{
    QFile karte(QStringLiteral("/proc/self/maps"));
    return karte.open(QIODevice::ReadOnly) && karte.readAll().contains("libquorvel-app-angemeldet.so");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    quorvel::App app;
    std::unique_ptr<QWidget> anmeldung(app.anwendungsAnsicht());
    if (geladen()) {
        std::fprintf(stderr, "Der angemeldete Teil ist schon vor der Anmeldung geladen.\n");
        return 1;
    }
    std::unique_ptr<QWidget> angemeldet(quorvel::angemeldeteAnsicht());
    if (!geladen() || angemeldet->objectName() != QLatin1String("shell")) {
        std::fprintf(stderr, "Statt der Shell: %s\n", qPrintable(angemeldet->objectName()));
        return 1;
    }
    return 0;
}
