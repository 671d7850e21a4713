#pragma once

namespace quorvel::cursorruhe {

// Ten seconds without input.
constexpr int ruheNachMs = 10000;

// The text cursor of a focused field blinks while the user works and stands still, visible,
// once nothing was typed or clicked for `ruheNachMs`, as desktops do: a window left alone with
// the focus in a field would otherwise wake the processor twice a second for nothing. The next
// key, click or input-method text lets it blink again. Called once at start, with the theme.
void installiere();

} // namespace quorvel::cursorruhe
