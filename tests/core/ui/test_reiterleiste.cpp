/*
 * Checks the tab bar, the scrolling strip with arrows, the program's mark and number fonts, the
 * keyed child rows and the dropdown entries. Widgets are found by object name, driven with clicks
 * and resizes, and judged by geometry and by single pixels of a grabbed image. Layout and
 * scrolling may settle only after events have run, so those checks wait for the window or poll
 * with QTRY. The strip tests share a fixture of tabs with a fixed width, which makes the number of
 * visible tabs plain arithmetic. The row tests tell a kept widget from a rebuilt one by its
 * pointer and its typed text.
 */
#include "core/ui/aufklapper.h"
#include "core/ui/farben.h"
#include "core/ui/kinder.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/querstreifen.h"
#include "core/ui/quorvelzeichen.h"
#include "core/ui/reiterleiste.h"
#include "core/ui/schrift.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

class ReiterLeisteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A tab's object name uses its key where there is one and its position otherwise. Three titles
    // with two keys therefore give "reiter-uebersicht", "reiter-dokumente" and "reiter-2".
    void schluesselOderPosition()
    {
        ReiterLeiste leiste({QStringLiteral("Übersicht"), QStringLiteral("Dokumente"), QStringLiteral("Prüfungen")},
                            {QStringLiteral("uebersicht"), QStringLiteral("dokumente")}, 0, {});
        leiste.show();
        QVERIFY(finde(QStringLiteral("reiter-uebersicht"), &leiste));
        QVERIFY(finde(QStringLiteral("reiter-dokumente"), &leiste));
        QVERIFY(finde(QStringLiteral("reiter-2"), &leiste));
    }

    void klickMeldetPosition()
    {
        QList<int> gewaehlt;
        ReiterLeiste leiste({QStringLiteral("A"), QStringLiteral("B")}, {}, 0, [&](int i) { gewaehlt << i; });
        leiste.show();
        klicke(finde(QStringLiteral("reiter-1"), &leiste));
        QCOMPARE(gewaehlt, QList<int>{1});
        // The page decides; the bar shows what it is told.
        QCOMPARE(leiste.aktiv(), 0);
        leiste.setzeAktiv(1);
        QCOMPARE(leiste.aktiv(), 1);
    }

    // An index of -1 means that no tab is active. The underline is looked for in the bottom pixel
    // row at half the width, and the same spot turns blue once setzeAktiv(0) is called, which
    // proves that the sample meets it.
    void ohneAktivenAlleInaktiv()
    {
        ReiterLeiste leiste({QStringLiteral("A"), QStringLiteral("B")}, {}, -1, {});
        leiste.resize(300, leiste.sizeHint().height());
        leiste.show();
        for (const QString &name : {QStringLiteral("reiter-0"), QStringLiteral("reiter-1")}) {
            QWidget *r = finde(name, &leiste);
            const QImage bild = r->grab().toImage();
            // No blue underline.
            QVERIFY(bild.pixelColor(r->width() / 2, r->height() - 1).rgba() != farbe::primaer);
        }
        leiste.setzeAktiv(0);
        QWidget *r = finde(QStringLiteral("reiter-0"), &leiste);
        QCOMPARE(r->grab().toImage().pixelColor(r->width() / 2, r->height() - 1).rgba(), farbe::primaer);
    }

    // Attention outranks the active state: both rows with achtung expect the error colour,
    // whichever tab is active. Only without it does the colour depend on the tab being active.
    void plakettenFarben_data()
    {
        QTest::addColumn<bool>("achtung");
        QTest::addColumn<int>("aktiv");
        QTest::addColumn<QRgb>("grund");
        QTest::newRow("achtung auf aktivem") << true << 0 << farbe::fehlerContainer;
        QTest::newRow("achtung auf anderem") << true << 1 << farbe::fehlerContainer;
        QTest::newRow("aktiv") << false << 0 << QRgb(0xFFE7EEFB);
        QTest::newRow("inaktiv") << false << 1 << farbe::flaecheHoch;
    }
    void plakettenFarben()
    {
        QFETCH(bool, achtung);
        QFETCH(int, aktiv);
        QFETCH(QRgb, grund);
        // One count for two tabs: the list may be shorter than the titles, and a tab without an
        // entry gets no pill. The second tab has no key either, so its pill would be named
        // "reiter-zahl-1".
        ReiterLeiste leiste({QStringLiteral("Personal"), QStringLiteral("Zeitplan")}, {QStringLiteral("personal")}, aktiv,
                            {}, {Plakette{achtung, QStringLiteral("3")}});
        leiste.show();
        QWidget *plakette = finde(QStringLiteral("reiter-zahl-personal"), &leiste);
        QVERIFY(plakette);
        // Row 1 is close to the pill's top edge, to hit its ground rather than the digit.
        QCOMPARE(plakette->grab().toImage().pixelColor(plakette->width() / 2, 1).rgba(), grund);
        QVERIFY(!finde(QStringLiteral("reiter-zahl-1"), &leiste));
    }

    // A count stands whole beside its title on the active tab and on the others, also when the
    // counts come after the bar was shown (as the pages hand them over).
    void plaketteGanz_data()
    {
        QTest::addColumn<int>("aktiv");
        QTest::newRow("erster aktiv") << 0;
        QTest::newRow("mittlerer aktiv") << 1;
        QTest::newRow("letzter aktiv") << 2;
    }
    void plaketteGanz()
    {
        QFETCH(int, aktiv);
        const QStringList schluessel{QStringLiteral("posten"), QStringLiteral("zahlungen"), QStringLiteral("mahnungen")};
        QWidget seite;
        auto *layout = new QVBoxLayout(&seite);
        auto *leiste = new ReiterLeiste({QStringLiteral("Offene Posten"), QStringLiteral("Zahlungen zuordnen"),
                                         QStringLiteral("Mahnungen")},
                                        schluessel, aktiv, {});
        layout->addWidget(leiste);
        layout->addStretch(1);
        seite.resize(700, 120);
        seite.show();
        // The bar must be on screen and laid out before the counts arrive; set earlier, they would
        // simply be part of the first layout.
        QVERIFY(QTest::qWaitForWindowExposed(&seite));
        leiste->setzePlaketten({Plakette{true, QStringLiteral("2")}, Plakette{false, QStringLiteral("12")},
                                Plakette{false, QStringLiteral("1")}});
        // Seen at once, as the next frame (or a picture taken right away) shows it.
        const QImage bild = leiste->grab().toImage();
        // The name ends in the active index, so the rows of the table do not overwrite each
        // other's picture.
        speichereBild(leiste, QStringLiteral("reiter-plaketten-") + QString::number(aktiv));
        for (const QString &s : schluessel) {
            QWidget *reiter = finde(QStringLiteral("reiter-") + s, leiste);
            QWidget *zahl = finde(QStringLiteral("reiter-zahl-") + s, leiste);
            QVERIFY(reiter && zahl);
            // A pill squeezed by its tab would be smaller than its size hint. The inset below is
            // counted in whole columns: in a tab 120 wide, a pill whose last column is 104 leaves
            // 120 - 1 - 104 = 15.
            QCOMPARE(zahl->size(), zahl->sizeHint());
            // 15 of the tab's inset stay right of the count, and the bar shows the tab whole.
            QCOMPARE(reiter->width() - 1 - zahl->geometry().right(), 15);
            QCOMPARE(reiter->size(), reiter->sizeHint());
            // The tab's own position is relative to its direct parent, so it is mapped into the
            // bar before the two rectangles are compared.
            const QRect gezeigt(reiter->mapTo(leiste, QPoint(0, 0)), reiter->size());
            QVERIFY2(leiste->rect().contains(gezeigt), qPrintable(s));
            // The pill's right end is painted in its colour.
            const QPoint rechts = zahl->mapTo(leiste, QPoint(zahl->width() - 3, zahl->height() / 2));
            // Only the first count is marked for attention, and that is tested first. With aktiv =
            // 1 the colours are error, active and inactive; with aktiv = 0 the first stays in the
            // error colour and no pill shows the active one.
            const QRgb grund = s == schluessel.first() ? farbe::fehlerContainer
                : s == schluessel.at(aktiv)            ? QRgb(0xFFE7EEFB)
                                                       : farbe::flaecheHoch;
            QCOMPARE(bild.pixelColor(rechts).rgba(), grund);
        }
    }

    // Two bars of the same width, one with two short tabs and one with twelve long ones, show that
    // fade and arrows exist only where the tabs do not fit.
    void ueberlaufBlendetAus()
    {
        QStringList titel;
        for (int i = 0; i < 12; ++i)
            titel << QStringLiteral("Reiter Nummer %1").arg(i);
        ReiterLeiste passt({QStringLiteral("A"), QStringLiteral("B")}, {}, 0, {});
        passt.resize(600, passt.sizeHint().height());
        passt.show();
        ReiterLeiste zuViel(titel, {}, 0, {});
        zuViel.resize(600, zuViel.sizeHint().height());
        zuViel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&zuViel));
        // Whether the tabs overflow is known only after the layout has run, so this polls. The
        // plain checks that follow build on that settled state.
        QTRY_VERIFY(zuViel.ueberlaeuft());
        QVERIFY(!passt.ueberlaeuft());
        auto *bereich = zuViel.findChild<QScrollArea *>();
        QWidget *ausblendung = finde(QStringLiteral("reiter-ausblendung"), &zuViel);
        QVERIFY(ausblendung);
        // The arrows that bring the hidden tabs in stand at the right end; the row fades before them.
        QWidget *rechtsPfeil = finde(QStringLiteral("reiter-blaettern-rechts"), &zuViel);
        QVERIFY(rechtsPfeil && finde(QStringLiteral("reiter-blaettern-links"), &zuViel));
        QCOMPARE(rechtsPfeil->mapTo(&zuViel, QPoint(rechtsPfeil->width(), 0)).x(), 600);
        // The right edge of the scroll area in the bar's coordinates. The arrows take 48 of 600
        // pixels, so it is 552, and the fade covers the last 16 columns before it, from 536 on.
        const int ende = bereich->mapTo(&zuViel, QPoint(bereich->width(), 0)).x();
        QCOMPARE(ende, 600 - 48);
        QCOMPARE(ausblendung->geometry(), QRect(ende - 16, 0, 16, bereich->height()));
        QVERIFY(!finde(QStringLiteral("reiter-ausblendung"), &passt));
        QVERIFY(!finde(QStringLiteral("reiter-blaettern-rechts"), &passt));
        // Fully visible at the left, faded into the background at the right end.
        const QImage bild = zuViel.grab().toImage();
        // The bottom row of the first tab, which is active, so its underline shows the pure colour
        // where nothing is faded.
        const int unten = finde(QStringLiteral("reiter-0"), &zuViel)->height() - 1;
        QCOMPARE(bild.pixelColor(20, unten).rgba(), farbe::primaer);
        const QColor rechts = bild.pixelColor(ende - 1, 4);
        const QColor grund = zuViel.palette().color(QPalette::Window);
        // The last column of a gradient need not reach the background exactly, so a difference of
        // 2 per channel is allowed.
        QVERIFY2(qAbs(rechts.red() - grund.red()) <= 2 && qAbs(rechts.blue() - grund.blue()) <= 2, qPrintable(rechts.name()));
        // The last tab scrolled into view when it becomes the active one.
        zuViel.setzeAktiv(11);
        // Tab 11 lay beyond the right end, so the bar must have moved away from 0 to show it.
        QVERIFY(bereich->horizontalScrollBar()->value() > 0);
        // Narrowing and widening switches the fade.
        zuViel.resize(6000, zuViel.height());
        QTRY_VERIFY(!zuViel.ueberlaeuft());
    }
};

