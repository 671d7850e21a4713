#pragma once

#include <QList>

class QWidget;

namespace quorvel {

// Qt adds a widget to the focus chain at the end of its window when it joins the window, so
// controls made later (a button that comes with a right, table rows built while scrolling) are
// reached by Tab after everything else. These put them back where a reader meets them: at their
// place in the widget tree, each parent before its children and children in their order.

// The focusable widgets of `felder`, in this order, at the place of `stelle` in the tree: right
// before the nearest widget after `stelle` that takes the Tab focus (after the nearest one before
// it when `stelle` is the last), or at the start when nothing before it takes the focus.
// `felder` lie inside `stelle`.
void stelleInLesefolge(QWidget *stelle, const QList<QWidget *> &felder);

// The widgets of `wurzel` and below that take the Tab focus, in tree order.
QList<QWidget *> tabFelderIn(QWidget *wurzel);
// The first and the last of them, or nullptr.
QWidget *erstesTabFeldIn(QWidget *wurzel);
QWidget *letztesTabFeldIn(QWidget *wurzel);

// The focusable widgets of `felder`, in this order, right after `vorher` in the focus chain;
// those that follow it there already keep their places.
void stelleNach(QWidget *vorher, const QList<QWidget *> &felder);
// The same, right before `nachher`; the fields lie inside `stelle`.
void stelleVor(QWidget *nachher, QWidget *stelle, const QList<QWidget *> &felder);

} // namespace quorvel
