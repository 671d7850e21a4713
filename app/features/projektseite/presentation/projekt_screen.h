#pragma once

#include "core/providers/provider.h"
#include "features/projekte/models/projekt.h"
#include "navigation/bereich.h"

#include <QWidget>

namespace quorvel {

class AngebotBanner;
class Begleitspalte;
class ProjektAmpel;
class ProjektKopf;
class ProjektReiterleiste;
class StatusSetzen;

// The page of one project: the head with the main venue and its two buttons, the traffic
// light, the offer banner, the strip of tabs with their counts and, side by side, the content of
// the chosen tab and the side column with the status control. Everything comes from providers:
// the page holds no state of its own and keeps its parts while they refresh.
class ProjektScreen : public QWidget
{
    Q_OBJECT
public:
    ProjektScreen(qint64 projektId, Reiter reiter, QWidget *parent = nullptr,
                  ProviderContainer &container = ProviderContainer::aktuell());

    qint64 projektId() const { return m_projektId; }
    Reiter reiter() const { return m_reiter; }
    // The content of the tab, once the project is there.
    QWidget *inhalt() const { return m_inhalt; }

private:
    QWidget *baue(const ProjektDetail &detail);
    void zeige(const ProjektDetail &detail);
    QWidget *reiterInhalt(const ProjektDetail &detail);

    ProviderContainer &m_container;
    qint64 m_projektId;
    Reiter m_reiter;
    ProjektKopf *m_kopf = nullptr;
    ProjektAmpel *m_ampel = nullptr;
    ProjektReiterleiste *m_reiterleiste = nullptr;
    Begleitspalte *m_begleitspalte = nullptr;
    StatusSetzen *m_status = nullptr;
    QWidget *m_inhalt = nullptr;
};

} // namespace quorvel
