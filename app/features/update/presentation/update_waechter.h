#pragma once

#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "core/providers/provider.h"
#include "features/auth/presentation/authcontroller.h"
#include "features/update/models/updatestand.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace quorvel {

// Stands at the root of the application view and shows its child unchanged. It checks the
// version once its first screen is painted and nothing else is waiting, whenever a session
// becomes authenticated and every `intervall` (on the current Uhr), when it also reloads the
// signed-in user; while the version is no longer supported, the blocking dialog
// UpdateNoetigDialog is open, at most one at a time.
class UpdateWaechter : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 standardIntervall = 14400LL * 1000;

    explicit UpdateWaechter(QWidget *kind, qint64 intervallMs = standardIntervall, QWidget *parent = nullptr,
                            ProviderContainer &container = ProviderContainer::aktuell());

    QWidget *kind() const { return m_kind; }

protected:
    bool event(QEvent *e) override;

private:
    void pruefe();
    void takt();
    void sperre();

    ProviderContainer &m_container;
    QWidget *m_kind;
    std::unique_ptr<Wecker> m_takt;
    std::optional<AuthStatus> m_status;
    std::optional<UpdateStufe> m_stufe;
    bool m_gesperrt = false;
    bool m_gemalt = false;
    TaskScope m_scope{QStringLiteral("Update-Wächter")};
};

} // namespace quorvel
