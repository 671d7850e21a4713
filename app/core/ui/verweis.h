#pragma once

#include "knopf.h"

#include <QLabel>

#include <functional>

namespace quorvel {

// A text link in the primary colour, underlined while the pointer is over it. Without `onTap`
// it shows no hand cursor and does nothing.
class Verweis : public QLabel
{
    Q_OBJECT
public:
    Verweis(const QString &text, std::function<void()> onTap, KnopfEnde ende = KnopfEnde::ohne,
            qreal schriftgroesse = 14, QWidget *parent = nullptr);

    void setzeAktion(std::function<void()> onTap);

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void setzeUnterstrichen(bool an);

    std::function<void()> m_onTap;
};

} // namespace quorvel
