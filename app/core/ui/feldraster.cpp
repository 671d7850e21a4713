/*
 * Arranges fields in a grid whose column count follows the width. A private layout measures and
 * places with the same pass, ordne: with setzen false it only returns the height, for
 * heightForWidth and the size hints, with true it also moves the items. The column arithmetic sits
 * in two static functions of FeldRaster that need no instance.
 */
#include "feldraster.h"

#include "elementlayout.h"

#include <algorithm>

namespace quorvel {

namespace {

class FeldRasterLayout final : public ElementLayout
{
public:
    FeldRasterLayout(int minBreite, int luecke, QWidget *parent)
        : ElementLayout(parent), m_minBreite(minBreite), m_luecke(luecke)
    {
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return ordne(QRect(0, 0, breite, 0), false); }
    QSize sizeHint() const override
    {
        // The preferred size is all fields in one row: 3 fields of 200 with a gap of 8 ask for
        // 616.
        const int n = int(m_items.size());
        const int breite = n * m_minBreite + std::max(0, n - 1) * m_luecke;
        return {breite, heightForWidth(breite)};
    }
    // The height at the narrowest width would be every field below the other: taken as the
    // minimum, it made the cards around the grid taller than their content.
    QSize minimumSize() const override { return {0, heightForWidth(sizeHint().width())}; }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        ordne(r, true);
    }

private:
    int ordne(const QRect &r, bool setzen) const
    {
        const int n = int(m_items.size());
        if (n == 0)
            return 0;
        const int spalten = FeldRaster::spalten(r.width(), m_minBreite, n, m_luecke);
        const qreal breite = FeldRaster::spaltenBreite(r.width(), spalten, m_luecke);
        int y = r.y();
        for (int start = 0; start < n; start += spalten) {
            int hoehe = 0;
            for (int i = start; i < std::min(n, start + spalten); ++i) {
                QLayoutItem *item = m_items[i];
                // Measured at the width rounded down; a placed field is at least this wide, so its
                // wrapped text fits the measured height.
                const int w = int(breite);
                hoehe = std::max(hoehe, item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height());
            }
            // A second loop, because the row height is known only after all its fields were
            // measured.
            for (int i = start; setzen && i < std::min(n, start + spalten); ++i) {
                const int spalte = i - start;
                const int x = r.x() + qRound(spalte * (breite + m_luecke));
                // Both edges are rounded from the exact position, so errors don't add up: 101 px
                // in 3 columns with gap 8 gives widths 28, 29 and 28 and ends exactly at 101.
                const int rechts = r.x() + qRound(spalte * (breite + m_luecke) + breite);
                m_items[i]->setGeometry(QRect(x, y, rechts - x, hoehe));
            }
            y += hoehe + m_luecke;
        }
        // Takes off the gap that was added after the last row.
        return y - m_luecke - r.y();
    }

    int m_minBreite;
    int m_luecke;
};

} // namespace

FeldRaster::FeldRaster(const QList<QWidget *> &kinder, int minBreite, int luecke, QWidget *parent) : QWidget(parent)
{
    auto *layout = new FeldRasterLayout(minBreite, luecke, this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *kind : kinder)
        layout->addWidget(kind);
}

int FeldRaster::spalten(int breite, int minBreite, int anzahl, int luecke)
{
    // Without fields the clamp below would have an upper bound under its lower one, which is
    // undefined.
    if (anzahl <= 0)
        return 1;
    // The last column needs no gap, hence the extra one on the width: with 200 and 8, a width of
    // 616 gives 624 / 208 = 3, while 615 gives 2. The sum of minBreite and luecke must not be 0.
    const int passen = (breite + luecke) / (minBreite + luecke);
    return std::clamp(passen, 1, anzahl);
}

qreal FeldRaster::spaltenBreite(int breite, int spalten, int luecke)
{
    return qreal(breite - (spalten - 1) * luecke) / spalten;
}

} // namespace quorvel
