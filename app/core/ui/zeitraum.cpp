/*
 * Draws periods in table cells so that their dashes stand in one line, and sets up the label for
 * numbers. ZeitraumSpalte::messen finds the widest "from" part of a column, and zelle gives that
 * width and style to each cell it makes. A cell then paints three boxes side by side, and can take
 * over the period of another cell of the same column instead of being replaced.
 */
#include "zeitraum.h"

#include "core/format.h"
#include "farben.h"

#include <QPainter>

#include <cmath>

namespace quorvel {

namespace {
constexpr qreal strichBreite = 7;

qreal zeitraumZeile(const QFont &f)
{
    return QFontMetricsF(f).height();
}
} // namespace

Zeitraum::Zeitraum(const std::optional<QString> &von, const std::optional<QString> &bis, qreal breite, TextStil stil,
                   QWidget *parent)
    : QWidget(parent), m_breite(breite), m_stil(std::move(stil))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setze(von, bis);
}

void Zeitraum::setze(const std::optional<QString> &von, const std::optional<QString> &bis)
{
    std::tie(m_links, m_rechts) = format::zeitraumTeile(von, bis);
    m_groesse.reset();
    setAccessibleName(format::zeitraum(von, bis));
    updateGeometry();
    update();
}

bool Zeitraum::passtZu(const QWidget *zwilling) const
{
    const auto *z = qobject_cast<const Zeitraum *>(zwilling);
    // The typeid test limits this to cells that are exactly a Zeitraum, as a subclass could hold
    // more than uebernimm copies.
    return z && typeid(*this) == typeid(Zeitraum) && z->m_breite == m_breite && z->m_stil.schrift == m_stil.schrift && z->m_stil.farbe == m_stil.farbe;
}

void Zeitraum::uebernimm(QWidget *zwilling)
{
    // The cast is unchecked, so passtZu must have returned true for this widget first.
    const auto *z = static_cast<const Zeitraum *>(zwilling);
    if (z->m_links == m_links && z->m_rechts == m_rechts)
        return;
    m_links = z->m_links;
    m_rechts = z->m_rechts;
    m_groesse.reset();
    updateGeometry();
    update();
}

qreal Zeitraum::rechtsAb() const
{
    return m_breite + strichBreite;
}

QSize Zeitraum::sizeHint() const
{
    if (!m_groesse) {
        const QFontMetricsF fm(m_stil.schrift);
        // With a column width of 52 the "to" part starts at 59; if it is 58.3 wide, the sum of
        // 117.3 is rounded up to 118.
        m_groesse = QSize(int(std::ceil(rechtsAb() + fm.horizontalAdvance(m_rechts))),
                          int(std::ceil(zeitraumZeile(m_stil.schrift))));
    }
    return *m_groesse;
}

void Zeitraum::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(m_stil.schrift);
    p.setPen(m_stil.farbe);
    const qreal h = height();
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    // Without a "from" part the dash is left out too, but the "to" part keeps its place in the
    // column.
    if (!m_links.isEmpty()) {
        p.drawText(QRectF(0, 0, m_breite, h), Qt::AlignRight | flags, m_links);
        p.drawText(QRectF(m_breite, 0, strichBreite, h), Qt::AlignHCenter | flags, format::strich.toString());
    }
    p.drawText(QRectF(rechtsAb(), 0, std::max<qreal>(0, width() - rechtsAb()), h), Qt::AlignLeft | flags, m_rechts);
}

ZeitraumSpalte ZeitraumSpalte::messen(const QList<ZeitraumWerte> &zeitraeume, const TextStil &stil)
{
    const QFontMetricsF fm(stil.schrift);
    qreal breite = 0;
    for (const auto &[von, bis] : zeitraeume) {
        const QString links = format::zeitraumTeile(von, bis).first;
        if (!links.isEmpty())
            breite = std::max(breite, fm.horizontalAdvance(links));
    }
    // Rounded up to whole pixels: "from" parts 48.2 and 51.6 wide give a column of 52.
    return {std::ceil(breite), stil};
}

Zeitraum *ZeitraumSpalte::zelle(const std::optional<QString> &von, const std::optional<QString> &bis) const
{
    // The cell has no parent yet; the caller has to put it into a layout or widget that owns it.
    return new Zeitraum(von, bis, breite, stil);
}

Nummer::Nummer(const QString &text, QWidget *parent) : QLabel(parent)
{
    // Set before the text, so that markup in a number is shown as typed.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    Schrift::nummer(farbe::c(farbe::primaer)).wendeAn(this);
    setText(text);
}

} // namespace quorvel
