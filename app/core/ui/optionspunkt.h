#pragma once

#include "klickflaeche.h"

namespace quorvel {

// One entry of a group of choices of which one holds (a radio button): a ring, filled while
// it is the chosen one, and its text. It does not choose itself: a click or Space runs the
// action, and the screen sets `gewaehlt`. Assistive technology reads a radio button, checked
// while chosen. Its text stays on one line unless `setzeUmbruch` lets it wrap in a narrow column.
class Optionspunkt : public Klickflaeche
{
    Q_OBJECT
public:
    Optionspunkt(const QString &text, bool gewaehlt, std::function<void()> onWahl, QWidget *parent = nullptr);

    void setzeGewaehlt(bool gewaehlt) { setzeAktuell(gewaehlt); }
    bool gewaehlt() const { return aktuell(); }
    const QString &text() const { return m_text; }

    // With `umbrechen` the text wraps at the width the layout gives (the ring stays beside the
    // first line) instead of widening the column; without it (the default) it keeps one line.
    void setzeUmbruch(bool umbrechen);
    bool umbricht() const { return m_umbruch; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_umbruch; }
    int heightForWidth(int breite) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // The text's room at a width of `breite`.
    QRect textRaum(int breite, int hoehe) const;

    QString m_text;
    bool m_umbruch = false;
};

} // namespace quorvel
