/*
 * Checks what the sidebar's version footer shows and opens for a given own version and a given
 * server answer. A test creates the environment with the own version, sets the answer of the
 * version route, builds the footer with zeige() and then runs the check with pruefe(); after that
 * it finds the widgets by key. The route has to stand before the check, and zeige() has to come
 * before any lookup. One test leaves the check out to see the footer without a server answer. The
 * tests that click an install link put a recording opener in place first.
 */
#include "core/ui/farben.h"
#include "core/ui/verweis.h"
#include "features/update/presentation/versions_fuss.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "updatetest.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The footer on the sidebar's dark ground, as wide as the sidebar's foot.
struct FussUmgebung : UpdateUmgebung
{
    using UpdateUmgebung::UpdateUmgebung;

    // Separate from the constructor so that a test can set the version route first. Call it once
    // per environment: a widget takes only one layout, and a second footer would not be placed.
    void zeige()
    {
        leiste.setAutoFillBackground(true);
        QPalette p = leiste.palette();
        p.setColor(QPalette::Window, farbe::c(farbe::seitenleiste));
        leiste.setPalette(p);
        auto *spalte = new QVBoxLayout(&leiste);
        spalte->setContentsMargins(14, 12, 14, 14);
        // Made without a parent; adding it to the layout of `leiste` gives it that parent, which
        // then deletes it.
        fuss = new VersionsFuss(nullptr, container);
        spalte->addWidget(fuss);
        // The stretch takes the spare height of the 220 pixels, so the footer keeps its own height
        // at the top.
        spalte->addStretch(1);
        leiste.resize(184, 220);
        leiste.show();
        (void)QTest::qWaitForWindowExposed(&leiste);
    }

    // A key may sit on a link or on a plain label, so both are tried. "-" stands for neither
    // found, the same mark the data rows use for "not there", so one comparison covers text and
    // absence.
    QString text(const QString &schluessel)
    {
        if (auto *verweis = finde<Verweis>(schluessel, &leiste))
            return verweis->text();
        auto *label = finde<QLabel>(schluessel, &leiste);
        return label ? label->text() : QStringLiteral("-");
    }

    // As a member of the derived struct it is destroyed before the base's container and server, so
    // the footer goes while both still exist.
    QWidget leiste;
    VersionsFuss *fuss = nullptr;
};

} // namespace

class VersionsFussTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeigt_data()
    {
        QTest::addColumn<QString>("eigene");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("titel");   // "-": no box
        QTest::addColumn<QString>("hinweis"); // "-": none
        QTest::addColumn<QString>("knopf");   // key of the install link, "-": none
        QTest::addColumn<QString>("version");

        const QByteArray mitDownload = "{\"aktuell\":\"1.6.0\",\"hinweis\":\"Neu: Geräte.\",\"downloads\":{\"linux\":\"https://download.quorvel.app/q.tar.gz\"}}";
        // Same version on both sides: the build 57 does not count as a difference, it only appears
        // in brackets in the version line.
        QTest::newRow("aktuell mit Build") << "1.4.0+57" << QByteArray(R"({"aktuell":"1.4.0"})") << "-" << "-" << "-"
                                           << "Version 1.4.0 (57)";
        QTest::newRow("Build 0") << "1.6.0" << QByteArray(R"({"aktuell":"1.6.0"})") << "-" << "-" << "-" << "Version 1.6.0";
        QTest::newRow("verfügbar mit Download") << "1.4.0+57" << mitDownload << "Update verfügbar (1.6.0)" << "Neu: Geräte."
                                                << "update-knopf" << "Version 1.4.0 (57)";
        // The pre-release 1.6.0-rc.1 still counts as newer than 1.4.0. Without downloads the
        // notice appears but has no install link.
        QTest::newRow("verfügbar ohne Download") << "1.4.0" << QByteArray(R"({"aktuell":"1.6.0-rc.1"})")
                                                 << "Update verfügbar (1.6.0-rc.1)" << "-" << "-" << "Version 1.4.0";
        // 1.4.0 is below the required 1.5.0. The footer then stays without its notice, although
        // 1.6.0 would be newer.
        QTest::newRow("nötig") << "1.4.0" << QByteArray(R"({"mindestens":"1.5.0","aktuell":"1.6.0"})") << "-" << "-" << "-"
                               << "Version 1.4.0";
        // With "demo" the notice appears even when both versions are equal, and its title then
        // names no version.
        QTest::newRow("Vorführung") << "1.6.0" << QByteArray(R"({"aktuell":"1.6.0","demo":true})")
                                    << "Update verfügbar (Vorführung)" << "-" << "update-knopf-demo" << "Version 1.6.0";
        QTest::newRow("Vorführung mit Neuerem") << "1.4.0" << QByteArray(R"({"aktuell":"1.6.0","demo":true})")
                                                << "Update verfügbar (1.6.0)" << "-" << "update-knopf-demo" << "Version 1.4.0";
        // No own version, no version line, hence "-" in the last column; the demo notice does not
        // depend on it.
        QTest::newRow("eigene unbekannt") << "?" << QByteArray(R"({"aktuell":"1.6.0","demo":true})")
                                          << "Update verfügbar (Vorführung)" << "-" << "update-knopf-demo" << "-";
    }

    void zeigt()
    {
        QFETCH(QString, eigene);
        QFETCH(QByteArray, antwort);
        QFETCH(QString, titel);
        QFETCH(QString, hinweis);
        QFETCH(QString, knopf);
        QFETCH(QString, version);
        FussUmgebung u(eigene);
        u.version(antwort);
        u.zeige();
        u.pruefe();
        // Both sides are reduced to yes or no, so a row with "-" demands that the box is absent.
        QCOMPARE(finde(QStringLiteral("update-verfuegbar"), &u.leiste) != nullptr, titel != u"-");
        QCOMPARE(u.text(QStringLiteral("update-titel")), titel);
        // The server's note is the notice's tooltip, so that the notice stays two lines high.
        if (auto *kasten = finde(QStringLiteral("update-verfuegbar"), &u.leiste))
            QCOMPARE(kasten->toolTip(), hinweis == u"-" ? QString() : hinweis);
        // Both keys are looked up in each row, so a row expecting one link also proves the other
        // absent, and "-" proves that neither exists.
        for (const char *k : {"update-knopf", "update-knopf-demo"})
            QCOMPARE(finde(QString::fromLatin1(k), &u.leiste) != nullptr, knopf == QLatin1String(k));
        if (knopf != u"-")
            QCOMPARE(u.text(knopf), knopf == u"update-knopf" ? QStringLiteral("Herunterladen") : QStringLiteral("Aktualisieren"));
        if (titel != u"-")
            QCOMPARE(u.text(QStringLiteral("changelog-kasten")), QStringLiteral("Was ist neu"));
        QCOMPARE(u.text(QStringLiteral("changelog-version")), version);
        // The tag is a plain C string; comparing it with a byte array compares the characters, not
        // the pointers. One row is enough for the picture.
        if (QTest::currentDataTag() == QByteArrayLiteral("verfügbar mit Download"))
            speichereBild(&u.leiste, QStringLiteral("versions-fuss"));
    }

    // No version route and no check here: the version line comes from the own version alone.
    void versionVorDerErstenPruefung()
    {
        FussUmgebung u(QStringLiteral("1.4.0+57"));
        u.zeige();
        // The own version is delivered by a coroutine, so the line may appear only after zeige()
        // has returned.
        QVERIFY(warteBis([&] { return u.text(QStringLiteral("changelog-version")) == u"Version 1.4.0 (57)"; }));
        auto *version = finde<Verweis>(QStringLiteral("changelog-version"), &u.leiste);
        QCOMPARE(version->toolTip(), QStringLiteral("Was ist neu"));
        QVERIFY(version->unterstrichen());
        QVERIFY(!finde(QStringLiteral("update-verfuegbar"), &u.leiste));
    }

    void versionUndKastenOeffnenDenRueckblick_data()
    {
        QTest::addColumn<QString>("verweis");
        QTest::newRow("Version") << "changelog-version";
        QTest::newRow("Was ist neu") << "changelog-kasten";
    }

    void versionUndKastenOeffnenDenRueckblick()
    {
        QFETCH(QString, verweis);
        FussUmgebung u(QStringLiteral("1.4.0"));
        // The environment points the product website at the same fake server, so the changelog is
        // served here too. An empty list is enough to open the dialog.
        u.server.route("GET", QStringLiteral("/api/changelog"), FakeServer::Antwort::json(R"({"fassungen":[]})"));
        // 1.6.0 is newer than 1.4.0, so the notice exists and with it the second of the two links.
        u.version(R"({"aktuell":"1.6.0"})");
        u.zeige();
        u.pruefe();
        klicke(finde(verweis, &u.leiste));
        QDialog *dialog = findeDialog(QStringLiteral("changelog-dialog"));
        QVERIFY(dialog);
        dialog->reject();
    }

    void vorfuehrungLaedtNichts()
    {
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        // The opener is a global pointer to a local object. The guard clears it on every way out,
        // a failed check included, and runs before `oeffner` is destroyed because it was declared
        // later.
        auto weg = qScopeGuard([] { plattform::setzeOeffner(nullptr); });
        FussUmgebung u(QStringLiteral("1.6.0"));
        // A real download is offered along with "demo", so the test proves that the demo wins.
        u.version("{\"aktuell\":\"1.6.0\",\"demo\":true,\"downloads\":{\"linux\":\"https://download.quorvel.app/q.tar.gz\"}}");
        u.zeige();
        u.pruefe();
        klicke(finde(QStringLiteral("update-knopf-demo"), &u.leiste));
        QDialog *dialog = findeDialog(QStringLiteral("update-vorfuehrung"));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Quorvel aktualisiert sich selbst"));
        const QStringList texte = texteIn(dialog);
        QVERIFY(texte.contains(QStringLiteral("Das hier ist die Vorführung – es wird nichts geladen und nichts verändert.")));
        speichereBild(dialog, QStringLiteral("update-vorfuehrung"));
        klicke(finde(QStringLiteral("update-verstanden"), dialog));
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("update-vorfuehrung")); }));
        QVERIFY(oeffner.geoeffnet.isEmpty());
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.server.anfragen().size(), 2); // the check and the catch-up, nothing downloaded
    }

    void herunterladenOeffnetDenDownload()
    {
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        auto weg = qScopeGuard([] { plattform::setzeOeffner(nullptr); });
        FussUmgebung u(QStringLiteral("1.4.0"));
        u.version("{\"aktuell\":\"1.6.0\",\"downloads\":{\"linux\":\"https://download.quorvel.app/q.tar.gz\"}}");
        u.zeige();
        u.pruefe();
        // Has to be registered before the click that causes the warning. The test also fails if
        // the warning never comes; only its beginning is fixed, the reason after the colon may
        // vary.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Selbst-Installer nicht verfügbar, öffne den Download: ")));
        klicke(finde(QStringLiteral("update-knopf"), &u.leiste));
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 1; }));
        QCOMPARE(oeffner.geoeffnet.first(), QUrl(QStringLiteral("https://download.quorvel.app/q.tar.gz")));
    }
};

QUORVEL_TEST(VersionsFussTest)
#include "test_versions_fuss.moc"
