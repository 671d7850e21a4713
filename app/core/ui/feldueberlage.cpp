/*
 * Ties a panel to a field by filtering events on the field and its parents up to the window and
 * calling the subclass's platziere when one moves or changes size. m_offen records that the panel
 * is wanted, apart from whether it is visible. The scroll area is made on first use.
 */
#include "feldueberlage.h"

#include <QEvent>
#include <QScrollArea>

namespace quorvel {

// Window and parent chain are taken once, here, so the field must already sit in its window; a
// later move to another parent is not followed.
FeldUeberlage::FeldUeberlage(QWidget *feld, qreal radius, int innenabstand)
    : AufklapperFlaeche(nullptr, radius, innenabstand, std::nullopt, feld->window()), m_feld(feld)
{
    hide();
    // A move of the field or of any ancestor moves the field in the window.
    for (QWidget *w = feld; w; w = w->parentWidget()) {
        m_kette.append(w);
        w->installEventFilter(this);
        if (w->isWindow())
            break;
    }
}

std::optional<QRect> FeldUeberlage::feldImFenster() const
{
    if (!m_feld || m_feld->width() <= 0 || m_feld->height() <= 0)
        return std::nullopt;
    return QRect(m_feld->mapTo(window(), QPoint(0, 0)), m_feld->size());
}

bool FeldUeberlage::enthaelt(const QPoint &global) const
{
    return isVisible() && QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global);
}

void FeldUeberlage::oeffne()
{
    m_offen = true;
    show();
    // Comes after show, so that the subclass's rule has the last word and may hide the panel again
    // while m_offen stays true.
    platziere();
}

void FeldUeberlage::schliesse()
{
    m_offen = false;
    hide();
}

QScrollArea *FeldUeberlage::rollbereich()
{
    if (!m_rollen) {
        m_rollen = new QScrollArea(this);
        m_rollen->setFrameShape(QFrame::NoFrame);
        m_rollen->setWidgetResizable(true);
        m_rollen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_rollen->setFocusPolicy(Qt::NoFocus);
        m_rollen->viewport()->setAutoFillBackground(false);
    }
    return m_rollen;
}

void FeldUeberlage::setzeRollInhalt(QWidget *neu)
{
    QScrollArea *rollen = rollbereich();
    if (m_rollInhalt) {
        // Takes the old content out first; setWidget would otherwise delete it at once.
        rollen->takeWidget();
        m_rollInhalt->hide();
        m_rollInhalt->deleteLater();
    }
    m_rollInhalt = neu;
    rollen->setWidget(neu);
    // The scroll area gives its content the page's ground; the entries stand on the panel's.
    neu->setAutoFillBackground(false);
}

bool FeldUeberlage::eventFilter(QObject *o, QEvent *e)
{
    if ((isVisible() || m_offen) && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
        for (const QPointer<QWidget> &w : std::as_const(m_kette)) {
            if (w == o) {
                platziere();
                break;
            }
        }
    }
    return AufklapperFlaeche::eventFilter(o, e);
}

} // namespace quorvel
