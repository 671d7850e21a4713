/*
 * Draws the icons as strokes and fills on a grid of 24 units, scaled to the square they are given.
 * symbolIcon wraps symbol and colour in an engine for QIcon; when a pixmap is asked for, the base
 * class prepares a transparent image and calls the engine's paint, which picks the centred square
 * and leaves the drawing to zeichneSymbol. The dropdown chevron stands apart, with a grid and a
 * palette colour of its own.
 */
#include "symbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

class SymbolMaschine final : public GemalteIconMaschine
{
public:
    SymbolMaschine(Symbol symbol, QColor farbe) : m_symbol(symbol), m_farbe(farbe) {}

    void paint(QPainter *p, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor farbe = m_farbe;
        // Halves the opacity the colour already has, so a translucent colour becomes fainter still
        // when disabled.
        if (mode == QIcon::Disabled)
            farbe.setAlphaF(farbe.alphaF() * 0.5f);
        zeichneSymbol(*p, m_symbol, mittigesQuadrat(rect), farbe);
    }

    // QIcon calls this when a shared icon has to be detached; the copy belongs to the caller.
    QIconEngine *clone() const override { return new SymbolMaschine(m_symbol, m_farbe); }

private:
    Symbol m_symbol;
    QColor m_farbe;
};

} // namespace

QPixmap GemalteIconMaschine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap bild(size);
    // A new QPixmap has undefined content, and paint covers only the strokes.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    paint(&p, QRect(QPoint(0, 0), size), mode, state);
    return bild;
}

// A rect of 30 × 20 gives a square of 20 moved 5 to the right. Dividing by 2.0 keeps half pixels,
// as with 25 × 20, where the shift is 2.5.
QRectF GemalteIconMaschine::mittigesQuadrat(const QRect &rect)
{
    const int seite = std::min(rect.width(), rect.height());
    return {rect.x() + (rect.width() - seite) / 2.0, rect.y() + (rect.height() - seite) / 2.0, qreal(seite),
            qreal(seite)};
}

