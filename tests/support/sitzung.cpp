/*
 * Signs in through the app's own auth controller: the constructor puts the fake access into the
 * container, and reading the controller then starts the restore. The answer for the user must be
 * in place before that, so signing in and reloading both set the route first.
 */
#include "sitzung.h"

#include "fakeserver.h"
#include "warte.h"

#include "core/api/api_providers.h"
#include "features/auth/presentation/auth_providers.h"

namespace quorvel::test {

Sitzung::Sitzung(FakeServer &server, ProviderContainer &container)
    : zugang(server), m_server(server), m_container(container)
{
    zugang.ueberschreibe(container);
    zugang.beiAbmeldung = sitzungEndetBei401(container);
}

void Sitzung::nutzer(const QByteArray &user)
{
    // A user {"id":1} is sent as {"user":{"id":1}}.
    m_server.route("GET", QStringLiteral("/api/v1/auth/me"), FakeServer::Antwort::json("{\"user\":" + user + "}"));
}

bool Sitzung::meldeAn(const QByteArray &user)
{
    nutzer(user);
    m_container.read(authControllerProvider); // restores the stored session
    return warteBis([&] { return m_container.read(authControllerProvider).status == AuthStatus::authenticated; });
}

void Sitzung::ladeNutzerNeu(const QByteArray &user)
{
    nutzer(user);
    warteAuf(m_container.read(authControllerProvider.notifier()).aktualisieren());
}

} // namespace quorvel::test
