/*
 * Starts without a title of its own and drops a set one at every notice from the navigation state.
 */
#include "seitentitel.h"

#include "navigationcontroller.h"

namespace quorvel {

const NotifierProvider<SeitenTitel> seitenTitelProvider{QStringLiteral("seitenTitel")};

std::optional<QString> SeitenTitel::build(Ref ref)
{
    ref.listen(navigationProvider, [this](const NavigationsStand &) { setState(std::nullopt); });
    return std::nullopt;
}

} // namespace quorvel
