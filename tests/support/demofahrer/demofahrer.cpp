#include "demofahrer.h"

#include "core/api/api_providers.h"
#include "core/async/warten.h"
#include "core/server_adresse.h"
#include "core/storage/storage_providers.h"
#include "features/update/data/changelogrepository.h"
#include "features/update/presentation/update_providers.h"
#include "support/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTextStream>

namespace quorvel::demo {

DemoFahrer::DemoFahrer(QString server, QString caDatei, QString bilderOrdner, QString vorgabenDatei)
    : m_server(std::move(server)),
      m_bilder(std::move(bilderOrdner)),
      m_vorgaben(vorgabenDatei.isEmpty() ? QDir::temp().filePath(QStringLiteral("quorvel-demo-vorgaben.ini"))
                                         : vorgabenDatei,
                 QSettings::IniFormat),
      m_schluesselbund(std::make_shared<SpeicherSchluesselbund>())
{
    if (!caDatei.isEmpty())
        m_ca = QSslCertificate::fromPath(caDatei, QSsl::Pem);
}

void DemoFahrer::richteAppEin()
{
    ProviderContainer &container = m_app->container();
    const QList<QSslCertificate> ca = m_ca;
    container.ueberschreibe(apiClientProvider, [ca](Ref &ref) {
        return std::make_shared<ApiClient>(sitzungEndetBei401(ref.container()), ref.watch(tokenStorageProvider),
                                           ref.watch(serverSpeicherProvider), ca);
    });
    // The demo server also plays the product website.
    const ChangelogRepository::Einstellungen webseite{.webseite = m_server, .zusaetzlicheCas = ca};
    container.ueberschreibe(changelogRepositoryProvider,
                            [webseite](Ref &) { return std::make_shared<ChangelogRepository>(webseite); });
}

void DemoFahrer::oeffneFenster()
{
    host::HostDienste dienste = host::systemDienste();
    dienste.schluesselbund = m_schluesselbund;
    App *app = m_app.get();
    m_fenster = std::make_unique<host::MainWindow>([app] { return app->anwendungsAnsicht(); }, m_vorgaben,
                                                   std::move(dienste));
    m_fenster->show();
}

void DemoFahrer::starte()
{
    m_app = std::make_unique<App>();
    richteAppEin();
    oeffneFenster();
    if (!m_bilder.isEmpty())
        m_scope.starte([this] { return laufeAllein(); }, QStringLiteral("Demo gescheitert"));
}

QString DemoFahrer::speichere(const QString &name, QWidget *dialog)
{
    QDir().mkpath(m_bilder);
    const QString pfad = QDir(m_bilder).absoluteFilePath(name + QStringLiteral(".png"));
    QPixmap bild = m_fenster->grab();
    if (dialog) {
        // Centred over the window, as on a screen large enough for it (the offscreen screen is
        // smaller than the window, so Qt pushes the dialog aside).
        QPainter p(&bild);
        const QPixmap oben = dialog->grab();
        const QPoint ort((bild.width() - oben.width()) / 2, (bild.height() - oben.height()) / 2);
        p.drawPixmap(ort, oben);
    }
    bild.save(pfad);
    QTextStream(stdout) << "BILD " << pfad << Qt::endl;
    return pfad;
}

QCoro::Task<QWidget *> DemoFahrer::warteAuf(std::function<QWidget *()> gefunden)
{
    for (int i = 0; i < 300; ++i) {
        if (QWidget *w = gefunden())
            co_return w;
        co_await schlafe(50);
    }
    co_return nullptr;
}

void DemoFahrer::gibEin(const QString &schluessel, const QString &text)
{
    auto *zeile = test::finde<QLineEdit>(schluessel, m_fenster.get());
    zeile->setFocus(Qt::MouseFocusReason);
    zeile->selectAll();
    test::tippe(zeile, text);
}

QCoro::Task<> DemoFahrer::laufeAllein()
{
    const auto fehlt = [](const char *was) {
        QTextStream(stderr) << "Demo: " << was << " erscheint nicht" << Qt::endl;
        QCoreApplication::exit(1);
    };
    QWidget *fenster = m_fenster.get();

    // A first start: the sign-in screen with nothing filled in.
    // Conditions are named first: g++ 12 miscompiles capturing lambdas inside a co_await operand.
    const std::function<QWidget *()> anmeldung = [fenster] { return test::finde(QStringLiteral("login-anmelden"), fenster); };
    QWidget *anmelden = co_await warteAuf(anmeldung);
    if (!anmelden)
        co_return fehlt("die Anmeldung");
    co_await schlafe(300);
    speichere(QStringLiteral("01-anmeldung"));

    gibEin(QStringLiteral("login-server"), serverOhneSchema(m_server));
    gibEin(QStringLiteral("login-email"), QStringLiteral("demo@quorvel.example"));
    gibEin(QStringLiteral("login-passwort"), QStringLiteral("demo"));
    speichere(QStringLiteral("02-anmeldung-ausgefuellt"));
    test::klicke(anmelden);

    // The server is new to this client: it asks once.
    const std::function<QWidget *()> vertrauen = [] { return test::finde<QDialog>(QStringLiteral("server-vertrauen")); };
    QWidget *frage = co_await warteAuf(vertrauen);
    if (!frage)
        co_return fehlt("die Frage nach dem Server");
    co_await schlafe(200);
    speichere(QStringLiteral("03-server-vertrauen"), frage);
    test::klicke(test::finde(QStringLiteral("vertrauen-ja"), frage));

    const std::function<QWidget *()> shell = [fenster] { return test::finde(QStringLiteral("shell"), fenster); };
    if (!co_await warteAuf(shell))
        co_return fehlt("das Fenster nach der Anmeldung");
    co_await schlafe(300);
    speichere(QStringLiteral("04-angemeldet"));

    // The project list from the sidebar: open projects, newest first, two pages of them.
    test::klicke(test::finde(QStringLiteral("seitenleiste-projekte"), fenster));
    const std::function<QWidget *()> liste = [fenster] {
        auto *anzahl = test::finde<QLabel>(QStringLiteral("projekte-anzahl"), fenster);
        return anzahl && !anzahl->text().isEmpty() ? anzahl : nullptr;
    };
    QWidget *listeDa = co_await warteAuf(liste);
    if (!listeDa)
        co_return fehlt("die Projektliste");
    co_await schlafe(300);
    speichere(QStringLiteral("05a-projektliste"));

    // A search goes out once the typing has paused; a row opens its project in a tab.
    gibEin(QStringLiteral("projekte-suche"), QStringLiteral("Stadtwerke"));
    const std::function<QWidget *()> treffer = [fenster] { return test::finde(QStringLiteral("projekte-zeile-1014"), fenster); };
    QWidget *zeile = co_await warteAuf(treffer);
    if (!zeile)
        co_return fehlt("der Suchtreffer");
    co_await schlafe(300);
    speichere(QStringLiteral("05b-projektsuche"));
    test::klicke(zeile);
    const std::function<QWidget *()> reiter = [fenster] { return test::finde(QStringLiteral("projektleiste-1014"), fenster); };
    QWidget *reiterDa = co_await warteAuf(reiter);
    if (!reiterDa)
        co_return fehlt("der Reiter des Projekts");

    // The project picker by Strg+O: the recently opened and the running projects, then a search.
    // Shortcuts go to the active window; the question about the server left none active.
    m_fenster->activateWindow();
    QWidget *shellFenster = test::finde(QStringLiteral("shell"), fenster);
    shellFenster->setFocus(Qt::OtherFocusReason);
    co_await schlafe(100);
    QTest::keyClick(shellFenster, Qt::Key_O, Qt::ControlModifier);
    const std::function<QWidget *()> waehler = [] { return test::finde(QStringLiteral("projekt-waehler-treffer-1014")); };
    QWidget *waehlerDa = co_await warteAuf(waehler);
    if (!waehlerDa)
        co_return fehlt("die Projektwahl");
    co_await schlafe(300);
    speichere(QStringLiteral("05c-projektwahl"));
    gibEin(QStringLiteral("projekt-waehler-suche"), QStringLiteral("P-2026-016"));
    const std::function<QWidget *()> gesucht = [] { return test::finde(QStringLiteral("projekt-waehler-treffer-1016")); };
    QWidget *gesuchtDa = co_await warteAuf(gesucht);
    if (!gesuchtDa)
        co_return fehlt("der Treffer der Projektwahl");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const std::function<QWidget *()> zweiter = [fenster] { return test::finde(QStringLiteral("projektleiste-1016"), fenster); };
    QWidget *zweiterDa = co_await warteAuf(zweiter);
    if (!zweiterDa)
        co_return fehlt("der Reiter des zweiten Projekts");
    co_await schlafe(300);
    speichere(QStringLiteral("05d-projekte"));

    if (!co_await zeigeKonto())
        co_return;
    if (!co_await zeigeUpdate())
        co_return;

    // The window. The first start showed it centred and then maximised; a double click on the
    // top bar's free area asks the program, through the window channel, to make it normal.
    meldeFenster(QStringLiteral("Erster Start"));
    QWidget *kopf = test::finde(QStringLiteral("kopfleiste"), fenster);
    if (!kopf)
        co_return fehlt("die Kopfleiste");
    const QPoint mitte(kopf->width() / 2, kopf->height() / 2);
    QTest::mouseDClick(kopf, Qt::LeftButton, {}, mitte);
    QTest::mouseRelease(kopf, Qt::LeftButton, {}, mitte);
    co_await schlafe(300);
    meldeFenster(QStringLiteral("Doppelklick auf die Kopfleiste"));
    speichere(QStringLiteral("13-fenster-normal"));

    // A little smaller, as a person would drag an edge: once the resize rests, the frame is saved.
    m_fenster->resize(1200, 760);
    co_await schlafe(host::MainWindow::ruheMs + 300);
    meldeFenster(QStringLiteral("Größe geändert"));

    // Closing only minimises; the program runs on.
    m_fenster->close();
    co_await schlafe(300);
    meldeFenster(QStringLiteral("Fenster geschlossen"));

    // A new start with the same settings brings frame and state back; the session still holds.
    m_fenster.reset();
    oeffneFenster();
    fenster = m_fenster.get();
    const std::function<QWidget *()> neueShell = [fenster] { return test::finde(QStringLiteral("shell"), fenster); };
    if (!co_await warteAuf(neueShell))
        co_return fehlt("das Fenster nach dem Neustart");
    co_await schlafe(300);
    meldeFenster(QStringLiteral("Neustart mit denselben Einstellungen"));
    speichere(QStringLiteral("14-neustart"));

    const bool rundgang = co_await freelancerRundgang();
    if (!rundgang)
        co_return;

    // Strg+Q quits from anywhere in the window; quitting saves frame and state once more.
    QTest::keyClick(fenster, Qt::Key_Q, Qt::ControlModifier);
}

void DemoFahrer::meldeFenster(const QString &schritt)
{
    const auto gespeichert = [this](const QString &schluessel) {
        return m_vorgaben.contains(schluessel) ? m_vorgaben.value(schluessel).toString() : QStringLiteral("–");
    };
    QString zustand = QStringLiteral("normal");
    if (m_fenster->isMinimized())
        zustand = QStringLiteral("minimiert");
    else if (m_fenster->isMaximized())
        zustand = QStringLiteral("maximiert");
    const QRect lage = m_fenster->geometry();
    QTextStream(stdout) << "FENSTER " << schritt << ": " << zustand << ", " << lage.width() << " × " << lage.height()
                        << " bei (" << lage.x() << ", " << lage.y() << "); gespeichert: "
                        << host::MainWindow::rahmenSchluessel << " = " << gespeichert(host::MainWindow::rahmenSchluessel)
                        << ", " << host::MainWindow::maximiertSchluessel << " = "
                        << gespeichert(host::MainWindow::maximiertSchluessel) << Qt::endl;
}

QCoro::Task<bool> DemoFahrer::freelancerRundgang()
{
    struct Schritt
    {
        const char *schluessel; // waited for
        bool klicken;
        const char *bild; // saved once it is shown; nullptr: none
    };
    // The crew area from the sidebar, a freelancer's page, the form for a new one, the trades.
    static const Schritt schritte[] = {
        {"seitenleiste-freelancer", true, nullptr},
        {"freelancer-zeile-101", false, "15-freelancer"},
        {"freelancer-zeile-110", true, nullptr},
        {"karte-kontakt", false, "16-freelancer-seite"},
        {"brotkrumen-bereich", true, nullptr},
        {"freelancer-anlegen", true, nullptr},
        {"neu", false, "17-freelancer-anlegen"},
        {"formular-gewerke", true, nullptr},
        {"tabelle-skill", false, "18-gewerke"},
    };
    QWidget *fenster = m_fenster.get();
    for (const Schritt &s : schritte) {
        const QString schluessel = QString::fromLatin1(s.schluessel);
        const std::function<QWidget *()> gefunden = [fenster, schluessel] { return test::finde(schluessel, fenster); };
        QWidget *w = co_await warteAuf(gefunden);
        if (!w) {
            QTextStream(stderr) << "Demo: " << schluessel << " erscheint nicht" << Qt::endl;
            QCoreApplication::exit(1);
            co_return false;
        }
        co_await schlafe(300);
        if (s.klicken)
            test::klicke(test::finde(schluessel, fenster));
        if (s.bild)
            speichere(QString::fromLatin1(s.bild));
    }
    co_return true;
}

QCoro::Task<bool> DemoFahrer::zeigeKonto()
{
    QWidget *fenster = m_fenster.get();
    const auto fehlt = [](const char *was) {
        QTextStream(stderr) << "Demo: " << was << " erscheint nicht" << Qt::endl;
        QCoreApplication::exit(1);
        return false;
    };

    // The signed-in devices, and the question before one of them is signed off.
    test::klicke(test::finde(QStringLiteral("fuss-geraete"), fenster));
    const std::function<QWidget *()> handy = [] {
        QDialog *dialog = test::finde<QDialog>(QStringLiteral("geraete-dialog"));
        return dialog ? test::finde(QStringLiteral("geraet-abmelden-5"), dialog) : nullptr;
    };
    QWidget *abmelden = co_await warteAuf(handy);
    if (!abmelden)
        co_return fehlt("die Geräteliste");
    QDialog *geraete = test::finde<QDialog>(QStringLiteral("geraete-dialog"));
    co_await schlafe(200);
    speichere(QStringLiteral("06-geraete"), geraete);
    test::klicke(abmelden);
    const std::function<QWidget *()> frage = [] { return test::finde<QDialog>(QStringLiteral("frage")); };
    QWidget *abmeldenFrage = co_await warteAuf(frage);
    if (!abmeldenFrage)
        co_return fehlt("die Frage vor dem Abmelden");
    co_await schlafe(200);
    speichere(QStringLiteral("07-geraet-abmelden"), abmeldenFrage);
    test::klicke(test::finde(QStringLiteral("frage-bestaetigen"), abmeldenFrage));
    const std::function<QWidget *()> weg = [geraete]() -> QWidget * {
        return test::finde(QStringLiteral("geraet-abmelden-5"), geraete) ? nullptr : geraete;
    };
    if (!co_await warteAuf(weg))
        co_return fehlt("die Liste ohne das abgemeldete Gerät");
    test::klicke(test::finde(QStringLiteral("geraete-schliessen"), geraete));

    // The own reply-to address.
    test::klicke(test::finde(QStringLiteral("fuss-absender"), fenster));
    const std::function<QWidget *()> adresse = [] {
        QDialog *dialog = test::finde<QDialog>(QStringLiteral("absender-dialog"));
        return dialog ? test::finde(QStringLiteral("absender-adresse"), dialog) : nullptr;
    };
    if (!co_await warteAuf(adresse))
        co_return fehlt("die Absender-Einstellung");
    QDialog *absender = test::finde<QDialog>(QStringLiteral("absender-dialog"));
    co_await schlafe(200);
    speichere(QStringLiteral("08-absender"), absender);
    test::klicke(test::finde(QStringLiteral("absender-abbrechen"), absender));
    co_return true;
}

QCoro::Task<bool> DemoFahrer::zeigeUpdate()
{
    QWidget *fenster = m_fenster.get();
    const auto fehlt = [](const char *was) {
        QTextStream(stderr) << "Demo: " << was << " erscheint nicht" << Qt::endl;
        QCoreApplication::exit(1);
        return false;
    };
    ProviderContainer &container = m_app->container();

    // A newer version: the box in the sidebar's foot, and what is new.
    const std::function<QWidget *()> kasten = [fenster] { return test::finde(QStringLiteral("update-verfuegbar"), fenster); };
    if (!co_await warteAuf(kasten))
        co_return fehlt("der Hinweis auf die neue Version");
    co_await schlafe(200);
    speichere(QStringLiteral("09-update-verfuegbar"));
    test::klicke(test::finde(QStringLiteral("changelog-kasten"), fenster));
    const std::function<QWidget *()> neu = [] {
        QDialog *dialog = test::finde<QDialog>(QStringLiteral("changelog-dialog"));
        return dialog ? test::finde(QStringLiteral("changelog-neueste"), dialog) : nullptr;
    };
    if (!co_await warteAuf(neu))
        co_return fehlt("der Rückblick");
    QDialog *changelog = test::finde<QDialog>(QStringLiteral("changelog-dialog"));
    co_await schlafe(200);
    speichere(QStringLiteral("10-was-ist-neu"), changelog);
    test::klicke(test::finde(QStringLiteral("changelog-schliessen"), changelog));

    // The server no longer supports this version: the blocking dialog.
    const auto client = container.read(apiClientProvider);
    const JsonWert noetig = JsonWert::objekt({{QStringLiteral("modus"), QStringLiteral("noetig")}});
    co_await client->post(QStringLiteral("/demo/update"), noetig);
    UpdateController &update = container.read(updateControllerProvider.notifier());
    co_await update.pruefen();
    const std::function<QWidget *()> sperre = [] { return test::finde<QDialog>(QStringLiteral("update-noetig")); };
    QWidget *noetigDialog = co_await warteAuf(sperre);
    if (!noetigDialog)
        co_return fehlt("die Sperre bis zum Update");
    co_await schlafe(200);
    speichere(QStringLiteral("11-update-noetig"), noetigDialog);

    // A demonstration server: checked again, the dialog goes, and "Aktualisieren" only shows how.
    const JsonWert vorfuehrung = JsonWert::objekt({{QStringLiteral("modus"), QStringLiteral("vorfuehrung")}});
    co_await client->post(QStringLiteral("/demo/update"), vorfuehrung);
    test::klicke(test::finde(QStringLiteral("update-erneut-pruefen"), noetigDialog));
    const std::function<QWidget *()> demoKnopf = [fenster]() -> QWidget * {
        if (test::finde<QDialog>(QStringLiteral("update-noetig")))
            return nullptr;
        return test::finde(QStringLiteral("update-knopf-demo"), fenster);
    };
    QWidget *aktualisieren = co_await warteAuf(demoKnopf);
    if (!aktualisieren)
        co_return fehlt("die Vorführung des Updates");
    co_await schlafe(200);
    test::klicke(aktualisieren);
    const std::function<QWidget *()> selbst = [] { return test::finde<QDialog>(QStringLiteral("update-vorfuehrung")); };
    QWidget *vorfuehrungDialog = co_await warteAuf(selbst);
    if (!vorfuehrungDialog)
        co_return fehlt("die Vorführung des Updates");
    co_await schlafe(200);
    speichere(QStringLiteral("12-update-vorfuehrung"), vorfuehrungDialog);
    test::klicke(test::finde(QStringLiteral("update-verstanden"), vorfuehrungDialog));
    co_return true;
}

} // namespace quorvel::demo
