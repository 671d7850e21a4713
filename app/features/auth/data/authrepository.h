#pragma once

#include "features/auth/models/appuser.h"
#include "features/auth/models/geraet.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel {

class ApiClient;
class ServerSpeicher;
class TokenStorage;

// The server answered a sign-in without a token: nothing that could be stored.
class OhneTokenFehler : public std::runtime_error
{
public:
    OhneTokenFehler() : std::runtime_error("Antwort der Anmeldung ohne Token") {}
};

// The calls of the sign-in and account resources, all through the one ApiClient with its
// standard time-outs and without idempotency key. Failures of the server arrive as
// ApiException, of the keychain as SchluesselbundFehler, of an unreadable answer as
// FormatFehler.
class AuthRepository
{
public:
    AuthRepository(std::shared_ptr<ApiClient> client, std::shared_ptr<TokenStorage> tokens,
                   std::shared_ptr<ServerSpeicher> server);

    // The user of the stored token; absent, without a request, when no token is stored.
    QCoro::Task<std::optional<AppUser>> currentUser();
    // Signs in at the chosen server, stores the token and records that server as its issuer.
    // Throws OhneTokenFehler for an answer without token.
    QCoro::Task<AppUser> login(QString email, QString password);
    // Signs out at the server. The token is deleted also when the server call fails; the
    // failure is passed on.
    QCoro::Task<> logout();
    // Deletes the stored token.
    QCoro::Task<> forceLocalLogout();
    // The server's message, or the usual text when it sends none.
    QCoro::Task<QString> passwortVergessen(QString email);
    QCoro::Task<> passwortAendern(QString aktuell, QString neu);
    QCoro::Task<QList<Geraet>> geraete();
    QCoro::Task<> geraetAbmelden(qint64 id);
    // Whether a Quorvel server answers at the chosen address. Only a network failure is passed
    // on; any other failure means no.
    QCoro::Task<bool> istQuorvelServer();

private:
    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<TokenStorage> m_tokens;
    std::shared_ptr<ServerSpeicher> m_server;
};

} // namespace quorvel
