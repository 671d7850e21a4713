/*
 * Lays two widgets side by side or stacked, depending on the width at hand. ZweiSpalten only holds
 * the widgets and the threshold; SpaltenLayout does the arranging in ordne(), which serves both
 * measuring (heightForWidth, sizeHint) and placing (setGeometry), so that the reported height
 * matches the placed one.
 */
#include "zweispalten.h"

#include "elementlayout.h"

#include <QLayout>
#include <QWidgetItem>

namespace quorvel {

namespace {

// Height of an item at a given width, never below its minimum height; a hidden widget counts as 0.
int hoeheVon(QLayoutItem *item, int breite)
{
    if (item->isEmpty())
        return 0;
    const int h = item->hasHeightForWidth() ? item->heightForWidth(breite) : item->sizeHint().height();
    return std::max(h, item->minimumSize().height());
}

class SpaltenLayout final : public ElementLayout
{
public:
    SpaltenLayout(int abWeite, int rechtsBreite, int luecke, QWidget *parent)
        : ElementLayout(parent), m_abWeite(abWeite), m_rechtsBreite(rechtsBreite), m_luecke(luecke)
    {
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return ordne(QRect(0, 0, breite, 0), false); }
    QSize sizeHint() const override { return {m_abWeite, heightForWidth(m_abWeite)}; }
    // No minimum width, so that the layout itself does not keep the page from shrinking below
    // m_abWeite, where the columns stack.
    QSize minimumSize() const override { return {0, 0}; }

    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        ordne(r, true);
    }

private:
    int ordne(const QRect &r, bool setzen) const
    {
        // The constructor adds the widgets one after the other; with fewer than two there is
        // nothing to arrange yet.
        if (m_items.size() != 2)
            return 0;
        QLayoutItem *links = m_items[0];
        QLayoutItem *rechts = m_items[1];
        if (rechts->isEmpty()) {
            const int h = hoeheVon(links, r.width());
            if (setzen)
                links->setGeometry(QRect(r.x(), r.y(), r.width(), h));
            return h;
        }
        if (r.width() >= m_abWeite) {
            // With a width of 900, a right column of 300 and a gap of 18, the left column gets 582
            // and the right one starts at x + 600.
            const int linksBreite = r.width() - m_luecke - m_rechtsBreite;
            const int hl = hoeheVon(links, linksBreite);
            const int hr = hoeheVon(rechts, m_rechtsBreite);
            if (setzen) {
                links->setGeometry(QRect(r.x(), r.y(), linksBreite, hl));
                rechts->setGeometry(QRect(r.right() + 1 - m_rechtsBreite, r.y(), m_rechtsBreite, hr));
            }
            return std::max(hl, hr);
        }
        const int hl = hoeheVon(links, r.width());
        const int hr = hoeheVon(rechts, r.width());
        if (setzen) {
            links->setGeometry(QRect(r.x(), r.y(), r.width(), hl));
            rechts->setGeometry(QRect(r.x(), r.y() + hl, r.width(), hr));
        }
        return hl + hr;
    }

    int m_abWeite;
    int m_rechtsBreite;
    int m_luecke;
};

} // namespace

ZweiSpalten::ZweiSpalten(QWidget *links, QWidget *rechts, int abWeite, int rechtsBreite, int luecke, QWidget *parent)
    : QWidget(parent), m_links(links), m_rechts(rechts), m_abWeite(abWeite)
{
    auto *layout = new SpaltenLayout(abWeite, rechtsBreite, luecke, this);
    // ordne() uses the full rectangle and reads no margins; at zero, its width is also the one
    // nebeneinander() compares.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(links);
    layout->addWidget(rechts);
}

} // namespace quorvel
