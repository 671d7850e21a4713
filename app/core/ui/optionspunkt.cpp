#include "optionspunkt.h"

#include "farben.h"
#include "thema.h"

#include <QPainter>

namespace quorvel {

namespace {
constexpr int optionsHoehe = 32;
constexpr int optionsRing = 18;
constexpr int optionsTextAbstand = 10;
constexpr int optionsRand = 6;
} // namespace

Optionspunkt::Optionspunkt(const QString &text, bool gewaehlt, std::function<void()> onWahl, QWidget *parent)
    : Klickflaeche(std::move(onWahl), QAccessible::RadioButton, parent), m_text(text)
{
    setAccessibleName(text);
    setFont(thema::schrift(14));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setzeFokusRadius(6);
    setzeGewaehlt(gewaehlt);
}

QSize Optionspunkt::sizeHint() const
{
    return {optionsRand + optionsRing + optionsTextAbstand + fontMetrics().horizontalAdvance(m_text) + optionsRand, optionsHoehe};
}

void Optionspunkt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hervorgehoben())
        malHoverGrund(p, farbe::hoverZeile);
    const bool an = gewaehlt();
    const QRectF kreis(optionsRand + 0.75, (height() - optionsRing) / 2.0 + 0.75, optionsRing - 1.5, optionsRing - 1.5);
    p.setPen(QPen(farbe::c(an ? farbe::primaer : farbe::eingabeRand), 1.5));
    p.setBrush(farbe::c(farbe::flaeche));
    p.drawEllipse(kreis);
    if (an) {
        p.setPen(Qt::NoPen);
        p.setBrush(farbe::c(farbe::primaer));
        p.drawEllipse(kreis.center(), 4.5, 4.5);
    }
    p.setPen(farbe::c(isEnabled() ? farbe::text : farbe::textSekundaer));
    p.setFont(font());
    const QRect raum = rect().adjusted(optionsRand + optionsRing + optionsTextAbstand, 0, -optionsRand, 0);
    p.drawText(raum, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
}

} // namespace quorvel
