#pragma once

#include <QString>

// Labels of keyboard shortcuts. Where a Mac shows "⌘", this client (Linux) shows "Strg"; the
// choice is made here and nowhere else.
namespace quorvel::kuerzel {

inline constexpr bool macBeschriftung = false;

// The label for this platform out of its Mac and its other form.
inline QString beschriftung(const QString &mac, const QString &sonst)
{
    return macBeschriftung ? mac : sonst;
}

} // namespace quorvel::kuerzel
