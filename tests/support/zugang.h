#pragma once

#include <QStringList>

class QWidget;

namespace quorvel::test {

// The stops of the Tab key in `wurzel` (itself included) that assistive technology cannot tell
// apart: without an accessible name, or with a role that says nothing (none, or the client area
// that desktops read as "filler").
// Each as "<object name or class>: <what is missing>"; empty when every stop is named.
QStringList stummeStopps(QWidget *wurzel);

} // namespace quorvel::test
