/*
 * Tests the compact form controls: FeldRaster, which spreads children over as many equal columns
 * as the width allows, KleineAuswahl, a labelled choice with typed values, and KleinesFeld, a
 * labelled text input. The grid is checked first through its static calculations and then through
 * the geometry of real children. The input controls are driven like a user would, by choosing,
 * clicking and typing, and their callbacks collect the reports in local lists.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/feldraster.h"
#include "core/ui/kompaktfelder.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

class KompaktfelderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void feldRaster_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("minBreite");
        QTest::addColumn<int>("kinder");
        QTest::addColumn<int>("spalten");
        QTest::addColumn<qreal>("spaltenBreite");
        // The gap is 8: four columns need 4 * 130 + 3 * 8 = 544, which fits into 600, and each
        // gets (600 - 24) / 4 = 144.
        QTest::newRow("600 bei 130") << 600 << 130 << 4 << 4 << 144.0;
        // Three columns would need 3 * 130 + 2 * 8 = 406, just over 400, so two remain with (400 -
        // 8) / 2 = 196 each.
        QTest::newRow("400 bei 130") << 400 << 130 << 4 << 2 << 196.0;
        // Five columns of 110 would fit, but there are never more columns than children, so three
        // share the width at about 194.67 each.
        QTest::newRow("3 bei 110 in 600") << 600 << 110 << 3 << 3 << 600.0 * 0 + (600.0 - 16) / 3;
        // One column is the least, and it shrinks below the minimum width rather than overflow.
        QTest::newRow("schmaler als minBreite") << 90 << 130 << 4 << 1 << 90.0;
        // No children still count as one column, which keeps the width calculation from dividing
        // by zero.
        QTest::newRow("ohne Kinder") << 600 << 130 << 0 << 1 << 600.0;
    }
    void feldRaster()
    {
        QFETCH(int, breite);
        QFETCH(int, minBreite);
        QFETCH(int, kinder);
        QFETCH(int, spalten);
        QFETCH(qreal, spaltenBreite);
        QCOMPARE(FeldRaster::spalten(breite, minBreite, kinder), spalten);
        QCOMPARE(FeldRaster::spaltenBreite(breite, spalten), spaltenBreite);
        // Laid out at that width, each child takes its column, and a row holds `spalten` children.
        QWidget rahmen;
        QList<QWidget *> felder;
        for (int i = 0; i < kinder; ++i) {
            auto *w = new QWidget;
            w->setMinimumHeight(20);
            felder.append(w);
        }
        auto *raster = new FeldRaster(felder, minBreite, FeldRaster::standardLuecke, &rahmen);
        // A grid that reports no height, as one without children may, gets 10.
        raster->setGeometry(0, 0, breite, raster->heightForWidth(breite) > 0 ? raster->heightForWidth(breite) : 10);
        // The grid is never shown, so the layout is applied here by hand before positions are
        // read.
        raster->layout()->activate();
        for (int i = 0; i < kinder; ++i) {
            // Column widths can be fractions such as 194.67 while widgets have whole pixels, hence
            // the tolerance of 1.
            QVERIFY(qAbs(felder[i]->width() - spaltenBreite) <= 1);
            // Exactly the first `spalten` children sit in the top row at y 0; each later one lies
            // below it.
            QCOMPARE(felder[i]->y() > 0, i >= spalten);
        }
    }

    // Grows and shrinks with its parent: the columns follow the width.
    void feldRasterFolgtDerBreite()
    {
        TestFenster f;
        auto *spalte = new QVBoxLayout(f.knopf);
        spalte->setContentsMargins(0, 0, 0, 0);
        QList<QWidget *> felder;
        for (int i = 0; i < 4; ++i)
            felder.append(new KleinesFeld({.label = QStringLiteral("Feld %1").arg(i)}));
        auto *raster = new FeldRaster(felder, 130, 12);
        spalte->addWidget(raster);
        f.knopf->resize(600, 300);
        // With a gap of 12, four columns need 4 * 130 + 3 * 12 = 556 and fit into 600, so the last
        // field shares the first one's row.
        QVERIFY(warteBis([&] { return felder[3]->y() == felder[0]->y() && felder[3]->x() > felder[0]->x(); }));
        QCOMPARE(felder[1]->x() - felder[0]->x() - felder[0]->width(), 12);
        f.knopf->resize(400, 300);
        // At 400 three columns would need 414, so the grid drops to two and the third field starts
        // the second row.
        QVERIFY(warteBis([&] { return felder[2]->y() > felder[0]->y(); }));
        QCOMPARE(felder[1]->y(), felder[0]->y());
    }

    // The minimum height is one row: a column of grids is no taller than its rows.
    void feldRasterMindesthoehe()
    {
        QList<QWidget *> felder;
        for (int i = 0; i < 4; ++i)
            felder.append(new KleinesFeld({.label = QStringLiteral("Feld %1").arg(i)}));
        FeldRaster raster(felder, 130);
        QCOMPARE(raster.minimumSizeHint().height(), felder[0]->sizeHint().height());
        // At 130 wide there is one column: four rows and the three gaps between them.
        QCOMPARE(raster.heightForWidth(130), 4 * felder[0]->sizeHint().height() + 3 * FeldRaster::standardLuecke);
    }

    void kleineAuswahl()
    {
        TestFenster f;
        QList<qint64> gewaehlt;
        const QList<AuswahlEintrag<qint64>> lieferanten{{0, QStringLiteral("– offen –")}, {801, QStringLiteral("Rigging Nord")}};
        // Declared after f, so it is destroyed before its parent; the other way round the parent
        // would delete an object on the stack. The `true` makes it editable.
        KleineAuswahl<qint64> auswahl(QStringLiteral("Von wem"), qint64(0), lieferanten,
                                      [&gewaehlt](qint64 id) { gewaehlt.append(id); }, true, {}, f.knopf);
        QCOMPARE(auswahl.feld()->box()->currentText(), "– offen –");
        waehle(auswahl.feld()->box(), QStringLiteral("Rigging Nord"));
        // One entry only: setting the initial value is not reported, just the user's choice.
        QCOMPARE(gewaehlt, QList<qint64>{801});
        // A value no entry has: no selection and no error.
        auswahl.setze(qint64(17), lieferanten);
        QCOMPARE(auswahl.feld()->box()->currentIndex(), -1);
        QCOMPARE(eintraege(auswahl.feld()->box()), (QStringList{"– offen –", "Rigging Nord"}));
        // Setting a value from code does not call the callback, even when the selection is lost.
        QCOMPARE(gewaehlt.size(), 1);

        // Texts as values, for the cost kinds.
        QStringList arten;
        KleineAuswahl<QString> art(QStringLiteral("Art"), QStringLiteral("catering"),
                                   {{QStringLiteral("transport"), QStringLiteral("Transport")},
                                    {QStringLiteral("catering"), QStringLiteral("Catering")}},
                                   [&arten](QString a) { arten.append(a); }, true, {}, f.knopf);
        QCOMPARE(art.feld()->box()->currentText(), "Catering");
        waehle(art.feld()->box(), QStringLiteral("Transport"));
        // The callback gets the entry's value, "transport", not the text shown to the user.
        QCOMPARE(arten, QStringList{"transport"});
    }

    void kleineAuswahlGesperrt()
    {
        TestFenster f;
        f.fenster.resize(300, 200);
        auto *spalte = new QVBoxLayout(f.knopf);
        f.knopf->resize(300, 200);
        // The last argument locks the field. The QFAIL in the callback returns only from the
        // lambda, but still marks the test as failed should a locked field report a choice.
        auto *auswahl = new KleineAuswahl<qint64>(QStringLiteral("Von wem"), qint64(801),
                                                  {{0, QStringLiteral("– offen –")},
                                                   {801, QStringLiteral("Rigging Nord Verleih und Service GmbH & Co. KG")}},
                                                  [](qint64) { QFAIL("gewählt"); }, false);
        spalte->addWidget(auswahl);
        spalte->addStretch(1);
        QVERIFY(warteBis([&] { return auswahl->isVisible(); }));
        Auswahlbox *box = auswahl->feld()->box();
        QCOMPARE(box->currentText(), "Rigging Nord Verleih und Service GmbH & Co. KG");
        QVERIFY(!box->isEnabled());
        QVERIFY(!auswahl->bearbeitbar());
        // The full column width.
        QCOMPARE(auswahl->width(), f.knopf->width() - spalte->contentsMargins().left() - spalte->contentsMargins().right());
        // Qt gives a disabled widget no mouse input, so the list must stay closed.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->view()->isVisible());
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), 1);
        // Greyed: drawn in the disabled colours.
        QVERIFY(box->palette().color(QPalette::Disabled, QPalette::Text) != box->palette().color(QPalette::Active, QPalette::Text));
    }

    void kleinesFeldZahl_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::newRow("Komma") << "1,5";
        QTest::newRow("Punkt") << "1.5";
        QTest::newRow("Buchstaben") << "abc";
    }
    // A number field aligns its text to the right but neither filters nor converts it: comma,
    // point and even letters arrive as typed.
    void kleinesFeldZahl()
    {
        QFETCH(QString, getippt);
        TestFenster f;
        QStringList gemeldet;
        auto *feld = new KleinesFeld({.label = QStringLiteral("davon zu"), .zahl = true,
                                      .beiAenderung = [&gemeldet](const QString &t) { gemeldet.append(t); }},
                                     f.knopf);
        feld->show();
        tippe(feld->einzeilig(), getippt);
        QCOMPARE(feld->text(), getippt);
        QCOMPARE(gemeldet.last(), getippt);
        // One report per typed character, each with the whole text so far: "1,5" gives three, the
        // last of them "1,5".
        QCOMPARE(gemeldet.size(), getippt.size());
        QVERIFY(feld->einzeilig()->alignment() & Qt::AlignRight);
        QVERIFY(!feld->einzeilig()->validator());
    }

    void kleinesFeld()
    {
        TestFenster f;
        KleinesFeld text({.label = QStringLiteral("Bezeichnung"), .platzhalter = QStringLiteral("z.B. Miet-LKW 7,5 t")}, f.knopf);
        QVERIFY(text.einzeilig());
        QCOMPARE(text.einzeilig()->placeholderText(), "z.B. Miet-LKW 7,5 t");
        QVERIFY(!(text.einzeilig()->alignment() & Qt::AlignRight));
        // More than one line selects the multi-line input, reached through mehrzeilig() instead of
        // einzeilig().
        KleinesFeld mehr({.label = QStringLiteral("Notiz"), .zeilen = 3}, f.knopf);
        QVERIFY(mehr.mehrzeilig());
        KleinesFeld gesperrt({.text = QStringLiteral("2"), .label = QStringLiteral("Menge"), .bearbeitbar = false}, f.knopf);
        QVERIFY(!gesperrt.eingabe()->isEnabled());
    }
};

QUORVEL_TEST(KompaktfelderTest)
#include "test_kompaktfelder.moc"
