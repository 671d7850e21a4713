/*
 * Tests the button and the card by their geometry and by pixels read from grabbed images, and
 * saves pictures of the whole kit sheet. The button tests cover labels, activation, the disabled
 * look, heights and the loading circle; the card tests cover header, padding and partial painting.
 * Tests that depend on real layout or hovering show the widget and wait for exposure first, while
 * pure size or label checks work on widgets that are never shown.
 */
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/schrift.h"
#include "support/kitbogen.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Reads one pixel of the widget as painted. The point is in logical coordinates and is scaled by
// the device pixel ratio, because the grabbed image has physical pixels.
QColor pixelIn(QWidget *w, QPoint punkt)
{
    return w->grab().toImage().pixelColor(punkt * w->devicePixelRatioF());
}

// A white surface to put controls on, so that their pixels can be read.
std::unique_ptr<QWidget> weisseFlaeche()
{
    auto flaeche = std::make_unique<QWidget>();
    flaeche->setAutoFillBackground(true);
    QPalette p = flaeche->palette();
    p.setColor(QPalette::Window, Qt::white);
    flaeche->setPalette(p);
    // The layout belongs to the surface through its parent; callers reach it with layout() to add
    // their controls.
    new QVBoxLayout(flaeche.get());
    return flaeche;
}

} // namespace

class KnopfTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The ending adds its sign after a space: dialog turns "Löschen" into "Löschen …", weiter into
    // "Löschen ›", and ohne leaves the text as it is.
    void endeHaengtSeinZeichenAn_data()
    {
        QTest::addColumn<int>("ende");
        QTest::addColumn<QString>("beschriftung");
        QTest::newRow("ohne") << int(KnopfEnde::ohne) << QStringLiteral("Löschen");
        QTest::newRow("dialog") << int(KnopfEnde::dialog) << QStringLiteral("Löschen …");
        QTest::newRow("weiter") << int(KnopfEnde::weiter) << QStringLiteral("Löschen ›");
    }
    void endeHaengtSeinZeichenAn()
    {
        QFETCH(int, ende);
        QFETCH(QString, beschriftung);
        Knopf k({.text = QStringLiteral("Löschen"), .ende = KnopfEnde(ende)});
        QCOMPARE(k.text(), beschriftung);
    }

    void klickFuehrtAktionAus()
    {
        int geklickt = 0;
        Knopf k({.text = QStringLiteral("Los"), .onPressed = [&] { ++geklickt; }});
        k.show();
        klicke(&k);
        QCOMPARE(geklickt, 1);
        // Return on the focused button has to act like a click. The count goes from 1 to 2, so
        // neither way may run the action twice.
        k.setFocus();
        QTest::keyClick(&k, Qt::Key_Return);
        QCOMPARE(geklickt, 2);
    }

    void ohneAktionHalbDurchsichtigMitTooltip()
    {
        auto flaeche = weisseFlaeche();
        // No onPressed is given, and that alone must disable the button.
        auto *k = new Knopf({.text = QStringLiteral("Speichern"), .art = KnopfArt::primaer,
                             .tooltip = QStringLiteral("Dafür fehlt das Recht.")});
        flaeche->layout()->addWidget(k);
        flaeche->show();
        QVERIFY(QTest::qWaitForWindowExposed(flaeche.get()));
        QVERIFY(!k->isEnabled());

        // Blue at half opacity on white, and no hover colour under the pointer.
        const QPoint innen = k->geometry().topLeft() + QPoint(4, k->height() / 2);
        const QColor halb = pixelIn(flaeche.get(), innen);
        // Half of the blue over white gives red (45 + 255) / 2 = 150 and blue (223 + 255) / 2 =
        // 239; a deviation of 3 allows for rounding in the blending.
        QVERIFY2(qAbs(halb.red() - (0x2D + 255) / 2) <= 3 && qAbs(halb.blue() - (0xDF + 255) / 2) <= 3,
                 qPrintable(halb.name()));
        QTest::mouseMove(k, QPoint(4, k->height() / 2));
        QCOMPARE(pixelIn(flaeche.get(), innen), halb);

        // The help event is sent directly, so the test need not wait for the hover delay. It also
        // shows that the disabled button still explains itself.
        QHelpEvent hilfe(QEvent::ToolTip, QPoint(5, 5), k->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(k, &hilfe);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Dafür fehlt das Recht."));
        // The tooltip is shared by the whole application and would otherwise stay up into the next
        // test.
        QToolTip::hideText();
    }

    void hoeheUndFarbenJeArt_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("klein");
        QTest::addColumn<int>("hoehe");
        QTest::addColumn<QRgb>("hintergrund");
        QTest::newRow("standard") << int(KnopfArt::standard) << false << 38 << farbe::flaeche;
        QTest::newRow("primaer") << int(KnopfArt::primaer) << false << 38 << farbe::primaer;
        // A small button is 32 high instead of 38. Plain gefahr keeps the surface colour as its
        // background; only gefahrGefuellt is filled with the error colour.
        QTest::newRow("gefahr klein") << int(KnopfArt::gefahr) << true << 32 << farbe::flaeche;
        QTest::newRow("gefahr gefüllt") << int(KnopfArt::gefahrGefuellt) << false << 38 << farbe::fehler;
    }
    void hoeheUndFarbenJeArt()
    {
        QFETCH(int, art);
        QFETCH(bool, klein);
        QFETCH(int, hoehe);
        QFETCH(QRgb, hintergrund);
        // The empty action keeps the button enabled; without it the button would be drawn at half
        // opacity and the background would not match.
        Knopf k({.text = QStringLiteral("Text"), .onPressed = [] {}, .art = KnopfArt(art), .klein = klein});
        QCOMPARE(k.sizeHint().height(), hoehe);
        k.resize(k.sizeHint());
        // Four pixels in at half height lies past the outline and left of the text. rgba()
        // includes alpha, so the background has to be opaque as well.
        QCOMPARE(pixelIn(&k, QPoint(4, hoehe / 2)).rgba(), hintergrund);
    }

    void schmalGeschnittenMitAuslassung()
    {
        Knopf k({.text = QStringLiteral("Eine sehr lange Beschriftung"), .onPressed = [] {}});
        QVERIFY(k.minimumSizeHint().width() < k.sizeHint().width());
        // Maximum makes the size hint the upper limit: a layout may squeeze the button down to its
        // minimum hint but never stretch it.
        QCOMPARE(k.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    }

    void ladekreisStattDesTextsOderLinks()
    {
        auto flaeche = weisseFlaeche();
        auto *k = new Knopf({.text = QStringLiteral("Speichern"), .art = KnopfArt::primaer});
        flaeche->layout()->addWidget(k);
        flaeche->show();
        QVERIFY(QTest::qWaitForWindowExposed(flaeche.get()));
        // Taken before loading starts, to show that replacing the text with the circle leaves the
        // button's size alone.
        const QSize breite = k->size();
        QVERIFY(!finde(QStringLiteral("knopf-ladekreis"), k));

        k->setzeLaedt(Ladestelle::stattText);
        auto *kreis = finde(QStringLiteral("knopf-ladekreis"), k);
        QVERIFY(kreis);
        QCOMPARE(kreis->size(), QSize(20, 20));
        QCOMPARE(kreis->geometry().center(), k->rect().center());
        QCOMPARE(k->size(), breite);

        // Goes straight from one place to the other without keine in between. The circle is looked
        // up again, as the earlier pointer need not be the one now shown.
        k->setzeLaedt(Ladestelle::links);
        kreis = finde(QStringLiteral("knopf-ladekreis"), k);
        QCOMPARE(kreis->size(), QSize(16, 16));
        // At the left the circle is smaller, 16 instead of 20, and sits 15 from the edge, centred
        // only vertically.
        QCOMPARE(kreis->x(), 15);
        QCOMPARE(kreis->geometry().center().y(), k->rect().center().y());

        k->setzeLaedt(Ladestelle::keine);
        QVERIFY(!finde(QStringLiteral("knopf-ladekreis"), k));
    }
};

