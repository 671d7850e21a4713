/*
 * Collects route functions registered during static initialisation, in a list built on first use,
 * and applies them to a server.
 */
#include "demorouten.h"

namespace quorvel::test {

std::vector<DemoRouten> &demoRegister()
{
    static std::vector<DemoRouten> routen;
    return routen;
}

void richteDemoEin(FakeServer &server)
{
    for (const DemoRouten routen : demoRegister())
        routen(server);
}

} // namespace quorvel::test
