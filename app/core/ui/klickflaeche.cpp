#include "klickflaeche.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "farben.h"

namespace quorvel {

Klickflaeche::Klickflaeche(std::function<void()> onKlick, QWidget *parent)
    : QWidget(parent), m_onKlick(std::move(onKlick))
{
    setAttribute(Qt::WA_Hover);
}

bool Klickflaeche::event(QEvent *e)
{
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
        update();
    return QWidget::event(e);
}

void Klickflaeche::malHoverGrund(QPainter &p, QRgb grund) const
{
    if (!hover())
        return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(farbe::c(grund));
    p.drawRoundedRect(rect(), 6, 6);
    p.restore();
}

void Klickflaeche::mousePressEvent(QMouseEvent *e)
{
    e->setAccepted(e->button() == Qt::LeftButton);
}

void Klickflaeche::mouseReleaseEvent(QMouseEvent *e)
{
    if (isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onKlick) {
        // The action may replace this control's action or delete the control.
        const auto aktion = m_onKlick;
        aktion();
    }
}

} // namespace quorvel
