/*
 * Finds the label of a role code by walking a small constant table; the comparison is exact and
 * case-sensitive, so "Admin" matches no entry and comes back unchanged.
 */
#include "rollen.h"

#include <QStringView>

#include <array>
#include <utility>

namespace quorvel {

namespace {
constexpr std::array<std::pair<QStringView, QStringView>, 5> rollenTabelle{{
    {u"admin", u"Administrator"},
    {u"disposition", u"Disposition"},
    {u"buchhaltung", u"Buchhaltung"},
    {u"lager", u"Lager"},
    {u"readonly", u"Nur Lesen"},
}};
} // namespace

QString rollenLabel(const QString &rolle)
{
    for (const auto &[code, label] : rollenTabelle) {
        if (code == rolle)
            return label.toString();
    }
    return rolle;
}

} // namespace quorvel
