#include "verweis.h"

#include "farben.h"
#include "schrift.h"
#include "thema.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace quorvel {

Verweis::Verweis(const QString &text, std::function<void()> onTap, KnopfEnde ende, qreal schriftgroesse,
                 QWidget *parent)
    : Klickflaeche({}, QAccessible::Link, parent), m_ende(ende), m_text(text + endeText(ende))
{
    setAccessibleName(m_text);
    TextStil{thema::schrift(schriftgroesse), farbe::c(farbe::primaer)}.wendeAn(this);
    setzeFokusRadius(2);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setzeAktion(std::move(onTap));
}

void Verweis::setzeAktion(std::function<void()> onTap)
{
    if (onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    Klickflaeche::setzeAktion(std::move(onTap));
}

void Verweis::setzeText(const QString &text)
{
    const QString neu = text + endeText(m_ende);
    if (neu == m_text)
        return;
    m_text = neu;
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

void Verweis::setzeImmerUnterstrichen(bool an)
{
    m_immerUnterstrichen = an;
    update();
}

QSize Verweis::sizeHint() const
{
    // Measured as a label measures one line of plain text, so that a link stands where one did.
    return QFontMetrics(font())
        .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextSingleLine, m_text)
        .size();
}

void Verweis::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QFont f = font();
    f.setUnderline(unterstrichen());
    p.setFont(f);
    QColor farbe = palette().color(QPalette::WindowText);
    // A disabled link (while a form is busy) is drawn at half strength, like a disabled button.
    if (!isEnabled())
        farbe.setAlphaF(farbe.alphaF() * 0.5f);
    p.setPen(farbe);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, gezeigterText());
}

QString Verweis::gezeigterText() const
{
    return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width());
}

bool Verweis::event(QEvent *e)
{
    // A link squeezed by a narrow column ends in "…" and tells its whole text as a tooltip.
    if (e->type() == QEvent::ToolTip && gezeigterText() != m_text) {
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), m_text, this);
        return true;
    }
    return Klickflaeche::event(e);
}

void Verweis::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::FontChange)
        updateGeometry();
    Klickflaeche::changeEvent(e);
}

} // namespace quorvel
