#pragma once

#include "schluesselbund.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorvel {

// The chosen server, the server that issued the stored token, and the servers the user has
// confirmed, in the keychain. Addresses are kept in canonical form (server_adresse.h). The
// answers are cached after the first read, so that the HTTP client may ask before every
// request. Read failures of the keychain never reach the caller: each operation falls back as
// noted and logs a line.
class ServerSpeicher
{
public:
    static inline const QString serverEintrag = QStringLiteral("quorvel_server");
    static inline const QString tokenServerEintrag = QStringLiteral("quorvel_token_server");
    static inline const QString bestaetigtEintrag = QStringLiteral("quorvel_server_bestaetigt");

    explicit ServerSpeicher(std::shared_ptr<Schluesselbund> schluesselbund);

    // The current server; the default server when none is stored or the stored one is not
    // acceptable or cannot be read.
    QCoro::Task<QString> lesen();
    // Chooses a server. Throws std::invalid_argument("server") for an address that is not
    // acceptable, SchluesselbundFehler when it cannot be written.
    QCoro::Task<> setzen(QString adresse);
    // Whether a server was ever chosen or signed in to.
    QCoro::Task<bool> gewaehlt();

    // The server that issued the stored token; "-" (matching no server) when that is unknown.
    QCoro::Task<QString> tokenServer();
    QCoro::Task<bool> tokenPasst(QString adresse);
    // Records the current server as the token's server. Throws SchluesselbundFehler.
    QCoro::Task<> tokenGehoertZuAktuellem();

    QCoro::Task<bool> bestaetigt(QString adresse);
    // Adds the server to the confirmed ones. Throws std::invalid_argument("server").
    QCoro::Task<> bestaetigen(QString adresse);

    // The confirmed servers (seeded on the first read, see .cpp), for tests and the trust dialog.
    QCoro::Task<QStringList> bestaetigte();

    // What is known in memory, for a reader that needs the current server and the token's
    // server at the same moment: absent until lesen() and tokenServer() have read them.
    const std::optional<QString> &aktuellBekannt() const { return m_aktuell; }
    const std::optional<QString> &tokenServerBekannt() const { return m_tokenServer; }

private:
    QCoro::Task<QStringList *> bestaetigteMenge();

    std::shared_ptr<Schluesselbund> m_schluesselbund;
    std::optional<QString> m_aktuell;
    std::optional<QString> m_tokenServer;
    std::optional<QStringList> m_bestaetigt;
    QStringList m_ersatz; // confirmations while the keychain cannot be read; never written
};

} // namespace quorvel
