#include "core/ui/dialog.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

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
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        dialog->knoepfe()->addWidget(ok);
    }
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

    void klickDaneben()
    {
        QFETCH(bool, schliesst);
        FensterMitDialog f;
        auto lauf = starte(zeigeDialog(f.dialog, schliesst ? KlickDaneben::schliesst : KlickDaneben::bleibt));
        QVERIFY(findeDialog(QStringLiteral("probe")));
        auto *sperre = finde(QStringLiteral("abdunkelung"), &f.fenster);
        QVERIFY(sperre);
        QCOMPARE(sperre->geometry(), f.fenster.rect());
        QTest::mouseClick(sperre, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCoreApplication::processEvents();
        QCOMPARE(lauf.fertig(), schliesst);
        if (schliesst) {
            QCOMPARE(warteAuf(lauf), int(QDialog::Rejected));
            QVERIFY(!finde(QStringLiteral("abdunkelung"), &f.fenster));
        } else {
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
        QTest::keyClicks(f.eingabe, QStringLiteral("abc"));
        QCOMPARE(f.eingabe->text(), QStringLiteral("abc"));
    }
};

QUORVEL_TEST(DialogTest)
#include "test_dialog.moc"
