#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace quorvel {

// Whose positions an editor edits: a project's own (`nachtrag` absent) or a change order's.
struct PositionenQuelle
{
    qint64 projekt = 0;
    std::optional<qint64> nachtrag;

    // "PositionenQuelle(Projekt 12)", "PositionenQuelle(Projekt 12, Nachtrag 3)".
    QString alsText() const;

    friend bool operator==(const PositionenQuelle &, const PositionenQuelle &) = default;
};

size_t qHash(const PositionenQuelle &quelle, size_t seed = 0) noexcept;

} // namespace quorvel
