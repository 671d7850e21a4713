#include "testumgebung.h"

#include "core/anwendung.h"

namespace quorvel::test {

void richteTestumgebungEin()
{
    richteSpracheEin();
}

} // namespace quorvel::test
