#include "verweis.h"

#include "farben.h"
#include "schrift.h"
#include "thema.h"

#include <QMouseEvent>

namespace quorvel {

Verweis::Verweis(const QString &text, std::function<void()> onTap, KnopfEnde ende, qreal schriftgroesse,
                 QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text + endeText(ende));
    TextStil{thema::schrift(schriftgroesse), farbe::c(farbe::primaer)}.wendeAn(this);
    // A disabled link (while a form is busy) is drawn at half strength, like a disabled button.
    QPalette blass = palette();
    QColor halb = farbe::c(farbe::primaer);
    halb.setAlphaF(0.5f);
    blass.setColor(QPalette::Disabled, QPalette::WindowText, halb);
    setPalette(blass);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setzeAktion(std::move(onTap));
}

void Verweis::setzeAktion(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void Verweis::setzeUnterstrichen(bool an)
{
    QFont f = font();
    f.setUnderline(an);
    setFont(f);
}

void Verweis::enterEvent(QEnterEvent *e)
{
    setzeUnterstrichen(true);
    QLabel::enterEvent(e);
}

void Verweis::leaveEvent(QEvent *e)
{
    setzeUnterstrichen(false);
    QLabel::leaveEvent(e);
}

void Verweis::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
        auto aktion = m_onTap;
        aktion();
        return;
    }
    QLabel::mouseReleaseEvent(e);
}

} // namespace quorvel
