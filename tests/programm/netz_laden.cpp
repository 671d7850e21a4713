// The program's network access as the program loads it: the sign-in screen is painted without
// Qt Network, and the first request loads the network library from beside the app library.
// Linked with the app library as the program ships it; ends with 0 once a request went out
// through the loaded library and came back (refused: nothing listens on its port).
#include "core/api/netzzugang.h"
#include "main.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Which of the network's libraries are loaded, by a part of their file names.
QStringList geladen()
{
    QFile karte(QStringLiteral("/proc/self/maps"));
    QStringList namen;
    if (!karte.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps unlesbar")};
    const QByteArray inhalt = karte.readAll();
    for (const char *name : {"libquorvel-app-netz.so", "libQt6Network.so", "libgssapi_krb5.so", "libproxy.so"}) {
        if (inhalt.contains(name))
            namen << QString::fromLatin1(name);
    }
    return namen;
}

// Notes what is loaded when the sign-in button is painted first.
class Gemalt final : public QObject
{
public:
    std::optional<QStringList> beimMalen;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !beimMalen && o->objectName() == QLatin1String("login-anmelden"))
            beimMalen = geladen();
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    Gemalt gemalt;
    anwendung.installEventFilter(&gemalt);
    quorvel::App app;
    std::unique_ptr<QWidget> ansicht(app.anwendungsAnsicht());
    ansicht->resize(1024, 700);
    ansicht->show();
    QTimer frist;
    frist.setSingleShot(true);
    frist.start(20000);
    while (!gemalt.beimMalen && frist.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!gemalt.beimMalen) {
        std::fprintf(stderr, "Die Anmeldung wurde nicht gemalt.\n");
        return 1;
    }
    if (!gemalt.beimMalen->isEmpty()) {
        std::fprintf(stderr, "Vor der gemalten Anmeldung geladen: %s\n", qPrintable(gemalt.beimMalen->join(u", ")));
        return 1;
    }

    // A port that nothing listens on: taken and given back (by the system's calls, so that the
    // test itself does not load Qt Network).
    const int sockel = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof adresse;
    if (sockel < 0 || bind(sockel, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse) != 0
        || getsockname(sockel, reinterpret_cast<sockaddr *>(&adresse), &laenge) != 0) {
        std::fprintf(stderr, "Kein freier Port.\n");
        return 1;
    }
    const int port = ntohs(adresse.sin_port);
    close(sockel);
    quorvel::NetzAnfrage anfrage;
    anfrage.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    const std::unique_ptr<quorvel::Netzzugang> netz = quorvel::neuerNetzzugang();
    const quorvel::NetzAntwort antwort = QCoro::waitFor(netz->sende(std::move(anfrage)));
    if (!antwort.abbruch || antwort.abbruch->contains(QStringLiteral("unvollständig"))) {
        std::fprintf(stderr, "Statt einer abgewiesenen Verbindung: %s\n", qPrintable(antwort.abbruch.value_or(QString())));
        return 1;
    }
    if (!geladen().contains(QLatin1String("libquorvel-app-netz.so"))) {
        std::fprintf(stderr, "Die Anfrage ging nicht durch die Netz-Bibliothek.\n");
        return 1;
    }
    return 0;
}
