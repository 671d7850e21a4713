#pragma once

#include "core/providers/provider.h"

#include <QCoro/QCoroTask>

namespace quorvel::projekt_oeffnen {

// Opens a project together with its tab, from anywhere: asks the leave guard first (and stops
// when the page is kept), waits for the project's detail and opens its tab, remembers it as
// recently opened and shows its last page. When the detail cannot be loaded, the project's page
// is shown without a tab and reports the failure itself. Never fails.
QCoro::Task<> oeffneProjektMitKarte(ProviderContainer &container, qint64 projektId);

} // namespace quorvel::projekt_oeffnen
