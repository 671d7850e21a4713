#pragma once

#include "core/api/apiexception.h"
#include "features/netz/models/netz_anfrage.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel {

class ApiClient;

// Texts by key, in the order they are sent (a query or a request body).
using NetzTexte = QList<std::pair<QString, QString>>;

// The network requests under "/netz/anfragen": the lists, the preparation of a new request,
// placing it and the actions on a request. No write sends an idempotency key. Every
// ApiException leaves through `satz`, so that the server's German "fehler" becomes the text
// the user sees.
class NetzAnfragenRepository
{
public:
    static constexpr std::chrono::milliseconds schreibWartezeit{45000};

    explicit NetzAnfragenRepository(std::shared_ptr<ApiClient> client);

    // None when the server knows no network requests (404). Fails when a row has no readable "id".
    QCoro::Task<std::optional<NetzAnfragenStand>> laden();
    QCoro::Task<NetzAnfrageVorbereitung> vorbereiten(NetzTexte abfrage);
    // Default message "Die Anfrage ist gestellt.".
    QCoro::Task<NetzAnfrageErgebnis> stellen(NetzTexte daten);
    // POST "/netz/anfragen/<id>/<aktion>" with the fields (an empty object without any);
    // default message "Erledigt.". The action's id comes from the server and goes into the
    // path as one encoded segment.
    QCoro::Task<NetzAnfrageErgebnis> handeln(qint64 id, QString aktion, NetzTexte felder);

    // The server's "fehler" text as the one message of a failure that has none; "netz" in
    // place of a missing code. Anything else stays as it was.
    static ApiException satz(const ApiException &e);

private:
    // `neu`: a new request, sent under an idempotency key (einmalig::postEinmal).
    QCoro::Task<NetzAnfrageErgebnis> schreibe(QString pfad, NetzTexte daten, QString vorgabe, bool neu = false);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
