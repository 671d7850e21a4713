#pragma once

#include "core/json/jsonwert.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The signed-in user with role and rights. A right is an area, a point and a verb
// ("projects.edit"). Servers without rights management send no list: then everything is allowed.
struct AppUser
{
    qint64 id = 0;
    QString name;
    std::optional<QString> role;
    std::optional<QStringList> rechte;

    // Reads "id" (required: FormatFehler when missing), "name", "role" and "rechte"; a "rechte"
    // that is no list reads as absent. The answer's "email" is not kept.
    static AppUser fromJson(const JsonWert &json);

    // Without a list everything; an "admin" that is not read-only everything; otherwise only
    // what the list names.
    bool darf(const QString &recht) const;
    // Every right of the list ends in ".view"; an empty list counts as read-only, no list not.
    bool nurLesen() const;
    // Whether the server names this right at all (features newer servers offer).
    bool serverKennt(const QString &recht) const;

    friend bool operator==(const AppUser &, const AppUser &) = default;
};

} // namespace quorvel
