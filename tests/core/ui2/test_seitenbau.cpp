/*
 * Checks how layout widgets measure and place their content. Many cases follow one path: ask for
 * the height at a width, resize to it, show the widget, wait until it is exposed and compare the
 * children's geometry. The wait matters because Qt applies a layout when the widget is shown, so
 * earlier positions would mean little. Each slot builds its own widgets, and nothing is shared
 * between slots.
 */
#include "core/ui/absatz.h"
#include "core/ui/breitengrenze.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/thema.h"
#include "core/ui/kasten.h"
#include "core/ui/krumen.h"
#include "core/ui/schrift.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"
#include "core/ui/zweispalten.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A column of fixed height.
QWidget *block(int hoehe)
{
    // Made without a parent, so the receiver has to take it over.
    auto *w = new QWidget;
    w->setFixedHeight(hoehe);
    return w;
}

} // namespace

class SeitenbauTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zweiSpalten_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<QRect>("links");
        QTest::addColumn<QRect>("rechts");
        QTest::addColumn<int>("hoehe");
        // Side by side, the right column keeps its 520 px and the left gets the rest after a gap:
        // 362 + 18 + 520 = 900. The height is that of the taller block, 150.
        QTest::newRow("900 nebeneinander") << 900 << QRect(0, 0, 362, 100) << QRect(380, 0, 520, 150) << 150;
        // One pixel less stacks the blocks at full width without a gap, so the heights add up: 100
        // + 150 = 250.
        QTest::newRow("899 untereinander") << 899 << QRect(0, 0, 899, 100) << QRect(0, 100, 899, 150) << 250;
    }
    void zweiSpalten()
    {
        QFETCH(int, breite);
        QFETCH(QRect, links);
        QFETCH(QRect, rechts);
        QFETCH(int, hoehe);
        // 900 is the smallest width with two columns, the limit included, and 520 is the width of
        // the right one.
        ZweiSpalten spalten(block(100), block(150), 900, 520);
        QCOMPARE(spalten.heightForWidth(breite), hoehe);
        spalten.resize(breite, hoehe);
        spalten.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spalten));
        QCOMPARE(spalten.links()->geometry(), links);
        QCOMPARE(spalten.rechts()->geometry(), rechts);
        QCOMPARE(spalten.nebeneinander(), breite >= 900);
    }

    void absatzIstKlartextMitGewicht()
    {
        // The tags must come back as literal characters; read as rich text they would vanish from
        // the text and the accessible name. The second piece gives no weight.
        Absatz absatz(Schrift::text(), {{QStringLiteral("<b>Fett</b>"), 600}, {QStringLiteral(" und normal")}});
        QCOMPARE(absatz.text(), "<b>Fett</b> und normal");
        QCOMPARE(absatz.accessibleName(), "<b>Fett</b> und normal");
        // 2000 px is ample for this text, so the result serves as the height of one line.
        const int eineZeile = absatz.heightForWidth(2000);
        QVERIFY(absatz.heightForWidth(60) > 2 * eineZeile); // wraps
        QCOMPARE(absatz.sizeHint().height(), eineZeile);
    }

    // A wrapping label is asked for its height many times in one layout pass; what it answers
    // follows its text, its font, its margins and the width asked for.
    void absatzLabelMisstNachText_data()
    {
        // The number picks the branch of the switch, so each row changes one input of the
        // measurement alone.
        QTest::addColumn<int>("aenderung");
        QTest::newRow("Text") << 0;
        QTest::newRow("Schrift") << 1;
        QTest::newRow("Rand") << 2;
    }
    void absatzLabelMisstNachText()
    {
        QFETCH(int, aenderung);
        QLabel *label = absatz(QStringLiteral("Kurz"), Schrift::text(), QStringLiteral("hinweis"));
        // The label has no parent; the holder deletes it even when a failed check leaves the slot
        // early.
        const std::unique_ptr<QLabel> halter(label);
        QCOMPARE(label->objectName(), "hinweis");
        QVERIFY(label->wordWrap());
        const int eineZeile = label->heightForWidth(200);
        // Asking twice at the same width must give the same answer. A height remembered from here
        // would be stale after the change below, and the branches would notice it.
        QCOMPARE(label->heightForWidth(200), eineZeile);
        switch (aenderung) {
        case 0:
            label->setText(QStringLiteral("Wird eingefügt: am Ende der Tabelle. Zum Einfügen an anderer Stelle eine Zeile markieren."));
            QVERIFY(label->heightForWidth(200) > 2 * eineZeile);
            QVERIFY(label->heightForWidth(2000) < label->heightForWidth(200));
            break;
        case 1:
            Schrift::titelGross().wendeAn(label);
            QVERIFY(label->heightForWidth(200) > eineZeile);
            break;
        default:
            label->setContentsMargins(0, 10, 0, 10);
            // Only top and bottom margins are set, so the line breaks stay the same and the height
            // grows by exactly 10 + 10.
            QCOMPARE(label->heightForWidth(200), eineZeile + 20);
            break;
        }
    }

    void krumenKuerztDenTitel()
    {
        int geklickt = 0;
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        auto *krumen = new Krumen(QStringLiteral("Freelancer"), [&geklickt] { ++geklickt; },
                                  QStringLiteral("Maximilian Alexander von und zu Mustermann-Lüdenscheid"));
        layout->addWidget(krumen);
        fenster.resize(220, 60);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        auto *titel = finde<ZeilenText>(QStringLiteral("brotkrumen-titel"), &fenster);
        // At 220 px the name does not fit, so the drawn text ends in an ellipsis while titel()
        // still returns the full name.
        QVERIFY(titel->sichtbar().endsWith(u'…'));
        QCOMPARE(krumen->titel(), "Maximilian Alexander von und zu Mustermann-Lüdenscheid");
        klicke(finde(QStringLiteral("brotkrumen-bereich"), &fenster));
        QCOMPARE(geklickt, 1);
    }

    void fliessLayoutBrichtLangeTexteUm()
    {
        QWidget gruppe;
        auto *fluss = new FliessLayout(10, 10, &gruppe);
        auto *lang = textLabel(QStringLiteral("Ein sehr langer Name, der nicht in eine Zeile passt"), Schrift::titelGross());
        lang->setWordWrap(true);
        auto *kurz = new QLabel(QStringLiteral("kurz"));
        fluss->addWidget(lang);
        fluss->addWidget(kurz);
        gruppe.resize(200, fluss->heightForWidth(200));
        gruppe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gruppe));
        // The long label fills the whole line, which pushes the short one to the next.
        QCOMPARE(lang->width(), 200);
        QCOMPARE(lang->height(), lang->heightForWidth(200));
        QVERIFY(lang->height() > 2 * QFontMetrics(lang->font()).height());
        // The second line starts below the full wrapped height plus the spacing of 10; with the
        // height of a single line the two labels would overlap.
        QCOMPARE(kurz->y(), lang->height() + 10);
    }

    // Fields with a label and a button without one stand on the line's bottom edge.
    void fliessLayoutUntenBuendig()
    {
        QWidget gruppe;
        auto *fluss = new FliessLayout(8, 8, &gruppe);
        fluss->setzeUntenBuendig(true);
        auto *hoch = new QWidget;
        hoch->setFixedSize(100, 60);
        auto *flach = new QWidget;
        flach->setFixedSize(80, 38);
        fluss->addWidget(hoch);
        fluss->addWidget(flach);
        gruppe.resize(300, fluss->heightForWidth(300));
        gruppe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gruppe));
        // The heights are 60 and 38, so the lower widget has to start 22 px further down for the
        // bottom edges to meet.
        QCOMPARE(flach->geometry().bottom(), hoch->geometry().bottom());
        // The first widget's width plus the spacing: 100 + 8 = 108.
        QCOMPARE(flach->x(), 108);
    }

    void beschreibungslisteMitEigenerSpalte()
    {
        Beschreibungsliste liste({{QStringLiteral("Geburtsdatum"), new QLabel(QStringLiteral("15.05.1990"))}});
        liste.setzeBeschriftung(130, 12.5);
        liste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&liste));
        // Picks the caption by its text, because the order of the children depends on how the list
        // builds them. At least two labels are expected.
        auto *was = liste.findChildren<QLabel *>().at(0)->text() == QStringLiteral("Geburtsdatum")
                        ? liste.findChildren<QLabel *>().at(0)
                        : liste.findChildren<QLabel *>().at(1);
        QCOMPARE(was->width(), 130);
        // Both sides go through QFontInfo, so the fractional size of 12.5 is resolved the same way
        // on each.
        QCOMPARE(QFontInfo(was->font()).pixelSize(), QFontInfo(thema::schrift(12.5)).pixelSize());
    }

    // A wrapping text held to 300 px is measured at 300 px, not at the width offered.
    void breitenGrenzeMisstBeiIhrerBreite()
    {
        auto *text = textLabel(QStringLiteral("Ein Absatz, der bei dreihundert Pixeln in mehrere Zeilen umbricht, "
                                              "bei tausend aber in eine passt."), Schrift::text());
        text->setWordWrap(true);
        BreitenGrenze grenze(text, 300);
        // Measured at 1000 px the text would count as one line, and the lines it really needs at
        // 300 px would be cut off.
        QCOMPARE(grenze.heightForWidth(1000), text->heightForWidth(300));
        grenze.resize(1000, grenze.heightForWidth(1000));
        grenze.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grenze));
        // The text stays at the left edge and the remaining 700 px are left empty.
        QCOMPARE(text->geometry(), QRect(0, 0, 300, text->heightForWidth(300)));
    }

    void kastenTraegtSeinKind()
    {
        auto *text = new QLabel(QStringLiteral("Inhalt"));
        Kasten kasten({.kind = text, .rand = 0xFFDFE4EC, .innen = {14, 11, 14, 11}});
        kasten.resize(300, 60);
        kasten.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kasten));
        // The child starts at the left and top values of innen exactly; setting rand adds no
        // further offset.
        QCOMPARE(text->geometry().topLeft(), QPoint(14, 11));
        QCOMPARE(kasten.kind(), text);
    }
};

QUORVEL_TEST(SeitenbauTest)
#include "test_seitenbau.moc"
