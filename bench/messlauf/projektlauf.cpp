// The program `quorvel` signed in at a server, for the benchmark of memory with a large project:
// with --server, --ca and --projekt it signs in at that server through the screens (as
// demo@quorvel.example), opens the project from the project list and reports its resident memory
// once the project's positions are painted and the page has come to rest, and ends.
#include "messung.h"
#include "programm.h"
#include "programmname.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <cstdio>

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
    quorvel::host::benenneProgramm();

    QCommandLineParser optionen;
    optionen.addOption({QStringLiteral("server"), QStringLiteral("Adresse des Servers"), QStringLiteral("adresse")});
    optionen.addOption({QStringLiteral("ca"), QStringLiteral("CA-Zertifikat des Servers (PEM)"), QStringLiteral("pfad")});
    optionen.addOption({QStringLiteral("projekt"), QStringLiteral("das zu öffnende Projekt"), QStringLiteral("id")});
    optionen.process(anwendung);

    // Only this server's authority: the system's store stays out of the measurement.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(optionen.value(QStringLiteral("ca")), QSsl::Pem));
    QSslConfiguration::setDefaultConfiguration(ssl);
    Weg weg(optionen.value(QStringLiteral("server")), optionen.value(QStringLiteral("projekt")).toLongLong());
    return quorvel::bench::laufeWieDasProgramm(anwendung);
}
