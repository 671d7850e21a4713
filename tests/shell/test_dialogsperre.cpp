/*
 * Proves that an open dialog shields the rest of the window: a click beside it closes the dialog
 * and reaches nothing underneath. Each data row gives the key of one control in the sidebar or top
 * bar. The test signs in, navigates, opens the password dialog, clicks at that control's place and
 * compares navigation, sign-in and server requests with the state before.
 */
#include "shelltest.h"

#include "shell/seitenleiste.h"
#include "features/auth/presentation/auth_providers.h"
#include "support/testmain.h"

#include <QWindow>

using namespace quorvel;
using namespace quorvel::test;

namespace {

const QByteArray kNutzer = R"({"id":1,"name":"Jana Körner","role":"disposition",)"
                           R"("rechte":["projects.view","venues.view","netz.view"]})";

// Clicks the window where `ziel` lies, as the pointer does: the window finds the widget there.
void klickeFensterBei(QWidget *ziel)
{
    // The event goes to the QWindow, not to `ziel`: QTest::mouseClick on the widget would deliver
    // straight to it and skip whatever lies on top.
    QWidget *fenster = ziel->window();
    const QPoint punkt = ziel->mapTo(fenster, ziel->rect().center());
    QTest::mouseClick(fenster->windowHandle(), Qt::LeftButton, Qt::NoModifier, punkt);
}

} // namespace

class DialogSperreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A click beside an open dialog, on the sidebar, closes the dialog and does nothing else.
    void klickAufDieSeitenleisteSchliesstNurDenDialog_data()
    {
        QTest::addColumn<QString>("daneben");
        QTest::newRow("Bereich") << "seitenleiste-netz";
        QTest::newRow("Abmelden") << "fuss-abmelden";
        QTest::newRow("Kopfleiste") << "kopfleiste-zurueck";
    }

    void klickAufDieSeitenleisteSchliesstNurDenDialog()
    {
        QFETCH(QString, daneben);
        ShellUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/logout"), FakeServer::Antwort::leer());
        QVERIFY(u.meldeAn(kNutzer));
        u.zeigeShell();
        // Two moves put the history index at 2, so the back arrow of the third row has somewhere
        // to go and a click that got through would show.
        u.nav().geheZu(Bereich::venues);
        u.nav().geheZu(Bereich::projekte);
        const NavigationsStand vorher = u.stand();

        klicke(finde(QStringLiteral("fuss-passwort"), u.shell.get()));
        QDialog *dialog = findeDialog(QStringLiteral("passwort-aendern"));
        QVERIFY(dialog);
        QWidget *ziel = finde(daneben, u.shell.get());
        QVERIFY(ziel);
        // The dimmed layer lies over the whole window, the sidebar and the top bar too.
        const QPoint punkt = ziel->mapTo(u.shell.get(), ziel->rect().center());
        QCOMPARE(u.shell->childAt(punkt)->objectName(), QStringLiteral("abdunkelung"));
        speichereBild(u.shell.get(), QStringLiteral("dialog-sperre"));

        klickeFensterBei(ziel);
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("passwort-aendern")); }));
        // The checks below expect that nothing happened, so a late effect gets time to appear
        // first.
        QTest::qWait(50);
        QCOMPARE(zielText(u.stand().aktuell), zielText(vorher.aktuell));
        QCOMPARE(u.stand().index, vorher.index);
        QCOMPARE(u.container.read(authControllerProvider).status, AuthStatus::authenticated);
        for (const auto &anfrage : u.server.anfragen())
            QVERIFY(anfrage.pfad != QStringLiteral("/api/v1/auth/logout"));
    }
};

QUORVEL_TEST(DialogSperreTest)
#include "test_dialogsperre.moc"
