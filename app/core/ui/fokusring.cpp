/*
 * Draws a coloured band around a box by laying a separate widget over one of the box's ancestors.
 * Switching it on makes haengeAn choose that ancestor and install event filters along the way up
 * to it; from then on, moves, resizes and visibility changes lead to folge, which realigns the
 * band. Switching it off makes loese remove the filters and hide it. FokusRing wraps a child and
 * owns the on/off state, and FokusRingAuto drives that state from the application's focus changes.
 */
#include "fokusring.h"

#include "farben.h"
#include "thema.h"
#include "zeichnen.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel {

FokusHalo::FokusHalo(QWidget *ziel, qreal radius)
    : QWidget(nullptr), m_ziel(ziel), m_radius(radius), m_farbe(farbe::fokusHalo)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("fokus-halo"));
    // The halo belongs to its box: it goes when the box goes.
    connect(ziel, &QObject::destroyed, this, [this] { deleteLater(); });
    hide();
}

FokusHalo::~FokusHalo()
{
    // Takes the event filters off the box and its ancestors, which may outlive the halo.
    loese();
}

void FokusHalo::setzeAktiv(bool aktiv)
{
    if (aktiv == m_aktiv)
        return;
    m_aktiv = aktiv;
    if (aktiv)
        haengeAn();
    else
        loese();
}

void FokusHalo::setzeFarbe(QRgb farbe)
{
    if (farbe == m_farbe)
        return;
    m_farbe = farbe;
    update();
}

void FokusHalo::haengeAn()
{
    // Drops the filters of an earlier attachment first, since the chain may differ after the box
    // has moved.
    loese();
    if (!m_ziel || !m_ziel->parentWidget())
        return;
    // The nearest ancestor in which the halo fits; never beyond a scroll view's content or the
    // window.
    const int b = thema::haloBreite;
    QWidget *wirt = m_ziel->parentWidget();
    QList<QPointer<QWidget>> kette{m_ziel};
    while (true) {
        const QRect platz = QRect(m_ziel->mapTo(wirt, QPoint(0, 0)), m_ziel->size()).adjusted(-b, -b, b, b);
        QWidget *oben = wirt->parentWidget();
        // The climb stops at the viewport or content widget of a scroll area, so the halo scrolls
        // along with its box, even if the band is then cut off at the edge.
        const bool grenze = wirt->isWindow() || !oben || qobject_cast<QAbstractScrollArea *>(oben)
                            || qobject_cast<QAbstractScrollArea *>(oben->parentWidget());
        // A box flush with its parent's corner needs room from -3, -3, which the parent does not
        // contain, so the search goes one level up; a margin of 3 px or more on all sides ends it.
        if (wirt->rect().contains(platz) || grenze)
            break;
        kette.append(wirt);
        wirt = oben;
    }
    m_kette = kette;
    // Ancestors in between are watched too: when one of them moves, the box shifts within the
    // halo's parent without getting a Move event itself.
    for (const auto &w : std::as_const(m_kette))
        w->installEventFilter(this);
    // QWidget::setParent hides the widget, so folge has to come after it to place and show the
    // halo again.
    setParent(wirt);
    folge();
}

void FokusHalo::loese()
{
    // The entries are guarded pointers, as a watched widget may have been deleted in the meantime.
    for (const auto &w : std::as_const(m_kette)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_kette.clear();
    hide();
}

void FokusHalo::folge()
{
    if (!m_aktiv || !m_ziel || !parentWidget())
        return;
    // Asks about visibility relative to the halo's parent, so a page that is not shown yet does
    // not count as a hidden box.
    if (!m_ziel->isVisibleTo(parentWidget())) {
        hide();
        return;
    }
    const int b = thema::haloBreite;
    setGeometry(QRect(m_ziel->mapTo(parentWidget(), QPoint(0, 0)), m_ziel->size()).adjusted(-b, -b, b, b));
    // Siblings created later would otherwise lie above the band.
    raise();
    show();
    update();
}

bool FokusHalo::event(QEvent *e)
{
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

bool FokusHalo::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        folge();
        break;
    // Queued so that the chain is rebuilt only after the reparenting is done; m_aktiv is tested
    // again then, because the halo may have been switched off by that time.
    case QEvent::ParentChange:
        // The box moved elsewhere: look for room anew.
        QMetaObject::invokeMethod(this, [this] {
            if (m_aktiv)
                haengeAn();
        }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void FokusHalo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int b = thema::haloBreite;
    QPainterPath aussen;
    // The outer radius grows by the band's width to keep the band evenly thick round the corners:
    // 6 px inside gives 9 px outside.
    aussen.addRoundedRect(QRectF(rect()), m_radius + b, m_radius + b);
    QPainterPath innen;
    innen.addRoundedRect(QRectF(rect()).adjusted(b, b, -b, -b), m_radius, m_radius);
    // Band by band: the ring's soft edges in one fill are enough pieces for Qt's raster engine to
    // start its thread pool, which costs more than the ring.
    zeichnen::fuelleInBaendern(p, aussen.subtracted(innen), farbe::c(m_farbe));
}

FokusRing::FokusRing(bool aktiv, QWidget *kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(kind);
    // The halo must exist before setzeAktiv, which passes the state on to it.
    m_halo = new FokusHalo(this, thema::radius);
    setzeAktiv(aktiv);
}

bool FokusRing::event(QEvent *e)
{
    return zeichnen::ohneStilPoliert(this, e) || QWidget::event(e);
}

void FokusRing::setzeAktiv(bool aktiv)
{
    if (aktiv == m_aktiv)
        return;
    m_aktiv = aktiv;
    if (m_halo)
        m_halo->setzeAktiv(aktiv);
}

FokusRingAuto::FokusRingAuto(QWidget *kind, QWidget *parent) : FokusRing(false, kind, parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *jetzt) {
        // Moving between two controls inside the ring yields true twice, and setzeAktiv ignores
        // the second; when no widget has the focus, the ring goes off.
        setzeAktiv(jetzt && (jetzt == this || isAncestorOf(jetzt)));
    });
}

} // namespace quorvel
