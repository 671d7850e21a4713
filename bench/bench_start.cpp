#include "bench_positionen_daten.h"
#include "bench_verhaeltnis.h"

#include "support/fakeserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

using namespace quorvel;

namespace {

struct Lauf
{
    double ms = 0; // from the start of the process to its report
    double rssMb = 0; // resident memory at the report
    double prozessorMs = 0; // the processor time the process took until then
};

// Starts a program of the measurement on a laptop's screen of 1440 × 900 (offscreen; another
// platform the benchmarks run on, such as xcb under Xvfb, is kept), in a fresh settings folder (every start is a first start, and the user's settings stay
// untouched), without a session bus (the keychain then keeps its secrets in memory, as on a
// machine without one), and waits for its report while the event loop runs (a fake server in
// this process answers it meanwhile).
std::optional<Lauf> starte(const QString &programm, const QStringList &argumente = {})
{
    QTemporaryDir ordner;
    QFile bildschirm(ordner.filePath(QStringLiteral("bildschirm.json")));
    if (!bildschirm.open(QIODevice::WriteOnly))
        return std::nullopt;
    bildschirm.write(R"({"screens":[{"name":"Laptop","x":0,"y":0,"width":1440,"height":900,)"
                     R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    bildschirm.close();
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), ordner.path());
    if (umgebung.value(QStringLiteral("QT_QPA_PLATFORM")).startsWith(QLatin1String("offscreen")))
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + bildschirm.fileName());
    umgebung.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess prozess;
    prozess.setProcessEnvironment(umgebung);
    prozess.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer uhr;
    uhr.start();
    prozess.start(programm, argumente);
    QByteArray ausgabe;
    while (!ausgabe.contains('\n') && uhr.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (prozess.state() == QProcess::NotRunning && !prozess.bytesAvailable())
            break;
        prozess.waitForReadyRead(1);
        ausgabe += prozess.readAllStandardOutput();
    }
    const double ms = uhr.nsecsElapsed() / 1e6;
    prozess.waitForFinished(5000);
    const QList<QByteArray> teile = ausgabe.trimmed().split(' ');
    if (teile.size() != 3 || teile[0] != "GEMALT")
        return std::nullopt;
    return Lauf{ms, teile[1].toLong() / 1024.0, teile[2].toDouble()};
}

// Counts the resident memory ("rssMB") and the processor time ("prozessorMs") of the last
// start; the time of each start on the clock is the benchmark's time.
void miss(benchmark::State &state, const QString &programm, const QStringList &argumente = {})
{
    Lauf letzter;
    for (auto _ : state) {
        const std::optional<Lauf> lauf = starte(programm, argumente);
        if (!lauf) {
            state.SkipWithError("keine Meldung des Programms");
            return;
        }
        state.SetIterationTime(lauf->ms / 1000);
        letzter = *lauf;
    }
    state.counters["rssMB"] = letzter.rssMb;
    state.counters["prozessorMs"] = letzter.prozessorMs;
}

// The program from its start until the sign-in screen is painted.
void programmBisAnmeldung(benchmark::State &state)
{
    miss(state, QStringLiteral(QUORVEL_MESSLAUF));
}
BENCHMARK(programmBisAnmeldung)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The floor: a bare Qt window with a line of text, from its start until it is painted.
void leerfensterBisGemalt(benchmark::State &state)
{
    miss(state, QStringLiteral(QUORVEL_LEERFENSTER));
}
BENCHMARK(leerfensterBisGemalt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The program signed in at a server whose project has 2,000 lines, with that project open on
// its positions.
void programmMitGrossemProjekt(benchmark::State &state)
{
    test::FakeServer server;
    server.route("GET", QStringLiteral("/api/v1/version"),
                 test::FakeServer::Antwort::json(R"({"aktuell":"0.1.0","mindestens":"0.1.0"})"));
    const QByteArray nutzer = R"({"id":1,"name":"Demo","email":"demo@quorvel.example","role":"admin"})";
    server.route("POST", QStringLiteral("/api/v1/auth/login"),
                 test::FakeServer::Antwort::json("{\"token\":\"t0k\",\"user\":" + nutzer + "}"));
    server.route("GET", QStringLiteral("/api/v1/auth/me"), test::FakeServer::Antwort::json("{\"user\":" + nutzer + "}"));
    const QByteArray projekt = R"({"id":1,"number":"P-2026-0001","name":"Großproduktion","status":"bestaetigt",)"
                               R"("company":"Stadtwerke Kassel","reserve_start":"2026-03-02","reserve_end":"2026-03-06"})";
    server.route("GET", QStringLiteral("/api/v1/projekte"),
                 test::FakeServer::Antwort::json("{\"projekte\":[" + projekt
                                                 + "],\"seite\":1,\"seiten\":1,\"gesamt\":1,\"status_liste\":[]}"));
    server.route("GET", QStringLiteral("/api/v1/projekte/1"), test::FakeServer::Antwort::json("{\"projekt\":" + projekt + "}"));
    server.route("GET", QStringLiteral("/api/v1/projekte/1/positionen"), test::FakeServer::Antwort::json(bench::positionenListe()));

    QTemporaryDir ordner;
    const QString ca = ordner.filePath(QStringLiteral("ca.pem"));
    QFile datei(ca);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(server.caZertifikate().constFirst().toPem()) < 0) {
        state.SkipWithError("CA nicht geschrieben");
        return;
    }
    datei.close();
    QString adresse = server.adresse();
    adresse.remove(QStringLiteral("https://"));
    miss(state, QStringLiteral(QUORVEL_PROJEKTLAUF),
         {QStringLiteral("--server"), adresse, QStringLiteral("--ca"), ca, QStringLiteral("--projekt"), QStringLiteral("1")});
}
BENCHMARK(programmMitGrossemProjekt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

[[maybe_unused]] const bool startVerglichen = bench::vergleiche({.was = "Start bis zur gemalten Anmeldung",
                                                                 .messung = "programmBisAnmeldung",
                                                                 .boden = "leerfensterBisGemalt",
                                                                 .mass = "wand",
                                                                 .ziel = 1.1});
[[maybe_unused]] const bool prozessorVerglichen = bench::vergleiche({.was = "Start bis zur gemalten Anmeldung, Prozessorzeit",
                                                                    .messung = "programmBisAnmeldung",
                                                                    .boden = "leerfensterBisGemalt",
                                                                    .mass = "prozessorMs"});
[[maybe_unused]] const bool speicherVerglichen = bench::vergleiche({.was = "Speicher bei der Anmeldung",
                                                                    .messung = "programmBisAnmeldung",
                                                                    .boden = "leerfensterBisGemalt",
                                                                    .mass = "rssMB",
                                                                    .ziel = 1.3,
                                                                    .einheit = "MB"});
[[maybe_unused]] const bool projektBegrenzt = bench::begrenze({.was = "Speicher mit dem Projekt von 2.000 Zeilen",
                                                               .messung = "programmMitGrossemProjekt",
                                                               .mass = "rssMB",
                                                               .hoechstens = 80,
                                                               .einheit = "MB"});

} // namespace
