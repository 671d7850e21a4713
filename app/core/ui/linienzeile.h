#pragma once

#include <QWidget>

namespace quorvel {

// A row of a list under a thin rule (half a pixel in the outline colour) with 6 px above and
// below its content; the content goes into its layout.
class LinienZeile : public QWidget
{
    Q_OBJECT
public:
    explicit LinienZeile(QWidget *parent = nullptr);

    static constexpr int abstand = 6;

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace quorvel
