#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quorvel {

class ApiClient;

// The documents of the firm's server. For now it holds only what the positions of a project
// need: the preview of a document kind before any number is fixed.
class BelegRepository
{
public:
    explicit BelegRepository(std::shared_ptr<ApiClient> client);

    // The PDF preview of a document kind ("angebot", "rechnung", …) for the project; fails with
    // the client's ApiException.
    QCoro::Task<QByteArray> vorschau(qint64 projektId, QString art);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
