#pragma once

#include "support/apitest.h"
#include "support/fakeserver.h"

namespace quorvel::test {

// A repository over a fake server of its own, for the tests of its routes.
//
//     RepoUmgebung<KundenRepository> u;
//     u.server.route("GET", "/api/v1/kunden", FakeServer::Antwort::json(R"({"kunden":[]})"));
//     warteAuf(u.repo.liste(1, false, {}));
template<class Repository>
struct RepoUmgebung
{
    FakeServer server;
    ApiZugang zugang{server};
    Repository repo{zugang.client};
};

} // namespace quorvel::test
