#pragma once

#include "core/providers/provider.h"

namespace quorvel::aufgaben_karten {

// After a task write: the project's tasks and its detail, whose side column lists the next
// tasks.
void aufgabenNeuLaden(ProviderContainer &container, qint64 projektId);

} // namespace quorvel::aufgaben_karten
