/*
 * Provides the surface of a popup and the entries that go on it. The surface paints a rounded,
 * bordered box around a column. An entry paints a background only while marked or hovered, runs
 * its action when the left button is released over it, and scrolls itself into view when it
 * becomes marked later on.
 */
#include "aufklapper.h"

#include "farben.h"
#include "thema.h"
#include "zeichnen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quorvel {

AufklapperFlaeche::AufklapperFlaeche(QWidget *kind, qreal radius, int innenabstand, std::optional<int> breite,
                                     QWidget *parent)
    : QWidget(parent), m_radius(radius)
{
    setProperty("quorvelFlaeche", farbe::c(farbe::flaeche));
    m_inhalt = new QVBoxLayout(this);
    m_inhalt->setContentsMargins(innenabstand, innenabstand, innenabstand, innenabstand);
    m_inhalt->setSpacing(0);
    if (kind)
        m_inhalt->addWidget(kind);
    setMinimumWidth(220);
    // The minimum also holds for a fixed width: 180 becomes 220, while 300 stays 300.
    if (breite)
        setFixedWidth(std::max(220, *breite));
    new Schattenwurf(this, radius, {{farbe::schattenAufklapper, 10, 30}});
}

void AufklapperFlaeche::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.setBrush(farbe::c(farbe::flaeche));
    // Moved in by half a pixel because a pen of width 1 is centred on its path; on the bare edge,
    // half of the border would fall outside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

AufklapperEintrag::AufklapperEintrag(QWidget *kind, std::function<void()> onTap, bool markiert, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_markiert(markiert)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(10, 7, 10, 7);
    l->setSpacing(0);
    if (kind) {
        // Lets mouse events pass through to the entry, which handles the click for its whole area.
        kind->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(kind);
    }
    setCursor(Qt::PointingHandCursor);
}

void AufklapperEintrag::setzeMarkiert(bool markiert)
{
    // Marking an entry that is already marked must not scroll again, or the list would jump back
    // after the user moved it.
    if (markiert == m_markiert)
        return;
    m_markiert = markiert;
    update();
    if (markiert) {
        // After this frame, when the layout has placed the entry.
        QPointer<AufklapperEintrag> selbst(this);
        QMetaObject::invokeMethod(
            this, [selbst] { if (selbst) selbst->zeigeMich(); }, Qt::QueuedConnection);
    }
}

void AufklapperEintrag::zeigeMich()
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *bereich = qobject_cast<QScrollArea *>(w);
        // Goes on to the nearest scroll area whose scrolled widget really contains this entry.
        if (!bereich || !bereich->widget() || !bereich->widget()->isAncestorOf(this))
            continue;
        const QPoint mitte = mapTo(bereich->widget(), QPoint(width() / 2, height() / 2));
        // Centres the entry: with its middle at 500 and a viewport 200 high, the bar goes to 400.
        // The scroll bar limits the value to its range, so entries near either end stay off
        // centre.
        bereich->verticalScrollBar()->setValue(mitte.y() - bereich->viewport()->height() / 2);
        bereich->horizontalScrollBar()->setValue(mitte.x() - bereich->viewport()->width() / 2);
        return;
    }
}

void AufklapperEintrag::paintEvent(QPaintEvent *)
{
    if (!m_markiert && !m_hover)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The mark wins over the hover colour.
    p.setBrush(farbe::c(m_markiert ? farbe::primaerContainer : farbe::hoverZeile));
    p.drawRoundedRect(rect(), thema::radius, thema::radius);
}

void AufklapperEintrag::enterEvent(QEnterEvent *e)
{
    m_hover = true;
    update();
    QWidget::enterEvent(e);
}

void AufklapperEintrag::leaveEvent(QEvent *e)
{
    m_hover = false;
    update();
    QWidget::leaveEvent(e);
}

void AufklapperEintrag::mouseReleaseEvent(QMouseEvent *e)
{
    // Qt sends the release to the widget that was pressed, so the position test lets the user
    // cancel by dragging off the entry.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
        // The action may destroy this entry and with it m_onTap, so a copy is run and no member is
        // touched afterwards.
        auto aktion = m_onTap;
        aktion();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

} // namespace quorvel
