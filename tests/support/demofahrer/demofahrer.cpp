/*
 * Builds the app and its window against a demo server and, when given a picture folder, drives
 * them in one coroutine: the sign-in, the registered walks, then the window's own behaviour.
 * `starte` creates the app, overrides its providers and only then opens the window, whose view
 * comes from that app. The coroutine works through one `DemoKontext`, which numbers the pictures
 * and holds a bare pointer to the window, so it has to be told when the window is replaced.
 * Settings and keychain belong to the driver, not to the window, and so survive that replacement.
 */
#include "demofahrer.h"

#include "core/api/api_providers.h"
#include "core/async/warten.h"
#include "core/server_adresse.h"
#include "core/storage/storage_providers.h"
#include "features/update/data/changelogrepository.h"
#include "features/update/presentation/update_providers.h"
#include "support/testzertifikate.h"
#include "support/widgets.h"

#include <QApplication>
#include <QDir>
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
    // Without a CA file `m_ca` stays empty, and the client and the changelog repository get no
    // extra authorities.
    if (!caDatei.isEmpty())
        m_ca = test::alsPem(QSslCertificate::fromPath(caDatei, QSsl::Pem));
}

// Needs `m_app` and runs before the window opens, so that the overrides are in place when the view
// is built. The lambdas hold their own copies of the certificates and settings and do not depend
// on this object.
void DemoFahrer::richteAppEin()
{
    ProviderContainer &container = m_app->container();
    const QList<QByteArray> ca = m_ca;
    container.ueberschreibe(apiClientProvider, [ca](Ref &ref) {
        return std::make_shared<ApiClient>(sitzungEndetBei401(ref.container()), ref.watch(tokenStorageProvider),
                                           ref.watch(serverSpeicherProvider), ca);
    });
    // The demo server also plays the product website.
    const ChangelogRepository::Einstellungen webseite{.webseite = m_server, .zusaetzlicheCas = ca};
    container.ueberschreibe(changelogRepositoryProvider,
                            [webseite](Ref &) { return std::make_shared<ChangelogRepository>(webseite); });
}

// Used for the first start and for the restart. Both windows get the same app, settings and
// keychain, which is what lets the second one find the saved frame and the session.
void DemoFahrer::oeffneFenster()
{
    host::HostDienste dienste = host::systemDienste();
    dienste.schluesselbund = m_schluesselbund;
    // The window's view factory keeps this bare pointer, so the app must outlive the window.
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
    // With no picture folder the window is simply left to the user: no coroutine starts and
    // `m_demo` stays null.
    if (!m_bilder.isEmpty())
        m_scope.starte([this] { return laufeAllein(); }, QStringLiteral("Demo gescheitert"));
}

QCoro::Task<> DemoFahrer::laufeAllein()
{
    m_demo = std::make_unique<DemoKontext>(m_fenster.get(), *m_app, m_bilder);
    const bool angemeldet = co_await meldeAn();
    // `fehlt` has already reported the missing screen and asked for exit code 1, so nothing is
    // left to do but stop.
    if (!angemeldet)
        co_return;
    // The sign-in takes four pictures, so counting from 0 this reports "Bilder 1–4".
    meldeBereich(QStringLiteral("Anmeldung"), 0);
    for (const RundgangEintrag &eintrag : rundgaenge()) {
        // The count before the walk marks where its pictures begin: with 4 taken before and 7
        // after, the report says "Bilder 5–7".
        const int vorher = m_demo->bilder();
        const bool weiter = co_await eintrag.rundgang(*m_demo);
        if (!weiter)
            co_return;
        meldeBereich(QString::fromUtf8(eintrag.titel), vorher);
    }
    const int vorFenster = m_demo->bilder();
    const bool fenster = co_await zeigeFenster();
    if (!fenster)
        co_return;
    meldeBereich(QStringLiteral("Fenster: Größe, Schließen, Neustart"), vorFenster);

    // Strg+Q quits from anywhere in the window; quitting saves frame and state once more.
    QTest::keyClick(m_fenster.get(), Qt::Key_Q, Qt::ControlModifier);
}

