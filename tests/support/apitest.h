#pragma once

#include "core/api/apiclient.h"
#include "core/providers/provider.h"
#include "core/storage/schluesselbund.h"
#include "core/storage/serverspeicher.h"
#include "core/storage/tokenstorage.h"

#include <QSslCertificate>

#include <functional>
#include <memory>

namespace quorvel::test {

class FakeServer;

// The app's road to a fake server: an in-memory keychain in which the server is the chosen one
// and the issuer of `token`, the stores over it, and a client that trusts the server's CA.
//
//     FakeServer server;
//     ApiZugang zugang(server);
//     zugang.ueberschreibe(container);     // repositories built in `container` use it
//     warteAuf(zugang.client->get(QStringLiteral("/auth/me")));
//     QCOMPARE(server.letzteAnfrage().header("Authorization"), "Bearer t0k");
class ApiZugang
{
public:
    explicit ApiZugang(const FakeServer &server, const QString &token = QStringLiteral("t0k"));
    // Any address (a StummerServer's, a closed port) with the CAs to trust.
    ApiZugang(const QString &serverAdresse, const QList<QSslCertificate> &cas, const QString &token = QStringLiteral("t0k"));
    ApiZugang(const ApiZugang &) = delete;
    ApiZugang &operator=(const ApiZugang &) = delete;

    // Overrides the keychain, the two stores and the client in `container`.
    void ueberschreibe(ProviderContainer &container) const;

    // Sends one more request to `server` and waits for its answer. Qt reports the progress of
    // all requests from one network thread, in order: afterwards every report about requests
    // sent before (head and body out) has arrived, so a test may move the FakeUhr.
    void nachziehen(FakeServer &server) const;

    std::shared_ptr<SpeicherSchluesselbund> schluesselbund;
    std::shared_ptr<ServerSpeicher> serverSpeicher;
    std::shared_ptr<TokenStorage> tokenStorage;
    std::shared_ptr<ApiClient> client;

    // How often the client reported an HTTP 401, and what else should happen then.
    int abgemeldet = 0;
    std::function<void()> beiAbmeldung;
};

} // namespace quorvel::test
