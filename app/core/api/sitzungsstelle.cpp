/*
 * Creates the two session places in their empty state: no account yet, and a SitzungsEnde whose
 * melde does nothing until setze registers a callback.
 */
#include "sitzungsstelle.h"

namespace quorvel {

const StateProvider<std::optional<Konto>> kontoProvider(QStringLiteral("konto"),
                                                         [](Ref &) { return std::optional<Konto>(); });

const Provider<std::shared_ptr<SitzungsEnde>> sitzungsEndeProvider(QStringLiteral("sitzungsEnde"),
                                                                   [](Ref &) { return std::make_shared<SitzungsEnde>(); });

} // namespace quorvel
