#pragma once

namespace quorvel {

// German locale, Qt's own texts in German, and the app's font. Called once at start (and by
// the tests), after the QApplication exists.
void richteSpracheEin();

} // namespace quorvel
