#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/netz/data/netz_partner_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

extern const Provider<std::shared_ptr<NetzPartnerRepository>> netzPartnerRepositoryProvider;

// The firm's partner state; none when the server knows no network. Loaded on first use, afresh
// after a change of server and after every action; it lives for the run.
class NetzPartnerController final : public AsyncNotifier<std::optional<NetzPartnerStand>>
{
public:
    QCoro::Task<std::optional<NetzPartnerStand>> build(Ref ref) override;

    // Runs a partner action and loads the state anew; the server's message. A failed action
    // fails here without a reload. When only the reload fails, the action is done all the same:
    // the message comes back, the last state stays and the failure is logged.
    QCoro::Task<QString> handeln(QString aktion, JsonWert daten);
    // Loads the state and sets it directly, without a loading phase in between, unless the
    // provider was computed anew or went meanwhile.
    QCoro::Task<> neuLaden();
};

extern const NotifierProvider<NetzPartnerController> netzPartnerProvider;

} // namespace quorvel
