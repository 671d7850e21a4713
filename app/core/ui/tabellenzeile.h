#pragma once

#include "nachfuellen.h"
#include "tabelle.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace quorvel {

struct ZellenParameter
{
    bool zahl = false; // figures of equal width
    QString text = {};
    bool fett = false;
    bool rechts = false;
    bool klein = false; // 13 instead of 14 px, grey unless `farbe` says otherwise
    bool einzeilig = false; // one line cut with an ellipsis, the whole text as tooltip
    std::optional<QColor> farbe = {};
    std::function<void()> onTap = {}; // makes the cell a link
};

// The standard text cell of a table row. With `onTap` it is a cell link: blue, underlined under
// the pointer, reachable with Tab, run with Enter or Space, ringed while the keyboard moves the
// focus.
class Zelle : public QWidget, public Nachfuellbar
{
    Q_OBJECT
public:
    explicit Zelle(ZellenParameter parameter, QWidget *parent = nullptr);
    ~Zelle() override;

    QString text() const { return m_p.text; }
    void setzeText(const QString &text);
    bool istLink() const { return bool(m_p.onTap); }
    // The text as it is drawn (cut to the width when `einzeilig`).
    QString gezeigterText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !einzeilig(); }
    int heightForWidth(int breite) const override;

    // Of one form (number, weight, size, one line, colour, link): only text and action differ.
    bool passtZu(const QWidget *zwilling) const override;
    void uebernimm(QWidget *zwilling) override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool event(QEvent *e) override;

private:
    bool einzeilig() const { return m_p.einzeilig || istLink(); }
    qreal zeilenHoehe() const;
    const QList<QString> &zeilen(int breite) const;
    QColor textFarbe() const;
    QRectF textRechteck() const;
    void zeigeRing();

    ZellenParameter m_p;
    QFont m_schrift;
    bool m_hover = false;
    QPointer<QWidget> m_ring;
    // Measured once per text and width: a table measures its rows' cells again and again.
    mutable std::optional<int> m_textBreite;
    mutable std::optional<int> m_mindestBreite;
    mutable std::pair<int, QList<QString>> m_zeilenBei{-1, {}}; // width, the lines the text wraps into
    mutable std::pair<int, QString> m_gezeigtBei{-1, {}}; // width, the text as drawn
};

// A body row of a table: the i-th widget in the i-th column (an empty cell when there are
// fewer widgets; surplus ones are dropped), a rule below. With `onTap` the whole row answers
// clicks with the hand cursor and a hover background, and the keyboard: Tab reaches it (it is
// ringed then), Enter or Space runs `onTap`. Assistive technology hears it as a list item named
// by its accessibleName, or by the texts of its cells when the screen sets none.
//
// A row refilled for other data (Nachfuellbar) takes its twin's action, dimming and what the
// builder hung at the row besides its cells (such as the record it shows); hover and a press
// stay with the data it showed before and are gone.
class TabellenZeile : public QWidget, public Nachfuellbar
{
    Q_OBJECT
public:
    TabellenZeile(QList<Spalte> spalten, const QList<QWidget *> &zellen, std::function<void()> onTap = {},
                  bool gedimmt = false, ZeilenZustand zustand = ZeilenZustand::normal, QWidget *parent = nullptr);

    // Replaces the cells (for a row kept by its key that shows new data).
    void setzeZellen(const QList<QWidget *> &zellen);
    void setzeOnTap(std::function<void()> onTap);
    void setzeGedimmt(bool gedimmt);

    QWidget *zelle(int spalte) const;
    bool hover() const { return m_hover; }
    bool istTippbar() const { return bool(m_onTap); }
    // Runs the row's action as a click does (assistive technology's "press").
    void tippe();
    bool gedimmt() const { return m_gedimmt; }
    const QList<Spalte> &spalten() const;

    bool passtZu(const QWidget *zwilling) const override;
    void uebernimm(QWidget *zwilling) override;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool event(QEvent *e) override;

private:
    void dimmeLabels();

    ZellenLayout *m_layout;
    QList<QWidget *> m_zellen;
    std::function<void()> m_onTap;
    bool m_hover = false;
    bool m_gedrueckt = false;
    bool m_gedimmt = false;
};

} // namespace quorvel
