#include "demofahrer.h"

#include "core/async/warten.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

void DemoFahrer::starte()
{
    m_app = std::make_unique<App>();
    m_fenster = std::make_unique<host::HostFenster>(m_vorgaben);
    host::registriereFensterKanal(*m_fenster);
    m_fenster->setCentralWidget(m_app->anwendungsAnsicht());
    m_fenster->show();
    if (!m_bilder.isEmpty())
        laufeAllein();
}

QString DemoFahrer::speichere(const QString &name)
{
    QDir().mkpath(m_bilder);
    const QString pfad = QDir(m_bilder).absoluteFilePath(name + QStringLiteral(".png"));
    m_fenster->grab().save(pfad);
    QTextStream(stdout) << "BILD " << pfad << Qt::endl;
    return pfad;
}

QCoro::Task<> DemoFahrer::laufeAllein()
{
    co_await schlafe(500);
    speichere(QStringLiteral("01-start"));
    QApplication::quit();
}

} // namespace quorvel::demo
