#pragma once

#include "hostfenster.h"
#include "kanaele.h"
#include "main.h"

#include <QSettings>
#include <QSslCertificate>

#include <memory>

namespace quorvel::demo {

// Sets up the host window with the app against the demo server and, in the automatic run,
// goes through the app step by step, saving a screenshot after each step.
class DemoFahrer
{
public:
    DemoFahrer(QString server, QString caDatei, QString bilderOrdner);
    ~DemoFahrer();

    void starte();

private:
    QCoro::Task<> laufeAllein();
    QString speichere(const QString &name);

    QString m_server;
    QList<QSslCertificate> m_ca;
    QString m_bilder;
    QSettings m_vorgaben;
    host::SystemOeffner m_oeffner;
    std::unique_ptr<host::HostFenster> m_fenster;
    std::unique_ptr<App> m_app;
};

} // namespace quorvel::demo
