#include "aufgaben_karten.h"

#include "features/projekte/presentation/projekt_providers.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"

namespace quorvel::aufgaben_karten {

void aufgabenNeuLaden(ProviderContainer &container, qint64 projektId)
{
    container.invalidate(aufgabenProvider(projektId));
    container.invalidate(projektDetailProvider(projektId));
}

} // namespace quorvel::aufgaben_karten
