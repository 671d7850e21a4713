#pragma once

#include <QRgb>
#include <QWidget>

#include <functional>

class QPainter;

namespace quorvel {

// A small painted control that answers the pointer: it redraws when the pointer enters or
// leaves it and runs its action when a left click is released inside it. Subclasses paint
// themselves and ask `hover()`; a disabled one takes no clicks.
class Klickflaeche : public QWidget
{
public:
    explicit Klickflaeche(std::function<void()> onKlick, QWidget *parent = nullptr);

    void setzeAktion(std::function<void()> onKlick) { m_onKlick = std::move(onKlick); }

protected:
    bool hover() const { return isEnabled() && underMouse(); }
    // Under the pointer: the rounded ground in colour `grund` that such controls show.
    void malHoverGrund(QPainter &p, QRgb grund) const;

    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void()> m_onKlick;
};

} // namespace quorvel
