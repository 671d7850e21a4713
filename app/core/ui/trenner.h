#pragma once

#include <QWidget>

namespace quorvel {

// A divider: a 1 px rule across the width, in the middle of its height.
class Trenner : public QWidget
{
    Q_OBJECT
public:
    explicit Trenner(int hoehe = 17, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace quorvel
