/*
 * Draws one bar of the dispatch grid and maps a bar's kind to its fill. The constructor sets
 * tooltip, accessible name and focus behaviour from the block and from whether an action was
 * passed; painting then reads only the stored block and the hover state. The colour lookup stands
 * outside the class and also feeds the legend's swatches, so bar and swatch share one table.
 */
#include "dispo_block.h"

#include "core/ui/farben.h"
#include "core/ui/thema.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace dispo_karte {

QColor blockFarbe(const QString &art)
{
    // Each value carries its alpha byte in front, and fromRgba() applies it; an entry without the
    // leading FF would be painted transparent.
    static const std::pair<QStringView, QRgb> farben[] = {
        {u"besetzt", 0xFFBFE3C6}, {u"angefragt", 0xFFF6DFA4}, {u"offen", 0xFFF4C7C3},
        {u"extern", 0xFFC6DBF2},  {u"fremd", 0xFFDADADA},     {u"gesperrt", 0xFFE9E4DA}};
    for (const auto &[kind, rgb] : farben) {
        if (kind == art)
            return QColor::fromRgba(rgb);
    }
    return farbe::c(farbe::flaecheHoch);
}

} // namespace dispo_karte

namespace {

constexpr qreal balkenRadius = 4;
constexpr qreal kollisionsRand = 2;
constexpr int balkenInnen = 6;
// The bar's text: black at 87 %, legible on every fill.
constexpr QRgb balkenText = 0xDE000000;

} // namespace

DispoBalken::DispoBalken(const DispoBlock &block, std::function<void()> onKlick, QWidget *parent)
    : Klickflaeche(std::move(onKlick), QAccessible::Button, parent), m_block(block)
{
    setToolTip(block.titel + QStringLiteral(" · ") + block.zeit);
    setAccessibleName(ersteZeile() + u' ' + block.zeit);
    // Without an action the bar leaves the tab order, so the keyboard does not stop at something
    // that cannot be triggered.
    if (!hatAktion()) {
        setFocusPolicy(Qt::NoFocus);
        setAccessibleDescription(QStringLiteral("nicht anklickbar"));
    } else {
        setCursor(Qt::PointingHandCursor);
    }
    setzeFokusRadius(balkenRadius);
}

QString DispoBalken::ersteZeile() const
{
    return m_block.kuerzel() + u' ' + m_block.titel;
}

void DispoBalken::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF flaeche = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor grund = dispo_karte::blockFarbe(m_block.art);
    if (hatAktion() && hervorgehoben())
        grund = grund.darker(106);
    p.setBrush(grund);
    if (m_block.kollision)
        p.setPen(QPen(farbe::c(farbe::fehler), kollisionsRand));
    else
        p.setPen(Qt::NoPen);
    // A pen is centred on its path, so half of the 2 px frame lies outside it; the inset of 1 px
    // per side keeps the frame within the widget. It applies without a clash too, so the path
    // stays the same.
    p.drawRoundedRect(flaeche.adjusted(kollisionsRand / 2, kollisionsRand / 2, -kollisionsRand / 2,
                                       -kollisionsRand / 2),
                      balkenRadius, balkenRadius);

    // Text is cut off at the inner margin, not elided; the clip comes after the bar is drawn, or
    // it would cut the bar too.
    p.setClipRect(rect().adjusted(balkenInnen, 0, -balkenInnen, 0));
    QFont oben = thema::schrift(12, 600);
    oben.setStrikeOut(m_block.art == QLatin1String("abgesagt"));
    p.setPen(QColor::fromRgba(balkenText));
    p.setFont(oben);
    const QRect text = rect().adjusted(balkenInnen, 2, -balkenInnen, -2);
    // A bar 32 high leaves 28 for text, 14 per line; an odd pixel goes to the time.
    const int zeile = text.height() / 2;
    p.drawText(QRect(text.left(), text.top(), text.width(), zeile), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               ersteZeile());
    p.setFont(thema::schrift(11));
    p.drawText(QRect(text.left(), text.top() + zeile, text.width(), text.height() - zeile),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_block.zeit);
}

} // namespace quorvel