void zeichneSymbol(QPainter &p, Symbol symbol, const QRectF &rechteck, const QColor &farbe)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rechteck.topLeft());
    // Only the width sets the scale. In a square of 48 a unit is 2 px, so the pen of 2 units
    // becomes 4 px wide: strokes grow with the icon.
    const qreal e = rechteck.width() / 24.0;
    p.scale(e, e);
    // setPen copies the pen, so a case that changes the width of `stift` must set it again.
    QPen stift(farbe, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case Symbol::schliessen:
        p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
        break;
    case Symbol::kalender: {
        stift.setWidthF(1.8);
        p.setPen(stift);
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        // Without an outline the dots keep exactly their radius; the pen would add half its width
        // all round.
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        for (const qreal x : {8.0, 12.0, 16.0})
            p.drawEllipse(QPointF(x, 14.5), 1.1, 1.1);
        break;
    }
    case Symbol::links:
        p.drawPolyline(QPolygonF({QPointF(14.5, 6.5), QPointF(9, 12), QPointF(14.5, 17.5)}));
        break;
    case Symbol::rechts:
        p.drawPolyline(QPolygonF({QPointF(9.5, 6.5), QPointF(15, 12), QPointF(9.5, 17.5)}));
        break;
    case Symbol::unten:
        p.drawPolyline(QPolygonF({QPointF(6.5, 9.5), QPointF(12, 15), QPointF(17.5, 9.5)}));
        break;
    case Symbol::auge:
    case Symbol::augeZu: {
        stift.setWidthF(1.8);
        p.setPen(stift);
        QPainterPath lid;
        lid.moveTo(2.5, 12);
        // A quadratic curve gets only halfway to its control point: the upper lid peaks at y 7.25,
        // the lower one at 16.75, which leaves room around the iris of radius 3.
        lid.quadTo(12, 2.5, 21.5, 12);
        lid.quadTo(12, 21.5, 2.5, 12);
        p.drawPath(lid);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        if (symbol == Symbol::augeZu)
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    }
    case Symbol::lupe:
        p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
        break;
    case Symbol::schloss:
        stift.setWidthF(1.8);
        p.setPen(stift);
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        // drawArc counts in sixteenths of a degree, counterclockwise from the right. This is the
        // upper half of the ellipse; it ends at y 9, where the two straight lines carry on down to
        // the body at 11.
        p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(8, 9), QPointF(8, 11));
        p.drawLine(QPointF(16, 9), QPointF(16, 11));
        break;
    case Symbol::unterPfeil:
        p.drawPolyline(QPolygonF({QPointF(6, 4.5), QPointF(6, 15), QPointF(19, 15)}));
        p.drawPolyline(QPolygonF({QPointF(14.5, 10.5), QPointF(19, 15), QPointF(14.5, 19.5)}));
        break;
    case Symbol::bild:
        stift.setWidthF(1.8);
        p.setPen(stift);
        p.drawRoundedRect(QRectF(3, 4.5, 18, 15), 2.5, 2.5);
        p.drawEllipse(QPointF(9, 9.5), 1.8, 1.8);
        p.drawPolyline(QPolygonF({QPointF(3.5, 17.5), QPointF(9, 12.5), QPointF(12.5, 15.5), QPointF(15.5, 12.5),
                                  QPointF(20.5, 17)}));
        break;
    case Symbol::klammer: {
        stift.setWidthF(1.8);
        p.setPen(stift);
        // One unbroken stroke from the outer end to the inner one. Unlike drawArc, arcTo takes
        // whole degrees, and a negative sweep runs clockwise: from 0 through the bottom to the
        // left side, from 180 over the top to the right side. The straight lines have to end about
        // where the next arc begins, since arcTo joins any gap with a line.
        QPainterPath klammer;
        klammer.moveTo(16.5, 7);
        klammer.lineTo(16.5, 16);
        klammer.arcTo(QRectF(7.5, 11.5, 9, 9), 0, -180);
        klammer.lineTo(7.5, 6.5);
        klammer.arcTo(QRectF(7.5, 3, 6.5, 6.5), 180, -180);
        klammer.lineTo(14, 15.5);
        klammer.arcTo(QRectF(10, 13.5, 4, 4), 0, -180);
        klammer.lineTo(10, 8);
        p.drawPath(klammer);
        break;
    }
    case Symbol::dokument: {
        stift.setWidthF(1.8);
        p.setPen(stift);
        p.drawPolygon(QPolygonF({QPointF(5.5, 3), QPointF(14, 3), QPointF(18.5, 7.5), QPointF(18.5, 21), QPointF(5.5, 21)}));
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(14, 7.5), QPointF(18.5, 7.5)}));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        p.drawLine(QPointF(8.5, 16), QPointF(15.5, 16));
        break;
    }
    case Symbol::hochladen:
        p.drawLine(QPointF(12, 15.5), QPointF(12, 4));
        p.drawPolyline(QPolygonF({QPointF(7.5, 8.5), QPointF(12, 4), QPointF(16.5, 8.5)}));
        p.drawPolyline(QPolygonF({QPointF(4, 14.5), QPointF(4, 20), QPointF(20, 20), QPointF(20, 14.5)}));
        break;
    case Symbol::punkte:
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        for (const qreal x : {5.0, 12.0, 19.0})
            p.drawEllipse(QPointF(x, 12), 1.9, 1.9);
        break;
    case Symbol::info:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        p.drawEllipse(QPointF(12, 7.6), 1.3, 1.3);
        break;
    case Symbol::liste:
        // Three lines with a dot in front of each.
        for (const qreal y : {6.0, 12.0, 18.0}) {
            p.drawLine(QPointF(9, y), QPointF(20, y));
            // The round cap turns a point into a dot as wide as the pen.
            p.drawPoint(QPointF(4.5, y));
        }
        break;
    case Symbol::uhr:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
        break;
    case Symbol::stern: {
        // Five points, filled.
        QPolygonF stern;
        // Ten corners 36 degrees apart, alternately on the outer radius 10 and the inner 4.2. The
        // first angle is -90 degrees, which is up as y grows downwards: (12, 2.8), then about
        // (14.5, 9.4). The centre lies at 12.8, below the middle of the grid, because the lower
        // tips reach only about 8.1 down; the star then spans about 2.8 to 20.9.
        for (int i = 0; i < 10; ++i) {
            const qreal winkel = -M_PI / 2 + i * M_PI / 5;
            const qreal radius = i % 2 ? 4.2 : 10;
            stern << QPointF(12 + radius * std::cos(winkel), 12.8 + radius * std::sin(winkel));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        p.drawPolygon(stern);
        break;
    }
    }
    p.restore();
}

QIcon symbolIcon(Symbol symbol, const QColor &farbe)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolMaschine(symbol, farbe));
}

void zeichneAuswahlPfeil(QPainter &p, const QRectF &r)
{
    const qreal u = r.width() / 12.0;
    // The chevron is laid out 12 units wide and 8 high, and this offset centres it vertically. In
    // a box of 11 × 8 a unit is about 0.92, the drawing about 7.3 high and the offset about 0.33.
    const qreal o = (r.height() - 8 * u) / 2.0;
    QPainterPath pfad;
    pfad.moveTo(r.left() + u, r.top() + 1.5 * u + o);
    pfad.lineTo(r.left() + 6 * u, r.top() + 6.5 * u + o);
    pfad.lineTo(r.left() + 11 * u, r.top() + 1.5 * u + o);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe::c(farbe::auswahlPfeil), 1.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pfad);
    p.restore();
}

} // namespace quorvel