// A row of `anzahl` tabs 100 px wide in a strip, in a window of `breite` with room to spare after it.
struct Streifen
{
    // The tabs go in before the stretch, so that it stays the last item of the row. The second
    // stretch, in the window, takes up the spare width; without it the strip would be pulled wider
    // than its tabs.
    Streifen(int anzahl, int breite)
    {
        auto *reihe = new QWidget;
        zeile = new QHBoxLayout(reihe);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(0);
        for (int i = 0; i < anzahl; ++i)
            fuegeHinzu();
        zeile->addStretch(1);
        streifen = new QuerStreifen(reihe, QStringLiteral("test-blaettern"));
        auto *aussen = new QHBoxLayout(&fenster);
        aussen->setContentsMargins(0, 0, 0, 0);
        aussen->addWidget(streifen);
        aussen->addStretch(1);
        fenster.resize(breite, 40);
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
    }
    // Adds one tab behind the existing ones, also after the strip has been shown. Its name and its
    // place both come from the list's size, so the append has to come last.
    QWidget *fuegeHinzu()
    {
        auto *r = new Klickflaeche({}, QAccessible::PageTab);
        r->setObjectName(QStringLiteral("tab-%1").arg(reiter.size()));
        r->setFixedSize(100, 30);
        // Inserting at the current count puts the tab before the stretch. With four tabs the
        // stretch sits at index 4; the fifth tab takes that index and moves it to 5.
        zeile->insertWidget(int(reiter.size()), r);
        reiter.append(r);
        return r;
    }
    // Tells whether tab i is visible in full. Mapping into the viewport includes the scroll
    // position: scrolled by 100, tab 4 covers columns 300 to 399 and fits into a viewport 402
    // wide, while tab 0 starts at -100 and does not.
    bool ganz(int i) const
    {
        const QWidget *r = reiter.at(i);
        const QRect imStreifen(r->mapTo(streifen->bereich()->viewport(), QPoint(0, 0)), r->size());
        return streifen->bereich()->viewport()->rect().contains(imStreifen);
    }
    QWidget fenster;
    QHBoxLayout *zeile;
    QuerStreifen *streifen;
    // In display order, so the index is also the number in the object name. The widgets belong to
    // their Qt parents, not to this list.
    QList<QWidget *> reiter;
};

class QuerStreifenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void passtOhnePfeile()
    {
        Streifen s(3, 600);
        // Three tabs of 100 need 300 of the 600 pixels. The strip takes just that width and no
        // room for arrows.
        QTRY_COMPARE(s.streifen->width(), 300);
        QVERIFY(!s.streifen->ueberlaeuft());
        QVERIFY(!s.streifen->pfeilLinks()->isVisible());
        QVERIFY(!s.streifen->pfeilRechts()->isVisible());
        for (int i = 0; i < 3; ++i)
            QVERIFY(s.ganz(i));
    }

    void pfeileBringenJedenReiterGanzInSicht()
    {
        // Eight tabs need 800 pixels. The arrows leave 450 - 48 = 402, so tabs 0 to 3 are whole at
        // first, and the clicks bring in 4, 5, 6 and 7.
        Streifen s(8, 450);
        QTRY_VERIFY(s.streifen->ueberlaeuft());
        QVERIFY(s.streifen->pfeilRechts()->isVisible());
        QVERIFY(!s.streifen->pfeilLinks()->isEnabled()); // nothing hidden on the left yet
        QVERIFY(!s.ganz(7));
        // Each click on the right arrow brings the next hidden tab in whole, up to the last.
        int klicks = 0;
        // The limit ends the loop when an arrow does nothing, so the test fails instead of
        // hanging.
        while (!s.ganz(7) && klicks < 10) {
            klicke(s.streifen->pfeilRechts());
            ++klicks;
        }
        QVERIFY(s.ganz(7));
        QCOMPARE(klicks, 4); // 450 - 48 for the arrows shows four tabs of eight
        // At either end the arrow is disabled, not hidden, so the viewport keeps its width while
        // scrolling.
        QVERIFY(!s.streifen->pfeilRechts()->isEnabled());
        // The counter runs on from the first loop: after four clicks to the right, up to sixteen
        // remain for the way back.
        while (!s.ganz(0) && klicks < 20) {
            klicke(s.streifen->pfeilLinks());
            ++klicks;
        }
        QVERIFY(s.ganz(0));
        QVERIFY(!s.streifen->pfeilLinks()->isEnabled());
    }

    void pfeileFolgenDerBreite()
    {
        Streifen s(4, 300);
        QTRY_VERIFY(s.streifen->ueberlaeuft());
        s.fenster.resize(800, 40);
        QTRY_VERIFY(!s.streifen->ueberlaeuft());
        QVERIFY(!s.streifen->pfeilRechts()->isVisible());

        // Without arrows the viewport has the full 4 * 100 pixels again. Waiting for this keeps
        // the next step from starting in a half-finished layout.
        QTRY_COMPARE(s.streifen->bereich()->viewport()->width(), 400);
        // A new tab that no longer fits brings the arrows back.
        s.fenster.resize(450, 40);
        // At 450 pixels four tabs would still fit, so it is the fifth, with 500 needed, that
        // causes the overflow.
        s.fuegeHinzu();
        QTRY_VERIFY(s.streifen->ueberlaeuft());
        QVERIFY(s.streifen->pfeilRechts()->isVisible());
    }
};

class ZeichenUndSchriftTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // All measures derive from the side length. At 20 the dot's centre is x = 10 + 6.25 = 16.25 at
    // half the height, on the ring's right. The dot's radius is compared in rounded hundredths,
    // since it is no short decimal.
    void zeichenMasseBeiZwanzig()
    {
        const auto m = QuorvelZeichen::masse(20);
        QCOMPARE(m.ringRadius, 6.25);
        QCOMPARE(qRound(m.punktRadius * 100), 133);
        QCOMPARE(m.punktMitte.x(), 16.25);
        QCOMPARE(m.punktMitte.y(), 10.0);
        QuorvelZeichen z(20);
        QCOMPARE(z.size(), QSize(20, 20));
        const QImage bild = z.grab().toImage();
        // Pixel i covers the range from i to i + 1, with its centre at i + 0.5, hence the - 0.5
        // before rounding: 16.25 gives 15.75 and so column 16, and 10.0 gives 9.5 and so row 10.
        QCOMPARE(bild.pixelColor(qRound(m.punktMitte.x() - 0.5), qRound(m.punktMitte.y() - 0.5)).rgba(), farbe::zeichenPunkt);
        QCOMPARE(bild.pixelColor(10, 3).rgba(), farbe::zeichenRing); // top of the ring
    }

    void programmSymbol_data()
    {
        QTest::addColumn<int>("seite");
        for (const int seite : {24, 32, 48, 256})
            QTest::newRow(qPrintable(QString::number(seite))) << seite;
    }

    // The window's icon is the mark, drawn for each size that the desktop asks for.
    void programmSymbol()
    {
        QFETCH(int, seite);
        const QIcon symbol = QuorvelZeichen::symbol();
        // QIcon may return a smaller pixmap than requested when it has no matching size, so both
        // the offered sizes and the size of the result are checked.
        QVERIFY(symbol.availableSizes().contains(QSize(seite, seite)));
        const QImage bild = symbol.pixmap(QSize(seite, seite)).toImage();
        QCOMPARE(bild.size(), QSize(seite, seite));
        // The same geometry function as for the widget, here with the icon's side, so the expected
        // dot moves with each size.
        const auto m = QuorvelZeichen::masse(seite);
        QCOMPARE(bild.pixelColor(qRound(m.punktMitte.x() - 0.5), qRound(m.punktMitte.y() - 0.5)).rgba(), farbe::zeichenPunkt);
        QCOMPARE(bild.pixelColor(seite / 2, seite / 2).rgba(), farbe::zeichenGrund); // inside the ring
        QCOMPARE(bild.pixelColor(0, 0).alpha(), 0); // beyond the rounded corner
    }

    void ziffernGleichBreit_data()
    {
        QTest::addColumn<bool>("nummer");
        QTest::newRow("zahl") << false;
        QTest::newRow("nummer") << true;
    }
    // Each digit must be as wide as "1", which is often the narrowest in proportional fonts;
    // otherwise numbers below each other would not line up.
    void ziffernGleichBreit()
    {
        QFETCH(bool, nummer);
        const TextStil stil = nummer ? Schrift::nummer() : Schrift::zahl();
        const QFontMetricsF fm(stil.schrift);
        const qreal eins = fm.horizontalAdvance(QStringLiteral("1"));
        for (const QChar c : QStringLiteral("0123456789"))
            QCOMPARE(fm.horizontalAdvance(c), eins);
        QCOMPARE(qRound(fm.height() * 0 + QFontInfo(stil.schrift).pixelSize()), 13);
    }

    void nummerFarbeUndZahlFarbe()
    {
        QCOMPARE(Schrift::nummer().farbe.rgba(), QRgb(0xFF5D6B7D));
        QCOMPARE(Schrift::nummer(farbe::c(farbe::primaer)).farbe.rgba(), farbe::primaer);
        QCOMPARE(Schrift::zahl().farbe.rgba(), QRgb(0xFF1C2430));
        // QFontInfo describes the font that was really found on the system, not the one asked for,
        // so a proportional substitute would fail here.
        QVERIFY(QFontInfo(Schrift::nummer().schrift).fixedPitch());
    }
};

