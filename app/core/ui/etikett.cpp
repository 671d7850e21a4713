/*
 * Sizes and paints a one-line tag from its text and font, with measuring and painting sharing the
 * same side padding.
 */
#include "etikett.h"

#include "farben.h"
#include "thema.h"

#include <QPainter>

namespace quorvel {

namespace {

constexpr int seite = 7;
constexpr int oben = 1;
constexpr qreal radius = 8;

} // namespace

Etikett::Etikett(const QString &text, qreal groesse, QWidget *parent) : QWidget(parent), m_text(text)
{
    // Fixed both ways, so a layout with spare room does not stretch the coloured ground beyond the
    // text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(thema::schrift(groesse));
    setAccessibleName(text);
}

QSize Etikett::sizeHint() const
{
    const QFontMetrics fm(font());
    // A text 40 wide in a font 15 high gives 54 by 17.
    return {fm.horizontalAdvance(m_text) + 2 * seite, fm.height() + 2 * oben};
}

void Etikett::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(farbe::flaecheHoch));
    p.drawRoundedRect(rect(), radius, radius);
    p.setPen(farbe::c(farbe::text));
    // Only the sides are inset; centring shares out the height added by `oben`.
    p.drawText(rect().adjusted(seite, 0, -seite, 0), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace quorvel
