#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

struct StundenBalkenParameter
{
    std::optional<int> von = {}; // minutes after midnight, 0 … 1440
    std::optional<int> bis = {};
    // Every new range while the user drags: start and end, unsorted (a start after the end runs
    // over midnight).
    std::function<void(int, int)> onChanged = {};
    bool aktiv = true;
};

// One day of 24 hours as a thin bar with hour ticks, marking the range `von` to `bis`; a range
// over midnight is drawn in two pieces. Dragging across the bar draws a new range in steps of
// 15 minutes, from where the drag started to where the pointer is.
class StundenBalken : public QWidget
{
    Q_OBJECT
public:
    explicit StundenBalken(StundenBalkenParameter parameter, QWidget *parent = nullptr);

    void setze(std::optional<int> von, std::optional<int> bis);
    void setzeAktiv(bool aktiv);

    // The minute under x on a bar `breite` wide, in steps of 15, within 0 … 1440.
    static int minutenAn(double x, double breite);
    // The painted pieces of a range, as (start, end) minutes.
    static QList<std::pair<int, int>> stuecke(std::optional<int> von, std::optional<int> bis);

    QSize sizeHint() const override { return {240, 26}; }
    QSize minimumSizeHint() const override { return {48, 26}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    StundenBalkenParameter m_p;
    std::optional<double> m_druckX; // where the button went down
    std::optional<int> m_anker; // the minute where the running drag started
};

} // namespace quorvel
