#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace quorvel {

// Where the keyboard focus goes when the focused control `weg` is hidden or disabled: the control
// Tab reaches next after it (wrapping around) in the smallest still shown part around it (its
// card, then its page), up to `grenze`; nullptr when there is none.
QWidget *fokusErsatz(QWidget *weg, QWidget *grenze);

// Marks the area a page's focus keeps to (the shell's page area, an async view): looking for a
// control near a lost focus goes no further up than such an area.
void setzeFokusGrenze(QWidget *bereich);
// The nearest such area around `w`, or its window.
QWidget *fokusGrenze(QWidget *w);

// When the focused control inside `bereich` is being hidden or disabled, Qt hands the focus to the
// next control of the whole window, which may lie far outside (the sidebar). Called first in
// focusNextPrevChild of `bereich`, this keeps it inside: on the nearest control (fokusErsatz), or,
// when there is none, on `halter` (without one it leaves the move to the parents). False when the
// focus is elsewhere or its control still stands, as for a plain Tab.
// A control that was only disabled (its action runs) takes the focus back when it is enabled
// again, while the focus still stands where it was handed.
bool fokusBleibtIn(QWidget *bereich, QWidget *halter = nullptr);

// Keeps the keyboard focus across an update of the widgets of `bereich` (a refresh, the reload
// after an action). Made before the update, it remembers the focused control when it lies inside
// `bereich`; when it is destroyed after the update and that control went away or was disabled,
// the focus goes to the control that took its place (the same class under the same key) or, when
// there is none, to the nearest control of the same card (looking further up the page, not
// beyond the page's area, when `bereich` holds none). A control the update focused on purpose
// keeps the focus.
class FokusHalter
{
public:
    explicit FokusHalter(QWidget *bereich);
    ~FokusHalter();
    FokusHalter(const FokusHalter &) = delete;
    FokusHalter &operator=(const FokusHalter &) = delete;

private:
    QWidget *nachfolger() const;

    QPointer<QWidget> m_bereich;
    QPointer<QWidget> m_fokus;
    QString m_klasse;
    QString m_schluessel; // the key of the control or of its nearest ancestor with one
    QList<QPointer<QWidget>> m_vorfahren; // nearest first, up to `bereich`
};

} // namespace quorvel
