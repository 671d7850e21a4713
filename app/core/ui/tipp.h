#pragma once

#include <QString>

namespace quorvel {

// A tooltip that shows `text` exactly as it is. Qt takes any tooltip that looks like markup as
// rich text, so a text from outside ("<b>Funk</b>") would lose its angle brackets; this one is
// escaped and marked as rich text, on one line as long as it has no line break.
QString tippKlartext(const QString &text);

// One piece of a rich tooltip: `text` escaped, line breaks kept.
QString tippTeil(const QString &text);

} // namespace quorvel
