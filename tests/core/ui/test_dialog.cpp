/*
 * Opens a dialog over a real window and checks how it closes, what it blocks, how it is laid out
 * and how it grows. `FensterMitDialog` prepares the window and the dialog, and
 * `starte(zeigeDialog(...))` opens it without blocking the test. The test then acts on the open
 * dialog and finally reads the `QDialog` result from the run, or merely waits for its end. A
 * dimmed layer inside the window, found by the name "abdunkelung", is what takes the clicks meant
 * for the page.
 */
#include "core/ui/dialog.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/schrift.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"
#include "support/zugang.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The window is shown and its line edit asks for the focus before the dialog is made, so each test
// starts from a page in use. The dialog is prepared but not opened; a test can still change its
// content or frame first.
struct FensterMitDialog
{
    FensterMitDialog()
    {
        fenster.resize(700, 500);
        auto *layout = new QVBoxLayout(&fenster);
        eingabe = new QLineEdit(&fenster);
        layout->addWidget(eingabe);
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
        eingabe->setFocus();
        dialog = new Dialogfenster(QStringLiteral("Probe"), &fenster);
        dialog->setObjectName(QStringLiteral("probe"));
        auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
        ok->setObjectName(QStringLiteral("probe-ok"));
        // OK ends the dialog with `Accepted`, which sets it apart from Escape or a click beside
        // it, both of which give `Rejected`.
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        dialog->knoepfe()->addWidget(ok);
    }
    // Runs before the members are destroyed, so the dialog goes before its parent window. If it
    // has already been deleted, the `QPointer` is null and the delete does nothing.
    ~FensterMitDialog() { delete dialog.data(); }

    QWidget fenster;
    QLineEdit *eingabe;
    QPointer<Dialogfenster> dialog;
};

} // namespace

class DialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void klickDaneben_data()
    {
        QTest::addColumn<bool>("schliesst");
        QTest::newRow("gewöhnlicher Dialog") << true;
        QTest::newRow("Dialog, der bleibt") << false;
    }

    // The same click is made in both rows: one run must end with it, the other must go on until OK
    // is pressed.
    void klickDaneben()
    {
        QFETCH(bool, schliesst);
        FensterMitDialog f;
        auto lauf = starte(zeigeDialog(f.dialog, schliesst ? KlickDaneben::schliesst : KlickDaneben::bleibt));
        QVERIFY(findeDialog(QStringLiteral("probe")));
        auto *sperre = finde(QStringLiteral("abdunkelung"), &f.fenster);
        QVERIFY(sperre);
        // The layer has to cover the whole window, or a click near its edge would reach the page.
        QCOMPARE(sperre->geometry(), f.fenster.rect());
        QTest::mouseClick(sperre, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // Lets pending events run before the state is read; otherwise "not finished" could merely
        // mean "not finished yet".
        QCoreApplication::processEvents();
        QCOMPARE(lauf.fertig(), schliesst);
        if (schliesst) {
            QCOMPARE(warteAuf(lauf), int(QDialog::Rejected));
            QVERIFY(!finde(QStringLiteral("abdunkelung"), &f.fenster));
        } else {
            // The dialog that stays must still be usable after the click beside it, so it is
            // closed through its own button.
            klicke(finde(QStringLiteral("probe-ok"), f.dialog));
            QCOMPARE(warteAuf(lauf), int(QDialog::Accepted));
        }
    }

    void fensterDahinterNimmtNichtsAn()
    {
        FensterMitDialog f;
        auto lauf = starte(zeigeDialog(f.dialog));
        QVERIFY(findeDialog(QStringLiteral("probe")));
        // Neither keys nor clicks reach the window behind the dialog.
        QTest::keyClicks(f.eingabe, QStringLiteral("abc"));
        QCOMPARE(f.eingabe->text(), QString());
        QTest::keyClick(f.dialog, Qt::Key_Escape);
        QCOMPARE(warteAuf(lauf), int(QDialog::Rejected));
        // The same keys are sent again after closing. That they arrive now shows that the open
        // dialog held them back, not a line edit that takes no input.
        QTest::keyClicks(f.eingabe, QStringLiteral("abc"));
        QCOMPARE(f.eingabe->text(), QStringLiteral("abc"));
    }

    // A message of the page lies on the page: an open dialog's dimmed layer covers it, whether
    // it was shown before the dialog opened or while it is open; it stands free once the
    // dialog has closed.
    void meldungLiegtUnterDerAbdunkelung_data()
    {
        QTest::addColumn<bool>("vorher");
        QTest::newRow("vor dem Dialog gezeigt") << true;
        QTest::newRow("bei offenem Dialog gezeigt") << false;
    }
    void meldungLiegtUnterDerAbdunkelung()
    {
        QFETCH(bool, vorher);
        FensterMitDialog f;
        // The bar is fetched through a widget of the page, not through the dialog, so the message
        // belongs to the window behind.
        Meldungsleiste *leiste = Meldungsleiste::von(f.eingabe);
        const Nachricht nachricht{.text = QStringLiteral("Angebot AN-2026-040 festgeschrieben."), .dauerMs = 0};
        if (vorher)
            leiste->zeige(nachricht);
        auto lauf = starte(zeigeDialog(f.dialog));
        QVERIFY(findeDialog(QStringLiteral("probe")));
        QWidget *sperre = finde(QStringLiteral("abdunkelung"), &f.fenster);
        QVERIFY(sperre);
        if (!vorher)
            leiste->zeige(nachricht);
        QVERIFY(leiste->isVisible());
        // The centre of the bar serves as the probe: `childAt` returns the topmost visible child
        // there, which tells whether the layer or the bar lies on top.
        const QPoint mitte = leiste->geometry().center();
        // At once (the next frame) and after the window's later children came.
        QCOMPARE(f.fenster.childAt(mitte), sperre);
        // A later child is placed above its siblings by Qt, so adding one tests whether the
        // stacking order holds. The window owns it and deletes it.
        new QWidget(&f.fenster);
        QCoreApplication::processEvents();
        QCOMPARE(f.fenster.childAt(mitte), sperre);
        speichereBild(&f.fenster, vorher ? QStringLiteral("meldung-unter-dialog-vorher") : QStringLiteral("meldung-unter-dialog-dabei"));
        QTest::keyClick(f.dialog, Qt::Key_Escape);
        QCOMPARE(warteAuf(lauf), int(QDialog::Rejected));
        QCoreApplication::processEvents();
        QWidget *oben = f.fenster.childAt(mitte);
        // `childAt` goes down to the innermost widget, so a label or button inside the bar counts
        // as the bar too.
        QVERIFY(oben == leiste || leiste->isAncestorOf(oben));
        QCOMPARE(leiste->text(), nachricht.text);
    }

    // The standard frame, and a frame of its own that one dialog sets: margins, the gap below the
    // title and above the buttons, which stand at the right edge.
    void rahmen_data()
    {
        QTest::addColumn<bool>("eigener");
        QTest::addColumn<QMargins>("rand");
        QTest::addColumn<int>("unterTitel");
        QTest::addColumn<int>("ueberKnoepfen");
        QTest::newRow("Standard") << false << QMargins(24, 24, 24, 24) << 16 << 24;
        QTest::newRow("eigener Rahmen") << true << QMargins(22, 18, 22, 14) << 14 << 12;
    }
    // The distances are measured on the open dialog, since the layout has given the widgets their
    // places only by then.
    void rahmen()
    {
        QFETCH(bool, eigener);
        QFETCH(QMargins, rand);
        QFETCH(int, unterTitel);
        QFETCH(int, ueberKnoepfen);
        FensterMitDialog f;
        auto *text = new QLabel(QStringLiteral("Inhalt"));
        f.dialog->inhalt()->addWidget(text);
        if (eigener)
            f.dialog->setzeRahmen({.rand = rand, .titel = Schrift::titelMittel(), .unterTitel = unterTitel, .ueberKnoepfen = ueberKnoepfen});
        auto lauf = starte(zeigeDialog(f.dialog));
        QVERIFY(findeDialog(QStringLiteral("probe")));
        auto *titel = finde<QLabel>(QStringLiteral("dialog-titel"), f.dialog);
        QWidget *ok = finde(QStringLiteral("probe-ok"), f.dialog);
        // Title, text and button may sit in different parent widgets; mapping them into the
        // dialog's coordinates makes their positions comparable.
        const auto lage = [&](QWidget *w) { return QRect(w->mapTo(f.dialog, QPoint(0, 0)), w->size()); };
        QCOMPARE(lage(titel).topLeft(), QPoint(rand.left(), rand.top()));
        const QFont schrift = (eigener ? Schrift::titelMittel() : Schrift::titelGross()).schrift;
        QCOMPARE(titel->font().pointSizeF(), schrift.pointSizeF());
        QCOMPARE(titel->font().weight(), schrift.weight());
        // Measures from the title's contents, not its full widget height, so that margins inside
        // the label count towards the gap. In the standard row a contents height of 30 would put
        // the text at 24 + 30 + 16 = 70.
        QCOMPARE(lage(text).top() - (lage(titel).top() + titel->contentsRect().height()), unterTitel);
        QCOMPARE(lage(text).left(), rand.left());
        // `QRect::bottom()` and `right()` name the last pixel inside, hence the + 1. With a dialog
        // 400 wide and a margin of 24, the button's `right()` is 375, and 400 - 376 gives 24.
        QCOMPARE(lage(ok).top() - (lage(text).bottom() + 1), ueberKnoepfen);
        QCOMPARE(f.dialog->width() - (lage(ok).right() + 1), rand.right());
        QCOMPARE(f.dialog->height() - (lage(ok).bottom() + 1), rand.bottom());
        f.dialog->accept();
        QCOMPARE(warteAuf(lauf), int(QDialog::Accepted));
    }
};

