#pragma once

#include <QWidget>

namespace quorvel {

// Holds its content at most `hoechstens` px wide, at the left, and reports the height the
// content needs at that width (a plain maximum width would let a layout measure the content
// at the full width and then squeeze it).
class BreitenGrenze : public QWidget
{
    Q_OBJECT
public:
    BreitenGrenze(QWidget *kind, int hoechstens, QWidget *parent = nullptr);

    QWidget *kind() const { return m_kind; }

private:
    QWidget *m_kind;
};

} // namespace quorvel
