/*
 * Runs a coroutine behind a blocking dialog and checks both ways it can end: success hands the
 * result through and leaves the message bar empty, failure gives no result and puts the
 * exception's text in the bar. Each test starts the task, looks the dialog up while the task still
 * sleeps and only then waits for the outcome, so the sleep has to outlast the checks made on the
 * open dialog.
 */
#include "core/api/apiexception.h"
#include "core/async/warten.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/sperrdialog.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QDialog>
#include <QPointer>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Sleeps before either outcome, so the dialog can be found first. The failing branch carries
// exactly one message, the text the second test expects to read in the bar.
QCoro::Task<int> nachWeile(int ms, bool scheitern)
{
    co_await schlafe(ms);
    if (scheitern)
        throw ApiException(422, QStringLiteral("validation"), {QStringLiteral("Datei zu gross.")}, JsonWert());
    co_return 7;
}

QString meldung(QWidget *w)
{
    return Meldungsleiste::von(w)->text();
}

} // namespace

class SperrDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sperreHaeltStand()
    {
        TestFenster f;
        auto lauf = starte(aktion::mitSperre(f.knopf, QStringLiteral("Angebot wird abgelegt und gelesen …"),
                                                nachWeile(400, false)));
        QDialog *dialog = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), dialog)), "Angebot wird abgelegt und gelesen …");
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QWidget *abdunkelung = finde(QStringLiteral("abdunkelung"), &f.fenster);
        QVERIFY(abdunkelung);
        QTest::mouseClick(abdunkelung, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(dialog->isVisible());
        speichereBild(dialog, QStringLiteral("sperrdialog"));
        // Turns null once the dialog is deleted, so the wait below can ask about it without
        // touching freed memory. Deleted or merely hidden both count as gone here.
        const QPointer<QDialog> weg(dialog);
        QCOMPARE(warteAuf(lauf), std::optional<int>(7));
        QVERIFY(warteBis([&] { return weg.isNull() || !weg->isVisible(); }));
        QVERIFY(meldung(f.knopf).isEmpty());
    }

    void sperreNachFehler()
    {
        TestFenster f;
        auto lauf = starte(aktion::mitSperre(f.knopf, QStringLiteral("Erinnerung wird verschickt …"), nachWeile(50, true)));
        QDialog *dialog = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(dialog);
        const QPointer<QDialog> weg(dialog);
        QVERIFY(!warteAuf(lauf).has_value());
        QVERIFY(warteBis([&] { return weg.isNull(); }));
        QVERIFY(!finde(QStringLiteral("abdunkelung"), &f.fenster));
        QCOMPARE(meldung(f.knopf), "Datei zu gross.");
    }
};

QUORVEL_TEST(SperrDialogTest)
#include "test_sperrdialog.moc"
