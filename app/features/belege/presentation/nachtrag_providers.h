#pragma once

#include "core/providers/provider.h"
#include "features/projekte/data/positionenwege.h"
#include "features/projekte/models/positionenquelle.h"

#include <memory>

namespace quorvel {

// The positions writes of a list, by whose list it is: for a project's own positions a
// ProjektWege over the project and document repositories. Kept for the run and made anew with
// the client. The writes of a change order's positions are not offered yet: asking for them
// fails with std::logic_error.
extern const ProviderFamily<std::shared_ptr<PositionenWege>, PositionenQuelle> positionenWegeProvider;

} // namespace quorvel
