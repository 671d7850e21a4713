#pragma once

#include "klickflaeche.h"
#include "marke.h"

#include <functional>

namespace quorvel {

// A pill in the colours of its kind that may lead somewhere (the points of a traffic light):
// with an action it takes the pointer and the keyboard like a button, and its tooltip says
// where it leads; without one it is a plain pill that no Tab stops at.
class MarkenChip : public Klickflaeche
{
    Q_OBJECT
public:
    MarkenChip(const QString &text, MarkenArt art, std::function<void()> onTap = {}, const QString &tooltip = {},
               QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    // Another type size (weight 500) and inner space than the traffic light's points.
    void setzeMasse(qreal schrift, int innenH, int innenV);
    MarkenArt art() const { return m_art; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    MarkenArt m_art;
    int m_innenH = 10;
    int m_innenV = 4;
};

} // namespace quorvel
