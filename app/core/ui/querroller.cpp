/*
 * Holds content at a minimum width inside a clipping window and shifts it with a scroll bar. ordne
 * sets all the geometry and runs on a resize, a new minimum width, a move of the bar and a layout
 * request from the content. The bar's value is the only scroll position kept. heightForWidth
 * reckons the height for the parent layout in the same way, so the two must agree on when the bar
 * shows and how much height it takes.
 */
#include "querroller.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace quorvel {

namespace {
constexpr int leistenAbstand = 2;
} // namespace

QuerRoller::QuerRoller(QWidget *inhalt, int mindestBreite, int rand, bool fuellen, QWidget *parent)
    : QWidget(parent), m_inhalt(inhalt), m_mindest(mindestBreite), m_rand(rand), m_fuellen(fuellen)
{
    m_fenster = new QWidget(this); // clips the content to the place between the margins
    m_inhalt->setParent(m_fenster);
    m_fenster->installEventFilter(this);
    m_leiste = new QScrollBar(Qt::Horizontal, this);
    m_leiste->hide();
    connect(m_leiste, &QScrollBar::valueChanged, this, [this] { ordne(); });
    QSizePolicy politik(QSizePolicy::Expanding, fuellen ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    // When filling, the height comes from outside, so it must not be derived from the width.
    politik.setHeightForWidth(!fuellen);
    setSizePolicy(politik);
}

void QuerRoller::setzeMindestBreite(int breite)
{
    if (breite == m_mindest)
        return;
    m_mindest = breite;
    updateGeometry();
    ordne();
}

bool QuerRoller::rolltQuer() const
{
    // With a margin of 20 and a minimum of 600, a width of 640 still fits and 639 scrolls.
    return width() - 2 * m_rand < m_mindest;
}

int QuerRoller::inhaltsHoehe(int breite) const
{
    return m_inhalt->hasHeightForWidth() ? m_inhalt->heightForWidth(breite) : m_inhalt->sizeHint().height();
}

int QuerRoller::heightForWidth(int breite) const
{
    const int platz = breite - 2 * m_rand;
    const int innen = std::max(platz, m_mindest);
    // With the same margin and minimum, a width of 500 leaves 460: the content is measured at 600,
    // and the bar's height plus 2 px is added.
    const int leiste = platz < m_mindest ? m_leiste->sizeHint().height() + leistenAbstand : 0;
    return inhaltsHoehe(innen) + leiste;
}

QSize QuerRoller::sizeHint() const
{
    const int breite = m_mindest + 2 * m_rand;
    return {breite, m_fuellen ? m_inhalt->sizeHint().height() : heightForWidth(breite)};
}

QSize QuerRoller::minimumSizeHint() const
{
    // Only the margins are claimed, so a layout may make the roller narrower than its content;
    // otherwise it would never need to scroll.
    return {2 * m_rand, 0};
}

void QuerRoller::ordne()
{
    const int platz = std::max(0, width() - 2 * m_rand);
    const bool quer = platz < m_mindest;
    const int leistenHoehe = quer ? m_leiste->sizeHint().height() : 0;
    const int innenHoehe = std::max(0, height() - (quer ? leistenHoehe + leistenAbstand : 0));
    m_fenster->setGeometry(m_rand, 0, platz, innenHoehe);
    if (quer) {
        // A place of 460 for a minimum of 600 gives the range 0 to 140. A shrinking range can
        // lower the value and so run ordne again through valueChanged; the offset is therefore
        // read only afterwards.
        m_leiste->setRange(0, m_mindest - platz);
        m_leiste->setPageStep(platz);
        m_leiste->setSingleStep(20);
        m_leiste->setGeometry(m_rand, height() - leistenHoehe, platz, leistenHoehe);
        m_leiste->show();
    } else {
        m_leiste->setRange(0, 0);
        m_leiste->hide();
    }
    const int versatz = quer ? m_leiste->value() : 0;
    // The position is relative to the window: a value of 50 puts the content at x = -50, and the
    // window clips what sticks out.
    m_inhalt->setGeometry(-versatz, 0, std::max(platz, m_mindest), m_fuellen ? innenHoehe : inhaltsHoehe(std::max(platz, m_mindest)));
}

void QuerRoller::resizeEvent(QResizeEvent *)
{
    ordne();
}

void QuerRoller::wheelEvent(QWheelEvent *e)
{
    QPoint delta = e->angleDelta();
    // With Shift held, a vertical turn counts as a sideways one.
    if (e->modifiers() & Qt::ShiftModifier && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    if (m_leiste->isVisible() && std::abs(delta.x()) > std::abs(delta.y())) {
        // One notch of 120 with a single step of 20 moves the content by 60 px.
        m_leiste->setValue(m_leiste->value() - delta.x() * m_leiste->singleStep() / 40);
        e->accept();
        return;
    }
    e->ignore();
}

bool QuerRoller::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_fenster && e->type() == QEvent::LayoutRequest) {
        // The content's size hint changed.
        updateGeometry();
        ordne();
    }
    // The request is only observed here and still reaches the window.
    return QWidget::eventFilter(o, e);
}

} // namespace quorvel
