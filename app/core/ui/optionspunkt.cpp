#include "optionspunkt.h"

#include "farben.h"
#include "thema.h"

#include <QPainter>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int optionsHoehe = 32;
constexpr int optionsRing = 18;
constexpr int optionsTextAbstand = 10;
constexpr int optionsRand = 6;
constexpr int optionsTextMindestens = 120;
constexpr int optionsZeilenRand = 6;
constexpr int optionsVorText = optionsRand + optionsRing + optionsTextAbstand;
} // namespace

Optionspunkt::Optionspunkt(const QString &text, bool gewaehlt, std::function<void()> onWahl, QWidget *parent)
    : Klickflaeche(std::move(onWahl), QAccessible::RadioButton, parent), m_text(text)
{
    setAccessibleName(text);
    setFont(thema::schrift(14));
    setCursor(Qt::PointingHandCursor);
    // Its height follows the width it gets (the wrapped label).
    QSizePolicy politik(QSizePolicy::Maximum, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
    setzeFokusRadius(6);
    setzeGewaehlt(gewaehlt);
}

QSize Optionspunkt::sizeHint() const
{
    return {optionsVorText + fontMetrics().horizontalAdvance(m_text) + optionsRand, optionsHoehe};
}

QSize Optionspunkt::minimumSizeHint() const
{
    const int text = std::min(fontMetrics().horizontalAdvance(m_text), optionsTextMindestens);
    return {optionsVorText + text + optionsRand, optionsHoehe};
}

QRect Optionspunkt::textRaum(int breite) const
{
    return QRect(optionsVorText, 0, std::max(1, breite - optionsVorText - optionsRand), 0);
}

int Optionspunkt::heightForWidth(int breite) const
{
    const QRect raum = textRaum(breite);
    const QRect noetig = fontMetrics().boundingRect(QRect(raum.left(), 0, raum.width(), 100000), Qt::TextWordWrap, m_text);
    return std::max(optionsHoehe, noetig.height() + 2 * optionsZeilenRand);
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
    const QRect raum = rect().adjusted(optionsVorText, 0, -optionsRand, 0);
    p.drawText(raum, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, m_text);
}

} // namespace quorvel
