#pragma once

#include "core/providers/provider.h"

#include <QHashFunctions>
#include <QString>

namespace quorvel {

// The filter of the project list.
struct ProjektFilter
{
    QString suche;                          // trimmed; empty: no search
    QString status = QStringLiteral("offen"); // "offen", empty (all) or one status code
    qint64 seite = 1;                         // 1 or more

    // The given fields replaced, the others kept, always on page 1.
    ProjektFilter copyWith(std::optional<QString> status = std::nullopt,
                           std::optional<QString> suche = std::nullopt) const;

    friend bool operator==(const ProjektFilter &, const ProjektFilter &) = default;
    friend size_t qHash(const ProjektFilter &filter, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, filter.suche, filter.status, filter.seite);
    }
};

// The filter of the project list for the run. It survives leaving the list and starts afresh
// when the user signs in to another server. Each change returns the new filter.
class ProjektFilterController final : public Notifier<ProjektFilter>
{
public:
    ProjektFilter build(Ref ref) override;

    // A new search text, on page 1.
    ProjektFilter setSuche(const QString &suche);
    // A new status filter, on page 1.
    ProjektFilter setStatus(const QString &status);
    // Another page of the same filter; below 1 counts as 1.
    ProjektFilter setSeite(qint64 seite);

private:
    ProjektFilter setze(ProjektFilter filter);
};

} // namespace quorvel
