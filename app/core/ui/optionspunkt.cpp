/*
 * Measures and paints a radio button whose text stays on one line or wraps. The size hints,
 * heightForWidth and paintEvent all build on the same constants and, for the text, on textRaum, so
 * measured and painted text must keep using the same room. The chosen state is read and set
 * through the base class, while m_umbruch decides which of the two ways of measuring and painting
 * applies.
 */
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

void Optionspunkt::setzeUmbruch(bool umbrechen)
{
    if (umbrechen == m_umbruch)
        return;
    m_umbruch = umbrechen;
    // Fixed would hold the widget at its sizeHint; Preferred lets a layout shrink it down to
    // minimumSizeHint, which is what makes the text wrap.
    setSizePolicy(umbrechen ? QSizePolicy::Preferred : QSizePolicy::Fixed, umbrechen ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QSize Optionspunkt::sizeHint() const
{
    // The parts beside the text take 6 + 18 + 10 + 6 = 40 px, so a text 100 px wide gives 140 ×
    // 32.
    return {optionsRand + optionsRing + optionsTextAbstand + fontMetrics().horizontalAdvance(m_text) + optionsRand, optionsHoehe};
}

QSize Optionspunkt::minimumSizeHint() const
{
    if (!m_umbruch)
        return sizeHint();
    // Narrow down to the longest word.
    int wort = 0;
    // An empty text has no words, which leaves a width of 40.
    for (const QString &teil : m_text.split(u' ', Qt::SkipEmptyParts))
        wort = std::max(wort, fontMetrics().horizontalAdvance(teil));
    return {optionsRand + optionsRing + optionsTextAbstand + wort + optionsRand, optionsHoehe};
}

QRect Optionspunkt::textRaum(int breite, int hoehe) const
{
    // At a width of 200 the text starts at x = 34 and has 200 - 34 - 6 = 160 px.
    return QRect(0, 0, breite, hoehe).adjusted(optionsRand + optionsRing + optionsTextAbstand, 0, -optionsRand, 0);
}

int Optionspunkt::heightForWidth(int breite) const
{
    if (!m_umbruch)
        return optionsHoehe;
    // One line stands in the middle of the row as without wrapping; more lines add their height.
    const QFontMetrics fm(font());
    const QRect raum = textRaum(breite, 0);
    const auto hoeheBei = [&](int b) { return fm.boundingRect(QRect(0, 0, b, 100000), Qt::TextWordWrap, m_text).height(); };
    return optionsHoehe + std::max(0, hoeheBei(std::max(1, raum.width())) - hoeheBei(100000));
}

void Optionspunkt::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hervorgehoben())
        malHoverGrund(p, farbe::hoverZeile);
    const bool an = gewaehlt();
    // Wrapped, the ring stands beside the first line.
    const qreal ringOben = m_umbruch ? (optionsHoehe - optionsRing) / 2.0 : (height() - optionsRing) / 2.0;
    // Half of the 1.5 px pen lies outside the ellipse; the inset of 0.75 keeps the whole stroke
    // within the 18 px ring.
    const QRectF kreis(optionsRand + 0.75, ringOben + 0.75, optionsRing - 1.5, optionsRing - 1.5);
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
    if (m_umbruch) {
        // The first line where a single one stands, further lines below it.
        const qreal oben = (optionsHoehe - QFontMetricsF(font()).height()) / 2;
        p.drawText(QRectF(textRaum(width(), height())).adjusted(0, oben, 0, 0), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
                   m_text);
        return;
    }
    p.drawText(textRaum(width(), height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_text);
}

} // namespace quorvel
