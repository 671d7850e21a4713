#pragma once

namespace quorvel::test {

// German locale, Qt's German texts and the app's font, as the running app has them.
void richteTestumgebungEin();

} // namespace quorvel::test
