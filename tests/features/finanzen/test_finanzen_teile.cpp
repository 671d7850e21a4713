/*
 * Tests the small building blocks of the finance area on their own, without a server or a session:
 * the state badge, the button for payments, and the date button with its calendar. A FakeUhr
 * supplies the current time, so expected days can be written down or derived from the row. The
 * calendar opens as a dialog of its own, so tests look it up after the click and wait for it to go
 * before they read the result.
 */
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "core/ui/thema.h"
#include "features/finanzen/presentation/finanzen_teile.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"
#include "support/zeitzone.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

class FinanzTeileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The days count only for the state ueberfaellig, with the singular for 1. The last row shows
    // both fallbacks: an unknown state reads "offen", and its 4 days are ignored.
    void plakette_data()
    {
        QTest::addColumn<QString>("stand");
        QTest::addColumn<int>("tage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("farbe");
        QTest::newRow("überfällig") << "ueberfaellig" << 3 << "3 Tage überfällig" << QRgb(farbe::fehler);
        QTest::newRow("einen Tag überfällig") << "ueberfaellig" << 1 << "1 Tag überfällig" << QRgb(farbe::fehler);
        QTest::newRow("teilweise") << "teilweise" << 0 << "teilweise bezahlt" << QRgb(farbe::tertiaer);
        QTest::newRow("bezahlt") << "bezahlt" << 0 << "bezahlt" << QRgb(farbe::primaer);
        QTest::newRow("offen") << "offen" << 0 << "offen" << QRgb(farbe::textSekundaer);
        QTest::newRow("anderer Stand") << "storniert" << 4 << "offen" << QRgb(farbe::textSekundaer);
    }
    void plakette()
    {
        QFETCH(QString, stand);
        QFETCH(int, tage);
        QFETCH(QString, text);
        QFETCH(QRgb, farbe);
        OffenerPosten p;
        p.id = 1;
        p.stand = stand;
        p.tage = tage;
        // The caller owns the label, which is created here without a parent.
        std::unique_ptr<QLabel> label(finanzen::plakette(p));
        QCOMPARE(label->text(), text);
        // Reads the colour from the palette, so the label need not be shown.
        QCOMPARE(label->palette().color(QPalette::WindowText).rgba(), farbe);
        QCOMPARE(label->font(), thema::schrift(13, 500));
    }

    // A single payment is spelled out as "Eine", from two on the number is shown.
    void infoKnopf_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QString>("tipp");
        QTest::newRow("eine") << 1 << "Eine Zahlung ansehen";
        QTest::newRow("zwei") << 2 << "2 Zahlungen ansehen";
    }
    void infoKnopf()
    {
        QFETCH(int, anzahl);
        QFETCH(QString, tipp);
        // The callback holds a reference to this counter, so it is declared before the button and
        // outlives it.
        int geklickt = 0;
        finanzen::InfoKnopf knopf(anzahl, [&] { ++geklickt; });
        QCOMPARE(knopf.toolTip(), tipp);
        QCOMPARE(knopf.accessibleName(), tipp);
        knopf.klicke();
        QCOMPARE(geklickt, 1);
    }

    // The calendar of the small date button, counted from the clock: five years back, to 1
    // January of next year; an unreadable date opens on today; cancelling passes nothing.
    void kleinesDatum_data()
    {
        // anfang is the day the calendar opens on, and ok chooses between confirming and
        // cancelling. The row "kaputt" expects 15 June because the clock in the test stands there.
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QDate>("anfang");
        QTest::addColumn<bool>("ok");
        QTest::newRow("gewählt") << "2026-06-01" << QDate(2026, 6, 1) << true;
        QTest::newRow("kaputt") << "kaputt" << QDate(2026, 6, 15) << true;
        QTest::newRow("abgebrochen") << "2026-06-01" << QDate(2026, 6, 1) << false;
    }
    void kleinesDatum()
    {
        QFETCH(QString, datum);
        QFETCH(QDate, anfang);
        QFETCH(bool, ok);
        // Set before the field is built, as range and fallback day come from it: 2026 gives 1
        // January 2021 to 1 January 2027.
        FakeUhr uhr(QDateTime(QDate(2026, 6, 15), QTime(9, 0), Qt::UTC));
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        QStringList gemeldet;
        auto *feld = new finanzen::KleinesDatum(datum, [&](const QString &neu) { gemeldet << neu; });
        // The layout hands the field to the window, which deletes it, so it is not freed here.
        layout->addWidget(feld);
        fenster.resize(300, 200);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        klicke(feld->knopf());
        QDialog *kalender = findeDialog(QStringLiteral("kalender-dialog"));
        QVERIFY(kalender);
        auto *blatt = kalender->findChild<QCalendarWidget *>(QStringLiteral("kalender"));
        QCOMPARE(blatt->minimumDate(), QDate(2021, 1, 1));
        QCOMPARE(blatt->maximumDate(), QDate(2027, 1, 1));
        QCOMPARE(blatt->selectedDate(), anfang);
        blatt->setSelectedDate(QDate(2026, 6, 12));
        klicke(finde(ok ? QStringLiteral("kalender-ok") : QStringLiteral("kalender-abbrechen"), kalender));
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("kalender-dialog")); }));
        // Confirming reports the new day once, in ISO form; cancelling must not call back at all.
        QCOMPARE(gemeldet, ok ? QStringList{"2026-06-12"} : QStringList());
        // The text after cancelling is fixed to 1 June, the date of the one row that cancels.
        // Another such row needs the same start date or a column of its own.
        QCOMPARE(feld->knopf()->text(), ok ? QStringLiteral("12.06.2026") : QStringLiteral("01.06.2026"));
    }

    // The payment date offered and the small calendar start from today where the user is.
    void ortstag_data() { ortsTageZeilen(); }
    // Each row gives a zone, a moment and the day it is there. At 23:30 UTC, for example, a zone
    // one hour ahead already has the next day, so taking the UTC day would be wrong.
    void ortstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // Zone and clock are both in place before the first date is asked for and stay in scope to
        // the end.
        const Zeitzone ort(zone.constData());
        FakeUhr uhr(jetzt);
        QCOMPARE(finanzen::heuteIso(), heute.toString(Qt::ISODate));
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        // An unreadable date makes the calendar fall back to today, which is the value under test.
        auto *feld = new finanzen::KleinesDatum(QStringLiteral("kaputt"), [](const QString &) {});
        layout->addWidget(feld);
        fenster.resize(300, 200);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        klicke(feld->knopf());
        QDialog *kalender = findeDialog(QStringLiteral("kalender-dialog"));
        QVERIFY(kalender);
        auto *blatt = kalender->findChild<QCalendarWidget *>(QStringLiteral("kalender"));
        QCOMPARE(blatt->selectedDate(), heute);
        // The range follows the local year too. If it is already 1 January 2027 there, it runs
        // from 1 January 2022 to 1 January 2028.
        QCOMPARE(blatt->minimumDate(), QDate(heute.year() - 5, 1, 1));
        QCOMPARE(blatt->maximumDate(), QDate(heute.year() + 1, 1, 1));
        // Closes the dialog, so that the next row does not find this one still open.
        klicke(finde(QStringLiteral("kalender-abbrechen"), kalender));
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("kalender-dialog")); }));
    }
};

QUORVEL_TEST(FinanzTeileTest)

#include "test_finanzen_teile.moc"
