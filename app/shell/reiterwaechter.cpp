/*
 * Holds at most one wait, described by m_projekt and m_detail together. Each navigation state
 * either ends the wait, keeps it or starts one for another project, and a delivered detail leads
 * to a queued call that adds the tab.
 */
#include "reiterwaechter.h"

#include "navigation/navigationcontroller.h"

#include "core/providers/beobachten.h"
#include "features/projekte/presentation/projekt_providers.h"

namespace quorvel {

ReiterWaechter::ReiterWaechter(QObject *parent, ProviderContainer &container) : QObject(parent), m_container(container)
{
    setObjectName(QStringLiteral("reiterwaechter"));
    beobachte(this, navigationProvider, [this](const NavigationsStand &stand) { pruefe(stand); }, m_container);
}

void ReiterWaechter::pruefe(const NavigationsStand &stand)
{
    const std::optional<qint64> projekt = stand.aktivesProjekt();
    const bool hatReiter = projekt
        && std::any_of(stand.offene.begin(), stand.offene.end(),
                       [&](const OffenesProjekt &o) { return o.projektId == *projekt; });
    if (!projekt || hatReiter) {
        // Clearing the id also disarms a call that is already queued, because that call compares
        // its own id with m_projekt.
        m_projekt.reset();
        m_detail = Abo();
        return;
    }
    // Further states for the same project keep the running wait instead of listening anew.
    if (m_projekt == projekt)
        return;
    m_projekt = projekt;
    m_detail = m_container.listen(
        projektDetailProvider(*projekt),
        [this, id = *projekt](const AsyncValue<ProjektDetail> &detail) {
            if (!detail.hasValue())
                return;
            // Copied, so the queued call does not depend on the delivered detail still existing.
            const Projekt gelesen = detail.value().projekt;
            // After the change that delivered the detail, and only while it is still awaited.
            QMetaObject::invokeMethod(
                this,
                [this, id, gelesen] {
                    if (m_projekt == id)
                        m_container.read(navigationProvider.notifier()).stelleReiterSicher(gelesen);
                },
                Qt::QueuedConnection);
        },
        true);
}

} // namespace quorvel
