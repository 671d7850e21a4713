#pragma once

#include "core/json/jsonwert.h"

#include <QString>

#include <optional>

namespace quorvel {

// A trade: the coarse kind of work by which crew is picked and to which a freelancer attaches
// his day rate. Reading fails only for a missing or unusable "id".
struct Gewerk
{
    qint64 id = 0;
    QString name; // "(ohne Namen)" when the server sends none
    qint64 sortOrder = 0;
    bool isActive = false; // offered for selection
    std::optional<qint64> anzahl; // freelancers who have it; absent when the server does not say

    static Gewerk fromJson(const JsonWert &json);
};

// A skill: a fine ability that the firm rates per freelancer. The same five fields as a trade,
// read the same way.
struct Skill
{
    qint64 id = 0;
    QString name;
    qint64 sortOrder = 0;
    bool isActive = false;
    std::optional<qint64> anzahl;

    static Skill fromJson(const JsonWert &json);
};

} // namespace quorvel
