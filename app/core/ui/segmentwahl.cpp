/*
 * Shows a choice as a row of joined segments, each standing for a value. The constructor makes one
 * button per segment, and m_knoepfe and m_segmente stay parallel, so an index into one fits the
 * other. A click only reports the value through m_onWahl; setzeGewaehlt moves the selection. The
 * row paints its whole shape in the line colour, and the buttons cover all but 1 px around and
 * between them.
 */
#include "segmentwahl.h"

#include "farben.h"
#include "thema.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {

constexpr int segmentHoehe = 34;
constexpr int segmentInnen = 16;
// The radius of the outline; the fill lies 1 px further in and so uses one less.
constexpr qreal segmentRadius = 8;

} // namespace

// One segment. The radio button role presents it to assistive technology as one option of a set,
// and aktuell() decides its colours.
class SegmentWahl::SegmentKnopf : public Klickflaeche
{
public:
    SegmentKnopf(const QString &text, std::function<void()> onKlick, QWidget *parent)
        : Klickflaeche(std::move(onKlick), QAccessible::RadioButton, parent), m_text(text)
    {
        setAccessibleName(text);
        setFont(thema::schrift(13, 500));
        setCursor(Qt::PointingHandCursor);
        setzeFokusRadius(segmentRadius);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The padding counts on both sides: a label of 50 px makes a segment 82 px wide.
        return {QFontMetrics(font()).horizontalAdvance(m_text) + 2 * segmentInnen, segmentHoehe};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The outer segments follow the row's rounded corners.
        QPainterPath innen;
        // The path is the row's inner shape moved into this button's coordinates. For a button at
        // x = 101 it starts 100 px to the left, so its rounded left corners do not touch that
        // button.
        innen.addRoundedRect(QRectF(parentWidget()->rect()).adjusted(1, 1, -1, -1).translated(-pos()), segmentRadius - 1,
                             segmentRadius - 1);
        p.setClipPath(innen);
        const QRgb grund = aktuell() ? farbe::primaerContainer
            : hervorgehoben()        ? farbe::hoverKnopf
                                     : farbe::flaeche;
        p.fillRect(rect(), farbe::c(grund));
        // The clip is meant for the fill only and is lifted before the label is drawn.
        p.setClipping(false);
        p.setPen(farbe::c(aktuell() ? farbe::aufPrimaerContainer : farbe::text));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

SegmentWahl::SegmentWahl(QList<Segment> segmente, const QString &gewaehlt,
                         std::function<void(const QString &)> onWahl, const QString &schluessel, QWidget *parent)
    : QWidget(parent), m_segmente(std::move(segmente)), m_onWahl(std::move(onWahl))
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(1, 1, 1, 1);
    zeile->setSpacing(1); // the rule between two segments
    for (const Segment &s : std::as_const(m_segmente)) {
        // The value is copied into the handler, which outlives the loop variable s.
        auto *knopf = new SegmentKnopf(s.label, [this, wert = s.wert] {
            if (m_onWahl)
                m_onWahl(wert);
        }, this);
        // The key "ansicht" and the value "liste" give the name "ansicht-liste".
        if (!schluessel.isEmpty())
            knopf->setObjectName(schluessel + u'-' + s.wert);
        m_knoepfe.append(knopf);
        zeile->addWidget(knopf);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Needs the finished list of buttons, so it follows the loop.
    setzeGewaehlt(gewaehlt);
}

void SegmentWahl::setzeGewaehlt(const QString &wert)
{
    m_gewaehlt = wert;
    // A value that no segment has leaves the row without a selection.
    for (qsizetype i = 0; i < m_knoepfe.size(); ++i)
        m_knoepfe[i]->setzeAktuell(m_segmente[i].wert == wert);
    update();
}

// Finds a segment's button by its value; the first match counts, and an unknown value gives a null
// pointer the caller has to expect. The button still belongs to the row.
Klickflaeche *SegmentWahl::segment(const QString &wert) const
{
    for (qsizetype i = 0; i < m_segmente.size(); ++i) {
        if (m_segmente[i].wert == wert)
            return m_knoepfe[i];
    }
    return nullptr;
}

void SegmentWahl::paintEvent(QPaintEvent *)
{
    // The outline and, in the 1 px gaps, the rules between the segments.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath umriss;
    umriss.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), segmentRadius, segmentRadius);
    // The buttons are children and are painted after this, so the fill remains visible only in the
    // margin and the gaps that the layout leaves.
    p.fillPath(umriss, farbe::c(farbe::rand));
    p.setPen(QPen(farbe::c(farbe::rand), 1));
    p.drawPath(umriss);
}

} // namespace quorvel
