#pragma once

#include "schluesselbund.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorvel {

// The access token of the signed-in user, in the keychain. It is read from the keychain once
// and then kept in memory, written through on every change, so that a request does not ask the
// keychain (a round trip over D-Bus) and reads the token together with its server.
class TokenStorage
{
public:
    static inline const QString eintrag = QStringLiteral("quorvel_api_token");

    explicit TokenStorage(std::shared_ptr<Schluesselbund> schluesselbund);

    // Throws SchluesselbundFehler when the keychain cannot be read; the next call tries again.
    QCoro::Task<std::optional<QString>> readToken();
    // Throws SchluesselbundFehler; the token in memory changes only once it is stored.
    QCoro::Task<> saveToken(QString token);
    // The token is gone from memory at once, before the keychain answers. Throws
    // SchluesselbundFehler.
    QCoro::Task<> deleteToken();

    // The token in memory: absent until it has been read or written in this run.
    const std::optional<std::optional<QString>> &bekannt() const { return m_token; }
    // Counts the changes of the token in this run: every save and every delete. A request
    // remembers it, so that an answer to an earlier session can be told apart.
    std::uint64_t stand() const { return m_stand; }

private:
    std::shared_ptr<Schluesselbund> m_schluesselbund;
    std::optional<std::optional<QString>> m_token;
    std::uint64_t m_stand = 0;
};

} // namespace quorvel
