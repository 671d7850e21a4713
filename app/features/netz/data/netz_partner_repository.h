#pragma once

#include "core/json/jsonwert.h"
#include "features/netz/models/netz_partner.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// What an action's answer gives: the answer as an object and its "meldung" ("" when missing).
struct NetzPartnerAntwort
{
    JsonObjekt antwort;
    QString meldung;
};

// The firm's partners in the network: the partner state, the partner actions, the matching of
// the own suppliers and the firm directory. No call sends an idempotency key; failures are the
// client's ApiException, handed on unchanged.
class NetzPartnerRepository
{
public:
    static constexpr std::chrono::milliseconds handelnWartezeit{45000};
    static constexpr std::chrono::milliseconds suchWartezeit{30000};

    explicit NetzPartnerRepository(std::shared_ptr<ApiClient> client);

    // None when the server knows no network (404).
    QCoro::Task<std::optional<NetzPartnerStand>> laden();
    // POST "/netz/partner/<aktion>" with `daten` as the body.
    QCoro::Task<NetzPartnerAntwort> handeln(QString aktion, JsonWert daten);
    QCoro::Task<QList<LieferantImNetz>> lieferanten();
    QCoro::Task<SuchErgebnis> suchen(QString wort);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
