#pragma once

#include <QAbstractButton>

#include <functional>

namespace quorvel {

// A toggle chip. It does not switch itself: a tap runs `onTap`, and the screen sets `an`.
// Assistive technology sees a button whose toggled state is `an`.
class SchalterChip : public QAbstractButton
{
    Q_OBJECT
public:
    SchalterChip(const QString &text, bool an, std::function<void()> onTap, QWidget *parent = nullptr);

    void setzeAn(bool an);
    bool an() const { return isChecked(); }
    // The small chip of lists inside panels: 28 px high, 12.5 px text.
    void setzeKlein(bool klein);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void nextCheckState() override {}
    bool event(QEvent *e) override;

private:
    qreal schriftgroesse() const { return m_klein ? 12.5 : 13; }

    std::function<void()> m_onTap;
    bool m_klein = false;
};

} // namespace quorvel
