#include "core/ui/cursorruhe.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

using Eingabe = std::function<void(QLineEdit *)>;
Q_DECLARE_METATYPE(Eingabe)

// The text cursor blinks while the user works and rests once nothing came for ten seconds.
class CursorruheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QApplication::setCursorFlashTime(blinkzeit); }

    void ruhtOhneEingabe_data()
    {
        QTest::addColumn<Eingabe>("eingabe");
        QTest::newRow("Taste") << Eingabe([](QLineEdit *feld) { QTest::keyClick(feld, Qt::Key_A); });
        QTest::newRow("Klick") << Eingabe([](QLineEdit *feld) { QTest::mouseClick(feld, Qt::LeftButton); });
        QTest::newRow("Eingabemethode") << Eingabe([](QLineEdit *feld) {
            QInputMethodEvent text;
            text.setCommitString(QStringLiteral("ä"));
            QApplication::sendEvent(feld, &text);
        });
    }

    // Each kind of input lets the cursor blink for ten more seconds, at the flash time it had.
    void ruhtOhneEingabe()
    {
        QFETCH(Eingabe, eingabe);
        FakeUhr uhr;
        QLineEdit feld;
        feld.show();
        QVERIFY(QTest::qWaitForWindowExposed(&feld));
        feld.setFocus();
        eingabe(&feld);
        uhr.vorspulen(cursorruhe::ruheNachMs - 1);
        QCOMPARE(QApplication::cursorFlashTime(), blinkzeit);
        uhr.vorspulen(1);
        QCOMPARE(QApplication::cursorFlashTime(), 0);

        eingabe(&feld);
        QCOMPARE(QApplication::cursorFlashTime(), blinkzeit);
        uhr.vorspulen(cursorruhe::ruheNachMs / 2);
        eingabe(&feld); // the ten seconds start anew
        uhr.vorspulen(cursorruhe::ruheNachMs - 1);
        QCOMPARE(QApplication::cursorFlashTime(), blinkzeit);
        uhr.vorspulen(1);
        QCOMPARE(QApplication::cursorFlashTime(), 0);
    }

    // A flash time the program sets while the cursor rests is kept at the next input.
    void gesetzteBlinkzeitBleibt()
    {
        FakeUhr uhr;
        QLineEdit feld;
        feld.show();
        QVERIFY(QTest::qWaitForWindowExposed(&feld));
        QTest::keyClick(&feld, Qt::Key_A);
        uhr.vorspulen(cursorruhe::ruheNachMs);
        QCOMPARE(QApplication::cursorFlashTime(), 0);
        QApplication::setCursorFlashTime(800);
        QTest::keyClick(&feld, Qt::Key_A);
        QCOMPARE(QApplication::cursorFlashTime(), 800);
    }

private:
    static constexpr int blinkzeit = 1000;
};

QUORVEL_TEST(CursorruheTest)
#include "test_cursorruhe.moc"
