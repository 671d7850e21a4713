/*
 * Paints the same shape twice, once with plain Qt calls and once with the project's own fill, onto
 * two equal images and compares them. Gradients may differ by the few channel steps their data row
 * allows; bands, rounded rectangles and the focus halo have to match exactly. The rows cover plain
 * cases as well as shifted, scaled, see-through and off-grid ones, so a change to a fill has to
 * hold for all of these. Each painter lives in its own block, so that it has finished before its
 * image is read.
 */
#include "core/ui/farben.h"
#include "core/ui/fokusring.h"
#include "core/ui/thema.h"
#include "core/ui/zeichnen.h"
#include "support/testmain.h"

#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <cstdlib>

using namespace quorvel;

namespace {

// Opaque and neither black nor white, so a spot left unpainted or a wrongly blended colour stands
// out from the fills.
const QColor grund(0x20, 0x80, 0x40);

QImage leeresBild()
{
    QImage bild(300, 240, QImage::Format_ARGB32_Premultiplied);
    bild.fill(grund);
    return bild;
}

// The largest difference of one colour channel between two images of the same size.
int groessterUnterschied(const QImage &a, const QImage &b)
{
    // Reads the lines as raw 32-bit pixels, which fits the format leeresBild() uses. Only the size
    // of the first image bounds the loops, so the second must not be smaller. Pixels (32, 128, 64)
    // and (33, 128, 62) differ by 1, 0 and 2, which gives 2.
    int groesster = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *za = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *zb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            groesster = std::max({groesster, std::abs(qRed(za[x]) - qRed(zb[x])), std::abs(qGreen(za[x]) - qGreen(zb[x])),
                                  std::abs(qBlue(za[x]) - qBlue(zb[x])), std::abs(qAlpha(za[x]) - qAlpha(zb[x]))});
        }
    }
    return groesster;
}

} // namespace

