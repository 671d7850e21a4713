#pragma once

#include "anmeldestelle.h"

#include "core/providers/provider.h"

#include <functional>
#include <memory>

namespace quorvel {

// How the shortcut Strg+O reaches the project picker: the picker button registers the action
// that opens it when it starts and removes it when it ends (only while it is still its own).
class ProjektWaehlerBefehl : public AnmeldeStelle<std::function<void()>>
{
public:
    // Opens the picker as if by the shortcut; false when no picker has registered.
    bool oeffnen() const;
};

// The one holder of the run.
extern const Provider<std::shared_ptr<ProjektWaehlerBefehl>> projektWaehlerBefehlProvider;

} // namespace quorvel
