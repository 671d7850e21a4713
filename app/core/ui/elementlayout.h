#pragma once

#include <QLayout>
#include <QList>

namespace quorvel {

// The bookkeeping every layout of the kit shares: its items in the order they were added, owned
// by the layout. A layout derived from it only measures and places them.
class ElementLayout : public QLayout
{
public:
    using QLayout::QLayout;
    ~ElementLayout() override
    {
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem *takeAt(int i) override
    {
        if (i < 0 || i >= m_items.size())
            return nullptr;
        return m_items.takeAt(i);
    }

protected:
    QList<QLayoutItem *> m_items;
};

} // namespace quorvel
