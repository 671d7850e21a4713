#pragma once

#include <QScrollArea>

namespace quorvel {

// The vertical scroll view of a page: its content as wide as the view, no frame, no sideways
// scrolling. It is no stop of the Tab key: the controls inside are, and the view follows them.
class RollSeite : public QScrollArea
{
    Q_OBJECT
public:
    explicit RollSeite(QWidget *inhalt = nullptr, QWidget *parent = nullptr);
};

} // namespace quorvel
