/*
 * Draws a small badge on StatusMarke and, for the warning kind, paints a border over what the base
 * class has drawn.
 */
#include "venue_marke.h"

#include "core/ui/farben.h"
#include "core/ui/thema.h"

#include <QPainter>

namespace quorvel::venues {

VenueMarke::VenueMarke(const QString &text, bool warnung, QWidget *parent)
    : StatusMarke(text, warnung ? MarkenArt::warn : MarkenArt::neutral, {}, parent)
{
    setFont(thema::schrift(11.5, 500));
}

void VenueMarke::paintEvent(QPaintEvent *e)
{
    StatusMarke::paintEvent(e);
    if (!warnung())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe::c(markenFarben(MarkenArt::warn).rand), 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel inwards keeps the 1 px line inside the widget; at height 20 that leaves 19, so
    // the radius is 9.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min<qreal>(20, r.height() / 2.0);
    p.drawRoundedRect(r, radius, radius);
}

} // namespace quorvel::venues
