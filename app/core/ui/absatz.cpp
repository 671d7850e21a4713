/*
 * Draws a paragraph from stretches of differing weight. Measuring and painting both build a fresh
 * text layout through the same routine, so at equal width the lines break at the same places.
 * Replacing the stretches asks for a new geometry and a new painting, and no layout is kept
 * between calls.
 */
#include "absatz.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace quorvel {

Absatz::Absatz(const TextStil &stil, QList<AbsatzTeil> teile, QWidget *parent) : QWidget(parent), m_stil(stil)
{
    setFont(stil.schrift);
    QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
    setzeTeile(std::move(teile));
}

void Absatz::setzeTeile(QList<AbsatzTeil> teile)
{
    m_teile = std::move(teile);
    setAccessibleName(text());
    updateGeometry();
    update();
}

QString Absatz::text() const
{
    QString ganz;
    for (const AbsatzTeil &t : m_teile)
        ganz += t.text;
    return ganz;
}

qreal Absatz::ordne(QTextLayout &layout, qreal breite) const
{
    QList<QTextLayout::FormatRange> formate;
    int anfang = 0;
    for (const AbsatzTeil &t : m_teile) {
        QTextLayout::FormatRange bereich;
        // Offsets count in the joined text: stretches of 5 and 7 characters give ranges starting
        // at 0 and 5.
        bereich.start = anfang;
        bereich.length = int(t.text.size());
        bereich.format.setFontWeight(QFont::Weight(t.gewicht));
        formate.append(bereich);
        anfang += int(t.text.size());
    }
    layout.setText(text());
    layout.setFont(font());
    layout.setFormats(formate);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine zeile = layout.createLine();
        // An invalid line means that the text is used up.
        if (!zeile.isValid())
            break;
        zeile.setLineWidth(breite);
        zeile.setPosition(QPointF(0, y));
        y += zeile.height();
    }
    layout.endLayout();
    return y;
}

int Absatz::heightForWidth(int breite) const
{
    QTextLayout layout;
    // Rounded up, so 33.2 becomes 34 and the last line is not cut; a width of 0 or less is
    // measured as 1.
    return int(std::ceil(ordne(layout, std::max(1, breite))));
}

QSize Absatz::sizeHint() const
{
    QTextLayout layout;
    // So wide that ordinary text does not wrap, which gives its natural width.
    ordne(layout, 1e6);
    const int breite = int(std::ceil(layout.boundingRect().width()));
    return {breite, heightForWidth(breite)};
}

QSize Absatz::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

void Absatz::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_stil.farbe);
    QTextLayout layout;
    ordne(layout, width());
    layout.draw(&p, QPointF(0, 0));
}

} // namespace quorvel
