/*
 * Checks the date field with its calendar dialog, and the column that lines up date ranges. Dates
 * go in and come out as ISO text, while the display is German. A changed date arrives through the
 * callback, where no value stands for a removed date. The calendar tests put the field into a
 * window, open the dialog through the field's focus proxy and then confirm, cancel or delete the
 * field. A fixed clock stands in for today wherever the result depends on it.
 */
#include "core/ui/datumfeld.h"
#include "core/ui/farben.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/schrift.h"
#include "core/ui/zeitraum.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"
#include "support/zeitzone.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Collects what a field reports. The function from fn() keeps a pointer to this object, so it has
// to outlive the field; the tests therefore declare it before the window, which is destroyed
// first.
struct Meldungen
{
    QList<std::optional<QString>> werte;
    std::function<void(const std::optional<QString> &)> fn()
    {
        return [this](const std::optional<QString> &w) { werte.append(w); };
    }
};

std::unique_ptr<QWidget> fensterMit(QWidget *kind)
{
    auto fenster = std::make_unique<QWidget>();
    auto *spalte = new QVBoxLayout(fenster.get());
    spalte->addWidget(kind);
    spalte->addStretch(1);
    fenster->resize(520, 320);
    return fenster;
}

} // namespace

class DatumFeldTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeigtDeutschesDatumOderPlatzhalter()
    {
        DatumFeld mit({.wert = QStringLiteral("2026-03-05"), .platzhalter = QStringLiteral("TT.MM.JJJJ")});
        QCOMPARE(mit.anzeige(), QStringLiteral("05.03.2026"));
        mit.show();
        QVERIFY(finde(QStringLiteral("datum-entfernen"), &mit));

        DatumFeld ohne({.wert = QString(), .platzhalter = QStringLiteral("egal")});
        ohne.show();
        QCOMPARE(ohne.anzeige(), QStringLiteral("egal"));
        QVERIFY(!ohne.hatDatum());
        QVERIFY(!finde(QStringLiteral("datum-entfernen"), &ohne));
    }

    void entfernenMeldetKeinDatum()
    {
        Meldungen m;
        auto *feld = new DatumFeld({.label = QStringLiteral("Beginn"), .wert = QStringLiteral("2026-03-05"), .onChanged = m.fn()});
        auto fenster = fensterMit(feld);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        auto *entfernen = finde<FeldRandKnopf>(QStringLiteral("datum-entfernen"), fenster.get());
        QVERIFY(entfernen);
        QCOMPARE(entfernen->toolTip(), QStringLiteral("Datum entfernen"));
        klicke(entfernen);
        QCOMPARE(m.werte.size(), 1);
        QVERIFY(!m.werte.first().has_value());
        // The button lies at the edge of the field, whose own click opens the calendar. The click
        // must not do both.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void gesperrtMitDatumZeigtKalenderUndTutNichts()
    {
        Meldungen m;
        auto *feld = new DatumFeld({.wert = QStringLiteral("2026-03-05"), .onChanged = m.fn(), .aktiv = false});
        auto fenster = fensterMit(feld);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        QVERIFY(!finde(QStringLiteral("datum-entfernen"), fenster.get()));
        klicke(feld->focusProxy());
        // Gives a dialog time to come up, so that its absence afterwards means something.
        QTest::qWait(50);
        QVERIFY(!finde(QStringLiteral("kalender-dialog")));
        QVERIFY(m.werte.isEmpty());
    }

    void kalenderGrenzenUndAnfang_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QDate>("anfang");
        // A stored date outside the range is pulled to the nearest end: 2019-06-01 lies before the
        // first day and opens on 2021-01-01, 2040-01-01 lies after the last and opens on
        // 2036-01-01. With no date the calendar starts on the day of the fake clock.
        QTest::newRow("vor dem ersten Tag") << QStringLiteral("2019-06-01") << QDate(2021, 1, 1);
        QTest::newRow("gespeichert") << QStringLiteral("2026-03-05") << QDate(2026, 3, 5);
        QTest::newRow("nach dem letzten Tag") << QStringLiteral("2040-01-01") << QDate(2036, 1, 1);
        QTest::newRow("ohne Datum heute") << QString() << QDate(2026, 3, 2);
    }
    void kalenderGrenzenUndAnfang()
    {
        QFETCH(QString, wert);
        QFETCH(QDate, anfang);
        FakeUhr uhr; // 2 March 2026
        Meldungen m;
        auto *feld = new DatumFeld({.wert = wert, .onChanged = m.fn(), .jahreZurueck = 5});
        auto fenster = fensterMit(feld);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        feld->focusProxy()->setFocus();
        QTest::keyClick(feld->focusProxy(), Qt::Key_Space);
        auto *dialog = qobject_cast<KalenderDialog *>(findeDialog(QStringLiteral("kalender-dialog")));
        QVERIFY(dialog);
        // The range runs from 1 January to 1 January around the clock's year: 2026 - 5 = 2021, as
        // jahreZurueck asks, and 2026 + 10 = 2036.
        QCOMPARE(dialog->kalender()->minimumDate(), QDate(2021, 1, 1));
        QCOMPARE(dialog->kalender()->maximumDate(), QDate(2036, 1, 1));
        QCOMPARE(dialog->kalender()->selectedDate(), anfang);
        QCOMPARE(dialog->kalender()->locale().language(), QLocale::German);
        klicke(finde(QStringLiteral("kalender-ok"), dialog));
        QVERIFY(warteBis([&] { return !m.werte.isEmpty(); }));
        // OK reports the selected day even if the user changed nothing. For the row with
        // 2019-06-01 that is the pulled-in date, "2021-01-01", and not the stored one.
        QCOMPARE(m.werte, (QList<std::optional<QString>>{anfang.toString(Qt::ISODate)}));
    }

    // Today is the date where the user is: late on New Year's Eve in UTC the calendar of a user in
    // Berlin already opens on the new year and offers its range.
    void kalenderAmOrtstag_data() { ortsTageZeilen(); }
    void kalenderAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // Zone and clock are both set before the field exists and stay in force until the test
        // ends. The range below is counted from the year of the local day, not from the year in
        // UTC.
        const Zeitzone ort(zone.constData());
        FakeUhr uhr(jetzt);
        auto *feld = new DatumFeld({.onChanged = [](const std::optional<QString> &) {}, .jahreZurueck = 5});
        auto fenster = fensterMit(feld);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        feld->focusProxy()->setFocus();
        QTest::keyClick(feld->focusProxy(), Qt::Key_Space);
        auto *dialog = qobject_cast<KalenderDialog *>(findeDialog(QStringLiteral("kalender-dialog")));
        QVERIFY(dialog);
        QCOMPARE(dialog->kalender()->selectedDate(), heute);
        QCOMPARE(dialog->kalender()->minimumDate(), QDate(heute.year() - 5, 1, 1));
        QCOMPARE(dialog->kalender()->maximumDate(), QDate(heute.year() + 10, 1, 1));
        klicke(finde(QStringLiteral("kalender-abbrechen"), dialog));
        QVERIFY(warteBis([] { return !finde(QStringLiteral("kalender-dialog")); }));
    }

    void abbrechenAendertNichts()
    {
        Meldungen m;
        auto *feld = new DatumFeld({.wert = QStringLiteral("2026-03-05"), .onChanged = m.fn()});
        auto fenster = fensterMit(feld);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        klicke(feld->focusProxy());
        QDialog *dialog = findeDialog(QStringLiteral("kalender-dialog"));
        QVERIFY(dialog);
        auto *kalender = dialog->findChild<QCalendarWidget *>(QStringLiteral("kalender"));
        // Selecting a day in the open calendar is not yet a choice; cancelling has to drop it.
        kalender->setSelectedDate(QDate(2026, 4, 1));
        klicke(finde(QStringLiteral("kalender-abbrechen"), dialog));
        QVERIFY(warteBis([&] { return !finde(QStringLiteral("kalender-dialog")); }));
        // Leaves time for a report that might arrive after the dialog has closed.
        QTest::qWait(20);
        QVERIFY(m.werte.isEmpty());
    }

    void feldWegSchliesstKalender()
    {
        Meldungen m;
        auto *feld = new DatumFeld({.wert = QStringLiteral("2026-03-05"), .onChanged = m.fn()});
        auto fenster = fensterMit(feld);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        klicke(feld->focusProxy());
        QVERIFY(findeDialog(QStringLiteral("kalender-dialog")));
        // The field goes while its dialog is open, as happens when a screen is rebuilt. Its
        // destructor takes it out of the window, so the window does not delete it again. The
        // calendar has to close by itself and must not report to a field that is gone.
        delete feld;
        QVERIFY(warteBis([&] { return !finde(QStringLiteral("kalender-dialog")); }));
        QVERIFY(m.werte.isEmpty());
    }

    void datumZeileMitPlatzhalterUndAbstand()
    {
        Meldungen m;
        DatumZeile zeile(1, QStringLiteral("Rechnungsdatum"), QString(), m.fn(), true);
        // No placeholder was passed in, so this one comes from the row itself.
        QCOMPARE(zeile.anzeige(), QStringLiteral("TT.MM.JJJJ"));
        auto *beschriftung = zeile.findChild<QLabel *>();
        QVERIFY(beschriftung);
        QCOMPARE(beschriftung->text(), QStringLiteral("Rechnungsdatum *"));
        // Goes back by whole calendar years and then to 1 January: from 2026-07-01 one year back
        // is 2025-01-01, not 2025-07-01.
        QCOMPARE(DatumFeld::ersterTag(QDate(2026, 7, 1), 1), QDate(2025, 1, 1));
    }
};

class ZeitraumTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void striche_stehen_untereinander()
    {
        // The three shapes of the left part: the day alone when both dates share month and year,
        // day and month when the month differs, and nothing when the start is missing.
        const QList<ZeitraumWerte> werte = {
            {QStringLiteral("2026-03-01"), QStringLiteral("2026-03-05")},
            {QStringLiteral("2026-02-28"), QStringLiteral("2026-03-02")},
            {std::nullopt, QStringLiteral("2026-03-10")},
        };
        const TextStil stil = Schrift::zahl();
        const ZeitraumSpalte spalte = ZeitraumSpalte::messen(werte, stil);
        const qreal breit = QFontMetricsF(stil.schrift).horizontalAdvance(QStringLiteral("28.02."));
        // The widest left part sets the width for the whole column, rounded up to a full pixel so
        // that it is not cut off.
        QCOMPARE(spalte.breite, std::ceil(breit));

        QList<Zeitraum *> zellen;
        for (const auto &[von, bis] : werte)
            zellen.append(spalte.zelle(von, bis));
        QCOMPARE(zellen[0]->links(), QStringLiteral("01."));
        QCOMPARE(zellen[0]->rechts(), QStringLiteral("05.03.2026"));
        QCOMPARE(zellen[1]->links(), QStringLiteral("28.02."));
        QCOMPARE(zellen[2]->links(), QString());
        QCOMPARE(zellen[2]->rechts(), QStringLiteral("bis 10.03.2026"));
        // The right part begins 7 pixels after the column width in each row, even where the left
        // part is short or empty. That is what puts the dashes below one another.
        for (Zeitraum *z : zellen)
            QCOMPARE(z->rechtsAb(), spalte.breite + 7);
        // The cells were made without a parent, so they are deleted here.
        qDeleteAll(zellen);
    }

    void ohneVonTeilBreiteNull()
    {
        // An open range has its text on the right, with "bis" or "ab" in front. If no row has both
        // dates, the left column shrinks to nothing and just the 7 pixels remain.
        const ZeitraumSpalte spalte = ZeitraumSpalte::messen(
            {{std::nullopt, QStringLiteral("2026-03-10")}, {QStringLiteral("2026-03-01"), std::nullopt}}, Schrift::zahl());
        QCOMPARE(spalte.breite, 0.0);
        std::unique_ptr<Zeitraum> zelle(spalte.zelle(QStringLiteral("2026-03-01"), std::nullopt));
        QCOMPARE(zelle->rechtsAb(), 7.0);
        QCOMPARE(zelle->rechts(), QStringLiteral("ab 01.03.2026"));
    }

    void nummerEinzeiligBlau()
    {
        Nummer n(QStringLiteral("P-2026-0042"));
        QCOMPARE(n.textFormat(), Qt::PlainText);
        QVERIFY(!n.wordWrap());
        QCOMPARE(n.palette().color(QPalette::WindowText).rgba(), farbe::primaer);
    }
};

QUORVEL_TEST(DatumFeldTest)
QUORVEL_TEST(ZeitraumTest)
#include "test_datum.moc"
