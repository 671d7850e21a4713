#pragma once

#include "core/json/jsonwert.h"

#include <QString>

#include <optional>

namespace quorvel {

// The availability of one article over a period, as the server reports it with a positions
// list (one per article id) and with the article's own pages. Every field is read tolerantly;
// missing counts stay absent, so that "no figure" is never mistaken for 0.
struct Verfuegbarkeit
{
    bool unlimited = false;
    JsonObjekt days; // "YYYY-MM-DD" → the day's figures, in the server's order
    std::optional<qint64> stock;
    std::optional<qint64> free;
    std::optional<qint64> freeHard;
    std::optional<QString> worstDay;
    std::optional<qint64> subhireStock;
    std::optional<qint64> subhireFree;
    std::optional<QString> subhireWorstDay;

    static Verfuegbarkeit fromJson(const JsonWert &json);
};

} // namespace quorvel
