#pragma once

#include "core/async/taskscope.h"
#include "hostfenster.h"
#include "kanaele.h"
#include "main.h"

#include <QSettings>
#include <QSslCertificate>

#include <functional>
#include <memory>

namespace quorvel::demo {

// Sets up the host window with the app against the demo server and, in the automatic run,
// goes through the app step by step as a person would (typing into the real screens), saving
// a screenshot after each step.
//
// The app trusts the demo server's certificate authority and keeps its secrets in a keychain
// in memory: a demo never touches the user's real keychain, and every run starts as a first
// start.
class DemoFahrer
{
public:
    DemoFahrer(QString server, QString caDatei, QString bilderOrdner);
    ~DemoFahrer();

    void starte();

private:
    void richteAppEin();
    QCoro::Task<> laufeAllein();
    // Waits (on the clock of the run) until `gefunden` gives a widget; nullptr after 15 s.
    QCoro::Task<QWidget *> warteAuf(std::function<QWidget *()> gefunden);
    // The window as a person sees it, with an open dialog over it.
    QString speichere(const QString &name, QWidget *dialog = nullptr);
    void gibEin(const QString &schluessel, const QString &text);

    QString m_server;
    QList<QSslCertificate> m_ca;
    QString m_bilder;
    QSettings m_vorgaben;
    host::SystemOeffner m_oeffner;
    // The app outlives its window, so that every widget is gone before the state it shows.
    std::unique_ptr<App> m_app;
    std::unique_ptr<host::HostFenster> m_fenster;
    TaskScope m_scope{QStringLiteral("Demo")};
};

} // namespace quorvel::demo
