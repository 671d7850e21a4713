/*
 * Checks the two actions that fetch a PDF and then either hand it to the system to open or save it
 * where the user chooses. AktionUmgebung puts a recording opener and a recording save chooser in
 * the place of the system's and connects a repository to a fake server. A test sets the route and
 * the answers of these two, runs the action to its end and compares the recorded calls, the file
 * on disk and the message in the window. Opening loads first and asks the system afterwards, while
 * saving asks for the place first and loads only then.
 */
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

#include "core/api/apiexception.h"

#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The order of the members matters: zugang is built from server and repo from zugang.client. They
// are destroyed in the reverse order, so none outlives what it refers to.
struct AktionUmgebung
{
    // Both hooks are global to the process and point into this object, so only one AktionUmgebung
    // may exist at a time.
    AktionUmgebung()
    {
        plattform::setzeOeffner(&oeffner);
        plattform::setzeSpeicherWaehler(&speicherOrt);
    }
    // The hooks are taken back before the members they point to are destroyed.
    ~AktionUmgebung()
    {
        plattform::setzeSpeicherWaehler(nullptr);
        plattform::setzeOeffner(nullptr);
    }

    // Returns only when the action has ended, so a test can compare right after the call.
    void ladeUndSpeichere(TestFenster &f, const QString &name)
    {
        auto *repository = &repo;
        // The download is passed as a function and not as a running request, which lets the action
        // decide whether to load at all. abgebrochenesSpeichernLaedtNichts relies on that.
        auto lauf = starte(belege_aktion::dateiLadenUndSpeichern(
            f.knopf, [repository] { return repository->pdf(5); }, name));
        warteAuf(lauf);
    }

    // Project 12 and "angebot" lead to the path /api/v1/projekte/12/vorschau/angebot, which the
    // tests have to route before they call this.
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
    MerkSpeicherWaehler speicherOrt;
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
        // The file has to lie in the folder meant for opened files. Its name gets something put in
        // front, so only the ending after the hyphen is compared.
        QVERIFY2(pfad.startsWith(datei_oeffnen::ordner() + u'/'), qPrintable(pfad));
        QVERIFY2(QFileInfo(pfad).fileName().endsWith(u"-Angebot-Vorschau-12.pdf"), qPrintable(pfad));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), "%PDF-1.4 angebot");
        QVERIFY(Meldungsleiste::von(f.knopf)->text().isEmpty());
        // The file lies outside a temporary folder of the test, so it is removed by hand.
        datei.remove();
    }

    // "geoeffnet" counts attempts and not successes: a refusal by the server never reaches the
    // opener, while a refusal by the system is recorded once.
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
        // In the row with 422 the text serves both as the server's answer and as the expected
        // message. In the row with 200 the expected text has to come from the action itself.
        u.server.route("GET", "/api/v1/projekte/12/vorschau/angebot",
                       status == 200 ? Antwort::daten("%PDF-1.4", "application/pdf")
                                     : Antwort::fehler(status, QStringLiteral("keine_positionen"), {meldung}));
        u.ladeUndOeffne(f);
        QCOMPARE(u.oeffner.geoeffnet.size(), geoeffnet);
        QCOMPARE(Meldungsleiste::von(f.knopf)->text(), meldung);
        // When the system refuses, the file has already been written, so it has to be cleaned up
        // here.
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
        // Only the button goes, which is the widget the action was started from. The window stays,
        // so its message bar can still be asked below.
        delete f->knopf;
        warteAuf(lauf);
        // The download runs to its end without the button and the system is still asked; only the
        // message is left out.
        QCOMPARE(u.oeffner.geoeffnet.size(), 1);
        QVERIFY(Meldungsleiste::von(&f->fenster)->text().isEmpty());
        QFile::remove(u.oeffner.geoeffnet.first().toLocalFile());
    }

    void abgebrochenesSpeichernLaedtNichts()
    {
        AktionUmgebung u;
        TestFenster f;
        u.server.route("GET", "/api/v1/belege/5/pdf", Antwort::daten("%PDF-1.4", "application/pdf"));
        // No answer is set for the save chooser, which stands for a cancelled choice.
        u.ladeUndSpeichere(f, QStringLiteral("Rechnung Müller/3.pdf"));
        // The suggested name is made fit for a file: "ü" becomes "ue", and the blank and the slash
        // become hyphens.
        QCOMPARE(u.speicherOrt.vorgeschlagen, QStringList{"Rechnung-Mueller-3.pdf"});
        // Not one request has gone out, so the place is asked for before anything is loaded.
        QVERIFY(u.server.anfragen().isEmpty());
        QVERIFY(Meldungsleiste::von(f.knopf)->text().isEmpty());
    }

    void speichertUndErsetzt()
    {
        AktionUmgebung u;
        TestFenster f;
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("RE-5.pdf"));
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        // The old content is longer than the 12 bytes of the new one. If the file were overwritten
        // without being cut, the rest of it would show in the comparison.
        alt.write("alter, längerer Inhalt der Datei");
        alt.close();
        u.speicherOrt.antwort = pfad;
        u.server.route("GET", "/api/v1/belege/5/pdf", Antwort::daten("%PDF-1.4 neu", "application/pdf"));
        u.ladeUndSpeichere(f, QStringLiteral("Rechnung_RE-5.pdf"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), "%PDF-1.4 neu");
        QCOMPARE(Meldungsleiste::von(f.knopf)->text(), QStringLiteral("Gespeichert: ") + pfad);
    }

    // A refused download shows only the server's message.
    void speichernAbgelehnt()
    {
        AktionUmgebung u;
        TestFenster f;
        QTemporaryDir ordner;
        u.speicherOrt.antwort = ordner.filePath(QStringLiteral("RE-5.pdf"));
        u.server.route("GET", "/api/v1/belege/5/pdf",
                       Antwort::fehler(404, QStringLiteral("not_found"), {QStringLiteral("Das Dokument gibt es nicht mehr.")}));
        u.ladeUndSpeichere(f, QStringLiteral("Rechnung_RE-5.pdf"));
        // The refused download must not leave an empty or partial file at the chosen place.
        QVERIFY(!QFile::exists(*u.speicherOrt.antwort));
        // The expected text is built from an equal ApiException, so the test holds no wording of
        // its own.
        QCOMPARE(Meldungsleiste::von(f.knopf)->text(),
                 ApiException(404, QStringLiteral("not_found"), {QStringLiteral("Das Dokument gibt es nicht mehr.")})
                     .displayMessage());
    }
};

QUORVEL_TEST(BelegeAktionTest)
#include "test_belege_aktion.moc"
