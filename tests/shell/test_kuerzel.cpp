/*
 * Tests the shell's keyboard shortcuts and the mouse's history buttons: tabs by number, back and
 * forward, and the project picker. Keys are sent to the widget that holds the focus, mouse buttons
 * to the native window, so both take the way real input takes through Qt. A test therefore depends
 * on the shell keeping the focus somewhere inside itself after each navigation. The outcome is
 * read mostly from `u.stand()`, and a refusing leave guard shows that shortcuts ask before leaving
 * a page.
 */
#include "shelltest.h"

#include "features/projekte/presentation/projekt_waehler.h"
#include "navigation/projektwaehlerbefehl.h"
#include "shell/kopfleiste.h"
#include "shell/tastenkuerzel.h"
#include "features/projekte/models/projekt.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QWindow>

using namespace quorvel;
using namespace quorvel::test;

namespace {

Projekt kuerzelProjekt(qint64 id)
{
    Projekt p;
    p.id = id;
    p.number = QStringLiteral("P-%1").arg(id);
    p.name = QStringLiteral("Projekt %1").arg(id);
    return p;
}

// A mouse button pressed and released at `punkt` of `w`, as the window system delivers it.
void maustaste(QWidget *w, Qt::MouseButton taste, QPoint punkt = QPoint(40, 20))
{
    // The position is translated from `w` to its window and sent to the QWindow, so Qt itself
    // finds the widget under the pointer.
    QWindow *fenster = w->window()->windowHandle();
    const QPoint imFenster = w->mapTo(w->window(), punkt);
    QTest::mousePress(fenster, taste, {}, imFenster);
    QTest::mouseRelease(fenster, taste, {}, imFenster);
}

// A key pressed with Strg where the focus is.
void strg(Qt::Key taste)
{
    // Looked up on each call, because a navigation can replace the page and with it the focused
    // widget. A failing QVERIFY returns from this helper only; the calling test runs on with the
    // failure recorded.
    QWidget *ziel = QApplication::focusWidget();
    QVERIFY(ziel);
    QTest::keyClick(ziel, taste, Qt::ControlModifier);
}

const QByteArray kKuerzelAdmin = R"({"id":1,"name":"Katrin Lehmann","role":"admin"})";

} // namespace

class TastenkuerzelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hinweise()
    {
        // The texts name the keys that the tests below press, so a changed binding needs its hint
        // changed too.
        QCOMPARE(Tastenkuerzel::hinweisZurueck(), "Zurück (Strg+[)");
        QCOMPARE(Tastenkuerzel::hinweisVor(), "Vor (Strg+])");
        QCOMPARE(Tastenkuerzel::hinweisProjektOeffnen(), "Projekt öffnen (Strg+O)");
    }

    void reiterNachNummer()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKuerzelAdmin));
        u.zeigeShell();
        // The ids differ from the tab positions on purpose of the check: Strg+2 must open project
        // 12, the second tab, and not look for a project with id 2.
        for (int id : {11, 12, 13})
            u.nav().oeffneProjekt(kuerzelProjekt(id));
        u.nav().zeigeKosten(12);
        u.nav().geheZu(Bereich::kunden);
        QVERIFY(u.shell->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == u.shell.get());

        // With three tabs, Strg+4 has no target. Comparing the history's length as well catches a
        // move that leads to the same page but adds an entry.
        const int verlauf = int(u.stand().verlauf.size());
        strg(Qt::Key_4); // three tabs only
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Kunden)");
        QCOMPARE(u.stand().verlauf.size(), verlauf);

        strg(Qt::Key_2); // the tab's last page
        QCOMPARE(zielText(u.stand().aktuell), "KostenZiel(12)");
        strg(Qt::Key_3);
        QCOMPARE(zielText(u.stand().aktuell), "ProjektZiel(13, positionen)");

        int gefragt = 0;
        // From here on leaving is refused: Strg+1 asks the guard once and project 13 stays.
        auto bleiben = u.schutz(gefragt, false);
        strg(Qt::Key_1);
        QCOMPARE(gefragt, 1);
        QCOMPARE(zielText(u.stand().aktuell), "ProjektZiel(13, positionen)");
    }

    void verlaufMitTastenUndMaus()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKuerzelAdmin));
        u.zeigeShell();
        strg(Qt::Key_BracketLeft); // at the start: nothing
        QCOMPARE(u.stand().index, 0);
        u.nav().geheZu(Bereich::kunden);
        u.nav().geheZu(Bereich::material);

        strg(Qt::Key_BracketLeft);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Kunden)");
        strg(Qt::Key_BracketRight);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Technik)");

        // The mouse's back and forward buttons, anywhere in the frame.
        maustaste(u.shell->seite(), Qt::BackButton);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Kunden)");
        maustaste(u.shell->kopfleiste(), Qt::ForwardButton, QPoint(300, 20));
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Technik)");
        // Other buttons move nothing.
        maustaste(u.shell->seite(), Qt::MiddleButton);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Technik)");

        int gefragt = 0;
        auto bleiben = u.schutz(gefragt, false);
        maustaste(u.shell->seite(), Qt::BackButton);
        QCOMPARE(gefragt, 1);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Technik)");
        // The count rises from 1 to 2, so the key asks the same guard as the mouse button before
        // it.
        strg(Qt::Key_BracketLeft);
        QCOMPARE(gefragt, 2);
    }

    // Strg+[ and Strg+] as keyboards other than the US one deliver them: on a German one "["
    // and "]" are AltGr+8 and AltGr+9, which arrives with the group switch (X11) or as Strg+Alt;
    // and the history keys of Linux desktops, Alt+← and Alt+→.
    void verlaufAufAnderenTastaturen_data()
    {
        QTest::addColumn<int>("zurueck");
        QTest::addColumn<int>("vor");
        QTest::addColumn<int>("modifikatoren");
        // Key codes and modifiers are kept as plain int in the table and turned back into Qt types
        // when the event is sent.
        QTest::newRow("US") << int(Qt::Key_BracketLeft) << int(Qt::Key_BracketRight) << int(Qt::ControlModifier);
        QTest::newRow("deutsch, AltGr als Gruppenwechsel")
            << int(Qt::Key_BracketLeft) << int(Qt::Key_BracketRight)
            << int(Qt::ControlModifier | Qt::GroupSwitchModifier);
        QTest::newRow("deutsch, AltGr als Strg+Alt")
            << int(Qt::Key_BracketLeft) << int(Qt::Key_BracketRight) << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Alt und Pfeil") << int(Qt::Key_Left) << int(Qt::Key_Right) << int(Qt::AltModifier);
    }
    void verlaufAufAnderenTastaturen()
    {
        QFETCH(int, zurueck);
        QFETCH(int, vor);
        QFETCH(int, modifikatoren);
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKuerzelAdmin));
        u.zeigeShell();
        u.nav().geheZu(Bereich::kunden);
        u.nav().geheZu(Bereich::material);
        // Sends the typed character along with the key code, "[" or "]" for the brackets and
        // nothing for the arrows. The modifiers come from the row, so one body covers all the
        // keyboards.
        const auto drueck = [&](int taste) {
            QWidget *ziel = QApplication::focusWidget();
            QVERIFY(ziel);
            const QString text = taste == Qt::Key_BracketLeft ? QStringLiteral("[")
                : taste == Qt::Key_BracketRight               ? QStringLiteral("]")
                                                              : QString();
            QTest::sendKeyEvent(QTest::Click, ziel, Qt::Key(taste), text, Qt::KeyboardModifiers(modifikatoren));
        };
        // The index goes from 2 to 1 and back to 2, so each row proves both directions.
        drueck(zurueck);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Kunden)");
        drueck(vor);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Technik)");
    }

    void auchAusEinemEingabefeld()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKuerzelAdmin));
        u.zeigeShell();
        u.nav().geheZu(Bereich::kunden);
        // The field is a child of the page and is destroyed with it. This puts the focus on a
        // widget that the shortcut itself removes.
        auto *feld = new QLineEdit(u.shell->seite());
        feld->show();
        feld->setFocus();
        QCOMPARE(QApplication::focusWidget(), feld);
        strg(Qt::Key_BracketLeft);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Übersicht)");
        // The page with the field is gone; the shell holds the focus for the next shortcut.
        QCOMPARE(QApplication::focusWidget(), u.shell.get());
        strg(Qt::Key_BracketRight);
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Kunden)");
    }

    void projektWaehler()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKuerzelAdmin));
        u.zeigeShell();
        // Without tabs the shell's invisible picker answers.
        strg(Qt::Key_O);
        QVERIFY(u.shell->waehlerAnker()->offen());
        // The focus reaches the search field only after the picker has opened, so the test waits
        // before it sends Escape there.
        QVERIFY(warteBis([] { return QApplication::focusWidget()->objectName() == u"projekt-waehler-suche"; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!u.shell->waehlerAnker()->offen());
        int geoeffnet = 0;
        auto befehl = u.container.read(projektWaehlerBefehlProvider);
        {
            // While `anmeldung` lives, Strg+O runs this action instead of the shell's own picker.
            // The inner block ends that lifetime, and `geoeffnet` stands outside it because it is
            // read again afterwards.
            auto anmeldung = befehl->melde([&geoeffnet] { ++geoeffnet; });
            strg(Qt::Key_O);
            QCOMPARE(geoeffnet, 1);
        }
        QVERIFY(!befehl->oeffnen()); // the one that went took its action along, the older was replaced
        // The shortcut must cope with no action being registered: the counter stays at 1.
        strg(Qt::Key_O);
        QCOMPARE(geoeffnet, 1);
    }

    void rueckgaengigIstGebunden()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKuerzelAdmin));
        u.zeigeShell();
        // Checks only that an object with this key exists below the shell; the shortcut is not
        // pressed and its effect is not covered here.
        QVERIFY(u.shell->findChild<QObject *>(QStringLiteral("kuerzel-rueckgaengig")));
    }
};

QUORVEL_TEST(TastenkuerzelTest)
#include "test_kuerzel.moc"
