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
    // A hidden friend, so that it never hides the other qHash overloads of the namespace.
    friend size_t qHash(const PositionenQuelle &quelle, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, quelle.projekt, quelle.nachtrag.has_value(), quelle.nachtrag.value_or(0));
    }
};

} // namespace quorvel
