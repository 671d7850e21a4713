#pragma once

#include "schluesselbund.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace quorvel {

// The access token of the signed-in user, in the keychain. Not cached: every request reads it.
class TokenStorage
{
public:
    static inline const QString eintrag = QStringLiteral("quorvel_api_token");

    explicit TokenStorage(std::shared_ptr<Schluesselbund> schluesselbund);

    // Throws SchluesselbundFehler.
    QCoro::Task<std::optional<QString>> readToken();
    QCoro::Task<> saveToken(QString token);
    QCoro::Task<> deleteToken();

private:
    std::shared_ptr<Schluesselbund> m_schluesselbund;
};

} // namespace quorvel
