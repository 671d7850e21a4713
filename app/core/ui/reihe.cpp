/*
 * Lays out its children in one row when there is width enough and in a stack otherwise, with a
 * height that follows from the width. ordne does both the measuring and the placing:
 * heightForWidth calls it with setzen false, setGeometry with true, so the height reported and the
 * height used come from the same arithmetic. Hidden children are left out of either arrangement.
 * Reihe itself only owns the layout and passes settings on to it.
 */
#include "reihe.h"

#include "elementlayout.h"

#include <QLayout>
#include <QWidgetItem>

#include <cmath>

namespace quorvel {

namespace {

// The height an item needs at this width: items that do not depend on the width answer with their
// size hint, and the minimum height is a lower bound for both.
int hoeheBei(QLayoutItem *item, int breite)
{
    const int h = item->hasHeightForWidth() ? item->heightForWidth(breite) : item->sizeHint().height();
    return std::max(h, item->minimumSize().height());
}

class ReihenLayout final : public ElementLayout
{
public:
    using ElementLayout::ElementLayout;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // ordne reads only the position and width of the rectangle, so its height can stay 0 here.
    int heightForWidth(int breite) const override { return ordne(QRect(0, 0, breite, 0), false); }

    void setzeAnteile(const QList<int> &anteile)
    {
        m_anteile = anteile;
        invalidate();
    }

    void setzeUmbruch(int abBreite, int luecke)
    {
        m_abBreite = abBreite;
        m_luecke = luecke;
        invalidate();
    }
    int abBreite() const { return m_abBreite; }

    // The width is that of the children side by side, yet the height is whatever heightForWidth
    // gives there: two children of 200 hint at 412, which is under 620, so the height is that of
    // the stack.
    QSize sizeHint() const override
    {
        int breite = 0;
        for (QLayoutItem *item : sichtbare())
            breite += item->sizeHint().width();
        // The lower bound of 0 keeps an empty row from subtracting a gap.
        breite += std::max<int>(0, int(sichtbare().size()) - 1) * m_luecke;
        // Narrow children would rather stand one below the other.
        return {breite, heightForWidth(breite)};
    }

    QSize minimumSize() const override
    {
        // The widest child decides, not the sum, because a narrow row stacks its children.
        int breite = 0;
        for (QLayoutItem *item : sichtbare())
            breite = std::max(breite, item->minimumSize().width());
        return {breite, 0};
    }

    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        ordne(r, true);
    }

private:
    // The share of the i-th shown child (hidden children give up theirs).
    int anteilVon(int i) const
    {
        // Shares belong to positions among all children, whereas i counts the shown ones only.
        // With shares 3, 2, 5 and the second child hidden, i = 1 stops at j = 2 and yields 5.
        // Shares below 1 are raised to 1, so the sum ordne divides by stays positive.
        int gezeigt = -1;
        for (int j = 0; j < m_items.size(); ++j) {
            if (!m_items[j]->isEmpty() && ++gezeigt == i)
                return j < m_anteile.size() ? std::max(1, m_anteile[j]) : 1;
        }
        return 1;
    }

    QList<QLayoutItem *> sichtbare() const
    {
        QList<QLayoutItem *> liste;
        for (QLayoutItem *item : m_items) {
            if (!item->isEmpty())
                liste.append(item);
        }
        return liste;
    }

    int ordne(const QRect &r, bool setzen) const
    {
        const QList<QLayoutItem *> kinder = sichtbare();
        if (kinder.isEmpty())
            return 0;
        if (r.width() >= m_abBreite) {
            const int n = int(kinder.size());
            int summe = 0;
            for (int i = 0; i < n; ++i)
                summe += anteilVon(i);
            // The gaps come off before sharing: 712 px with shares 3 : 2 and a gap of 12 leave
            // 700, so the children get 420 and 280 and the second starts at 432.
            const double frei = double(r.width() - (n - 1) * m_luecke);
            int hoehe = 0;
            double start = 0;
            for (int i = 0; i < n; ++i) {
                const double breite = frei * anteilVon(i) / summe;
                // Both edges are rounded from the exact running position instead of rounding each
                // width, so rounding errors do not add up along the row.
                const int links = r.x() + int(std::lround(start));
                const int rechts = r.x() + int(std::lround(start + breite));
                start += breite + m_luecke;
                const int h = hoeheBei(kinder[i], rechts - links);
                hoehe = std::max(hoehe, h);
                if (setzen)
                    kinder[i]->setGeometry(QRect(links, r.y(), rechts - links, h));
            }
            return hoehe;
        }
        // The stack runs without gaps; m_luecke counts only side by side.
        int y = r.y();
        for (QLayoutItem *item : kinder) {
            const int h = hoeheBei(item, r.width());
            if (setzen)
                item->setGeometry(QRect(r.x(), y, r.width(), h));
            y += h;
        }
        return y - r.y();
    }

    QList<int> m_anteile;
    int m_abBreite = Reihe::mindestBreiteNebeneinander;
    int m_luecke = Reihe::luecke;
};

} // namespace

Reihe::Reihe(const QList<QWidget *> &kinder, QWidget *parent) : QWidget(parent)
{
    auto *layout = new ReihenLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *kind : kinder)
        fuegeHinzu(kind);
}

void Reihe::fuegeHinzu(QWidget *kind)
{
    // Adding the widget to the layout also makes it a child of this row.
    layout()->addWidget(kind);
}

void Reihe::setzeAnteile(const QList<int> &anteile)
{
    // The cast holds because the constructor installs a ReihenLayout and nothing in this class
    // replaces it.
    static_cast<ReihenLayout *>(layout())->setzeAnteile(anteile);
}

void Reihe::setzeUmbruch(int abBreite, int luecke)
{
    static_cast<ReihenLayout *>(layout())->setzeUmbruch(abBreite, luecke);
}

bool Reihe::nebeneinander() const
{
    // ordne makes the same comparison to choose between row and stack; the two must stay in step.
    return width() >= static_cast<ReihenLayout *>(layout())->abBreite();
}

} // namespace quorvel
