#pragma once

#include <QWidget>

namespace quorvel {

// Two columns of cards that become one on narrow pages: from `abWeite` px of width the left
// column takes the free width and the right one stands `rechtsBreite` px wide beside it,
// `luecke` px apart (18 unless given), both from the top; narrower, the right column stands under the left one at full width.
// While the right column is hidden, the left one takes the whole width.
class ZweiSpalten : public QWidget
{
    Q_OBJECT
public:
    static constexpr int standardLuecke = 18;

    ZweiSpalten(QWidget *links, QWidget *rechts, int abWeite, int rechtsBreite, int luecke = standardLuecke,
                QWidget *parent = nullptr);

    QWidget *links() const { return m_links; }
    QWidget *rechts() const { return m_rechts; }
    // Whether the columns stand side by side at the current width.
    bool nebeneinander() const { return width() >= m_abWeite; }

private:
    QWidget *m_links;
    QWidget *m_rechts;
    int m_abWeite;
};

} // namespace quorvel
