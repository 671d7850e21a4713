#include "zeilentext.h"

#include <QPainter>

namespace quorvel {

ZeilenText::ZeilenText(const TextStil &stil, QWidget *parent) : QWidget(parent), m_farbe(stil.farbe)
{
    setFont(stil.schrift);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ZeilenText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    setzeTipp();
    updateGeometry();
    update();
}

void ZeilenText::setzeTipp()
{
    setToolTip(sichtbar() == m_text ? QString() : m_text);
}

void ZeilenText::resizeEvent(QResizeEvent *)
{
    setzeTipp();
}

QString ZeilenText::sichtbar() const
{
    // elidedText also cuts a text whose fractional width merely rounds up past the room.
    if (QFontMetricsF(font()).horizontalAdvance(m_text) <= width() + 1)
        return m_text;
    return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width());
}

QSize ZeilenText::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_text) + 1, fm.height()};
}

QSize ZeilenText::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

void ZeilenText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_farbe);
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, sichtbar());
}

} // namespace quorvel
