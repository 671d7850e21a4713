#pragma once

#include <QString>

namespace quorvel {

// German locale and Qt's own texts in German. Called once at start (and by the tests), after
// the QApplication exists.
void richteSpracheEin();

// The version of the app, as the build gives it.
QString anwendungsVersion();

} // namespace quorvel