namespace {
// The id is the identity that survives a reload, while the name is data that may change under the
// same id.
struct Zeile
{
    int id;
    QString name;
};

// A row with an input, so that a kept row shows by its typed text.
class ZeilenWidget : public QLineEdit
{
public:
    // Holds what the update callback wrote last. It is kept apart from text(), which holds the
    // typed input, so a refresh and a rebuild can be told apart.
    QString gezeigt;
};
} // namespace

class GeschluesselteKinderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gleicherSchluesselBehaeltEingabe()
    {
        QWidget liste;
        auto *layout = new QVBoxLayout(&liste);
        layout->addWidget(new QLabel(QStringLiteral("Kopf")));
        // The callbacks give a row's key, create its widget and fill it with data. The final 1 is
        // the layout index of the first row, which leaves the heading label at 0 alone.
        GeschluesselteKinder<Zeile, ZeilenWidget, int> kinder(
            layout, [](const Zeile &z) { return z.id; }, [](const Zeile &) { return new ZeilenWidget; },
            [](ZeilenWidget *w, const Zeile &z) { w->gezeigt = z.name; }, 1);
        kinder.setze(QList<Zeile>{{1, QStringLiteral("Bühne")}, {2, QStringLiteral("Licht")}});
        auto *licht = kinder.kind(2);
        licht->setText(QStringLiteral("getippt"));

        // Reload: same keys, new data, new order.
        kinder.setze(QList<Zeile>{{2, QStringLiteral("Licht neu")}, {1, QStringLiteral("Bühne")}});
        // The pointer from before the reload must still be the child for key 2. Its data is
        // refreshed and its typed text survives, while its place follows the new order, counted
        // from index 1.
        QCOMPARE(kinder.kind(2), licht);
        QCOMPARE(licht->text(), QStringLiteral("getippt"));
        QCOMPARE(licht->gezeigt, QStringLiteral("Licht neu"));
        QCOMPARE(layout->indexOf(licht), 1);
        QCOMPARE(layout->indexOf(kinder.kind(1)), 2);
    }

    void neuerSchluesselBeginntFrisch()
    {
        QWidget liste;
        auto *layout = new QVBoxLayout(&liste);
        GeschluesselteKinder<Zeile, ZeilenWidget, int> kinder(
            layout, [](const Zeile &z) { return z.id; }, [](const Zeile &) { return new ZeilenWidget; },
            [](ZeilenWidget *w, const Zeile &z) { w->gezeigt = z.name; });
        kinder.setze(QList<Zeile>{{1, QStringLiteral("Bühne")}, {2, QStringLiteral("Licht")}});
        // A QPointer becomes null when its widget is deleted, so it can be read at the end, where
        // a plain pointer would dangle.
        QPointer<ZeilenWidget> alt = kinder.kind(1);
        alt->setText(QStringLiteral("getippt"));

        // Same place, another identity: the row starts afresh; a vanished row goes.
        kinder.setze(QList<Zeile>{{3, QStringLiteral("Bühne")}});
        QCOMPARE(kinder.anzahl(), 1);
        QVERIFY(kinder.kind(3) != alt);
        QVERIFY(kinder.kind(3)->text().isEmpty());
        // Checked before deferred deletions are delivered: vanished rows must leave the layout at
        // once, even if their widgets are destroyed later.
        QCOMPARE(layout->count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alt);
        QVERIFY(!kinder.kind(1));
    }
};

class AufklapperTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An entry scrolls itself to the middle when it becomes highlighted, not when it is created
    // that way. Entry 30 is built highlighted and lies far below the visible part, so any
    // scrolling at creation would show.
    void markiertWerdenRolltInDieMitte()
    {
        QScrollArea bereich;
        bereich.resize(300, 200);
        auto *inhalt = new QWidget;
        auto *layout = new QVBoxLayout(inhalt);
        QList<AufklapperEintrag *> eintraege;
        for (int i = 0; i < 40; ++i) {
            auto *e = new AufklapperEintrag(new QLabel(QStringLiteral("Eintrag %1").arg(i)), [] {}, i == 30);
            layout->addWidget(e);
            eintraege << e;
        }
        bereich.setWidget(inhalt);
        bereich.setWidgetResizable(true);
        bereich.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bereich));
        // Runs what is still queued, so that a delayed scroll would have happened before the
        // position is checked.
        QCoreApplication::processEvents();
        // Built already highlighted: no scrolling.
        QCOMPARE(bereich.verticalScrollBar()->value(), 0);

        // Entry 20 of 40 has enough rows on both sides to be centred; one near an end would be
        // held back by the scroll range.
        eintraege[20]->setzeMarkiert(true);
        QTRY_VERIFY(bereich.verticalScrollBar()->value() > 0);
        const QPoint mitte = eintraege[20]->mapTo(&bereich, eintraege[20]->rect().center());
        // The point is measured in the scroll area but compared with the viewport's height. The 2
        // pixels leave room for the frame around it and for rounding.
        QVERIFY(qAbs(mitte.y() - bereich.viewport()->height() / 2) <= 2);
    }

    void tippenUndFlaeche()
    {
        int getippt = 0;
        QWidget fenster;
        auto *eintrag = new AufklapperEintrag(new QLabel(QStringLiteral("Bühne")), [&] { ++getippt; });
        // The panel keeps its given width of 300 although the window is 500 wide, as no layout in
        // the window stretches it.
        auto *flaeche = new AufklapperFlaeche(eintrag, 8, 6, 300, &fenster);
        fenster.resize(500, 300);
        fenster.show();
        QCOMPARE(flaeche->width(), 300);
        klicke(eintrag);
        QCOMPARE(getippt, 1);
        QCOMPARE(eintrag->cursor().shape(), Qt::PointingHandCursor);
    }
};

// These test classes with Q_OBJECT live in a source file too, so their moc output has to follow
// the definitions.
QUORVEL_TEST(ReiterLeisteTest)
QUORVEL_TEST(QuerStreifenTest)
QUORVEL_TEST(ZeichenUndSchriftTest)
QUORVEL_TEST(GeschluesselteKinderTest)
QUORVEL_TEST(AufklapperTest)
#include "test_reiterleiste.moc"
