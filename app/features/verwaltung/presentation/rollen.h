#pragma once

#include <QString>

namespace quorvel {

// The label of a role code ("admin" → "Administrator"); a code the table lacks as it is.
QString rollenLabel(const QString &rolle);

} // namespace quorvel
