#pragma once

#include <QCheckBox>

#include <functional>

namespace quorvel {

// A check box with its label in one dense row. It switches itself on a click, Space or Return
// and reports the new state to `onChanged`; `setzeAn` changes it without a report. While the
// keyboard moves the focus, a ring surrounds the box. Assistive technology sees a check box
// named by its label. The label stays on one line (as in table cells) unless `setzeUmbruch`
// lets it wrap in a narrow column.
class Haken : public QCheckBox
{
    Q_OBJECT
public:
    Haken(const QString &label, bool an, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    void setzeAn(bool an);
    bool an() const { return isChecked(); }

    // With `umbrechen` the label wraps at the width the layout gives (the box stays beside the
    // first line) instead of widening the column; without it (the default) it keeps one line.
    void setzeUmbruch(bool umbrechen);
    bool umbricht() const { return m_umbruch; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_umbruch; }
    int heightForWidth(int breite) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool hitButton(const QPoint &punkt) const override;

private:
    // Room around the box for the ring.
    static constexpr int rand = 3;

    // Where the label starts, from the left edge.
    int textAnfang() const;

    std::function<void(bool)> m_onChanged;
    bool m_umbruch = false;
};

} // namespace quorvel
