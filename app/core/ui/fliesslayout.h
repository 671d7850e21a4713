#pragma once

#include <QLayout>
#include <QList>

namespace quorvel {

// A row that wraps: items left to right, a new line when the width is used up, each line's
// items centred vertically (or standing on the line's bottom edge, for fields with a label
// beside controls without one). An item aligned to the top or bottom (setAlignment) stands there.
// Right-aligned, each line ends at the right edge (a row's buttons).
class FliessLayout : public QLayout
{
public:
    FliessLayout(int abstandWaagrecht, int abstandSenkrecht, QWidget *parent = nullptr);
    ~FliessLayout() override;

    void setzeUntenBuendig(bool unten) { m_unten = unten; }
    void setzeRechtsBuendig(bool rechts) { m_rechts = rechts; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rechteck) override;

private:
    int ordne(const QRect &rechteck, bool nurMessen) const;

    QList<QLayoutItem *> m_items;
    int m_waagrecht;
    int m_senkrecht;
    bool m_unten = false;
    bool m_rechts = false;
};

} // namespace quorvel
