#pragma once

#include <QString>

#include <optional>

namespace quorvel {

// A pre-fill of the network search form, left by the search mark of a short position.
struct NetzSucheVorgabe
{
    QString worte = {};
    QString von = {}; // ISO date
    QString bis = {};
    std::optional<qint64> menge = {};
    qint64 projektId = 0;
    qint64 positionId = 0;
};

} // namespace quorvel
