/*
 * Turns the navigation state into the bar's arrows and title, and mouse gestures on the bar into
 * window commands. Two subscriptions, one on the navigation state and one on the page's own title,
 * store their value and call zeige, which applies both together. An arrow click only starts a task
 * in m_scope; a changed state reaches the arrows through the subscription. The mouse handlers
 * share m_druckPunkt, which is set by a left press and cleared once a drag starts, the button is
 * released or a double click arrives.
 */
#include "kopfleiste.h"

#include "navigation/navigationcontroller.h"
#include "navigation/seitentitel.h"
#include "tastenkuerzel.h"

#include "core/platform/fenster.h"
#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/thema.h"
#include "core/ui/zeilentext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {

// A history arrow: a 28 box with a 16 chevron. Disabled it is pale, without tooltip, and lets
// the pointer through to the drag area.
class KopfPfeil final : public Klickflaeche
{
public:
    KopfPfeil(bool zurueck, std::function<void()> onKlick, QWidget *parent)
        : Klickflaeche(std::move(onKlick), QAccessible::Button, parent), m_zurueck(zurueck)
    {
        setFixedSize(28, 28);
        setAccessibleName(zurueck ? QStringLiteral("Zurück") : QStringLiteral("Vor"));
    }

    void setzeAktiv(bool aktiv)
    {
        m_aktiv = aktiv;
        setToolTip(aktiv ? (m_zurueck ? Tastenkuerzel::hinweisZurueck() : Tastenkuerzel::hinweisVor()) : QString());
        setAttribute(Qt::WA_TransparentForMouseEvents, !aktiv);
        if (aktiv)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        setEnabled(aktiv);
        update();
    }
    bool aktiv() const { return m_aktiv; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        malHoverGrund(p, farbe::flaecheHoch);
        const QRgb farbe = !m_aktiv ? farbe::pfeilAus : hervorgehoben() ? farbe::text : farbe::textSekundaer;
        QPen stift(farbe::c(farbe), 1.8);
        stift.setCapStyle(Qt::RoundCap);
        stift.setJoinStyle(Qt::RoundJoin);
        p.setPen(stift);
        p.setBrush(Qt::NoBrush);
        // A chevron in the middle 16 of the box.
        const QPointF mitte = QRectF(rect()).center();
        // The sign of dx turns the chevron. In the 28 box the middle is (14, 14), so the back
        // arrow runs from (16.5, 9) to its tip at (11.5, 14) and on to (16.5, 19); the forward
        // arrow is the mirror image.
        const qreal dx = m_zurueck ? 2.5 : -2.5;
        QPainterPath winkel;
        winkel.moveTo(mitte.x() + dx, mitte.y() - 5);
        winkel.lineTo(mitte.x() - dx, mitte.y());
        winkel.lineTo(mitte.x() + dx, mitte.y() + 5);
        p.drawPath(winkel);
    }

private:
    bool m_zurueck;
    bool m_aktiv = false;
};

Kopfleiste::Kopfleiste(QWidget *rechts, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("kopfleiste"));
    setFixedHeight(hoehe);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_zurueck = new KopfPfeil(
        true, [this] { m_scope.starte([this] { return Tastenkuerzel::zurueck(m_container); }); }, this);
    m_zurueck->setObjectName(QStringLiteral("kopfleiste-zurueck"));
    m_vor = new KopfPfeil(
        false, [this] { m_scope.starte([this] { return Tastenkuerzel::vor(m_container); }); }, this);
    m_vor->setObjectName(QStringLiteral("kopfleiste-vor"));
    // It takes no clicks, so a drag on the title moves the window.
    m_titel = new ZeilenText(TextStil{thema::schrift(19, 600), farbe::c(farbe::text)}, this);
    m_titel->setObjectName(QStringLiteral("kopfleiste-titel"));
    m_titel->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *zeile = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the children off the separator line that paintEvent draws in
    // the last pixel row.
    zeile->setContentsMargins(14, 0, 20, 1);
    zeile->setSpacing(0);
    zeile->addWidget(m_zurueck);
    zeile->addSpacing(8);
    zeile->addWidget(m_vor);
    zeile->addSpacing(4);
    zeile->addWidget(m_titel, 1);
    if (rechts) {
        zeile->addSpacing(12);
        zeile->addWidget(rechts);
    }

    beobachte(
        this, navigationProvider,
        [this](const NavigationsStand &stand) {
            m_stand = stand;
            zeige();
        },
        m_container);
    beobachte(
        this, seitenTitelProvider,
        [this](const std::optional<QString> &titel) {
            m_seitenTitel = titel;
            zeige();
        },
        m_container);
}

QString Kopfleiste::titelFuer(const NavigationsStand &stand)
{
    return zielTitel(stand.aktuell, stand.offene);
}

QString Kopfleiste::titel() const
{
    return m_titel->text();
}

void Kopfleiste::zeige()
{
    // The page title may be reported before any navigation state; the arrows and the fallback
    // title both need that state.
    if (!m_stand)
        return;
    m_zurueck->setzeAktiv(m_stand->kannZurueck());
    m_vor->setzeAktiv(m_stand->kannVor());
    // A title set by the page wins, even an empty one; only without one is the title derived from
    // the target.
    m_titel->setText(m_seitenTitel.value_or(titelFuer(*m_stand)));
}

void Kopfleiste::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), farbe::c(farbe::flaeche));
    p.fillRect(QRect(0, height() - 1, width(), 1), farbe::c(farbe::rand));
}

void Kopfleiste::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_druckPunkt = e->position().toPoint();
    else
        e->ignore();
}

void Kopfleiste::mouseMoveEvent(QMouseEvent *e)
{
    // The point is also empty after a drag has started, so the remaining moves of the same press
    // do nothing.
    if (!m_druckPunkt || !(e->buttons() & Qt::LeftButton))
        return;
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 right and 4
    // down is enough.
    if ((e->position().toPoint() - *m_druckPunkt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_druckPunkt.reset();
    // The host moves the window with the event being handled, so the command goes out now.
    m_scope.starte([] { return Fenster::ziehen(); });
}

void Kopfleiste::mouseReleaseEvent(QMouseEvent *)
{
    m_druckPunkt.reset();
}

void Kopfleiste::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // Qt sends this event in place of the second press, so no new point is stored and moving
    // during the second click starts no drag.
    m_druckPunkt.reset();
    m_scope.starte([] { return Fenster::doppelklick(); });
}

} // namespace quorvel
