/*
 * Places a main widget at the left and an end widget at the right of one line, or the end widget
 * below it when the width falls short. The constructor installs a private layout that holds both
 * parts, the gap and the margins. Measuring and placing run through the same code, so the height
 * told for a width matches the places set at that width.
 */
#include "zeilemitende.h"

#include "elementlayout.h"

#include <QWidgetItem>

#include <algorithm>

namespace quorvel {

namespace {

class EndeLayout final : public ElementLayout
{
public:
    EndeLayout(int luecke, QWidget *parent) : ElementLayout(parent), m_luecke(luecke) { setContentsMargins(0, 0, 0, 0); }

    int nebeneinander() const
    {
        if (m_items.size() != 2)
            return 0;
        const QMargins m = contentsMargins();
        // An empty end part drops its gap too. Main 120, end 50, gap 8 and no margins give 178; at
        // 177 the end part goes below.
        const int ende = m_items[1]->isEmpty() ? 0 : m_luecke + m_items[1]->sizeHint().width();
        return m_items[0]->sizeHint().width() + ende + m.left() + m.right();
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return ordne(QRect(0, 0, breite, 0), false); }
    QSize sizeHint() const override { return {nebeneinander(), heightForWidth(nebeneinander())}; }
    QSize minimumSize() const override
    {
        int breite = 0;
        for (QLayoutItem *item : m_items)
            breite = std::max(breite, item->minimumSize().width());
        const QMargins m = contentsMargins();
        // The parts may stack, so the wider one sets the minimum, not the sum. The height depends
        // on the width and is left to heightForWidth.
        return {breite + m.left() + m.right(), 0};
    }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        ordne(r, true);
    }

private:
    int ordne(const QRect &aussen, bool setzen) const
    {
        const QMargins m = contentsMargins();
        // The outer width is compared because nebeneinander() already counts the margins.
        return innen(aussen.marginsRemoved(m), aussen.width() >= nebeneinander(), setzen) + m.top() + m.bottom();
    }

    int innen(const QRect &r, bool daneben, bool setzen) const
    {
        if (m_items.size() != 2)
            return 0;
        QLayoutItem *haupt = m_items[0];
        QLayoutItem *ende = m_items[1];
        const QSize e = ende->isEmpty() ? QSize() : ende->sizeHint();
        if (ende->isEmpty() || daneben) {
            const int hauptBreite = ende->isEmpty() ? r.width() : r.width() - m_luecke - e.width();
            // Both get the taller height, so that their vertical centres line up.
            const int h = std::max(hoehe(haupt, hauptBreite), e.height());
            if (setzen) {
                haupt->setGeometry(QRect(r.x(), r.y(), hauptBreite, h));
                // QRect::right() is x + width - 1, hence the + 1: in 200 from x 0, an end part of
                // 50 starts at 150.
                if (!ende->isEmpty())
                    ende->setGeometry(QRect(r.right() + 1 - e.width(), r.y(), e.width(), h));
            }
            return h;
        }
        const int hHaupt = hoehe(haupt, r.width());
        // An end part wider than the line is narrowed to it, and its height is then asked for that
        // width.
        const int endeBreite = std::min(e.width(), r.width());
        const int hEnde = hoehe(ende, endeBreite);
        if (setzen) {
            haupt->setGeometry(QRect(r.x(), r.y(), r.width(), hHaupt));
            ende->setGeometry(QRect(r.right() + 1 - endeBreite, r.y() + hHaupt, endeBreite, hEnde));
        }
        return hHaupt + hEnde;
    }

    static int hoehe(QLayoutItem *item, int breite)
    {
        if (item->isEmpty())
            return 0;
        const int h = item->hasHeightForWidth() ? item->heightForWidth(breite) : item->sizeHint().height();
        return std::max(h, item->minimumSize().height());
    }

    int m_luecke;
};

} // namespace

ZeileMitEnde::ZeileMitEnde(QWidget *haupt, QWidget *ende, int luecke, QWidget *parent) : QWidget(parent)
{
    auto *layout = new EndeLayout(luecke, this);
    // The layout tells the parts apart by position: the main part must be added first.
    layout->addWidget(haupt);
    layout->addWidget(ende);
    // Each keeps its own width (a link is no wider than its label), the end part at the right.
    layout->setAlignment(haupt, Qt::AlignLeft | Qt::AlignVCenter);
    layout->setAlignment(ende, Qt::AlignRight | Qt::AlignVCenter);
    QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
}

void ZeileMitEnde::setzeRand(QMargins rand)
{
    layout()->setContentsMargins(rand);
}

int ZeileMitEnde::nebeneinanderBreite() const
{
    // The cast holds only while the constructor's layout stays installed.
    return static_cast<const EndeLayout *>(layout())->nebeneinander();
}

} // namespace quorvel
