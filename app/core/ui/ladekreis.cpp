/*
 * Draws a turning arc from a step counter. Showing the widget starts an alarm that advances the
 * counter and asks for a repaint; hiding it drops the alarm but keeps the counter, so the arc
 * resumes where it stopped.
 */
#include "ladekreis.h"

#include "farben.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel {

namespace {
constexpr int bildAbstandMs = 16;
constexpr int schritteJeUmlauf = 90; // about 1.4 s per turn
} // namespace

Ladekreis::Ladekreis(int groesse, QWidget *parent)
    : QWidget(parent),
      m_groesse(groesse),
      m_bogen(farbe::c(farbe::primaer)),
      m_spur(farbe::c(farbe::flaecheHoch)),
      m_strich(std::max(2.0, groesse / 9.0))
{
    setObjectName(QStringLiteral("ladekreis"));
    setFixedSize(groesse, groesse);
    setAccessibleName(QStringLiteral("Lädt"));
}

void Ladekreis::setzeFarben(const QColor &bogen, const QColor &spur)
{
    m_bogen = bogen;
    m_spur = spur;
    update();
}

void Ladekreis::setzeStrich(qreal strich)
{
    m_strich = strich;
    update();
}

QSize Ladekreis::sizeHint() const
{
    return {m_groesse, m_groesse};
}

void Ladekreis::showEvent(QShowEvent *)
{
    QPointer<Ladekreis> selbst(this);
    m_wecker = Uhr::aktuell().wecke(
        bildAbstandMs,
        [selbst] {
            if (!selbst)
                return;
            // Wraps after 360 steps, which is four whole turns. The length repeats every two
            // turns, so the jump from 359 to 0 does not show.
            selbst->m_schritt = (selbst->m_schritt + 1) % (schritteJeUmlauf * 4);
            selbst->update();
        },
        true);
}

void Ladekreis::hideEvent(QHideEvent *)
{
    m_wecker.reset();
}

void Ladekreis::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal strich = m_strich;
    // Inset by half the stroke, or the widget's edge would clip the outer half of the line.
    const QRectF kreis = QRectF(rect()).adjusted(strich / 2, strich / 2, -strich / 2, -strich / 2);
    if (m_spur.alpha() > 0) {
        p.setPen(QPen(m_spur, strich));
        p.drawEllipse(kreis);
    }

    // The arc turns and breathes between a short and a long stroke.
    const qreal t = qreal(m_schritt) / schritteJeUmlauf;
    const qreal laenge = 40 + 200 * (0.5 - 0.5 * std::cos(t * M_PI));
    // Subtracting half the length lets the arc's middle turn evenly clockwise while both ends
    // breathe. At step 45, t is 0.5, the length 140 and the start -180 - 70 = -250 degrees;
    // drawArc takes sixteenths of a degree.
    const qreal anfang = -t * 360 - laenge / 2;
    p.setPen(QPen(m_bogen, strich, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(kreis, int(anfang * 16), int(laenge * 16));
}

QWidget *ladeFlaeche(int abstand, QWidget *parent)
{
    auto *flaeche = new QWidget(parent);
    auto *spalte = new QVBoxLayout(flaeche);
    spalte->setContentsMargins(0, abstand, 0, abstand);
    spalte->addWidget(new Ladekreis, 0, Qt::AlignCenter);
    return flaeche;
}

} // namespace quorvel
