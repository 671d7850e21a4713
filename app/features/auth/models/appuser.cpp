/*
 * Reads the signed-in user and answers questions about rights. An absent list and an empty one
 * differ throughout: darf() allows everything without a list, while an empty one grants nothing,
 * even to an admin.
 */
#include "appuser.h"

#include "core/parse.h"

namespace quorvel {

AppUser AppUser::fromJson(const JsonWert &json)
{
    AppUser user;
    user.id = parse::requireInt(json["id"], QStringLiteral("id"));
    user.name = parse::asText(json["name"]).value_or(QString());
    user.role = parse::asText(json["role"]);
    const JsonWert &rechte = json["rechte"];
    if (rechte.isList()) {
        QStringList liste;
        liste.reserve(rechte.size());
        for (const JsonWert &recht : rechte.toList())
            liste.append(recht.alsText());
        user.rechte = std::move(liste);
    }
    return user;
}

bool AppUser::nurLesen() const
{
    if (!rechte)
        return false;
    for (const QString &recht : *rechte) {
        if (!recht.endsWith(QLatin1String(".view")))
            return false;
    }
    return true;
}

bool AppUser::darf(const QString &recht) const
{
    if (!rechte)
        return true;
    // An admin with "projects.view" and "projects.edit" may do everything; one with
    // "projects.view" alone gets just that.
    if (role == QLatin1String("admin") && !nurLesen())
        return true;
    return rechte->contains(recht);
}

// Without a list the answer is no, the opposite of darf().
bool AppUser::serverKennt(const QString &recht) const
{
    return rechte && rechte->contains(recht);
}

} // namespace quorvel
