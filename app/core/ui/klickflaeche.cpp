#include "klickflaeche.h"

#include <QEvent>
#include <QMouseEvent>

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
