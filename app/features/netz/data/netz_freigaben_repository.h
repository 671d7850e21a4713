#pragma once

#include "features/material/models/netz_freigaben.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// The firm's releases to the partner network: the overview page by page, the transfer run
// started by hand, and the release of one article. No call sends an idempotency key; failures
// are the client's ApiException, handed on unchanged.
class NetzFreigabenRepository
{
public:
    static constexpr std::chrono::milliseconds uebertragenWartezeit{60000};

    explicit NetzFreigabenRepository(std::shared_ptr<ApiClient> client);

    // None when the server knows no releases (404). Fails when a row has no readable "id".
    QCoro::Task<std::optional<FreigabenUebersicht>> uebersicht(qint64 seite);
    // The server's message; empty when it sends none.
    QCoro::Task<QString> uebertragen();
    // The three texts go out unchecked: the server decides. The stored block, or none when the
    // server took the release but its answer holds no readable block: the change is made, so
    // the caller must not report a failure (the reading error is logged here).
    QCoro::Task<std::optional<NetzArtikel>> artikelSpeichern(qint64 id, QString freigabe, QString preis,
                                                              QString reserve);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
