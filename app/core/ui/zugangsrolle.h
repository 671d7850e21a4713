#pragma once

#include <QAccessible>

class QWidget;

namespace quorvel {

// Gives a plain widget a role for assistive technology. Without one Qt presents it as a client
// area, which desktops read as a nameless "filler"; its name stays its accessibleName. Call it
// before the widget is first asked about (in its constructor).
void setzeZugangsRolle(QWidget *widget, QAccessible::Role rolle);

} // namespace quorvel
