#pragma once

#include "features/dispo/models/dispo.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// The dispatch of a project: the grid, its sheet and the mailing of the sheets. Every call asks
// the client once and passes its ApiException on unchanged.
class DispoRepository
{
public:
    // The mailing renders and sends one sheet per person: the server may take its time.
    static constexpr int sendenWartezeitSekunden = 300;

    explicit DispoRepository(std::shared_ptr<ApiClient> client);

    // GET "/projekte/{id}/dispo".
    QCoro::Task<Dispo> dispo(qint64 projektId);
    // GET "/projekte/{id}/dispo/blatt": the PDF's bytes.
    QCoro::Task<QByteArray> blatt(qint64 projektId);
    // GET "/projekte/{id}/dispo/beteiligte": the list "beteiligte".
    QCoro::Task<QList<Beteiligter>> beteiligte(qint64 projektId);
    // POST "/projekte/{id}/dispo/senden" with "empfaenger" and, only when chosen, "antwort_an"
    // ("ich" or "firma"); with the idempotency key and a wait of 300 s.
    QCoro::Task<DispoVersandErgebnis> senden(qint64 projektId, QStringList empfaenger, QString idempotenzSchluessel,
                                             std::optional<QString> antwortAn);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
