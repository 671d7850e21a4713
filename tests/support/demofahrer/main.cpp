// The client of the demo: the host program's window with the app, trusting the demo server's
// certificate authority and keeping its secrets in memory only; the window keeps its frame in
// the settings file given with --vorgaben. With --bilder it runs by itself (offscreen), walks
// through the app and the window and saves screenshots there, then quits with Strg+Q.

#include "demofahrer.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel Demo"));
    QApplication::setApplicationName(QStringLiteral("Quorvel Demo"));

    QCommandLineParser optionen;
    optionen.addHelpOption();
    optionen.addOption({QStringLiteral("server"), QStringLiteral("Adresse des Demo-Servers"), QStringLiteral("adresse")});
    optionen.addOption({QStringLiteral("ca-datei"), QStringLiteral("CA-Zertifikat des Demo-Servers (PEM)"), QStringLiteral("pfad")});
    optionen.addOption({QStringLiteral("bilder"), QStringLiteral("Ordner für Bildschirmfotos; dann läuft die Demo allein"), QStringLiteral("ordner")});
    optionen.addOption({QStringLiteral("vorgaben"), QStringLiteral("Einstellungsdatei des Fensters (Rahmen, maximiert)"), QStringLiteral("pfad")});
    optionen.process(anwendung);

    quorvel::demo::DemoFahrer fahrer(optionen.value(QStringLiteral("server")), optionen.value(QStringLiteral("ca-datei")),
                                     optionen.value(QStringLiteral("bilder")), optionen.value(QStringLiteral("vorgaben")));
    fahrer.starte();
    return anwendung.exec();
}
