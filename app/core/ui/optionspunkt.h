#pragma once

#include "klickflaeche.h"

namespace quorvel {

// One entry of a group of choices of which one holds (a radio button): a ring, filled while
// it is the chosen one, and its text. It does not choose itself: a click or Space runs the
// action, and the screen sets `gewaehlt`. Assistive technology reads a radio button, checked
// while chosen.
class Optionspunkt : public Klickflaeche
{
    Q_OBJECT
public:
    Optionspunkt(const QString &text, bool gewaehlt, std::function<void()> onWahl, QWidget *parent = nullptr);

    void setzeGewaehlt(bool gewaehlt) { setzeAktuell(gewaehlt); }
    bool gewaehlt() const { return aktuell(); }
    const QString &text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
};

} // namespace quorvel
