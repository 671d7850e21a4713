#include "verwaltung_teile.h"

#include "core/ui/farben.h"
#include "core/ui/thema.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel::verwaltung_teile {

namespace {

constexpr qreal schriftGroesse = 11.5;
constexpr int innenH = 6;
constexpr int innenV = 1;
constexpr qreal radius = 8;

} // namespace

Marke::Marke(const QString &text, std::optional<QColor> farbe, QWidget *parent)
    : QWidget(parent), m_text(text), m_farbe(farbe)
{
    setFont(thema::schrift(schriftGroesse));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QColor Marke::grund() const
{
    return m_farbe.value_or(farbe::c(farbe::flaecheHoch));
}

QSize Marke::sizeHint() const
{
    const QFontMetricsF fm(font());
    return {qCeil(fm.horizontalAdvance(m_text)) + 2 * innenH, qCeil(fm.height()) + 2 * innenV};
}

void Marke::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(grund());
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    p.setPen(farbe::c(farbe::textSekundaer));
    p.setFont(font());
    p.drawText(rect().adjusted(innenH, 0, -innenH, 0), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace quorvel::verwaltung_teile
