#pragma once

#include "core/providers/provider.h"

namespace quorvel {

// Counts the switches to another server in this run. Providers whose data belongs to one
// server watch it and start afresh when it changes.
class SitzungZaehler final : public Notifier<int>
{
public:
    int build(Ref) override { return 0; }

    // Returns the current value and raises it by one, which notifies every watcher. Called
    // only when the user switches to another server.
    int neu()
    {
        const int alt = state();
        setState(alt + 1);
        return alt;
    }
};

} // namespace quorvel
