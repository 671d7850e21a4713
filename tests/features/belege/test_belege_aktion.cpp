#include "core/datei_oeffnen.h"
#include "core/ui/meldungsleiste.h"
#include "features/belege/data/belegrepository.h"
#include "features/belege/presentation/belege_aktion.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QFile>
#include <QFileInfo>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

struct AktionUmgebung
{
    AktionUmgebung() { plattform::setzeOeffner(&oeffner); }
    ~AktionUmgebung() { plattform::setzeOeffner(nullptr); }

    void ladeUndOeffne(TestFenster &f)
    {
        auto *repository = &repo;
        auto lauf = starte(belege_aktion::dateiLadenUndOeffnen(
            f.knopf, [repository] { return repository->vorschau(12, QStringLiteral("angebot")); },
            QStringLiteral("Angebot-Vorschau-12.pdf")));
        warteAuf(lauf);
    }

    FakeServer server;
    ApiZugang zugang{server};
    BelegRepository repo{zugang.client};
    MerkOeffner oeffner;
};

} // namespace

class BelegeAktionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laedtUndOeffnet()
    {
        AktionUmgebung u;
        TestFenster f;
        u.server.route("GET", "/api/v1/projekte/12/vorschau/angebot", Antwort::daten("%PDF-1.4 angebot", "application/pdf"));
        u.ladeUndOeffne(f);
        QCOMPARE(u.oeffner.geoeffnet.size(), 1);
        const QString pfad = u.oeffner.geoeffnet.first().toLocalFile();
        QVERIFY2(pfad.startsWith(datei_oeffnen::ordner() + u'/'), qPrintable(pfad));
        QVERIFY2(QFileInfo(pfad).fileName().endsWith(u"-Angebot-Vorschau-12.pdf"), qPrintable(pfad));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), "%PDF-1.4 angebot");
        QVERIFY(Meldungsleiste::von(f.knopf)->text().isEmpty());
        datei.remove();
    }

    void fehlschlaege_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("systemOeffnet");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("geoeffnet");
        QTest::newRow("Server lehnt ab") << 422 << true << "Für dieses Projekt gibt es nichts anzubieten." << 0;
        QTest::newRow("System öffnet nicht") << 200 << false << "Die Datei liess sich nicht öffnen." << 1;
    }
    void fehlschlaege()
    {
        QFETCH(int, status);
        QFETCH(bool, systemOeffnet);
        QFETCH(QString, meldung);
        QFETCH(int, geoeffnet);
        AktionUmgebung u;
        TestFenster f;
        u.oeffner.antwort = systemOeffnet;
        u.server.route("GET", "/api/v1/projekte/12/vorschau/angebot",
                       status == 200 ? Antwort::daten("%PDF-1.4", "application/pdf")
                                     : Antwort::fehler(status, QStringLiteral("keine_positionen"), {meldung}));
        u.ladeUndOeffne(f);
        QCOMPARE(u.oeffner.geoeffnet.size(), geoeffnet);
        QCOMPARE(Meldungsleiste::von(f.knopf)->text(), meldung);
        for (const QUrl &adresse : u.oeffner.geoeffnet)
            QFile::remove(adresse.toLocalFile());
    }

    // The screen that asked is gone by the time the system refuses: nobody is told.
    void ohneBildschirmKeineMeldung()
    {
        AktionUmgebung u;
        u.oeffner.antwort = false;
        u.server.route("GET", "/api/v1/projekte/12/vorschau/angebot",
                       Antwort::daten("%PDF-1.4", "application/pdf").verzoegert(100));
        auto f = std::make_unique<TestFenster>();
        auto *repository = &u.repo;
        auto lauf = starte(belege_aktion::dateiLadenUndOeffnen(
            f->knopf, [repository] { return repository->vorschau(12, QStringLiteral("angebot")); },
            QStringLiteral("Angebot-Vorschau-12.pdf")));
        delete f->knopf;
        warteAuf(lauf);
        QCOMPARE(u.oeffner.geoeffnet.size(), 1);
        QVERIFY(Meldungsleiste::von(&f->fenster)->text().isEmpty());
        QFile::remove(u.oeffner.geoeffnet.first().toLocalFile());
    }
};

QUORVEL_TEST(BelegeAktionTest)
#include "test_belege_aktion.moc"
