#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

// Painting steps that several controls share.
namespace quorvel::zeichnen {

// A soft shadow of a rounded rectangle, as a box shadow with colour, vertical offset and blur
// radius. Drawn from a small cached image, so it is cheap to paint on every frame.
void schatten(QPainter &p, const QRectF &rechteck, qreal radius, QRgb farbe, qreal dy, qreal unschaerfe);

// The colour that lies behind a widget: that of the nearest ancestor that paints its background.
QColor hintergrundHinter(const QWidget *w);

} // namespace quorvel::zeichnen
