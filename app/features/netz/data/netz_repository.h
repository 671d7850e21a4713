#pragma once

#include "core/json/jsonwert.h"
#include "features/netz/models/netz_stand.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// The firm's participation in the network: load, save the settings, check the connection to the
// index. No call sends an idempotency key; failures are the client's ApiException, unchanged.
class NetzRepository
{
public:
    static constexpr std::chrono::milliseconds pruefWartezeit{45000};

    explicit NetzRepository(std::shared_ptr<ApiClient> client);
    // The calls can be replaced (tests make them fail in ways a server cannot).
    virtual ~NetzRepository() = default;

    // None when the server knows no network (404).
    virtual QCoro::Task<std::optional<NetzStand>> laden();
    // POST "/netz/einstellungen" with `felder` as the body; the new state.
    virtual QCoro::Task<NetzStand> speichern(JsonWert felder);
    // POST "/netz/pruefen" without a body.
    virtual QCoro::Task<NetzPruefung> pruefen();

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