// A card's header and rule depend on what it is given: neither without title and action, no rule
// with an action alone, both with a title.
class KarteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ohneTitelUndAktionKeinKopf()
    {
        Karte k({.kind = new QLabel(QStringLiteral("Inhalt"))});
        k.show();
        QVERIFY(!finde(QStringLiteral("karte-kopf"), &k));
        QVERIFY(!finde(QStringLiteral("karte-regel"), &k));
    }

    void nurAktionObenRechtsOhneRegel()
    {
        auto *aktion = new Knopf({.text = QStringLiteral("Neu"), .onPressed = [] {}});
        Karte k({.aktion = aktion, .kind = new QLabel(QStringLiteral("Inhalt"))});
        k.resize(400, 200);
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QVERIFY(!finde(QStringLiteral("karte-regel"), &k));
        // QRect::right() is the last column inside the rectangle, hence the - 1: with a width of
        // 400 and a margin of 18 the button ends at 381.
        QCOMPARE(aktion->geometry().right(), k.width() - 1 - 18);
        QCOMPARE(aktion->geometry().top(), 13);
    }

    void mitTitelKopfUndRegel()
    {
        Karte k({.titel = QStringLiteral("Ansprechpartner"), .kind = new QLabel(QStringLiteral("Inhalt"))});
        k.show();
        QVERIFY(finde(QStringLiteral("karte-kopf"), &k));
        QCOMPARE(finde(QStringLiteral("karte-regel"), &k)->height(), 1);
        QCOMPARE(k.layout()->contentsMargins().bottom(), 10);
    }

    // A card far taller than the screen paints a strip of itself (a scroll step) exactly as that
    // strip looks when the whole card is painted: shadow, outline and rounded corners where they
    // are, nothing of them anywhere else.
    void streifenWieImGanzen()
    {
        QWidget seite;
        seite.setAutoFillBackground(true);
        QPalette grund = seite.palette();
        grund.setColor(QPalette::Window, farbe::c(farbe::seite));
        seite.setPalette(grund);
        auto *spalte = new QVBoxLayout(&seite);
        spalte->setContentsMargins(24, 24, 24, 24);
        auto *inhalt = new QWidget;
        // Without inner padding the card is as tall as its content, so it covers y 24 to 3023 of
        // the 3048 high page, with the 24 margin above and below.
        inhalt->setFixedHeight(3000);
        spalte->addWidget(new Karte({.ohneInnenabstand = true, .kind = inhalt}));
        seite.resize(500, 3048);
        QImage ganz(seite.size(), QImage::Format_ARGB32_Premultiplied);
        seite.render(&ganz);
        // Below the card its shadow, at its side the page.
        QVERIFY(ganz.pixelColor(250, 24 + 3000 + 2).lightness() < farbe::c(farbe::seite).lightness());
        QCOMPARE(ganz.pixelColor(4, 1500), farbe::c(farbe::seite));
        // The strips cover the top with its corners, the middle with only the sides, the bottom
        // with the shadow, and seven rows, 20 to 26, that straddle the card's upper edge at 24.
        for (const QRect &streifen : {QRect(0, 0, 500, 120), QRect(0, 1400, 500, 120), QRect(0, 2960, 500, 88),
                                      QRect(0, 20, 500, 7)}) {
            QImage teil(seite.size(), QImage::Format_ARGB32_Premultiplied);
            // Magenta occurs nowhere in the page, so a pixel the partial paint leaves out shows up
            // as a difference.
            teil.fill(Qt::magenta);
            seite.render(&teil, streifen.topLeft(), QRegion(streifen)); // the strip's corner lands there
            QCOMPARE(teil.copy(streifen), ganz.copy(streifen));
        }
    }

    void innenabstandJeArt_data()
    {
        QTest::addColumn<bool>("kompakt");
        QTest::addColumn<bool>("ohne");
        QTest::addColumn<QMargins>("abstand");
        QTest::newRow("normal") << false << false << QMargins(18, 18, 18, 18);
        QTest::newRow("kompakt") << true << false << QMargins(12, 11, 12, 11);
        QTest::newRow("ohne") << false << true << QMargins(0, 0, 0, 0);
    }
    void innenabstandJeArt()
    {
        QFETCH(bool, kompakt);
        QFETCH(bool, ohne);
        QFETCH(QMargins, abstand);
        // The card is built without content; inhalt() still has to exist and carry the padding.
        Karte k({.kompakt = kompakt, .ohneInnenabstand = ohne});
        QCOMPARE(k.inhalt()->contentsMargins(), abstand);
    }
};

class KitbogenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bogenAlsBild()
    {
        auto bogen = baueKitbogen();
        // At least 1180 wide, but wider if the sheet's minimum needs it, so that nothing is
        // squeezed in the picture.
        bogen->resize(std::max(1180, bogen->minimumSizeHint().width()), bogen->sizeHint().height());
        bogen->show();
        QVERIFY(QTest::qWaitForWindowExposed(bogen.get()));
        const QString pfad = speichereBild(bogen.get(), QStringLiteral("kitbogen"));
        QVERIFY(QFile::exists(pfad));
    }

    void frageAlsBild()
    {
        auto bogen = baueKitbogen();
        bogen->resize(std::max(1180, bogen->minimumSizeHint().width()), bogen->sizeHint().height());
        bogen->show();
        // The question stays pending in lauf while the test goes on, which lets the test find,
        // picture and answer its dialog.
        auto lauf = starte(aktion::frageNach(bogen.get(), QStringLiteral("Löschen"),
                                             QStringLiteral("Das Projekt „Sommerfest Stadtwerke“ wird mit allen Positionen gelöscht."),
                                             QStringLiteral("Projekt löschen?"), true));
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        QVERIFY(QFile::exists(speichereBild(dialog, QStringLiteral("kitbogen-frage"))));
        // Has to be taken before the dialog is rejected, since it pictures the sheet while the
        // question is open.
        QVERIFY(QFile::exists(speichereBild(bogen.get(), QStringLiteral("kitbogen-abgedunkelt"))));
        dialog->reject();
        // A rejected question yields false. Waiting for it also ends the question before the sheet
        // it was asked on is destroyed.
        QCOMPARE(warteAuf(lauf), false);
    }
};

QUORVEL_TEST(KnopfTest)
QUORVEL_TEST(KarteTest)
QUORVEL_TEST(KitbogenTest)
#include "test_knopf_karte.moc"
