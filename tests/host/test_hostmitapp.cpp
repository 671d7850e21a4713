#include "fenstertest.h"
#include "main.h"
#include "support/fakeserver.h"
#include "support/sitzung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QScopeGuard>

using namespace quorvel;
using namespace quorvel::test;
using host::MainWindow;

// The program as the user starts it: the window with the app, signed in against the fake
// server over real sockets.
class HostMitAppTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fensterDerAngemeldetenApp()
    {
        FensterUmgebung u;
        FakeServer server;
        App app;
        Sitzung sitzung(server, app.container());
        QVERIFY(sitzung.meldeAn(R"({"id":1,"name":"Katrin Lehmann","role":"admin"})"));
        const auto inhalt = [&app] { return app.anwendungsAnsicht(); };
        // The app outlives its window.
        const auto fensterZuerst = qScopeGuard([&u] { u.fenster.reset(); });

        MainWindow *f = &u.starte(inhalt);
        u.ruhe();
        QVERIFY(f->isMaximized());
        QWidget *kopf = finde(QStringLiteral("kopfleiste"), f);
        QVERIFY(kopf);
        const QPoint frei(kopf->width() / 2, kopf->height() / 2);

        // A double click on the top bar's free area: through the window channel to the window.
        QTest::mouseDClick(kopf, Qt::LeftButton, {}, frei);
        QTest::mouseRelease(kopf, Qt::LeftButton, {}, frei);
        u.ruhe();
        QVERIFY(!f->isMaximized());
        QCOMPARE(f->geometry(), QRect(80, 50, 1280, 800));
        QCOMPARE(u.maximiert().toBool(), false);

        // The user makes it smaller, and maximises it again.
        f->resize(1200, 760);
        u.ruhe();
        QTest::mouseDClick(kopf, Qt::LeftButton, {}, frei);
        QTest::mouseRelease(kopf, Qt::LeftButton, {}, frei);
        u.ruhe();
        QVERIFY(f->isMaximized());
        QCOMPARE(u.rahmen().toString(), "{{80, 50}, {1200, 760}}");
        QCOMPARE(u.maximiert().toBool(), true);

        // Closing minimises; the program and the app run on.
        QVERIFY(!f->close());
        u.ruhe();
        QVERIFY(f->isMinimized());
        QVERIFY(finde(QStringLiteral("shell"), f));

        // A new start with the same settings: maximised over the frame the user left, the
        // session still there.
        f = &u.starte(inhalt);
        u.ruhe();
        QVERIFY(f->isMaximized());
        QCOMPARE(f->normalGeometry(), QRect(80, 50, 1200, 760));
        QVERIFY(finde(QStringLiteral("shell"), f));
        rufeUndWarte(QStringLiteral("maximieren"));
        u.ruhe();
        QCOMPARE(f->geometry(), QRect(80, 50, 1200, 760));
        speichereBild(f, QStringLiteral("host-fenster-neustart"));
    }

private:
    static void rufeUndWarte(const QString &methode)
    {
        const MethodenKanal kanal(Fenster::kanalName);
        warteAuf(kanal.rufe(methode));
    }
};

QUORVEL_TEST(HostMitAppTest)
#include "test_hostmitapp.moc"
