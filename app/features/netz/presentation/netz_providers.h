#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/netz/data/netz_repository.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace quorvel {

extern const Provider<std::shared_ptr<NetzRepository>> netzRepositoryProvider;

// The firm's participation in the network; none when the server knows no network. Loaded while
// somebody watches it, afresh after a change of server; between loads it changes only through
// a check or a save.
class NetzController final : public AsyncNotifier<std::optional<NetzStand>>
{
public:
    QCoro::Task<std::optional<NetzStand>> build(Ref ref) override;

    // Checks the connection to the index; a state the answer carries becomes the value while the
    // provider lives. A failure reaches the caller and leaves the value.
    QCoro::Task<NetzPruefung> pruefen();
    // Saves the settings; the answer becomes the value while the provider lives. A failure
    // reaches the caller and leaves the value.
    QCoro::Task<NetzStand> speichern(JsonWert felder);
};

extern const NotifierProvider<NetzController> netzProvider;

} // namespace quorvel
