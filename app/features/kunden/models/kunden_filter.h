#pragma once

#include <QString>

namespace quorvel {

// What a customer or supplier list shows: the page, whether deactivated records are shown, and
// the search text. The list page replaces it as a whole with every change.
struct KundenFilter
{
    qint64 seite = 1;
    bool stillgelegte = false;
    QString suche = {};

    friend bool operator==(const KundenFilter &, const KundenFilter &) = default;
};

} // namespace quorvel