// A dialog whose content grows: it follows the content's height up to its bound and scrolls
// beyond it; the scrolling column is no stop of the Tab key of its own.
class DialogRollTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Goes through three sizes: one line, six lines that still fit, and forty that do not. The
    // first change must enlarge the dialog, the second must bring up the scroll bar.
    void folgtDemInhaltUndRolltDanach()
    {
        FensterMitDialog f;
        auto *zeilen = new QLabel(QStringLiteral("eine Zeile"));
        zeilen->setWordWrap(true);
        // The 200 is the height bound: the scroll area stands at exactly that value once forty
        // lines are in it.
        f.dialog->rollInhalt(300, 200)->addWidget(zeilen);
        auto lauf = starte(zeigeDialog(f.dialog));
        QVERIFY(findeDialog(QStringLiteral("probe")));
        auto *rolle = f.dialog->findChild<QScrollArea *>();
        QVERIFY(rolle);
        const int vorher = f.dialog->height();

        QStringList viele;
        for (int i = 1; i <= 6; ++i)
            viele.append(QStringLiteral("Zeile %1").arg(i));
        zeilen->setText(viele.join(u'\n'));
        // The new height comes through the event loop after the text changes, so the test waits
        // for it instead of comparing at once. Growth of more than 60 pixels rules out a mere
        // rounding or style difference.
        QVERIFY(warteBis([&] { return f.dialog->height() > vorher + 60; }));
        QVERIFY(!rolle->verticalScrollBar()->isVisible());

        for (int i = 7; i <= 40; ++i)
            viele.append(QStringLiteral("Zeile %1").arg(i));
        zeilen->setText(viele.join(u'\n'));
        QVERIFY(warteBis([&] { return rolle->verticalScrollBar()->isVisible(); }));
        QCOMPARE(rolle->height(), 200);
        // Joined into one string so that a failure prints the offending widgets; an empty string
        // means that there are none.
        QCOMPARE(stummeStopps(f.dialog).join(u';'), QString());
        f.dialog->accept();
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
    }
};

QUORVEL_TEST(DialogTest)
QUORVEL_TEST(DialogRollTest)
#include "test_dialog.moc"
