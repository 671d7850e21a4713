#pragma once

namespace quorvel::host {

// The program's names as the settings and the desktop see them: organisation, application,
// version and the desktop entry that gives the window its icon and name.
void benenneProgramm();

} // namespace quorvel::host
