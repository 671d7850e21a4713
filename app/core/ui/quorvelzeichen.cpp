#include "quorvelzeichen.h"

#include "farben.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace quorvel {

namespace {

// The sizes a desktop shows a program's icon in.
constexpr int symbolGroessen[] = {16, 24, 32, 48, 64, 128, 256};

class ZeichenMaschine final : public QIconEngine
{
public:
    void paint(QPainter *p, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        const int seite = std::min(rect.width(), rect.height());
        p->save();
        p->translate(rect.x() + (rect.width() - seite) / 2.0, rect.y() + (rect.height() - seite) / 2.0);
        QuorvelZeichen::zeichne(*p, seite);
        p->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap bild(size);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return bild;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> groessen;
        for (const int seite : symbolGroessen)
            groessen << QSize(seite, seite);
        return groessen;
    }

    QIconEngine *clone() const override { return new ZeichenMaschine; }
};

} // namespace

QuorvelZeichen::QuorvelZeichen(int groesse, QWidget *parent) : QWidget(parent), m_groesse(groesse)
{
    setFixedSize(groesse, groesse);
}

QuorvelZeichen::Masse QuorvelZeichen::masse(qreal breite)
{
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
    p.drawArc(kreis, -30 * 16, -300 * 16);

    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(farbe::zeichenPunkt));
    p.drawEllipse(m.punktMitte, m.punktRadius, m.punktRadius);
    p.restore();
}

QIcon QuorvelZeichen::symbol()
{
    return QIcon(new ZeichenMaschine);
}

} // namespace quorvel
