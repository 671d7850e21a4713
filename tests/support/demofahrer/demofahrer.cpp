#include "demofahrer.h"

#include "core/api/api_providers.h"
#include "core/async/warten.h"
#include "navigation/navigationcontroller.h"
#include "core/server_adresse.h"
#include "core/storage/storage_providers.h"
#include "support/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTextStream>

namespace quorvel::demo {

DemoFahrer::DemoFahrer(QString server, QString caDatei, QString bilderOrdner)
    : m_server(std::move(server)),
      m_bilder(std::move(bilderOrdner)),
      m_vorgaben(QDir::temp().filePath(QStringLiteral("quorvel-demo-vorgaben.ini")), QSettings::IniFormat)
{
    if (!caDatei.isEmpty())
        m_ca = QSslCertificate::fromPath(caDatei, QSsl::Pem);
    plattform::setzeOeffner(&m_oeffner);
}

DemoFahrer::~DemoFahrer()
{
    plattform::setzeOeffner(nullptr);
}

void DemoFahrer::richteAppEin()
{
    ProviderContainer &container = m_app->container();
    container.ueberschreibe(schluesselbundProvider, std::shared_ptr<Schluesselbund>(std::make_shared<SpeicherSchluesselbund>()));
    const QList<QSslCertificate> ca = m_ca;
    container.ueberschreibe(apiClientProvider, [ca](Ref &ref) {
        return std::make_shared<ApiClient>(sitzungEndetBei401(ref.container()), ref.watch(tokenStorageProvider),
                                           ref.watch(serverSpeicherProvider), ca);
    });
}

void DemoFahrer::starte()
{
    m_app = std::make_unique<App>();
    richteAppEin();
    m_fenster = std::make_unique<host::HostFenster>(m_vorgaben);
    host::registriereFensterKanal(*m_fenster);
    m_fenster->setCentralWidget(m_app->anwendungsAnsicht());
    m_fenster->show();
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

    // Two projects opened the way the project picker opens them: their tabs appear once their
    // details have arrived.
    NavigationController &navigation = m_app->container().read(navigationProvider.notifier());
    for (const qint64 projekt : {1014, 1016}) {
        navigation.zeigeProjekt(projekt);
        const QString schluessel = QStringLiteral("projektleiste-%1").arg(projekt);
        const std::function<QWidget *()> reiter = [fenster, schluessel] { return test::finde(schluessel, fenster); };
        if (!co_await warteAuf(reiter))
            co_return fehlt("der Reiter des Projekts");
    }
    co_await schlafe(300);
    speichere(QStringLiteral("05-projekte"));
    QApplication::quit();
}

} // namespace quorvel::demo
