#include "nachtrag_providers.h"

#include "features/belege/presentation/beleg_providers.h"
#include "features/projekte/data/projektwege.h"
#include "features/projekte/presentation/projekt_providers.h"

#include <stdexcept>

namespace quorvel {

const ProviderFamily<std::shared_ptr<PositionenWege>, PositionenQuelle> positionenWegeProvider{
    QStringLiteral("positionenWege"), [](Ref &ref, const PositionenQuelle &quelle) -> std::shared_ptr<PositionenWege> {
        if (quelle.nachtrag)
            throw std::logic_error(("Keine Schreibwege für " + quelle.alsText()).toStdString());
        return std::make_shared<ProjektWege>(ref.watch(projektRepositoryProvider), ref.watch(belegRepositoryProvider),
                                             quelle.projekt);
    }};

} // namespace quorvel
