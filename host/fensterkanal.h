#pragma once

namespace quorvel::host {

class MainWindow;

// The host end of the window channel "quorvel/fenster". The handler holds the window weakly:
// once it is gone, every method answers an empty success and does nothing.
void richteFensterKanalEin(MainWindow &fenster);

} // namespace quorvel::host
