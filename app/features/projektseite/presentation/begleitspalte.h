#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/nachtraege/models/nachtrag.h"
#include "features/projekte/models/positionenstand.h"
#include "features/projekte/models/projekt.h"

#include <QByteArray>
#include <QWidget>

class QVBoxLayout;

namespace quorvel {

// The column at the right of the project page, on every tab: the next tasks, the totals with
// the contribution margin, the change-order totals, the key data and, last, the control the page
// gives (the status control). It only reads; a reading that changes nothing it shows leaves it
// as it is, with its scroll position and focus.
class Begleitspalte : public QWidget
{
    Q_OBJECT
public:
    static constexpr int breite = 300;

    Begleitspalte(const ProjektDetail &detail, QWidget *letztes, QWidget *parent = nullptr,
                  ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const ProjektDetail &detail);

private:
    void aktualisiere();
    QByteArray fingerabdruck() const;
    QWidget *baueAbschnitte();
    QCoro::Task<> zuKosten();

    ProviderContainer &m_container;
    ProjektDetail m_detail;
    AsyncValue<PositionenStand> m_positionen = AsyncValue<PositionenStand>::loading();
    AsyncValue<NachtragUebersicht> m_nachtraege = AsyncValue<NachtragUebersicht>::loading();
    bool m_nachberechnen = false;
    QByteArray m_gezeigt;
    QVBoxLayout *m_spalte;
    QWidget *m_abschnitte = nullptr;
    TaskScope m_scope{QStringLiteral("Seitenspalte")};
};

} // namespace quorvel
