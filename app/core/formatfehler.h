#pragma once

#include <QString>

#include <stdexcept>

namespace quorvel {

// A text that should have been an address, a number, a date or JSON is none; also a required
// field (an id) that is missing. Distinct from the HTTP client's errors.
class FormatFehler : public std::runtime_error
{
public:
    explicit FormatFehler(const QString &text) : std::runtime_error(text.toStdString()), text(text) {}
    QString text;
};

} // namespace quorvel
