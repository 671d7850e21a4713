/*
 * Paints a range of minutes on a 24-hour bar and turns a drag with the left button into new
 * ranges. A press only notes its position; the first move beyond the threshold fixes the anchor
 * minute, and from then on moves report anchor and pointer through onChanged. The bar does not
 * change its own range while dragging: the screen has to hand the new one back through setze for
 * it to be painted.
 */
#include "stundenbalken.h"

#include "farben.h"
#include "thema.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorvel {

namespace {
// A drag starts after this much sideways movement (a precise pointer's slop).
constexpr double ziehSchwelle = 1.0;
} // namespace

StundenBalken::StundenBalken(StundenBalkenParameter p, QWidget *parent) : QWidget(parent), m_p(std::move(p))
{
    setFixedHeight(26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StundenBalken::setze(std::optional<int> von, std::optional<int> bis)
{
    // An unchanged range costs no repaint, and as onChanged is not called from here, a screen may
    // call this from within that callback.
    if (von == m_p.von && bis == m_p.bis)
        return;
    m_p.von = von;
    m_p.bis = bis;
    update();
}

void StundenBalken::setzeAktiv(bool aktiv)
{
    m_p.aktiv = aktiv;
    // Switching off in the middle of a drag ends it; after switching on again a new press is
    // needed.
    if (!aktiv) {
        m_druckX.reset();
        m_anker.reset();
    }
}

int StundenBalken::minutenAn(double x, double breite)
{
    if (breite <= 0)
        return 0;
    // std::round takes halves away from zero, both times.
    const double minuten = std::round(x / breite * 1440);
    // On a bar 240 wide, x = 101 is minute 606 and snaps to 600, while x = 102 is 612 and snaps to
    // 615. The clamp matters because a drag goes on outside the widget, where x can be negative or
    // beyond the width.
    const double stufe = std::round(minuten / 15) * 15;
    return int(std::clamp(stufe, 0.0, 1440.0));
}

QList<std::pair<int, int>> StundenBalken::stuecke(std::optional<int> von, std::optional<int> bis)
{
    // Equal ends mean an empty range, not a whole day.
    if (!von || !bis || *von == *bis)
        return {};
    if (*von < *bis)
        return {{*von, *bis}};
    // From 22:00 to 06:00, (1320, 360), gives (1320, 1440) and (0, 360). An end at 0 leaves an
    // empty second piece, which paintEvent skips.
    return {{*von, 1440}, {0, *bis}};
}

void StundenBalken::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal b = width();
    const qreal h = height();
    QPainterPath form;
    form.addRoundedRect(QRectF(0, 0, b, h), 4, 4);
    p.fillPath(form, farbe::c(farbe::flaecheHoch));

    p.save();
    // Keeps the range inside the rounded corners; the restore below lifts the clip again before
    // the ticks.
    p.setClipPath(form);
    QColor bereich = farbe::c(farbe::primaer);
    bereich.setAlphaF(0.35f);
    for (const auto &[anfang, ende] : stuecke(m_p.von, m_p.bis)) {
        const qreal x1 = anfang / 1440.0 * b;
        const qreal x2 = ende / 1440.0 * b;
        if (x2 > x1)
            p.fillRect(QRectF(x1, 0, x2 - x1, h), bereich);
    }
    p.restore();

    // Ticks mostly fall on fractional positions and would blur over two pixels with antialiasing.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int stunde = 1; stunde < 24; ++stunde) {
        const qreal x = stunde / 24.0 * b;
        // Hours 6, 12 and 18 get a full-height tick, the others one in the lower 40 percent.
        const bool lang = stunde % 6 == 0;
        p.fillRect(QRectF(x, lang ? 0 : h * 0.6, 1, lang ? h : h * 0.4), farbe::c(farbe::rand));
    }
    p.setRenderHint(QPainter::Antialiasing);

    // The labels do not grow with the user's text size.
    QFont schrift = thema::schrift(9);
    p.setFont(schrift);
    p.setPen(farbe::c(farbe::textSekundaer));
    const QFontMetricsF fm(schrift);
    for (const int stunde : {0, 6, 12, 18}) {
        const qreal x = stunde / 24.0 * b + 2;
        p.drawText(QPointF(x, 1 + fm.ascent()), QString::number(stunde));
    }

    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, b - 1, h - 1), 4, 4);
}

void StundenBalken::mousePressEvent(QMouseEvent *e)
{
    if (!m_p.aktiv || e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_druckX = e->position().x();
    m_anker.reset();
    e->accept();
}

void StundenBalken::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_p.aktiv || !m_druckX) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    const double x = e->position().x();
    if (!m_anker) {
        // Tested only until the anchor is set, so a drag may come back to its start and still
        // report. A plain click reports nothing.
        if (std::abs(x - *m_druckX) <= ziehSchwelle)
            return;
        // The anchor is where the button went down, not where the threshold was passed.
        m_anker = minutenAn(*m_druckX, width());
    }
    if (m_p.onChanged)
        m_p.onChanged(*m_anker, minutenAn(x, width()));
}

void StundenBalken::mouseReleaseEvent(QMouseEvent *e)
{
    m_druckX.reset();
    m_anker.reset();
    QWidget::mouseReleaseEvent(e);
}

} // namespace quorvel
