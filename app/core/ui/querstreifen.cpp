#include "querstreifen.h"

#include "farben.h"
#include "klickflaeche.h"
#include "querrollen.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int pfeilBreite = 24;
} // namespace

// An arrow at the strip's end: a chevron in a box as high as the strip.
class QuerStreifen::Pfeil final : public Klickflaeche
{
public:
    Pfeil(bool links, std::function<void()> onKlick, QWidget *parent)
        : Klickflaeche(std::move(onKlick), QAccessible::Button, parent), m_links(links)
    {
        setFixedWidth(pfeilBreite);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setCursor(Qt::PointingHandCursor);
        // As a desktop tab bar's arrows: for the mouse. The keyboard goes from tab to tab, and a
        // tab that takes the focus brings itself into view.
        setFocusPolicy(Qt::NoFocus);
        const QString text = links ? QStringLiteral("Nach links blättern") : QStringLiteral("Nach rechts blättern");
        setAccessibleName(text);
        setToolTip(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isEnabled())
            malHoverGrund(p, farbe::flaecheHoch);
        const QRgb farbe = !isEnabled() ? farbe::pfeilAus : hervorgehoben() ? farbe::text : farbe::textSekundaer;
        QPen stift(farbe::c(farbe), 1.8);
        stift.setCapStyle(Qt::RoundCap);
        stift.setJoinStyle(Qt::RoundJoin);
        p.setPen(stift);
        const QPointF mitte = QRectF(rect()).center();
        const qreal dx = m_links ? 2.5 : -2.5;
        QPainterPath winkel;
        winkel.moveTo(mitte.x() + dx, mitte.y() - 5);
        winkel.lineTo(mitte.x() - dx, mitte.y());
        winkel.lineTo(mitte.x() + dx, mitte.y() + 5);
        p.drawPath(winkel);
    }

private:
    bool m_links;
};

QuerStreifen::QuerStreifen(QWidget *inhalt, const QString &schluessel, QWidget *parent)
    : QWidget(parent), m_inhalt(inhalt)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_bereich = new QScrollArea(this);
    m_bereich->setFrameShape(QFrame::NoFrame);
    m_bereich->setFocusPolicy(Qt::NoFocus); // the tabs take the focus, not their frame
    m_bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bereich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bereich->setWidgetResizable(true);
    m_bereich->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored); // the strip places it
    m_bereich->viewport()->setAutoFillBackground(false);
    rolleQuer(m_bereich);
    m_bereich->setWidget(m_inhalt);
    m_inhalt->setAutoFillBackground(false); // setWidget turned it on
    m_inhalt->installEventFilter(this);

    m_links = new Pfeil(true, [this] { blaettere(false); }, this);
    m_links->setObjectName(schluessel + QStringLiteral("-links"));
    m_rechts = new Pfeil(false, [this] { blaettere(true); }, this);
    m_rechts->setObjectName(schluessel + QStringLiteral("-rechts"));
    m_links->hide();
    m_rechts->hide();

    QScrollBar *leiste = m_bereich->horizontalScrollBar();
    connect(leiste, &QScrollBar::rangeChanged, this, [this] { faerbePfeile(); });
    connect(leiste, &QScrollBar::valueChanged, this, [this] { faerbePfeile(); });
}

Klickflaeche *QuerStreifen::pfeilLinks() const
{
    return m_links;
}

Klickflaeche *QuerStreifen::pfeilRechts() const
{
    return m_rechts;
}

QSize QuerStreifen::sizeHint() const
{
    return m_inhalt->sizeHint();
}

QSize QuerStreifen::minimumSizeHint() const
{
    // Room for the arrows and a little of the first tab.
    return {2 * pfeilBreite + 48, m_inhalt->sizeHint().height()};
}

void QuerStreifen::zeigeGanz(QWidget *kind)
{
    if (!kind || !m_inhalt->isAncestorOf(kind))
        return;
    const QRect platz(kind->mapTo(m_inhalt, QPoint(0, 0)), kind->size());
    QScrollBar *leiste = m_bereich->horizontalScrollBar();
    const int sicht = m_bereich->viewport()->width();
    int stand = leiste->value();
    if (platz.right() >= stand + sicht)
        stand = platz.right() + 1 - sicht;
    if (platz.left() < stand)
        stand = platz.left();
    leiste->setValue(stand);
}

void QuerStreifen::halteImBlick(QWidget *kind)
{
    m_imBlick = kind;
    zeigeGanz(kind);
}

QList<QWidget *> QuerStreifen::reiter() const
{
    QList<QWidget *> liste;
    for (QWidget *w : m_inhalt->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isHidden() && w->width() > 0)
            liste.append(w);
    }
    std::sort(liste.begin(), liste.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    return liste;
}

void QuerStreifen::blaettere(bool nachRechts)
{
    QScrollBar *leiste = m_bereich->horizontalScrollBar();
    const int sicht = m_bereich->viewport()->width();
    const int stand = leiste->value();
    int ziel = stand;
    const QList<QWidget *> liste = reiter();
    if (nachRechts) {
        // The first tab that reaches beyond the right edge ends at the edge.
        for (QWidget *w : liste) {
            if (w->geometry().right() >= stand + sicht) {
                ziel = w->geometry().right() + 1 - sicht;
                break;
            }
        }
        if (ziel <= stand)
            ziel = stand + sicht;
    } else {
        // The last tab that begins before the left edge begins at the edge.
        for (auto it = liste.crbegin(); it != liste.crend(); ++it) {
            if ((*it)->x() < stand) {
                ziel = (*it)->x();
                break;
            }
        }
        if (ziel >= stand)
            ziel = stand - sicht;
    }
    leiste->setValue(std::clamp(ziel, leiste->minimum(), leiste->maximum()));
}

void QuerStreifen::ordne()
{
    // Whether the tabs overflow is judged on the whole strip, arrows or not, so that showing
    // the arrows never decides it anew. The strip places its parts itself: a layout would
    // answer the scroll view's new range while it is still placing them.
    const bool ueber = m_inhalt->sizeHint().width() > width();
    const int pfeile = ueber ? 2 * pfeilBreite : 0;
    m_bereich->setGeometry(0, 0, std::max(0, width() - pfeile), height());
    m_links->setGeometry(width() - 2 * pfeilBreite, 0, pfeilBreite, height());
    m_rechts->setGeometry(width() - pfeilBreite, 0, pfeilBreite, height());
    m_links->setVisible(ueber);
    m_rechts->setVisible(ueber);
    const bool geaendert = ueber != m_ueberlaeuft;
    m_ueberlaeuft = ueber;
    zeigeGanz(m_imBlick);
    faerbePfeile();
    if (geaendert)
        Q_EMIT ueberlaufGeaendert(ueber);
}

void QuerStreifen::faerbePfeile()
{
    QScrollBar *leiste = m_bereich->horizontalScrollBar();
    m_links->setEnabled(m_ueberlaeuft && leiste->value() > leiste->minimum());
    m_rechts->setEnabled(m_ueberlaeuft && leiste->value() < leiste->maximum());
}

void QuerStreifen::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ordne();
}

bool QuerStreifen::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_inhalt && e->type() == QEvent::LayoutRequest) {
        // Tabs came or went: the strip's width follows, and once it has it, the arrows.
        updateGeometry();
        QMetaObject::invokeMethod(this, [this] { ordne(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(o, e);
}

} // namespace quorvel
