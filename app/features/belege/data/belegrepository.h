#pragma once

#include "features/belege/models/beleg_zeile.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quorvel {

class ApiClient;

// The documents of the firm's server. For now it holds what the project page and the positions
// of a project need: a project's documents and the preview of a document kind before any
// number is fixed.
class BelegRepository
{
public:
    explicit BelegRepository(std::shared_ptr<ApiClient> client);

    // The PDF preview of a document kind ("angebot", "rechnung", …) for the project; fails with
    // the client's ApiException.
    QCoro::Task<QByteArray> vorschau(qint64 projektId, QString art);
    // GET "/projekte/{id}/belege". Fails with FormatFehler for a document without an id.
    QCoro::Task<ProjektBelege> projektBelege(qint64 projektId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
