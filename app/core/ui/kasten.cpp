/*
 * Paints a rounded box with an optional fill and border behind one optional child, which a layout
 * insets by the given margins.
 */
#include "kasten.h"

#include "farben.h"
#include "thema.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

Kasten::Kasten(KastenParameter parameter, QWidget *parent) : QWidget(parent), m_p(std::move(parameter))
{
    if (m_p.grund)
        setProperty("quorvelFlaeche", farbe::c(*m_p.grund));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_p.innen);
    layout->setSpacing(0);
    if (m_p.kind)
        layout->addWidget(m_p.kind);
}

void Kasten::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_p.rand ? QPen(farbe::c(*m_p.rand), 1) : Qt::NoPen);
    p.setBrush(m_p.grund ? QBrush(farbe::c(*m_p.grund)) : Qt::NoBrush);
    // Half a pixel in on each side centres the 1 px pen on whole pixels, so the border is neither
    // blurred nor clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), thema::radiusKarte, thema::radiusKarte);
}

} // namespace quorvel