// Fills that paint what Qt's own fill paints, at less cost for a large area.
class ZeichnenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verlaufWieQtsFuellung_data()
    {
        QTest::addColumn<QPointF>("anfang");
        QTest::addColumn<QPointF>("ende");
        QTest::addColumn<QColor>("unten");
        QTest::addColumn<QRect>("bereich");
        QTest::addColumn<QTransform>("verschiebung");
        QTest::addColumn<int>("abweichung");
        const QColor blau(0x24, 0x34, 0x4B);
        const QRect alles(0, 0, 300, 240);
        // Half a pixel along a gradient of a few hundred pixels: at most one step of a channel.
        QTest::newRow("steil, wie die Anmeldung") << QPointF(110, -40) << QPointF(190, 280) << blau << alles << QTransform() << 1;
        QTest::newRow("flach") << QPointF(-20, 50) << QPointF(320, 190) << blau << alles << QTransform() << 1;
        QTest::newRow("nach links unten") << QPointF(280, 0) << QPointF(20, 240) << QColor(Qt::white) << alles << QTransform() << 1;
        // Down a vertical gradient the colour depends on the line alone, so no deviation is
        // allowed.
        QTest::newRow("senkrecht") << QPointF(0, 0) << QPointF(0, 240) << QColor(Qt::white) << alles << QTransform() << 0;
        // The area covers x 37 to 186 and y 21 to 190; moved by (13, 7) it lands on 50 to 199 and
        // 28 to 197. The gradient has to move along with the area.
        QTest::newRow("Teil, verschoben") << QPointF(110, -40) << QPointF(190, 280) << QColor(Qt::white)
                                          << QRect(37, 21, 150, 170) << QTransform::fromTranslate(13, 7) << 1;
        // A see-through line is rounded once more, to premultiplied colours, before it is laid on.
        QTest::newRow("durchscheinend") << QPointF(50, 0) << QPointF(250, 240) << QColor(255, 255, 255, 100) << alles
                                        << QTransform() << 2;
        // A painter that scales is filled by Qt itself.
        QTest::newRow("skaliert") << QPointF(110, -40) << QPointF(190, 280) << QColor(Qt::white) << QRect(0, 0, 150, 120)
                                  << QTransform::fromScale(2, 2) << 0;
    }

    void verlaufWieQtsFuellung()
    {
        QFETCH(QPointF, anfang);
        QFETCH(QPointF, ende);
        QFETCH(QColor, unten);
        QFETCH(QRect, bereich);
        QFETCH(QTransform, verschiebung);
        QFETCH(int, abweichung);
        QLinearGradient verlauf(anfang, ende);
        verlauf.setColorAt(0, QColor(0x1B, 0x25, 0x34));
        verlauf.setColorAt(1, unten);

        QImage erwartet = leeresBild();
        {
            QPainter p(&erwartet);
            p.setTransform(verschiebung);
            p.fillRect(bereich, verlauf);
        }
        QImage bild = leeresBild();
        {
            QPainter p(&bild);
            p.setTransform(verschiebung);
            zeichnen::fuelleVerlauf(p, bereich, verlauf);
        }
        QVERIFY2(groessterUnterschied(bild, erwartet) <= abweichung, qPrintable(QString::number(groessterUnterschied(bild, erwartet))));
        // Outside the area nothing changes.
        const QRect aussen = verschiebung.mapRect(bereich);
        // The right edge is the last pixel inside, 37 + 13 + 150 - 1 = 199 for the shifted part.
        // The other rows reach 299, the last column, and leave no untouched corner to look at.
        if (aussen.right() < 299)
            QCOMPARE(bild.pixelColor(299, 239), grund);
    }

    void baenderOhneNaht()
    {
        // A see-through colour shows where two bands overlap or leave a gap.
        const QBrush pinsel(QColor(200, 30, 30, 120));
        // The edges lie between pixels, from 10.4 to 210.7 across and from 3.6 to 233.8 down. No
        // antialiasing is set, so the bands together have to round their outer edges just as one
        // single fill does.
        const QRectF rechteck(10.4, 3.6, 200.3, 230.2);
        QImage erwartet = leeresBild();
        {
            QPainter p(&erwartet);
            p.fillRect(rechteck, pinsel);
        }
        QImage bild = leeresBild();
        {
            QPainter p(&bild);
            zeichnen::fuelleInBaendern(p, rechteck, pinsel);
        }
        QCOMPARE(bild, erwartet);
    }

    void abgerundetWieQtsRechteck_data()
    {
        QTest::addColumn<QRectF>("rechteck");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<QTransform>("verschiebung");
        QTest::addColumn<QColor>("farbe");
        QTest::newRow("Karte") << QRectF(20, 10, 260, 220) << qreal(12) << QTransform() << QColor(Qt::white);
        QTest::newRow("verschoben, halber Radius") << QRectF(5, 3, 200, 180) << qreal(6.5) << QTransform::fromTranslate(13, 7)
                                                   << QColor(Qt::white);
        QTest::newRow("durchscheinend") << QRectF(0, 0, 300, 240) << qreal(10) << QTransform() << QColor(200, 30, 30, 120);
        // Off the pixel grid, too low for a straight middle, or scaled: Qt's own rectangle.
        QTest::newRow("neben dem Raster") << QRectF(10.5, 20.25, 200, 150) << qreal(12) << QTransform() << QColor(Qt::white);
        // Two corners of radius 12 need 24 pixels of height, but there are only 20, so no straight
        // part is left between them.
        QTest::newRow("niedrig") << QRectF(10, 10, 200, 20) << qreal(12) << QTransform() << QColor(Qt::white);
        QTest::newRow("skaliert") << QRectF(10, 10, 120, 100) << qreal(8) << QTransform::fromScale(2, 2) << QColor(Qt::white);
    }

    void abgerundetWieQtsRechteck()
    {
        QFETCH(QRectF, rechteck);
        QFETCH(qreal, radius);
        QFETCH(QTransform, verschiebung);
        QFETCH(QColor, farbe);
        QImage erwartet = leeresBild();
        {
            QPainter p(&erwartet);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(verschiebung);
            // The default pen would draw an outline around the expected shape, which a pure fill
            // does not have.
            p.setPen(Qt::NoPen);
            p.setBrush(farbe);
            p.drawRoundedRect(rechteck, radius, radius);
        }
        QImage bild = leeresBild();
        {
            QPainter p(&bild);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(verschiebung);
            zeichnen::fuelleAbgerundet(p, rechteck, radius, farbe);
        }
        QCOMPARE(bild, erwartet);
    }

    void haloWieInEinemZug()
    {
        // Painted a few lines at a time, the halo is the ring painted in one fill.
        QWidget flaeche;
        flaeche.resize(240, 120);
        auto *kasten = new QWidget(&flaeche);
        kasten->setGeometry(30, 20, 150, 60);
        auto *halo = new FokusHalo(kasten, thema::radius);
        halo->setzeAktiv(true);
        // Three pixels more on each side of the box: 30 - 3 = 27, 20 - 3 = 17, 150 + 6 = 156 and
        // 60 + 6 = 66.
        QCOMPARE(halo->geometry(), QRect(27, 17, 156, 66));

        QImage bild(halo->size(), QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        // With DrawChildren alone the window background is left out, so the image stays
        // transparent wherever the halo paints nothing.
        halo->render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage erwartet(halo->size(), QImage::Format_ARGB32_Premultiplied);
        erwartet.fill(Qt::transparent);
        {
            QPainter p(&erwartet);
            p.setRenderHint(QPainter::Antialiasing);
            const int b = thema::haloBreite;
            const QRectF r(QPointF(0, 0), QSizeF(halo->size()));
            QPainterPath aussen;
            // The outer radius grows by the width of the ring, which keeps the ring equally wide
            // around the corners. Subtracting the inner shape leaves just the band between the
            // two.
            aussen.addRoundedRect(r, thema::radius + b, thema::radius + b);
            QPainterPath innen;
            innen.addRoundedRect(r.adjusted(b, b, -b, -b), thema::radius, thema::radius);
            p.fillPath(aussen.subtracted(innen), farbe::c(farbe::fokusHalo));
        }
        QCOMPARE(bild, erwartet);
    }
};

QUORVEL_TEST(ZeichnenTest)
#include "test_zeichnen.moc"
