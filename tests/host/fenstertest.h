#pragma once

#include "core/platform/fenster.h"
#include "core/platform/kanal.h"
#include "mainwindow.h"
#include "support/fakeuhr.h"
#include "support/warte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace quorvel::test {

// The available area of a laptop's screen.
inline const QRect laptopFlaeche(0, 0, 1440, 900);

// The program's window over a settings file of its own (in the test mode's folders) with the
// screens and the clock of the test. Frames are the window's geometry without the window
// manager's frame, as the window saves and restores them. The offscreen platform keeps a
// window's frame margin (2) on its screen and maximises to its own screen (800 × 800): the
// tests keep frames off the screen's edge and look at states, not at maximised geometries.
struct FensterUmgebung
{
    FensterUmgebung()
    {
        QStandardPaths::setTestModeEnabled(true);
        static int nummer = 0;
        pfad = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                   .filePath(QStringLiteral("quorvel-fenster-%1-%2.ini").arg(QCoreApplication::applicationPid()).arg(++nummer));
        QDir().mkpath(QFileInfo(pfad).path());
        QFile::remove(pfad);
        vorgaben = std::make_unique<QSettings>(pfad, QSettings::IniFormat);
    }

    ~FensterUmgebung()
    {
        fenster.reset();
        MethodenKanal::setzeHandler(Fenster::kanalName, {});
        vorgaben.reset();
        QFile::remove(pfad);
    }

    host::MainWindow::Umgebung umgebung() const
    {
        host::MainWindow::Umgebung u;
        const host::Bildschirme b = bildschirme;
        u.bildschirme = [b] { return b; };
        u.lageBekannt = lageBekannt;
        u.ruhendeZuegeMerken = ruhendeZuegeMerken;
        return u;
    }

    // A new window over the same settings, as at a start of the program; shown, with the
    // start-up's deferred maximise waiting for the event loop.
    host::MainWindow &starte(std::function<QWidget *()> inhalt = [] { return new QWidget; },
                             host::HostDienste dienste = {})
    {
        fenster.reset();
        fenster = std::make_unique<host::MainWindow>(inhalt, *vorgaben, std::move(dienste), umgebung());
        fenster->show();
        return *fenster;
    }

    // A window left normal at (100, 80) with 1300 × 820 (or maximised over that frame),
    // started and come to rest. Frame and flag are saved in forms that the window never
    // writes ("1300,820" without blank, the flag as a number), so that a rewrite shows.
    static inline const QString verlassenerRahmen = QStringLiteral("{{100,80},{1300,820}}");
    host::MainWindow &starteWieVerlassen(bool maximiert = false)
    {
        speichere(host::MainWindow::rahmenSchluessel, verlassenerRahmen);
        speichere(host::MainWindow::maximiertSchluessel, maximiert ? 1 : 0);
        starte();
        ruhe();
        return *fenster;
    }

    // Until everything that the window system reported has come to rest.
    void ruhe() { uhr.vorspulen(host::MainWindow::ruheMs); }

    void speichere(const QString &schluessel, const QVariant &wert)
    {
        vorgaben->setValue(schluessel, wert);
        vorgaben->sync();
    }
    QVariant gespeichert(const QString &schluessel) const { return vorgaben->value(schluessel); }
    QVariant rahmen() const { return gespeichert(host::MainWindow::rahmenSchluessel); }
    QVariant maximiert() const { return gespeichert(host::MainWindow::maximiertSchluessel); }

    FakeUhr uhr;
    host::Bildschirme bildschirme{{laptopFlaeche}, laptopFlaeche};
    bool lageBekannt = true;
    bool ruhendeZuegeMerken = false;
    QString pfad;
    std::unique_ptr<QSettings> vorgaben;
    std::unique_ptr<host::MainWindow> fenster;
};

// Runs the program's event loop as at the end of main() until something quits it; `ausloeser`
// runs once the loop is running. False when nothing quit within 5 s (the loop is then ended).
inline bool laufeBisZumBeenden(const std::function<void()> &ausloeser)
{
    bool beendet = false;
    QMetaObject::Connection c = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { beendet = true; });
    QTimer::singleShot(0, qApp, ausloeser);
    QTimer waechter;
    waechter.setSingleShot(true);
    QObject::connect(&waechter, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    waechter.start(5000);
    const int ergebnis = QCoreApplication::exec();
    QObject::disconnect(c);
    return beendet && ergebnis == 0;
}

} // namespace quorvel::test
