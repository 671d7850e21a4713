#pragma once

#include <QAccessible>
#include <QPointer>
#include <QRgb>
#include <QWidget>

#include "fokusring.h"

#include <functional>
#include <optional>

class QPainter;

namespace quorvel {

// The kit's base of every painted control that the user works: an area, a tab, an arrow, a
// close mark, a text link. It answers the pointer and the keyboard alike: it takes the focus
// with Tab (not with a click, so a click leaves the focus where the user typed), shows the focus
// halo while the keyboard focus is on it, and runs its action on a left click released inside
// it and on Return, Enter or Space. Assistive technology reads its accessible name, its role
// and whether it is the current one of its group (the area or the tab shown). Subclasses paint
// themselves and ask `hervorgehoben()`; a disabled one takes neither clicks nor the focus.
class Klickflaeche : public QWidget
{
    Q_OBJECT
public:
    explicit Klickflaeche(std::function<void()> onKlick, QAccessible::Role rolle = QAccessible::Button,
                          QWidget *parent = nullptr);
    ~Klickflaeche() override;

    void setzeAktion(std::function<void()> onKlick);
    bool hatAktion() const { return bool(m_onKlick); }
    // Runs the action as a click does; nothing while disabled.
    void klicke();

    QAccessible::Role rolle() const { return m_rolle; }
    // The current one of its group: a tab or page tab reads as selected, anything else as
    // checked.
    void setzeAktuell(bool aktuell);
    bool aktuell() const { return m_aktuell; }
    // Whether it is one of a group of which one is the current (once setzeAktuell was called).
    bool inGruppe() const { return m_inGruppe; }
    // A control that opens a panel reads as expanded while the panel is open (once this was
    // called, as collapsed otherwise).
    void setzeAufgeklappt(bool aufgeklappt);
    std::optional<bool> aufgeklappt() const { return m_aufgeklappt; }

    // Whether the focus halo shows (the keyboard focus is on the control).
    bool zeigtFokus() const;

protected:
    // Under the pointer or holding the keyboard focus: the look of a control about to be used.
    bool hervorgehoben() const;
    // While highlighted: the rounded ground in colour `grund` that such controls show.
    void malHoverGrund(QPainter &p, QRgb grund) const;
    // The corner radius of the focus halo's inner edge (the control's own corners).
    void setzeFokusRadius(qreal radius);

    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void zeigeHalo(bool an);
    // Scrolls the nearest scroll view so that the control (with its halo) is seen.
    void zeigeImBild();

    std::function<void()> m_onKlick;
    QAccessible::Role m_rolle;
    bool m_aktuell = false;
    bool m_inGruppe = false;
    std::optional<bool> m_aufgeklappt;
    bool m_zeigerDrauf = false;
    qreal m_fokusRadius;
    QPointer<FokusHalo> m_halo;
};

} // namespace quorvel
