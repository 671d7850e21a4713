#pragma once

#include "features/projekte/data/projektrepository.h"
#include "support/apitest.h"
#include "support/fakeserver.h"

namespace quorvel::test {

// A project repository over a fake server of its own, for the tests of its routes.
struct RepoUmgebung
{
    FakeServer server;
    ApiZugang zugang{server};
    ProjektRepository repo{zugang.client};
};

} // namespace quorvel::test
