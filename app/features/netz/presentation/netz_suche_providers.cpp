#include "netz_suche_providers.h"

namespace quorvel {

const FutureProvider<bool> netzSucheDaProvider{
    QStringLiteral("netzSucheDa"), [](Ref) -> QCoro::Task<bool> { co_return false; }, {.autoDispose = true}};

const NotifierProvider<NetzSucheVorgabeController> netzSucheVorgabeProvider{QStringLiteral("netzSucheVorgabe")};

} // namespace quorvel
