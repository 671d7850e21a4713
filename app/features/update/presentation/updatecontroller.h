#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/update/models/updatestand.h"

#include <QCoro/QCoroTask>

namespace quorvel {

// Holds the update state: the own version against the firm server's answer to "/version". A
// switch to another server starts afresh (stage `unbekannt` until the next check). Lives for
// the run (updateControllerProvider).
class UpdateController final : public Notifier<UpdateStand>
{
public:
    UpdateStand build(Ref ref) override;

    // One check. A failure is logged and keeps the state, except that the own version is
    // taken into a state that has none yet. The check runs to its end when the caller goes.
    QCoro::Task<> pruefen();

private:
    QCoro::Task<> pruefe();

    TaskScope m_scope{QStringLiteral("Versionsprüfung")};
};

} // namespace quorvel
