#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quorvel::test {

// Opens the menu of a menu button by a click and gives its entries as "wert|text", with
// "|aus" for a disabled one and "-" for a divider; the menu is closed again.
QStringList menueEintraege(QWidget *knopf);

// Opens the menu of a menu button and chooses the entry `wert`; false when the menu does not
// open or has no such enabled entry (the menu is closed then).
[[nodiscard]] bool waehleImMenue(QWidget *knopf, const QString &wert);

} // namespace quorvel::test