QCoro::Task<bool> DemoFahrer::meldeAn()
{
    DemoKontext &demo = *m_demo;

    // A first start: the sign-in screen with nothing filled in.
    QWidget *anmelden = co_await demo.warteAufSchluessel(QStringLiteral("login-anmelden"));
    if (!anmelden)
        co_return demo.fehlt(QStringLiteral("die Anmeldung"));
    // The wait ends as soon as the button is found; the pause gives the screen time to settle
    // before the picture.
    co_await schlafe(300);
    demo.speichere(QStringLiteral("anmeldung"));

    demo.gibEin(QStringLiteral("login-server"), serverOhneSchema(m_server));
    demo.gibEin(QStringLiteral("login-email"), QStringLiteral("demo@quorvel.example"));
    demo.gibEin(QStringLiteral("login-passwort"), QStringLiteral("demo"));
    // Taken before the click, because the click brings up the question about the server.
    demo.speichere(QStringLiteral("anmeldung-ausgefuellt"));
    test::klicke(anmelden);

    // The server is new to this client: it asks once.
    const std::function<QWidget *()> vertrauen = [] { return test::finde<QDialog>(QStringLiteral("server-vertrauen")); };
    QWidget *frage = co_await demo.warteAuf(vertrauen);
    if (!frage)
        co_return demo.fehlt(QStringLiteral("die Frage nach dem Server"));
    co_await schlafe(200);
    // The question is a window of its own, so it is passed along to be drawn over the main
    // window's picture.
    demo.speichere(QStringLiteral("server-vertrauen"), frage);
    test::klicke(test::finde(QStringLiteral("vertrauen-ja"), frage));

    QWidget *shell = co_await demo.warteAufSchluessel(QStringLiteral("shell"));
    if (!shell)
        co_return demo.fehlt(QStringLiteral("das Fenster nach der Anmeldung"));
    co_await schlafe(300);
    demo.speichere(QStringLiteral("angemeldet"));

    co_return true;
}

// Each stage prints the window's state beside the saved settings, so the report shows whether the
// two follow each other. The reference to the context stays valid across the restart, but `kopf`
// dies with the first window and must not be used after it.
QCoro::Task<bool> DemoFahrer::zeigeFenster()
{
    DemoKontext &demo = *m_demo;

    // The first start showed the window centred and then maximised; a double click on the top
    // bar's free area asks the program, through the window channel, to make it normal.
    meldeFenster(QStringLiteral("Erster Start"));
    QWidget *kopf = test::finde(QStringLiteral("kopfleiste"), m_fenster.get());
    if (!kopf)
        co_return demo.fehlt(QStringLiteral("die Kopfleiste"));
    const QPoint mitte(kopf->width() / 2, kopf->height() / 2);
    QTest::mouseDClick(kopf, Qt::LeftButton, {}, mitte);
    QTest::mouseRelease(kopf, Qt::LeftButton, {}, mitte);
    co_await schlafe(300);
    meldeFenster(QStringLiteral("Doppelklick auf die Kopfleiste"));
    demo.speichere(QStringLiteral("fenster-normal"));

    // A little smaller, as a person would drag an edge: once the resize rests, the frame is saved.
    m_fenster->resize(1200, 760);
    // Waits out the window's rest time and 300 ms more, so that the report below reads the
    // settings after the save.
    co_await schlafe(host::MainWindow::ruheMs + 300);
    meldeFenster(QStringLiteral("Größe geändert"));

    // Closing only minimises; the program runs on.
    m_fenster->close();
    co_await schlafe(300);
    meldeFenster(QStringLiteral("Fenster geschlossen"));

    // A new start with the same settings brings frame and state back; the session still holds.
    m_fenster.reset();
    // The old window was reset first because the assignment inside would otherwise build the new
    // window while the old one still existed.
    oeffneFenster();
    // Must come before the next wait: the context still points to the destroyed window, and
    // `warteAufSchluessel` copies that pointer when it starts.
    demo.setzeFenster(m_fenster.get());
    QWidget *shell = co_await demo.warteAufSchluessel(QStringLiteral("shell"));
    if (!shell)
        co_return demo.fehlt(QStringLiteral("das Fenster nach dem Neustart"));
    co_await schlafe(300);
    meldeFenster(QStringLiteral("Neustart mit denselben Einstellungen"));
    demo.speichere(QStringLiteral("neustart"));
    co_return true;
}

void DemoFahrer::meldeBereich(const QString &titel, int bilderVorher)
{
    const int bis = m_demo->bilder();
    QTextStream aus(stdout);
    aus << "BEREICH " << titel;
    // With 4 pictures before, a count of 5 gives "Bild 5" and 7 gives "Bilder 5–7"; an unchanged
    // count leaves the brackets out.
    if (bis > bilderVorher)
        aus << " (" << (bis == bilderVorher + 1 ? QStringLiteral("Bild %1").arg(bis) : QStringLiteral("Bilder %1–%2").arg(bilderVorher + 1).arg(bis))
            << ")";
    aus << Qt::endl;
}

void DemoFahrer::meldeFenster(const QString &schritt)
{
    // The dash tells a key that was never saved from one saved with an empty value.
    const auto gespeichert = [this](const QString &schluessel) {
        return m_vorgaben.contains(schluessel) ? m_vorgaben.value(schluessel).toString() : QStringLiteral("–");
    };
    QString zustand = QStringLiteral("normal");
    // Minimised is asked first, since a Qt window can carry the minimised and maximised states at
    // once.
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

} // namespace quorvel::demo
