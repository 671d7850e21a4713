/*
 * Builds an API client over one in-memory keychain that already holds the address and the token,
 * and puts the same shared objects into a container, so that a test sees what the code under it
 * stores.
 */
#include "apitest.h"

#include "core/api/api_providers.h"
#include "core/storage/storage_providers.h"
#include "support/fakeserver.h"
#include "support/testzertifikate.h"
#include "support/warte.h"

namespace quorvel::test {

ApiZugang::ApiZugang(const FakeServer &server, const QString &token)
    : ApiZugang(server.adresse(), server.caZertifikate(), token)
{
}

ApiZugang::ApiZugang(const QString &serverAdresse, const QList<QSslCertificate> &cas, const QString &token)
    : schluesselbund(std::make_shared<SpeicherSchluesselbund>()),
      serverSpeicher(std::make_shared<ServerSpeicher>(schluesselbund)),
      tokenStorage(std::make_shared<TokenStorage>(schluesselbund))
{
    schluesselbund->setze(ServerSpeicher::serverEintrag, serverAdresse);
    schluesselbund->setze(ServerSpeicher::tokenServerEintrag, serverAdresse);
    schluesselbund->setze(ServerSpeicher::bestaetigtEintrag, serverAdresse);
    // An empty token leaves the entry out, which gives a client without a sign-in.
    if (!token.isEmpty())
        schluesselbund->setze(TokenStorage::eintrag, token);
    // Captures this object, so its address has to stay the same while the client may call back;
    // the header deletes copying.
    auto abmelden = [this] {
        ++abgemeldet;
        if (beiAbmeldung)
            beiAbmeldung();
    };
    client = std::make_shared<ApiClient>(abmelden, tokenStorage, serverSpeicher, alsPem(cas));
}

void ApiZugang::ueberschreibe(ProviderContainer &container) const
{
    container.ueberschreibe(schluesselbundProvider, std::shared_ptr<Schluesselbund>(schluesselbund));
    container.ueberschreibe(serverSpeicherProvider, serverSpeicher);
    container.ueberschreibe(tokenStorageProvider, tokenStorage);
    container.ueberschreibe(apiClientProvider, client);
}

void ApiZugang::nachziehen(FakeServer &server) const
{
    // The route has to exist before the request goes out.
    server.route("GET", QStringLiteral("/api/v1/test-nachzug"), FakeServer::Antwort::json("{}"));
    warteAuf(client->get(QStringLiteral("/test-nachzug")));
}

} // namespace quorvel::test
