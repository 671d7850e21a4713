#pragma once

#include <QCheckBox>

#include <functional>

namespace quorvel {

// A check box with its label in one dense row. It switches itself on a click, Space or Return
// and reports the new state to `onChanged`; `setzeAn` changes it without a report. While the
// keyboard moves the focus, a ring surrounds the box. Assistive technology sees a check box
// named by its label.
class Haken : public QCheckBox
{
    Q_OBJECT
public:
    Haken(const QString &label, bool an, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    void setzeAn(bool an);
    bool an() const { return isChecked(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool hitButton(const QPoint &punkt) const override;

private:
    // Room around the box for the ring.
    static constexpr int rand = 3;

    std::function<void(bool)> m_onChanged;
};

} // namespace quorvel
