/*
 * Arranges child items in rows that wrap at the available width. One routine, ordne, does both the
 * measuring and the placing: heightForWidth runs it dry to learn the height, and setGeometry runs
 * it to move the items, so both follow the same line breaks. It first collects the items into
 * lines and then walks the lines, because vertical centring and right alignment need the finished
 * height and width of a line. Items that report themselves empty take no part in it and leave no
 * gap.
 */
#include "fliesslayout.h"

#include <QWidget>

namespace quorvel {

FliessLayout::FliessLayout(int abstandWaagrecht, int abstandSenkrecht, QWidget *parent)
    : QLayout(parent), m_waagrecht(abstandWaagrecht), m_senkrecht(abstandSenkrecht)
{
    setContentsMargins(0, 0, 0, 0);
}

FliessLayout::~FliessLayout()
{
    // The layout owns its items; takeAt returns nullptr once the list is empty, which ends the
    // loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FliessLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FliessLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FliessLayout::itemAt(int index) const
{
    // QList::value yields nullptr for an index out of range, the end mark that callers walking a
    // QLayout rely on.
    return m_items.value(index);
}

QLayoutItem *FliessLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FliessLayout::heightForWidth(int breite) const
{
    // The rectangle's height can be 0, since ordne reads only its width and position.
    return ordne(QRect(0, 0, breite, 0), true);
}

QSize FliessLayout::minimumSize() const
{
    QSize groesse;
    // The widest and the tallest minimum are enough, as the row may shrink until each item has a
    // line of its own.
    for (const QLayoutItem *item : m_items)
        groesse = groesse.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return groesse + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FliessLayout::sizeHint() const
{
    // All in one line.
    int breite = 0;
    int hoehe = 0;
    int sichtbar = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        breite += item->sizeHint().width();
        hoehe = std::max(hoehe, item->sizeHint().height());
        ++sichtbar;
    }
    // Gaps lie only between visible items: three items make two gaps, and none makes 0 instead of
    // -1.
    breite += std::max(0, sichtbar - 1) * m_waagrecht;
    const QMargins m = contentsMargins();
    return {breite + m.left() + m.right(), hoehe + m.top() + m.bottom()};
}

void FliessLayout::setGeometry(const QRect &rechteck)
{
    QLayout::setGeometry(rechteck);
    ordne(rechteck, false);
}

int FliessLayout::ordne(const QRect &rechteck, bool nurMessen) const
{
    const QRect innen = rechteck.marginsRemoved(contentsMargins());
    // An item wider than the line is cut to it; one that wraps (a long name) grows in height.
    const auto groesse = [&innen](QLayoutItem *item) {
        const QSize g = item->sizeHint();
        const int breite = std::min(g.width(), innen.width());
        const int hoehe = breite < g.width() && item->hasHeightForWidth() ? item->heightForWidth(breite) : g.height();
        return QSize(breite, hoehe);
    };
    struct Zeile
    {
        QList<std::pair<QLayoutItem *, QSize>> items;
        int hoehe = 0;
        int breite = 0;
    };
    QList<Zeile> zeilen(1);
    int x = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize g = groesse(item);
        // With a width of 100, a gap of 10 and three items of 40, the second ends at 90 and x
        // becomes 100; the third would end at 140 and opens a new line. The test x > 0 keeps the
        // first item from leaving an empty line behind.
        if (x > 0 && x + g.width() > innen.width()) {
            zeilen.append(Zeile{});
            x = 0;
        }
        zeilen.last().items.append({item, g});
        zeilen.last().hoehe = std::max(zeilen.last().hoehe, g.height());
        // Taken before the gap is added, so the line's width has no trailing gap (90 in the
        // example above) and a right-aligned line ends flush with the edge.
        zeilen.last().breite = x + g.width();
        x += g.width() + m_waagrecht;
    }
    int y = innen.y();
    for (const Zeile &zeile : zeilen) {
        if (zeile.items.isEmpty())
            continue;
        int links = m_rechts ? innen.x() + innen.width() - zeile.breite : innen.x();
        for (const auto &[item, g] : zeile.items) {
            if (!nurMessen) {
                // Centred by default; an item's own top alignment is tested first and so wins over
                // m_unten.
                int oben = (zeile.hoehe - g.height()) / 2;
                if (item->alignment() & Qt::AlignTop)
                    oben = 0;
                else if (m_unten || (item->alignment() & Qt::AlignBottom))
                    oben = zeile.hoehe - g.height();
                item->setGeometry(QRect(links, y + oben, g.width(), g.height()));
            }
            links += g.width() + m_waagrecht;
        }
        y += zeile.hoehe + m_senkrecht;
    }
    // Each line added a gap below itself, so the last one is taken off: lines of 20 and 30 with a
    // gap of 8 give 66 - 8 = 58. Without any lines this is negative, hence the max below.
    const int hoehe = y - m_senkrecht - innen.y();
    return std::max(0, hoehe) + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace quorvel
