// The program `quorvel` as it starts, for the benchmarks of start-up and memory: the same
// window with the same app and services. Reports its resident memory once the sign-in screen
// is painted, and ends. With --server, --ca and --projekt it signs in at that server through
// the screens instead (as demo@quorvel.example), opens the project from the project list and
// reports once the project's positions are painted and the page has come to rest.
#include "messung.h"

#include "hostdienste.h"
#include "main.h"
#include "mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

QWidget *finde(const QString &schluessel)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == schluessel && w->isVisible())
            return w;
        if (QWidget *kind = w->findChild<QWidget *>(schluessel); kind && kind->isVisible())
            return kind;
    }
    return nullptr;
}

void klicke(QWidget *w)
{
    if (auto *knopf = qobject_cast<QAbstractButton *>(w)) {
        knopf->click();
        return;
    }
    const QPointF mitte = QRectF(w->rect()).center();
    QMouseEvent druck(QEvent::MouseButtonPress, mitte, w->mapToGlobal(mitte), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &druck);
    QMouseEvent los(QEvent::MouseButtonRelease, mitte, w->mapToGlobal(mitte), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(w, &los);
}

void gibEin(const QString &schluessel, const QString &text)
{
    QWidget *feld = finde(schluessel);
    auto *zeile = qobject_cast<QLineEdit *>(feld);
    if (!zeile && feld)
        zeile = feld->findChild<QLineEdit *>();
    if (!zeile) {
        std::fprintf(stderr, "Kein Feld %s\n", qPrintable(schluessel));
        _exit(1);
    }
    zeile->setFocus();
    zeile->selectAll();
    zeile->insert(text);
}

// Reports once a widget of that key has been painted.
class GemaltMelder final : public QObject
{
public:
    GemaltMelder(QString schluessel, std::function<void()> dann) : m_schluessel(std::move(schluessel)), m_dann(std::move(dann))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_gemeldet && o->objectName() == m_schluessel) {
            m_gemeldet = true;
            QTimer::singleShot(0, this, m_dann);
        }
        return false;
    }

private:
    QString m_schluessel;
    std::function<void()> m_dann;
    bool m_gemeldet = false;
};

// The way through the screens to the project: one step after the other, each once its
// widget is there.
class Weg final : public QObject
{
public:
    Weg(QString server, qint64 projekt) : m_server(std::move(server)), m_projekt(projekt)
    {
        m_takt.setInterval(20);
        connect(&m_takt, &QTimer::timeout, this, [this] { schritt(); });
        m_takt.start();
    }

private:
    void schritt()
    {
        switch (m_stand) {
        case 0:
            if (QWidget *anmelden = finde(QStringLiteral("login-anmelden"))) {
                gibEin(QStringLiteral("login-server"), m_server);
                gibEin(QStringLiteral("login-email"), QStringLiteral("demo@quorvel.example"));
                gibEin(QStringLiteral("login-passwort"), QStringLiteral("demo"));
                klicke(anmelden);
                ++m_stand;
            }
            break;
        case 1:
            if (QWidget *ja = finde(QStringLiteral("vertrauen-ja"))) {
                klicke(ja);
                ++m_stand;
            }
            break;
        case 2:
            if (QWidget *projekte = finde(QStringLiteral("seitenleiste-projekte"))) {
                klicke(projekte);
                ++m_stand;
            }
            break;
        case 3:
            if (QWidget *zeile = finde(QStringLiteral("projekte-zeile-%1").arg(m_projekt))) {
                QKeyEvent taste(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(zeile, &taste);
                ++m_stand;
            }
            break;
        case 4:
            if (finde(QStringLiteral("position-1"))) {
                // The rest of the page (side column, tabs' counts) comes to rest.
                m_takt.stop();
                QTimer::singleShot(1500, [] { quorvel::bench::meldeUndEnde(); });
                ++m_stand;
            }
            break;
        default:
            break;
        }
    }

    QString m_server;
    qint64 m_projekt;
    int m_stand = 0;
    QTimer m_takt;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvel"));

    QCommandLineParser optionen;
    optionen.addOption({QStringLiteral("server"), QStringLiteral("Adresse des Servers"), QStringLiteral("adresse")});
    optionen.addOption({QStringLiteral("ca"), QStringLiteral("CA-Zertifikat des Servers (PEM)"), QStringLiteral("pfad")});
    optionen.addOption({QStringLiteral("projekt"), QStringLiteral("das zu öffnende Projekt"), QStringLiteral("id")});
    optionen.process(anwendung);

    std::unique_ptr<QObject> melder;
    if (optionen.isSet(QStringLiteral("server"))) {
        // Only this server's authority: the system's store stays out of the measurement.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(QSslCertificate::fromPath(optionen.value(QStringLiteral("ca")), QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(ssl);
        melder = std::make_unique<Weg>(optionen.value(QStringLiteral("server")),
                                       optionen.value(QStringLiteral("projekt")).toLongLong());
    } else {
        melder = std::make_unique<GemaltMelder>(QStringLiteral("login-anmelden"), [] { quorvel::bench::meldeUndEnde(); });
    }

    QSettings vorgaben;
    quorvel::App app;
    quorvel::host::MainWindow fenster([&app] { return app.anwendungsAnsicht(); }, vorgaben,
                                      quorvel::host::systemDienste());
    fenster.show();
    return anwendung.exec();
}
