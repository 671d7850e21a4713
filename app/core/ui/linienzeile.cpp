/*
 * Draws a rule along the row's top edge; centred on y = 0.25, the 0.5 wide pen covers 0 to 0.5.
 */
#include "linienzeile.h"

#include "farben.h"

#include <QPainter>
#include <QPen>

namespace quorvel {

LinienZeile::LinienZeile(QWidget *parent) : QWidget(parent) {}

void LinienZeile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe::c(farbe::textSekundaer), 0.5));
    p.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
}

} // namespace quorvel
