#pragma once

#include <QList>

class QWidget;

namespace quorvel {

// Whether the Tab key stops at a widget: shown, enabled and taking the focus by Tab.
bool nimmtTabFokus(const QWidget *w);

// The widgets inside `bereiche` at which Tab stops: region after region, inside each in the
// window's focus order. A frame whose parts are made at different times (a page built after its
// sidebar's foot) thus keeps the order in which a reader goes through it.
QList<QWidget *> tabFolge(const QList<QWidget *> &bereiche);

// Moves the focus to the next (or the previous) stop of `folge` after the focused widget,
// wrapping around at the ends; from a widget outside it, to the first (or the last) stop.
// False when `folge` is empty.
bool geheTabFolge(const QList<QWidget *> &folge, bool vor);

} // namespace quorvel
