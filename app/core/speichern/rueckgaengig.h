#pragma once

#include "core/providers/provider.h"

class QWidget;

namespace quorvel::speichern {

// Binds Strg+Z inside `rahmen` (the shell's frame) to undoing the newest saved change of the
// save queue. A focused text field keeps Strg+Z for its own text.
void bindeRueckgaengig(QWidget *rahmen, ProviderContainer &container = ProviderContainer::aktuell());

} // namespace quorvel::speichern
