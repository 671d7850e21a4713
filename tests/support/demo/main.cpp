// quorvel-fakeserver --demo [--port N] [--ca-datei PFAD]
//
// Serves the demo data of every feature over HTTPS on 127.0.0.1 until it is ended. Prints
// "ADRESSE https://localhost:<port>" as its first line on stdout and, with --ca-datei, writes
// the CA certificate (PEM) that a client must trust. Requests no route serves are named on
// stderr.
#include "demorouten.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char **argv)
{
    using quorvel::test::FakeServer;

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake-Server mit Demodaten für Quorvel (nur für Tests und Demos)"));
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Demodaten ausliefern."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0: frei gewählt)."), QStringLiteral("N"),
                                  QStringLiteral("0"));
    const QCommandLineOption caDatei(QStringLiteral("ca-datei"), QStringLiteral("Hierhin das CA-Zertifikat (PEM)."),
                                     QStringLiteral("PFAD"));
    parser.addOptions({demo, port, caDatei});
    parser.process(app);

    bool portOk = false;
    const uint portNr = parser.value(port).toUInt(&portOk);
    if (!parser.isSet(demo) || !portOk || portNr > 65535) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }

    std::unique_ptr<FakeServer> server;
    try {
        server = std::make_unique<FakeServer>(quint16(portNr));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    quorvel::test::richteDemoEin(*server);
    server->sonst([](const FakeServer::Anfrage &a) {
        std::fprintf(stderr, "Keine Demo-Route: %s %s\n", a.methode.constData(), qPrintable(a.pfad));
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    });
    // The request log is of no use here and would only grow.
    QTimer logLeeren;
    QObject::connect(&logLeeren, &QTimer::timeout, &app, [s = server.get()] { s->leereLog(); });
    logLeeren.start(60 * 1000);

    if (parser.isSet(caDatei)) {
        QSaveFile datei(parser.value(caDatei));
        if (!datei.open(QIODevice::WriteOnly) || datei.write(server->caZertifikate().constFirst().toPem()) < 0
            || !datei.commit()) {
            std::fprintf(stderr, "CA-Datei nicht geschrieben: %s\n", qPrintable(datei.errorString()));
            return 1;
        }
    }
    std::printf("ADRESSE %s\n", qPrintable(server->adresse()));
    std::fflush(stdout);
    return app.exec();
}
