/*
 * Paints a small icon button by itself and runs a stored callback on a click; hover and keyboard
 * focus only add a rounded ground behind the icon.
 */
#include "feldrandknopf.h"

#include "farben.h"
#include "thema.h"
#include "zeichnen.h"

#include <QEvent>
#include <QPainter>

namespace quorvel {

FeldRandKnopf::FeldRandKnopf(const QIcon &icon, const QString &tooltip, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_onTap(std::move(onTap))
{
    setIcon(icon);
    setIconSize(QSize(17, 17));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, but a click does not take the focus out of the field's input.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap) {
            auto aktion = m_onTap; // the action may replace or destroy the button
            aktion();
        }
    });
}

void FeldRandKnopf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF flaeche(0, 0, 28, 28);
    if (underMouse() || zeichnen::zeigtFokus(this)) {
        p.setPen(Qt::NoPen);
        p.setBrush(farbe::c(farbe::flaecheHoch));
        p.drawRoundedRect(flaeche, thema::radius, thema::radius);
    }
    // The centre is 14, so 14 − 8.5 = 5.5 is cut to 5 and the icon covers 5 to 22 of the 28 px.
    const QRect symbol(int(flaeche.center().x() - 8.5), int(flaeche.center().y() - 8.5), 17, 17);
    icon().paint(&p, symbol, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

bool FeldRandKnopf::event(QEvent *e)
{
    if (zeichnen::ohneStilPoliert(this, e))
        return true;
    // paintEvent asks underMouse itself, so a hover change needs only a repaint; the event still
    // goes to the base.
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(e);
}

} // namespace quorvel
