#pragma once

#include <QList>

#include <typeinfo>

class QWidget;

namespace quorvel {

// A long list refills a row that scrolled away for a row that comes into view instead of
// building a new one: the list builds the new row as always, but only as a twin that is never
// shown, and the old row takes over what the twin shows where both are made of the same parts.
// The old row is polished, shown and known to assistive technology already; the twin goes
// without having cost any of that.
//
// Plain containers (a QWidget with a layout) and labels take part as they are. A widget class
// with state of its own takes part by implementing this interface; any other class keeps the
// row from being refilled (it is built anew then).
class Nachfuellbar
{
public:
    virtual ~Nachfuellbar() = default;
    // Whether this widget can show what `zwilling`, a widget of the same class, shows. Parts
    // (child widgets) are compared by the caller. A class answers only for itself: a subclass
    // with state of its own answers no (typeid), unless it takes part itself.
    virtual bool passtZu(const QWidget *zwilling) const = 0;
    // Takes over what the twin shows; the parts are taken over by the caller.
    virtual void uebernimm(QWidget *zwilling) = 0;
};

namespace nachfuellen {

// Whether `alt` can show what `neu` shows: both of the same classes and parts, laid out alike,
// down to the last part.
bool passt(const QWidget *alt, const QWidget *neu);
// Makes `alt` show what `neu` shows, as `neu` would when built anew: texts, actions, names,
// keys (objectName) and accessible names. Only after passt(alt, neu).
void uebernimm(QWidget *alt, QWidget *neu);
// The direct child widgets of `w`, in order.
QList<QWidget *> teile(const QWidget *w);

} // namespace nachfuellen

} // namespace quorvel
