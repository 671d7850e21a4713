#pragma once

#include "verwaltung_werte.h"

#include <QString>

namespace quorvel {

// The label of a role code ("admin" → "Administrator"); a code the table lacks as it is.
QString rollenLabel(const QString &rolle);

// The five built-in roles with their labels, for a server that sends none.
TextPaare eingebauteRollen();
// What each built-in role may do, for a server that sends no descriptions.
TextPaare eingebauteRollenTexte();

} // namespace quorvel
