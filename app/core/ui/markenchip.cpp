/*
 * Paints a pill that acts as a button once it has an action: hatAktion() decides in the
 * constructor about cursor, tooltip and focus, and in paintEvent() about the hover shade. The size
 * is worked out from font, text and inner space on each call, with nothing cached, so setzeMasse()
 * only changes these values and tells the layout.
 */
#include "markenchip.h"

#include "farben.h"
#include "thema.h"

#include <QPainter>

namespace quorvel {

MarkenChip::MarkenChip(const QString &text, MarkenArt art, std::function<void()> onTap, const QString &tooltip,
                       QWidget *parent)
    : Klickflaeche(std::move(onTap), QAccessible::Button, parent), m_text(text), m_art(art)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(thema::schrift(11.5, 500));
    setAccessibleName(text);
    // Needs the font set above, since sizeHint() measures with it. A font height of 16 with 4 px
    // above and below gives 24, so a radius of 12.
    setzeFokusRadius(sizeHint().height() / 2.0);
    if (hatAktion()) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(tooltip);
    } else {
        // Without an action the tooltip passed in is dropped as well.
        setFocusPolicy(Qt::NoFocus);
    }
}

void MarkenChip::setzeMasse(qreal schrift, int innenH, int innenV)
{
    setFont(thema::schrift(schrift, 500));
    m_innenH = innenH;
    m_innenV = innenV;
    setzeFokusRadius(sizeHint().height() / 2.0);
    updateGeometry();
}

QSize MarkenChip::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_text) + 2 * m_innenH, fm.height() + 2 * m_innenV};
}

void MarkenChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MarkenFarben f = markenFarben(m_art);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(f.hintergrund));
    p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    if (hatAktion() && hervorgehoben()) {
        // Under the pointer the pill darkens a little, so that it reads as something to press.
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    }
    p.setPen(farbe::c(f.text));
    p.drawText(rect().adjusted(m_innenH, 0, -m_innenH, 0), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace quorvel
