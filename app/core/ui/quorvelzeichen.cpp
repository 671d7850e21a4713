/*
 * Draws the logo mark from vector shapes, so that one routine serves the widget and the icon at
 * whatever size is wanted. The widget's paintEvent and the icon engine's paint both hand a painter
 * to zeichne, which takes its measures from masse and paints ground, ring and dot in that order.
 * The widget has a fixed side given at construction, while the engine works in a square derived
 * from the rectangle it is asked to fill.
 */
#include "quorvelzeichen.h"

#include "farben.h"
#include "symbol.h"

#include <QPainter>

namespace quorvel {

namespace {

// The sizes a desktop shows a program's icon in.
constexpr int symbolGroessen[] = {16, 24, 32, 48, 64, 128, 256};

class ZeichenMaschine final : public GemalteIconMaschine
{
public:
    void paint(QPainter *p, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const QRectF quadrat = mittigesQuadrat(rect);
        p->save();
        // zeichne draws from the origin, so the origin moves to the square's corner; save and
        // restore keep the shift from the caller's painter.
        p->translate(quadrat.topLeft());
        QuorvelZeichen::zeichne(*p, quadrat.width());
        p->restore();
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> groessen;
        for (const int seite : symbolGroessen)
            groessen << QSize(seite, seite);
        return groessen;
    }

    // This class adds no state of its own, so a new engine does for a copy.
    QIconEngine *clone() const override { return new ZeichenMaschine; }
};

} // namespace

QuorvelZeichen::QuorvelZeichen(int groesse, QWidget *parent) : QWidget(parent), m_groesse(groesse)
{
    setFixedSize(groesse, groesse);
}

QuorvelZeichen::Masse QuorvelZeichen::masse(qreal breite)
{
    // The measures are set on a grid of 48 units. At a breite of 96, u is 2, which gives a corner
    // radius of 24 and a ring centred at (48, 48).
    const qreal u = breite / 48;
    return {12 * u, QPointF(24 * u, 24 * u), 15 * u, 5.5 * u, QPointF(39 * u, 24 * u), 3.2 * u};
}

QSize QuorvelZeichen::sizeHint() const
{
    return {m_groesse, m_groesse};
}

void QuorvelZeichen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    zeichne(p, width());
}

void QuorvelZeichen::zeichne(QPainter &p, qreal breite)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const Masse m = masse(breite);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(farbe::zeichenGrund));
    p.drawRoundedRect(QRectF(0, 0, breite, breite), m.eckenRadius, m.eckenRadius);

    // Clockwise from 30° below the right-hand direction for 300°: the gap of 60° opens to the right.
    p.setPen(QPen(farbe::c(farbe::zeichenRing), m.ringBreite, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF kreis(m.ringMitte.x() - m.ringRadius, m.ringMitte.y() - m.ringRadius, 2 * m.ringRadius,
                       2 * m.ringRadius);
    // Qt counts arcs in sixteenths of a degree and counterclockwise, hence the factor 16 and the
    // minus signs.
    p.drawArc(kreis, -30 * 16, -300 * 16);

    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(farbe::zeichenPunkt));
    // The dot's centre lies 39 - 24 = 15 units to the right of the ring's, which is the ring's
    // radius, so the dot sits on the ring's line in the middle of the gap.
    p.drawEllipse(m.punktMitte, m.punktRadius, m.punktRadius);
    p.restore();
}

QIcon QuorvelZeichen::symbol()
{
    // The QIcon takes ownership of the engine.
    return QIcon(new ZeichenMaschine);
}

} // namespace quorvel
