#pragma once

#include "core/providers/provider.h"

namespace quorvel {

// Ticks that make live data reload by itself. Once watched, a tick provider emits 0 after one
// period, 1 after two, and so on, for the whole run; until the first tick it is loading.
// A provider that watches one is computed anew on every tick.

// Every 25 seconds: lists and details that several users edit at once.
extern const StreamProvider<int> pollingTickProvider;
// Every 180 seconds: the heavier overviews.
extern const StreamProvider<int> langsamerTickProvider;

} // namespace quorvel
