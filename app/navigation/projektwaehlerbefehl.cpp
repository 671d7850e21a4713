#include "projektwaehlerbefehl.h"

namespace quorvel {

const Provider<std::shared_ptr<ProjektWaehlerBefehl>> projektWaehlerBefehlProvider{
    QStringLiteral("projektWaehlerBefehl"), [](Ref &) { return std::make_shared<ProjektWaehlerBefehl>(); }};

bool ProjektWaehlerBefehl::oeffnen() const
{
    if (!hatAktion())
        return false;
    const auto oeffne = aktion(); // the picker may replace its registration while it opens
    oeffne();
    return true;
}

} // namespace quorvel
