#pragma once

namespace quorvel {

// German locale and Qt's own texts in German. Called once at start (and by the tests), after
// the QApplication exists.
void richteSpracheEin();

} // namespace quorvel
