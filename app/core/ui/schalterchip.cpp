/*
 * Paints a checkable button whose state is set from outside. As nextCheckState does nothing, a
 * click leaves the state as it is and only runs m_onTap. setzeAn sets state and font together, and
 * setzeKlein goes through it because the font size depends on m_klein.
 */
#include "schalterchip.h"

#include "farben.h"
#include "thema.h"
#include "zeichnen.h"

#include <QEvent>
#include <QPainter>

namespace quorvel {

SchalterChip::SchalterChip(const QString &text, bool an, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_onTap(std::move(onTap))
{
    setText(text);
    // Has to come before setzeAn: QAbstractButton ignores setChecked while it is not checkable.
    setCheckable(true);
    // Makes Qt send the hover events that event() waits for.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setzeAn(an);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap) {
            // The copy keeps the callable alive while it runs, even if the call destroys the chip.
            auto aktion = m_onTap;
            aktion();
        }
    });
}

void SchalterChip::setzeAn(bool an)
{
    setChecked(an);
    setFont(thema::schrift(schriftgroesse(), an ? 600 : 400));
    updateGeometry();
    update();
}

void SchalterChip::setzeKlein(bool klein)
{
    m_klein = klein;
    setzeAn(an());
}

QSize SchalterChip::sizeHint() const
{
    // As wide as the bolder label, so that switching does not move its neighbours.
    const QFontMetrics fett(thema::schrift(schriftgroesse(), 600));
    // A bold label of 60 px gives a chip of 80 by 32, or 80 by 28 when small.
    return {fett.horizontalAdvance(text()) + 20, m_klein ? 28 : 32};
}

void SchalterChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool istAn = isChecked();
    const bool hover = underMouse();
    const QRgb grund = istAn ? farbe::primaerContainer : (hover ? farbe::hoverKnopf : farbe::flaeche);
    p.setPen(QPen(farbe::c(istAn ? farbe::randInfo : farbe::rand), 1));
    p.setBrush(farbe::c(grund));
    // The inset of half a pixel puts the 1 px outline on whole pixels; the focus ring below, 2 px
    // wide, is inset by 1 for the same reason.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), thema::radius, thema::radius);
    if (zeichnen::zeigtFokus(this)) {
        p.setPen(QPen(farbe::c(farbe::primaer), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), thema::radius - 1, thema::radius - 1);
    }
    p.setPen(farbe::c(istAn ? farbe::aufPrimaerContainer : farbe::text));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

bool SchalterChip::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        // paintEvent reads underMouse only while painting, so a change of hover needs a repaint.
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(e);
}

} // namespace quorvel
