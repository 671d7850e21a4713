/*
 * Caps the width of a single child through a layout that measures and places it at the same
 * limited width.
 */
#include "breitengrenze.h"

#include <QLayout>
#include <QWidgetItem>

namespace quorvel {

namespace {

class GrenzLayout final : public QLayout
{
public:
    GrenzLayout(int hoechstens, QWidget *parent) : QLayout(parent), m_hoechstens(hoechstens) {}
    ~GrenzLayout() override { delete m_item; }

    // Holds one item: a second one replaces the first. The replaced item is deleted, but not its
    // widget.
    void addItem(QLayoutItem *item) override
    {
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem *itemAt(int i) const override { return i == 0 ? m_item : nullptr; }
    QLayoutItem *takeAt(int i) override { return i == 0 ? std::exchange(m_item, nullptr) : nullptr; }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return m_item && m_item->hasHeightForWidth(); }
    // Needs an item; hasHeightForWidth answers false without one. With a limit of 600, a width of
    // 900 is measured at 600, as setGeometry will place it.
    int heightForWidth(int breite) const override { return m_item->heightForWidth(std::min(breite, m_hoechstens)); }
    QSize sizeHint() const override
    {
        if (!m_item)
            return {};
        const int breite = std::min(m_item->sizeHint().width(), m_hoechstens);
        return {breite, hasHeightForWidth() ? heightForWidth(breite) : m_item->sizeHint().height()};
    }
    // A child with a larger minimum width is still cut to the limit, so it cannot force the holder
    // wider.
    QSize minimumSize() const override { return m_item ? m_item->minimumSize().boundedTo({m_hoechstens, QWIDGETSIZE_MAX}) : QSize(); }

    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        if (m_item)
            m_item->setGeometry(QRect(r.topLeft(), QSize(std::min(r.width(), m_hoechstens), r.height())));
    }

private:
    QLayoutItem *m_item = nullptr;
    int m_hoechstens;
};

} // namespace

BreitenGrenze::BreitenGrenze(QWidget *kind, int hoechstens, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    auto *layout = new GrenzLayout(hoechstens, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kind);
}

} // namespace quorvel
