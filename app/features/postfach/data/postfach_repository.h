#pragma once

#include "features/postfach/models/postfach.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <memory>

namespace quorvel {

class ApiClient;

// The sent mail of a project on the firm's server; read only.
class PostfachRepository
{
public:
    explicit PostfachRepository(std::shared_ptr<ApiClient> client);

    // GET "/projekte/{id}/postfach".
    QCoro::Task<Postfach> laden(qint64 projektId);
    // The bytes of an attachment: ".../postfach/{mailId}/anhang/" and the key as one URI
    // component, so that a "/" in it travels as "%2F".
    QCoro::Task<QByteArray> anhang(qint64 projektId, qint64 mailId, QString datei);

    // The path of an attachment, the key encoded.
    static QString anhangPfad(qint64 projektId, qint64 mailId, const QString &datei);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
