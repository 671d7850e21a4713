/*
 * Starts the main window against settings, screens and a clock that the test controls, and checks
 * what it shows, what it saves and how it answers. A test usually stores settings, starts the
 * window through FensterUmgebung, acts on it, lets it come to rest and then compares the window
 * with the settings. Starting twice in one environment plays a restart, since both windows share
 * the settings. Three classes divide the work: remembering the frame, closing and the window
 * channel, and the services handed to the app.
 */
#include "core/platform/dienste.h"
#include "fenstertest.h"
#include "signale.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"

#include <QAction>
#include <QWindow>

#include <csignal>

using namespace quorvel;
using namespace quorvel::test;
using host::MainWindow;

namespace {

// Calls a method of the window channel as the app would and waits for the answer. Methods without
// a result answer with an invalid QVariant.
QVariant rufe(const QString &methode)
{
    const MethodenKanal kanal(Fenster::kanalName);
    return warteAuf(kanal.rufe(methode));
}

} // namespace

// Where the window comes back, and what it saves.
class FensterLageMerkenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ersterStart_data()
    {
        QTest::addColumn<QRect>("flaeche");
        QTest::addColumn<QRect>("rahmen");
        // Without a saved frame the default one applies: 1280 x 800 centred, (1440 - 1280) / 2 =
        // 80 and (900 - 800) / 2 = 50.
        QTest::newRow("1440 x 900") << laptopFlaeche << QRect(80, 50, 1280, 800);
        // Too small for 1280 x 800, so the frame is the whole area, including its offset of (100,
        // 60).
        QTest::newRow("1200 x 700") << QRect(100, 60, 1200, 700) << QRect(100, 60, 1200, 700);
    }

    void ersterStart()
    {
        QFETCH(QRect, flaeche);
        QFETCH(QRect, rahmen);
        FensterUmgebung u;
        u.bildschirme = {{flaeche}, flaeche};
        MainWindow &f = u.starte();
        // When the start returns, the window still has its normal frame. That order matters: the
        // maximise that follows needs this frame to fall back to.
        QCOMPARE(f.geometry(), rahmen);
        QVERIFY(!f.isMaximized());

        // Maximised once the start-up has returned, before the window system shows the window;
        // the settings are written only after the first screen is painted.
        QCoreApplication::sendPostedEvents();
        QVERIFY(f.isMaximized());
        QVERIFY(!u.vorgaben->contains(MainWindow::maximiertSchluessel));

        // Over the centred frame.
        u.ruhe();
        QVERIFY(f.isMaximized());
        QCOMPARE(f.normalGeometry(), rahmen);
        QCOMPARE(u.maximiert().toBool(), true);
        // The user has not moved or resized anything, so only the flag is stored, and a later
        // start works out the default frame anew.
        QVERIFY(!u.vorgaben->contains(MainWindow::rahmenSchluessel));

        // The next start comes back maximised over the same frame.
        MainWindow &wieder = u.starte();
        u.ruhe();
        QVERIFY(wieder.isMaximized());
        QCOMPARE(wieder.normalGeometry(), rahmen);
    }

    void gespeicherterRahmen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("rahmen");
        // Saved without blanks and with the flag as a number, so that a rewrite would show.
        QTest::newRow("passt") << FensterUmgebung::verlassenerRahmen << QRect(100, 80, 1300, 820);
        // Cut to the screen's 1440 x 900; the position stays, as the top of the window is still in
        // view.
        QTest::newRow("zu gross") << QStringLiteral("{{100,80},{3000,2000}}") << QRect(100, 80, 1440, 900);
        QTest::newRow("zu klein") << QStringLiteral("{{100,80},{800,500}}") << QRect(100, 80, 1024, 640);
        // Nothing at x = 5000 is on the screen, so the frame is centred: (1440 - 1300) / 2 = 70
        // and (900 - 820) / 2 = 40.
        QTest::newRow("abseits") << QStringLiteral("{{5000,80},{1300,820}}") << QRect(70, 40, 1300, 820);
        // Unreadable text counts as an empty frame at the origin, which is raised to the minimum
        // size.
        QTest::newRow("kaputt") << QStringLiteral("kaputt") << QRect(0, 0, 1024, 640);
    }

    void gespeicherterRahmen()
    {
        QFETCH(QString, text);
        QFETCH(QRect, rahmen);
        // The saved frame has to come back in both states: as the geometry itself, or as the
        // normal geometry under a maximised window.
        for (const bool maximiert : {false, true}) {
            FensterUmgebung u;
            u.speichere(MainWindow::rahmenSchluessel, text);
            u.speichere(MainWindow::maximiertSchluessel, maximiert ? 1 : 0);
            MainWindow &f = u.starte();
            u.ruhe();
            QCOMPARE(f.isMaximized(), maximiert);
            // Size and position are compared apart, because the position cannot be checked in
            // every row.
            QCOMPARE(f.normalGeometry().size(), rahmen.size());
            // At the origin the platform moves the window by its frame margin.
            if (!rahmen.topLeft().isNull())
                QCOMPARE(f.normalGeometry().topLeft(), rahmen.topLeft());
            // The restore writes nothing, nor does the deferred maximise: the flag says so already.
            QCOMPARE(u.rahmen().toString(), text);
            // Compared as text: a written bool would read "true" or "false" here, not "1" or "0".
            QCOMPARE(u.maximiert().toString(), maximiert ? "1" : "0");

            // The next start comes back the same.
            const QRect normal = f.normalGeometry();
            // The saved text is unchanged, so even a frame that had to be corrected is corrected
            // the same way again. The comparison is with the frame really shown, which also holds
            // at the origin.
            MainWindow &wieder = u.starte();
            u.ruhe();
            QCOMPARE(wieder.isMaximized(), maximiert);
            QCOMPARE(wieder.normalGeometry(), normal);
        }
    }

    void ohneLage()
    {
        // Wayland: the size returns, the position is left to the compositor.
        FensterUmgebung u;
        // Says that the platform does not tell windows where they are.
        u.lageBekannt = false;
        u.speichere(MainWindow::rahmenSchluessel, QStringLiteral("{{5000, 5000}, {3000, 820}}"));
        MainWindow &f = u.starte();
        // The width of 3000 is cut to the screen's 1440, while 820 fits and stays.
        QCOMPARE(f.size(), QSize(1440, 820));
        // Qt sets this attribute when a widget is given an explicit position; unset, the window
        // system chooses the place.
        QVERIFY(!f.testAttribute(Qt::WA_Moved));
    }

    void maximierenUndZurueck()
    {
        FensterUmgebung u;
        MainWindow &f = u.starteWieVerlassen();

        // Maximising writes only the flag.
        f.maximieren();
        u.ruhe();
        QVERIFY(f.isMaximized());
        QCOMPARE(u.maximiert().toBool(), true);
        // The stored text has no blanks, so even writing the same frame again would change it.
        QCOMPARE(u.rahmen().toString(), FensterUmgebung::verlassenerRahmen);

        // So does the double click that makes it normal again: the old frame stays.
        f.doppelklick();
        u.ruhe();
        QVERIFY(!f.isMaximized());
        QCOMPARE(f.geometry(), QRect(100, 80, 1300, 820));
        QCOMPARE(u.maximiert().toBool(), false);
        QCOMPARE(u.rahmen().toString(), FensterUmgebung::verlassenerRahmen);

        // The user's resize is written once it has rested.
        f.resize(1200, 760);
        // One millisecond before the rest time is over nothing may be written; the next step of 1
        // ms then completes it.
        u.uhr.vorspulen(MainWindow::ruheMs - 1);
        QCOMPARE(u.rahmen().toString(), FensterUmgebung::verlassenerRahmen);
        u.uhr.vorspulen(1);
        QCOMPARE(u.rahmen().toString(), "{{100, 80}, {1200, 760}}");
        QCOMPARE(u.maximiert().toBool(), false);

        // Minimising writes nothing at all.
        u.speichere(MainWindow::maximiertSchluessel, 0);
        f.minimieren();
        u.ruhe();
        QVERIFY(f.isMinimized());
        QCOMPARE(u.maximiert().toString(), "0");
    }

    void zug_data()
    {
        QTest::addColumn<bool>("taste");
        QTest::addColumn<bool>("ruhendeZuege");
        QTest::addColumn<QString>("sofort");
        QTest::addColumn<QString>("nachDerRuhe");
        const QString alt = FensterUmgebung::verlassenerRahmen;
        const QString neu = QStringLiteral("{{200, 150}, {1300, 820}}");
        // A move with the button down is the user's and is saved at once.
        QTest::newRow("mit gedrueckter Taste") << true << false << neu << neu;
        // Without a button and without the X11 rule the move is not taken for the user's, so the
        // old text stays even after the rest.
        QTest::newRow("ohne Taste") << false << false << alt << alt;
        // X11: the window manager's title bar moves the window without a press that Qt sees.
        QTest::newRow("X11 ohne Taste") << false << true << alt << neu;
    }

    void zug()
    {
        QFETCH(bool, taste);
        QFETCH(bool, ruhendeZuege);
        QFETCH(QString, sofort);
        QFETCH(QString, nachDerRuhe);
        FensterUmgebung u;
        // Switches on saving moves that have come to rest although Qt saw no button.
        u.ruhendeZuegeMerken = ruhendeZuege;
        MainWindow &f = u.starteWieVerlassen();

        // The press goes to the native window rather than the widget, the way the window system
        // delivers it.
        if (taste)
            QTest::mousePress(f.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        f.setGeometry(200, 150, 1300, 820);
        // Moves the clock by nothing, so that what is read next cannot depend on the rest time.
        u.uhr.vorspulen(0);
        QCOMPARE(f.geometry().topLeft(), QPoint(200, 150));
        QCOMPARE(u.rahmen().toString(), sofort);
        // Released before the rest, so that the last comparison is made with the button up.
        if (taste)
            QTest::mouseRelease(f.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        u.ruhe();
        QCOMPARE(u.rahmen().toString(), nachDerRuhe);
    }

    // Leaving the maximised state changes the geometry as a move does. Here both signs of a user's
    // move are present, the held button and the X11 rule, and still only the flag may be written.
    void zugDesMaximiertenFensters()
    {
        FensterUmgebung u;
        u.ruhendeZuegeMerken = true;
        MainWindow &f = u.starte();
        u.ruhe();
        QVERIFY(f.isMaximized());
        QTest::mousePress(f.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        f.doppelklick();
        u.ruhe();
        QTest::mouseRelease(f.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        // Back to the first start's frame, with the button still down: no move of the user.
        QCOMPARE(f.geometry(), QRect(80, 50, 1280, 800));
        // The first start stored no frame, so any write of one would show here as a new key.
        QVERIFY(!u.vorgaben->contains(MainWindow::rahmenSchluessel));
        QCOMPARE(u.maximiert().toBool(), false);
    }

    void beenden_data()
    {
        QTest::addColumn<QString>("zustand");
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("rahmen");
        QTest::addColumn<QString>("maximiert");
        const QString alt = FensterUmgebung::verlassenerRahmen;
        const QString verschoben = QStringLiteral("{{300, 200}, {1300, 820}}");
        // On quitting, a normal window saves the frame it has, even one that was not saved when it
        // was set.
        QTest::newRow("normal, Strg+Q") << "normal" << "strg-q" << verschoben << "false";
        // A maximised window saves only the flag. The move to (300, 200) before it is lost, and
        // the old frame stays.
        QTest::newRow("maximiert, Strg+Q") << "maximiert" << "strg-q" << alt << "true";
        // A minimised window saves nothing, so the flag keeps the 1 that the test put there.
        QTest::newRow("minimiert, quit") << "minimiert" << "quit" << alt << "1";
        QTest::newRow("normal, quit") << "normal" << "quit" << verschoben << "false";
        // A desktop log-out ends the program with SIGTERM.
        QTest::newRow("normal, SIGTERM") << "normal" << "sigterm" << verschoben << "false";
    }

    void beenden()
    {
        QFETCH(QString, zustand);
        QFETCH(QString, weg);
        QFETCH(QString, rahmen);
        QFETCH(QString, maximiert);
        FensterUmgebung u;
        MainWindow &f = u.starteWieVerlassen();
        // Moved by other means than the user's: only quitting saves it.
        f.setGeometry(300, 200, 1300, 820);
        u.ruhe();
        if (zustand == QLatin1String("maximiert"))
            f.maximieren();
        else if (zustand == QLatin1String("minimiert"))
            f.minimieren();
        u.ruhe();
        // A flag that says the opposite of the window's state, so that only a write on quitting
        // makes it right (a minimised window was normal before).
        u.speichere(MainWindow::maximiertSchluessel, zustand == QLatin1String("maximiert") ? 0 : 1);

        // Must exist before the signal is raised: the default action of SIGTERM would end the test
        // process itself.
        const host::BeendenBeiSignal signale;
        // The action runs inside the helper, which reports whether the program then came to quit.
        const bool beendet = laufeBisZumBeenden([&] {
            if (weg == QLatin1String("strg-q"))
                QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);
            else if (weg == QLatin1String("quit"))
                QCoreApplication::quit();
            else
                std::raise(SIGTERM);
        });
        QVERIFY(beendet);
        QCOMPARE(u.rahmen().toString(), rahmen);
        QCOMPARE(u.maximiert().toString(), maximiert);
        // The window is still there: quitting is not closing.
        QVERIFY(f.isVisible());
    }

    void beendenTasten()
    {
        FensterUmgebung u;
        MainWindow &f = u.starte();
        auto *beenden = f.findChild<QAction *>(QStringLiteral("fenster-beenden"));
        // findChild returns null if no action has this object name; the test stops here before
        // using it.
        QVERIFY(beenden);
        // Other shortcuts may be there as well; only Ctrl+Q is required.
        QVERIFY(beenden->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    }
};

// Closing, the title-bar double click and the window channel.
class FensterKanalTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aussehen()
    {
        FensterUmgebung u;
        MainWindow &f = u.starte();
        QCOMPARE(f.windowTitle(), "Quorvel");
        QVERIFY(!f.windowIcon().isNull());
        // The same 1024 x 640 to which a smaller saved frame is raised.
        QCOMPARE(f.minimumSize(), QSize(1024, 640));
        QCOMPARE(f.maximumSize(), QSize(100000, 100000));
    }

    void schliessenMinimiert_data()
    {
        QTest::addColumn<QString>("weg");
        // Three ways to close, which must all end in a minimised window: the native window's
        // close, the widget's close and the channel.
        QTest::newRow("Schliessknopf") << "fenstersystem";
        QTest::newRow("close()") << "close";
        QTest::newRow("Kanal") << "kanal";
    }

    void schliessenMinimiert()
    {
        QFETCH(QString, weg);
        FensterUmgebung u;
        MainWindow &f = u.starte();
        u.ruhe();
        // The channel returns no bool, so this stays false there, and that way is checked by its
        // empty answer instead.
        bool geschlossen = false;
        if (weg == QLatin1String("fenstersystem"))
            geschlossen = f.windowHandle()->close();
        else if (weg == QLatin1String("close"))
            geschlossen = f.close();
        else
            QVERIFY(!rufe(QStringLiteral("schliessen")).isValid());
        u.ruhe();
        QVERIFY(!geschlossen);
        QVERIFY(f.isMinimized());
        // Qt counts a minimised window as visible, so this tells it apart from one that was hidden
        // by closing.
        QVERIFY(f.isVisible());
        QVERIFY(f.windowHandle());
    }

    void doppelklick_data()
    {
        QTest::addColumn<QVariant>("einstellung");
        QTest::addColumn<QString>("danach");
        QTest::newRow("fehlt") << QVariant() << "maximiert";
        QTest::newRow("Maximize") << QVariant(QStringLiteral("Maximize")) << "maximiert";
        // An unknown value acts like a missing one; only Minimize and None lead elsewhere.
        QTest::newRow("anderer Wert") << QVariant(QStringLiteral("Zoom")) << "maximiert";
        QTest::newRow("Minimize") << QVariant(QStringLiteral("Minimize")) << "minimiert";
        QTest::newRow("None") << QVariant(QStringLiteral("None")) << "normal";
    }

    void doppelklick()
    {
        QFETCH(QVariant, einstellung);
        QFETCH(QString, danach);
        FensterUmgebung u;
        // The row for the missing setting leaves the key out altogether, and the last comparison
        // then expects it to be still absent.
        if (einstellung.isValid())
            u.speichere(MainWindow::doppelklickSchluessel, einstellung);
        MainWindow &f = u.starteWieVerlassen();

        QVERIFY(!rufe(QStringLiteral("doppelklick")).isValid());
        u.ruhe();
        // The two checks together also cover "normal", where both must be false.
        QCOMPARE(f.isMaximized(), danach == QLatin1String("maximiert"));
        QCOMPARE(f.isMinimized(), danach == QLatin1String("minimiert"));
        if (danach == QLatin1String("maximiert")) {
            // A second double click brings the normal frame back.
            rufe(QStringLiteral("doppelklick"));
            u.ruhe();
            QVERIFY(!f.isMaximized());
            QCOMPARE(f.geometry(), QRect(100, 80, 1300, 820));
        }
        // The setting is read, never written.
        QCOMPARE(u.gespeichert(MainWindow::doppelklickSchluessel), einstellung);
    }

    void methoden_data()
    {
        QTest::addColumn<QString>("methode");
        QTest::addColumn<bool>("vorherMaximiert");
        QTest::addColumn<QString>("danach");
        QTest::addColumn<QVariant>("antwort");
        QTest::newRow("minimieren") << "minimieren" << false << "minimiert" << QVariant();
        QTest::newRow("maximieren") << "maximieren" << false << "maximiert" << QVariant();
        // The method toggles: called on a maximised window, it brings the normal frame back.
        QTest::newRow("maximieren, maximiert") << "maximieren" << true << "normal" << QVariant();
        QTest::newRow("istMaximiert") << "istMaximiert" << false << "normal" << QVariant(false);
        QTest::newRow("istMaximiert, maximiert") << "istMaximiert" << true << "maximiert" << QVariant(true);
        QTest::newRow("flaechen") << "flaechen" << false << "normal" << QVariant();
        // Without a pressed button there is nothing to drag; the call still answers without an
        // error and leaves the window where it was.
        QTest::newRow("ziehen ohne Druck") << "ziehen" << false << "normal" << QVariant();
    }

    void methoden()
    {
        QFETCH(QString, methode);
        QFETCH(bool, vorherMaximiert);
        QFETCH(QString, danach);
        QFETCH(QVariant, antwort);
        FensterUmgebung u;
        MainWindow &f = u.starteWieVerlassen(vorherMaximiert);
        QCOMPARE(f.isMaximized(), vorherMaximiert);

        // An invalid QVariant differs from one that holds false, so a missing answer cannot pass
        // for "not maximised".
        QCOMPARE(rufe(methode), antwort);
        u.ruhe();
        QCOMPARE(f.isMaximized(), danach == QLatin1String("maximiert"));
        QCOMPARE(f.isMinimized(), danach == QLatin1String("minimiert"));
        // The geometry is compared only for a normal window, since the other states change it or
        // leave it without meaning for this test.
        if (danach == QLatin1String("normal"))
            QCOMPARE(f.geometry(), QRect(100, 80, 1300, 820));
    }

    // The answer has to follow the window's state at the time of the call, through a change there
    // and back.
    void istMaximiertFolgtMaximieren()
    {
        FensterUmgebung u;
        u.starteWieVerlassen();
        QCOMPARE(rufe(QStringLiteral("istMaximiert")), QVariant(false));
        rufe(QStringLiteral("maximieren"));
        u.ruhe();
        QCOMPARE(rufe(QStringLiteral("istMaximiert")), QVariant(true));
        rufe(QStringLiteral("maximieren"));
        u.ruhe();
        QCOMPARE(rufe(QStringLiteral("istMaximiert")), QVariant(false));
    }

    void unbekannteMethode()
    {
        FensterUmgebung u;
        u.starte();
        const MethodenKanal kanal(Fenster::kanalName);
        // While the window lives, an unknown method is an error; once it is gone, the same name
        // gets an empty answer, as nachDemFenster shows.
        fehlerVon<NichtImplementiert>(kanal.rufe(QStringLiteral("xyz")));
    }

    void nachDemFenster_data()
    {
        QTest::addColumn<QString>("methode");
        // Seven methods of the channel and one unknown name: after the window's end they must all
        // behave alike.
        for (const char *m : {"ziehen", "doppelklick", "minimieren", "maximieren", "schliessen", "istMaximiert",
                              "flaechen", "xyz"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }

    void nachDemFenster()
    {
        QFETCH(QString, methode);
        FensterUmgebung u;
        u.starte();
        u.ruhe();
        // The window goes, but the channel can still be called, as by an app that outlives it.
        u.fenster.reset();
        // Even istMaximiert gives no value now, rather than false.
        QCOMPARE(rufe(methode), QVariant());
        QVERIFY(u.vorgaben->allKeys().contains(MainWindow::maximiertSchluessel));
        // The flag from the first start is the only key; neither the window's end nor the late
        // call may add another.
        QCOMPARE(u.vorgaben->allKeys().size(), 1);
    }
};

// What the window hands the app, and takes back when it is gone.
class HostDiensteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void vorDemInhaltUebergeben()
    {
        FensterUmgebung u;
        host::HostDienste dienste;
        auto oeffner = std::make_unique<MerkOeffner>();
        // Ownership moves on with the next step, so this plain pointer is kept to look into the
        // opener, and it is read only while the window is there.
        MerkOeffner *merk = oeffner.get();
        dienste.oeffner = std::move(oeffner);
        const auto schluesselbund = std::make_shared<SpeicherSchluesselbund>();
        dienste.schluesselbund = schluesselbund;
        dienste.paketInfo = PaketInfo{QStringLiteral("1.4.0"), QStringLiteral("57")};

        // The app's view finds them while it is built.
        std::shared_ptr<Schluesselbund> imInhalt;
        // The content function runs during the start, so the services have to be installed before
        // it is called.
        u.starte(
            [&] {
                imInhalt = plattform::schluesselbund();
                return new QWidget;
            },
            std::move(dienste));
        // Compares pointers: the app must get the very object that was handed over. The conversion
        // gives QCOMPARE the same type on both sides.
        QCOMPARE(imInhalt, std::shared_ptr<Schluesselbund>(schluesselbund));
        QCOMPARE(plattform::paketInfo()->version, "1.4.0");
        QCOMPARE(plattform::paketInfo()->buildNummer, "57");
        QVERIFY(plattform::oeffner().oeffne(QUrl(QStringLiteral("https://quorvel.app"))));
        QCOMPARE(merk->geoeffnet.size(), 1);

        // With the window the services are taken back: no package data, a different key store, and
        // an opener that can still be called but reports failure.
        u.fenster.reset();
        QVERIFY(!plattform::paketInfo());
        QVERIFY(plattform::schluesselbund() != std::shared_ptr<Schluesselbund>(schluesselbund));
        QVERIFY(!plattform::oeffner().oeffne(QUrl(QStringLiteral("https://quorvel.app"))));
    }

    void systemDienste()
    {
        host::HostDienste dienste = host::systemDienste();
        QVERIFY(dienste.dateiWaehler && dienste.oeffner && dienste.schluesselbund);
        // The version is a macro fixed at build time.
        QCOMPARE(dienste.paketInfo->version, QStringLiteral(QUORVEL_VERSION));
        // Linux has no self-update framework: the installer fails as a host service that
        // answered, so the app falls back to the download.
        const PlattformFehler fehler = fehlerVon<PlattformFehler>(dienste.selbstInstaller->pruefeImVordergrund());
        QCOMPARE(fehler.nachricht, "Unter Linux gibt es keinen Selbst-Installer.");
        // Setting the feed fails with the same error type as the check, so neither call looks like
        // a missing host.
        fehlerVon<PlattformFehler>(dienste.selbstInstaller->setzeFeed(QUrl(QStringLiteral("https://quorvel.app/appcast.xml"))));
    }

    // Linux file systems tell cases apart: a panel for spreadsheets also offers "LISTE.XLSX".
    void dateiFilter()
    {
        // Each ending is listed as given and in capitals, in the order of the list.
        QCOMPARE(host::dateiFilter(QStringLiteral("Tabellen"), {QStringLiteral("xlsx"), QStringLiteral("csv")}),
                 QStringLiteral("Tabellen (*.xlsx *.XLSX *.csv *.CSV)"));
        // An ending already in capitals is listed once, not twice.
        QCOMPARE(host::dateiFilter(QStringLiteral("PDF"), {QStringLiteral("PDF")}), QStringLiteral("PDF (*.PDF)"));
        // Without endings the filter is empty, although a name was given.
        QCOMPARE(host::dateiFilter(QStringLiteral("Dateien"), {}), QString());
    }

    // No window and no environment is created here. The error type is the difference: KeinHandler
    // when nobody offers the service, PlattformFehler when the host answered that it has none.
    void ohneHost()
    {
        // Without a host the self-update is a missing service.
        fehlerVon<KeinHandler>(plattform::selbstInstaller().pruefeImVordergrund());
        QVERIFY(!plattform::paketInfo());
    }
};

QUORVEL_TEST(FensterLageMerkenTest)
QUORVEL_TEST(HostDiensteTest)
QUORVEL_TEST(FensterKanalTest)
#include "test_mainwindow.moc"
