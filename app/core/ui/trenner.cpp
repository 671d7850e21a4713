/*
 * Fixes a widget's height, lets its width grow and paints one line.
 */
#include "trenner.h"

#include "farben.h"

#include <QPainter>

namespace quorvel {

Trenner::Trenner(int hoehe, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(hoehe);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Trenner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Height 17 gives row 8, with 8 rows on either side.
    p.fillRect(QRect(0, height() / 2, width(), 1), farbe::c(farbe::trennlinie));
}

} // namespace quorvel
