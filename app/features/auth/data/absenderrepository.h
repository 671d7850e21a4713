#pragma once

#include "features/auth/models/absenderinfo.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// The user's sender setting at "/auth/absender", without idempotency key.
class AbsenderRepository
{
public:
    explicit AbsenderRepository(std::shared_ptr<ApiClient> client);

    // The setting; absent when the server does not know the resource (404). Other failures are
    // passed on.
    QCoro::Task<std::optional<AbsenderInfo>> laden();
    // Saves the reply-to address (trimmed; empty means the sign-in address) and the default
    // choice ("firma" or "ich"); the setting as the server now holds it.
    QCoro::Task<AbsenderInfo> speichern(QString adresse, QString vorgabe);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
