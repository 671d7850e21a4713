/*
 * Tests how the app finds out that it is too old and what it does then. The controller tests run
 * single checks against a fake server and look at the stage that follows from the app's own
 * version and the answer. The watcher tests put the widget around a page and count the requests
 * for the version to see when it checks: at the start, after a sign-in and at each interval. They
 * also follow the blocking dialog, which opens and closes with the stage. Time moves only through
 * the fake clock, and before a test claims that nothing more was asked it lets pending work
 * finish.
 */
#include "features/auth/presentation/auth_providers.h"
#include "features/update/presentation/update_waechter.h"
#include "support/logmitschnitt.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "updatetest.h"

#include <QAbstractButton>
#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

const QByteArray kNutzer = R"({"id":1,"name":"Jana","role":"admin"})";
// The environment's default version is 2.0.1, which is below 2.1.0, so this answer makes the
// update required wherever a test names no version of its own.
const QByteArray kNoetig = R"({"mindestens":"2.1.0","aktuell":"2.2.0","hinweis":"Bitte bis Freitag installieren."})";

// The watcher at the root of a window of the app, over a plain page.
struct WaechterUmgebung : UpdateUmgebung
{
    using UpdateUmgebung::UpdateUmgebung;

    void zeige()
    {
        // The watcher gets no parent, so the unique_ptr is its only owner.
        waechter = std::make_unique<UpdateWaechter>(new QLabel(QStringLiteral("Seite")), UpdateWaechter::standardIntervall,
                                                    nullptr, container);
        waechter->resize(900, 700);
        waechter->show();
        (void)QTest::qWaitForWindowExposed(waechter.get());
    }

    // The open blocking dialogs.
    QList<QDialog *> sperren() const
    {
        // Goes through all top-level windows instead of asking for one dialog, so that a second
        // one opened by mistake shows up in the list.
        QList<QDialog *> offen;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == u"update-noetig")
                offen << qobject_cast<QDialog *>(w);
        }
        return offen;
    }

    QString text(QDialog *dialog, const QString &schluessel)
    {
        auto *label = finde<QLabel>(schluessel, dialog);
        // The placeholder spares the tests a null check, and comparing with it is how they state
        // that a label is absent.
        return label ? label->text() : QStringLiteral("<nicht sichtbar>");
    }

    // A member of the derived struct and so destroyed before the base with its container, which
    // the watcher uses.
    std::unique_ptr<UpdateWaechter> waechter;
};

} // namespace

class UpdateControllerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pruefungSetztDenStand()
    {
        // 2.1.0 meets the minimum 2.0.0 but is below the current 2.2.0, so the stage has to be
        // "available" and not "required".
        UpdateUmgebung u(QStringLiteral("2.1.0"));
        u.version("{\"mindestens\":\"2.0.0\",\"aktuell\":\"2.2.0\",\"hinweis\":\"Neu: Geräte.\",\"downloads\":{\"linux\":\"https://d.quorvel.app/q.tar.gz\",\"macos\":\"https://d.quorvel.app/q.dmg\"},\"demo\":false}");
        QCOMPARE(u.stand().stufe(), UpdateStufe::unbekannt);
        u.pruefe();
        const UpdateStand stand = u.stand();
        QCOMPARE(stand.stufe(), UpdateStufe::verfuegbar);
        QCOMPARE(stand.eigene->toString(), QStringLiteral("2.1.0"));
        QCOMPARE(stand.info.hinweis, QStringLiteral("Neu: Geräte."));
        QCOMPARE(stand.download, QStringLiteral("https://d.quorvel.app/q.tar.gz"));
        const auto anfrage = u.server.letzteAnfrage();
        QCOMPARE(anfrage.query.toString(), QStringLiteral("plattform=macos"));
        QVERIFY(!anfrage.hatHeader("Idempotency-Key"));
    }

    void gescheitertePruefungBehaeltDieStufe()
    {
        LogMitschnitt log;
        UpdateUmgebung u;
        u.version(kNoetig);
        u.pruefe();
        QCOMPARE(u.stand().stufe(), UpdateStufe::noetig);
        // The failure must not lift the block: the stage and the minimum of the last good answer
        // stay. Otherwise an outage of the server would open the app to a version it no longer
        // supports.
        u.version(R"({"error":"wartung"})", 503);
        u.pruefe();
        QCOMPARE(u.stand().stufe(), UpdateStufe::noetig);
        QCOMPARE(u.stand().info.mindestens->kurz(), QStringLiteral("2.1.0"));
        // Two checks ran but only the failed one writes the line.
        QCOMPARE(log.anzahl(QStringLiteral("Versionsprüfung nicht möglich: ")), 1);
    }

    void ersteGescheitertePruefungMerktDieEigeneVersion()
    {
        LogMitschnitt log;
        UpdateUmgebung u;
        // The connection breaks off without any answer. The app's own version is still stored,
        // while the stage stays unknown because there is nothing to compare it with.
        u.server.route("GET", QStringLiteral("/api/v1/version"), FakeServer::Antwort::abbrechen());
        u.pruefe();
        QCOMPARE(u.stand().eigene->kurz(), QStringLiteral("2.0.1"));
        QCOMPARE(u.stand().stufe(), UpdateStufe::unbekannt);
        QCOMPARE(log.anzahl(QStringLiteral("Versionsprüfung nicht möglich: ")), 1);
    }

    void ohneEigeneVersionBlockiertNichts()
    {
        // This text cannot be read as a version, so `eigene` stays empty. Even an answer that
        // demands 2.1.0 then gives no stage that blocks.
        UpdateUmgebung u(QStringLiteral("unbekannt"));
        u.version(kNoetig);
        u.pruefe();
        QVERIFY(!u.stand().eigene);
        QCOMPARE(u.stand().stufe(), UpdateStufe::unbekannt);
    }

    void serverwechselSetztZurueck()
    {
        UpdateUmgebung u;
        u.version(kNoetig);
        u.pruefe();
        QCOMPARE(u.stand().stufe(), UpdateStufe::noetig);
        u.container.read(sitzungProvider.notifier()).neu();
        // Everything goes, the app's own version included: the state equals a newly built one, so
        // nothing of the old server's answer is left over.
        QCOMPARE(u.stand(), UpdateStand{});
    }

    void antwortDesVerlassenenServersZaehltNicht()
    {
        UpdateUmgebung u;
        // The answer is held back for 200 ms to leave room for the change of server while the
        // request is under way.
        u.server.route("GET", QStringLiteral("/api/v1/version"), FakeServer::Antwort::json(kNoetig).verzoegert(200));
        auto lauf = starte(u.controller().pruefen());
        // The request has to be at the server before the session changes. Changed earlier, the
        // check would belong to the new session and the test would show nothing.
        u.server.warteAufAnfragen(1);
        u.container.read(sitzungProvider.notifier()).neu();
        warteAuf(lauf);
        // The late answer demanded an update. The stage stays unknown because an answer is dropped
        // when its session is no longer the current one.
        QCOMPARE(u.stand().stufe(), UpdateStufe::unbekannt);
    }
};

class UpdateWaechterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void prueftBeimStartUndNachDerWiederhergestelltenSitzung()
    {
        // The version equals the current one, so no dialog gets in the way while the checks are
        // counted.
        WaechterUmgebung u(QStringLiteral("2.2.0"));
        u.version(R"({"aktuell":"2.2.0"})");
        u.sitzung.nutzer(kNutzer);
        u.zeige(); // the stored session is restored from here on
        QVERIFY(warteBis([&] { return u.container.read(authControllerProvider).status == AuthStatus::authenticated; }));
        // One check comes from the start and one from the restored session.
        QVERIFY(warteBis([&] { return u.pruefungen() == 2; }));
        // Gives a surplus third request the time to arrive; without it the count after it could be
        // read too early and still be right.
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.pruefungen(), 2);
    }

    // The first check waits for the first painted screen, so that setting up the connection does
    // not hold that screen up.
    void prueftErstNachDemErstenBild()
    {
        WaechterUmgebung u(QStringLiteral("2.2.0"));
        u.version(R"({"aktuell":"2.2.0"})");
        // Built here and not with zeige(), which would show the window at once; the time before
        // the first painting is what this test looks at.
        u.waechter = std::make_unique<UpdateWaechter>(new QLabel(QStringLiteral("Seite")), UpdateWaechter::standardIntervall,
                                                      nullptr, u.container);
        u.waechter->resize(900, 700);
        // Twenty rounds let queued calls that queue further calls run out, so a check started
        // without a painted window would be counted.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(u.pruefungen(), 0);
        u.waechter->show();
        QVERIFY(warteBis([&] { return u.pruefungen() == 1; }));
        // Painting again must not start another check; only the first painting counts.
        u.waechter->repaint();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(u.pruefungen(), 1);
    }

    void prueftAlleVierStundenUndLaedtDenNutzer()
    {
        WaechterUmgebung u(QStringLiteral("2.2.0"));
        u.version(R"({"aktuell":"2.2.0"})");
        // Signed in before the watcher exists, so it sees no new sign-in and the start causes one
        // check and not two.
        QVERIFY(u.sitzung.meldeAn(kNutzer));
        u.zeige();
        QVERIFY(warteBis([&] { return u.pruefungen() == 1; }));
        // The sign-in has already asked for the user, so the test compares with the number up to
        // here and not with a fixed one.
        const int nutzerVorher = u.anfragenAn(QStringLiteral("/api/v1/auth/me"));

        // One millisecond before the interval ends nothing may happen. The single millisecond
        // further down then brings both the check and one reload of the user.
        u.uhr.vorspulen(UpdateWaechter::standardIntervall - 1);
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.pruefungen(), 1);
        u.uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return u.pruefungen() == 2 && u.anfragenAn(QStringLiteral("/api/v1/auth/me")) == nutzerVorher + 1; }));
        // A second full interval shows that the timer repeats and did not fire just once.
        u.uhr.vorspulen(UpdateWaechter::standardIntervall);
        QVERIFY(warteBis([&] { return u.pruefungen() == 3; }));
    }

    void prueftNachDerAnmeldung()
    {
        WaechterUmgebung u(QStringLiteral("2.2.0"));
        u.version(R"({"aktuell":"2.2.0"})");
        u.zeige();
        // Nobody is signed in (the server does not know the stored token).
        QVERIFY(warteBis([&] { return u.container.read(authControllerProvider).status == AuthStatus::unauthenticated; }));
        // Waiting for the first check fixes the starting point for the count of 3 below: one from
        // the start, one by the sign-in itself, one by the watcher after it.
        QVERIFY(warteBis([&] { return u.pruefungen() == 1; }));
        u.server.route("POST", QStringLiteral("/api/v1/auth/login"), FakeServer::Antwort::json("{\"token\":\"neu\",\"user\":" + kNutzer + "}"));
        AuthController &sitzung = u.container.read(authControllerProvider.notifier());
        warteAuf(sitzung.login(QStringLiteral("jana@firma.example"), QStringLiteral("geheim"), u.server.adresse()));
        QCOMPARE(u.container.read(authControllerProvider).status, AuthStatus::authenticated);
        // The sign-in asks "/version" itself, whether a Quorvel server answers; then the watcher checks.
        QVERIFY(warteBis([&] { return u.pruefungen() == 3; }));
        // Reloading the user of a running session is no new sign-in.
        u.sitzung.ladeNutzerNeu(kNutzer);
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.pruefungen(), 3);
    }

    void sperrtMitEinemDialog()
    {
        WaechterUmgebung u;
        u.version(kNoetig);
        u.zeige();
        QVERIFY(warteBis([&] { return u.sperren().size() == 1; }));
        QDialog *dialog = u.sperren().first();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Update nötig"));
        QCOMPARE(u.text(dialog, QStringLiteral("update-noetig-text")),
                 QStringLiteral("Diese Version der App (2.0.1) wird nicht mehr unterstützt. Bitte die neue Version "
                                "(mindestens 2.1.0) installieren."));
        QCOMPARE(u.text(dialog, QStringLiteral("update-noetig-hinweis")), QStringLiteral("Bitte bis Freitag installieren."));
        // The answer names no downloads at all, so the dialog shows this sentence in place of the
        // button.
        QCOMPARE(u.text(dialog, QStringLiteral("update-kein-download")),
                 QStringLiteral("Für dieses System ist kein Download hinterlegt – bitte beim Betreiber melden."));
        QVERIFY(!finde(QStringLiteral("update-herunterladen"), dialog));
        speichereBild(dialog, QStringLiteral("update-noetig"));

        // Further checks that keep the stage neither close it nor open a second one.
        u.pruefe();
        u.pruefe();
        QCoreApplication::processEvents();
        // Compares the pointer and not just the number, so closing the dialog and opening a new
        // one would be noticed as well.
        QCOMPARE(u.sperren(), QList<QDialog *>{dialog});

        // Escape, the window's close and a click beside it do nothing.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        // The point near the corner lies on the dimmed layer and clear of the dialog.
        QTest::mouseClick(finde(QStringLiteral("abdunkelung"), u.waechter.get()), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCoreApplication::processEvents();
        QCOMPARE(u.sperren(), QList<QDialog *>{dialog});

        // The operator lowers the minimum: "Erneut prüfen" closes it.
        u.version(R"({"aktuell":"2.2.0"})");
        klicke(finde(QStringLiteral("update-erneut-pruefen"), dialog));
        QVERIFY(warteBis([&] { return u.sperren().isEmpty(); }));
        // The new answer has no minimum any more, but 2.2.0 is still above 2.0.1: the block goes
        // and the update is merely available.
        QCOMPARE(u.stand().stufe(), UpdateStufe::verfuegbar);
    }

    void textFolgtNeuenAntworten()
    {
        WaechterUmgebung u;
        u.version(kNoetig);
        u.zeige();
        QVERIFY(warteBis([&] { return u.sperren().size() == 1; }));
        // The build number counts in the comparison but is left out of the text, which still says
        // 2.1.0. The answer also has no hint, so the hint's label has to vanish from the open
        // dialog.
        u.version(R"({"mindestens":"2.1.0+1"})");
        u.pruefe();
        QCOMPARE(u.text(u.sperren().first(), QStringLiteral("update-noetig-text")),
                 QStringLiteral("Diese Version der App (2.0.1) wird nicht mehr unterstützt. Bitte die neue Version "
                                "(mindestens 2.1.0) installieren."));
        QCOMPARE(u.text(u.sperren().first(), QStringLiteral("update-noetig-hinweis")), QStringLiteral("<nicht sichtbar>"));
    }

    void serverwechselSchliesstDieSperre()
    {
        WaechterUmgebung u;
        u.version(kNoetig);
        u.zeige();
        QVERIFY(warteBis([&] { return u.sperren().size() == 1; }));
        // The new session resets the stage to unknown, and with it the reason for the dialog is
        // gone.
        u.container.read(sitzungProvider.notifier()).neu();
        QVERIFY(warteBis([&] { return u.sperren().isEmpty(); }));
        // Blocked again when the new server requires it as well.
        u.pruefe();
        QVERIFY(warteBis([&] { return u.sperren().size() == 1; }));
    }

    void herunterladen_data()
    {
        QTest::addColumn<QString>("download");
        // How many addresses the opener has received after the click.
        QTest::addColumn<int>("geoeffnet");
        QTest::newRow("erlaubt") << "https://download.quorvel.app/quorvel-2.2.0.tar.gz" << 1;
        QTest::newRow("http") << "http://download.quorvel.app/quorvel-2.2.0.tar.gz" << 0;
        // The host ends in the product's domain but without a dot before it, so a plain comparison
        // of endings would let it through.
        QTest::newRow("fremder Host") << "https://evilquorvel.app/quorvel.tar.gz" << 0;
    }

    void herunterladen()
    {
        QFETCH(QString, download);
        QFETCH(int, geoeffnet);
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        auto weg = qScopeGuard([] { plattform::setzeOeffner(nullptr); });
        LogMitschnitt log;
        WaechterUmgebung u;
        u.version(R"({"mindestens":"2.1.0","downloads":{"linux":")" + download.toUtf8() + R"("}})");
        u.zeige();
        QVERIFY(warteBis([&] { return u.sperren().size() == 1; }));
        QDialog *dialog = u.sperren().first();
        // The button is there for refused addresses too: whether an address may be opened is
        // decided at the click and not when the dialog is built.
        QCOMPARE(u.text(dialog, QStringLiteral("update-kein-download")), QStringLiteral("<nicht sichtbar>"));
        klicke(finde(QStringLiteral("update-herunterladen"), dialog));
        // The line is logged in every row, also where the address is refused. It shows that the
        // click has been dealt with, so that an expected count of 0 means something.
        QVERIFY(warteBis([&] { return log.anzahl(QStringLiteral("Selbst-Installer nicht verfügbar, öffne den Download: ")) == 1; }));
        QCoreApplication::processEvents();
        QCOMPARE(oeffner.geoeffnet.size(), geoeffnet);
        // An empty list has no first element, so the address is compared only where one was
        // opened.
        if (geoeffnet)
            QCOMPARE(oeffner.geoeffnet.first().toString(), download);
        QCOMPARE(u.sperren(), QList<QDialog *>{dialog}); // nothing else happens, no message
    }

    void nurDerDownloadDiesesSystems()
    {
        WaechterUmgebung u;
        // Another system's download must not be offered: the dialog acts as if there were none.
        u.version("{\"mindestens\":\"2.1.0\",\"downloads\":{\"macos\":\"https://download.quorvel.app/q.dmg\"}}");
        u.zeige();
        QVERIFY(warteBis([&] { return u.sperren().size() == 1; }));
        QVERIFY(!finde(QStringLiteral("update-herunterladen"), u.sperren().first()));
        QVERIFY(finde(QStringLiteral("update-kein-download"), u.sperren().first()));
    }
};

QUORVEL_TEST(UpdateControllerTest)
QUORVEL_TEST(UpdateWaechterTest)
#include "test_update_waechter.moc"
