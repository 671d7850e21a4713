#include "testumgebung.h"

#include "core/anwendung.h"
#include "core/ui/thema.h"

namespace quorvel::test {

void richteTestumgebungEin()
{
    richteSpracheEin();
    thema::installiere();
}

} // namespace quorvel::test
