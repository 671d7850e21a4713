#pragma once

#include <QString>

#include <optional>

namespace quorvel::format {

// A server time written with its zone ("2025-03-07T13:05:09Z", "…+01:00", "…+0100", "…+01"),
// converted to the local time: "07.03.2025 14:05" (with `sekunden` "07.03.2025 14:05:09").
// Absent for a text without a zone, which callers show as the server wrote it.
std::optional<QString> ortszeit(const QString &text, bool sekunden = false);

} // namespace quorvel::format
