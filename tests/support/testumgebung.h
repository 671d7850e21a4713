#pragma once

namespace quorvel::test {

// German locale, Qt's German texts and the theme, as the running app has them.
void richteTestumgebungEin();

} // namespace quorvel::test
