#pragma once

#include "core/async/taskscope.h"
#include "main.h"
#include "mainwindow.h"
#include "rundgang.h"

#include <QSettings>
#include <QSslCertificate>

#include <functional>
#include <memory>

namespace quorvel::demo {

// Sets up the program's window with the app against the demo server and, in the automatic run,
// goes through the app step by step as a person would (typing into the real screens, using the
// window as a person does), saving a screenshot after each step.
//
// The app trusts the demo server's certificate authority and keeps its secrets in a keychain
// in memory: a demo never touches the user's real keychain, and every run starts as a first
// start. The window keeps its frame in the demo's own settings file, never in the user's.
class DemoFahrer
{
public:
    DemoFahrer(QString server, QString caDatei, QString bilderOrdner, QString vorgabenDatei);

    void starte();

private:
    void richteAppEin();
    void oeffneFenster();
    QCoro::Task<> laufeAllein();
    // Signs in through the real screens; false when a screen did not appear.
    QCoro::Task<bool> meldeAn();
    // The window's own behaviour: zoom by double click, a saved resize, close, restart.
    QCoro::Task<bool> zeigeFenster();
    // What the window looks like and what it has saved, for the demo's report.
    void meldeFenster(const QString &schritt);
    // An area walked, with the pictures taken since `bilderVorher`, for the demo's report.
    void meldeBereich(const QString &titel, int bilderVorher);

    QString m_server;
    // The authorities the demo trusts (PEM).
    QList<QByteArray> m_ca;
    QString m_bilder;
    QSettings m_vorgaben;
    std::shared_ptr<Schluesselbund> m_schluesselbund;
    // The app outlives its window, so that every widget is gone before the state it shows.
    std::unique_ptr<App> m_app;
    std::unique_ptr<host::MainWindow> m_fenster;
    std::unique_ptr<DemoKontext> m_demo;
    TaskScope m_scope{QStringLiteral("Demo")};
};

} // namespace quorvel::demo
