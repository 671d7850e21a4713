#pragma once

#include <QAbstractButton>

#include <functional>

namespace quorvel {

// A small icon button inside the right edge of a field (remove a date, show a password, open a
// list): a 28 × 28 tap area with the icon at 17 px, the tooltip on hover, and 2 px free at its
// right.
class FeldRandKnopf : public QAbstractButton
{
    Q_OBJECT
public:
    FeldRandKnopf(const QIcon &icon, const QString &tooltip, std::function<void()> onTap, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {30, 28}; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *e) override;

private:
    std::function<void()> m_onTap;
};

} // namespace quorvel
