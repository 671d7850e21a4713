#pragma once

#include "apitest.h"

#include "core/providers/provider.h"

#include <QByteArray>

namespace quorvel::test {

class FakeServer;

// A signed-in session of the app against a fake server, for tests of screens: the keychain,
// stores and client of ApiZugang in `container`, an HTTP 401 ending the session as in the app,
// and the session restored from the stored token with the user that "/auth/me" sends.
//
//     FakeServer server;
//     ProviderContainer container;
//     Sitzung sitzung(server, container);
//     QVERIFY(sitzung.meldeAn(R"({"id":1,"role":"lager","rechte":["projects.view"]})"));
class Sitzung
{
public:
    Sitzung(FakeServer &server, ProviderContainer &container);

    // Makes "/auth/me" answer with `user` (a JSON object).
    void nutzer(const QByteArray &user);
    // Signs in as `user`; false when the session did not become authenticated.
    bool meldeAn(const QByteArray &user);
    // Reloads the user and its rights from "/auth/me", which now sends `user`.
    void ladeNutzerNeu(const QByteArray &user);

    ApiZugang zugang;

private:
    FakeServer &m_server;
    ProviderContainer &m_container;
};

} // namespace quorvel::test
