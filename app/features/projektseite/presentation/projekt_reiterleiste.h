#pragma once

#include "core/providers/provider.h"
#include "features/nachtraege/models/nachtrag.h"
#include "features/projekte/models/projekt.h"
#include "navigation/bereich.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace quorvel {

class ReiterLeiste;

namespace projekt_seite {

// What the tab strip knows besides the project's counts.
struct ReiterLage
{
    bool schaltplaene = false;   // the user holds "schaltplan.view"
    bool venues = false;         // the server knows "venues.view"
    bool nachberechnen = false;  // the change-order tab shows
    std::optional<qint64> venuesZahl;
    std::optional<qint64> schaltplaeneZahl;
    std::optional<qint64> postfachZahl;
    std::optional<NachtragLage> nachtragLage;
};

// One tab of the strip with its count (only from 1 on) and whether the count is red.
struct ReiterEintrag
{
    Reiter reiter;
    std::optional<qint64> zahl;
    bool achtung = false;

    friend bool operator==(const ReiterEintrag &, const ReiterEintrag &) = default;
};

// The tabs in their fixed order, without those the user or the server does not have.
QList<ReiterEintrag> reiterEintraege(const ProjektDetail &detail, const ReiterLage &lage);

} // namespace projekt_seite

// The strip of the project's tabs with their counts; a click switches the tab in place.
class ProjektReiterleiste : public QWidget
{
    Q_OBJECT
public:
    ProjektReiterleiste(const ProjektDetail &detail, Reiter aktiv, QWidget *parent = nullptr,
                        ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const ProjektDetail &detail);
    const QList<projekt_seite::ReiterEintrag> &eintraege() const { return m_eintraege; }

private:
    void aktualisiere();

    ProviderContainer &m_container;
    ProjektDetail m_detail;
    Reiter m_aktiv;
    projekt_seite::ReiterLage m_lage;
    QList<projekt_seite::ReiterEintrag> m_eintraege;
    ReiterLeiste *m_leiste = nullptr;
    QObject *m_venuenAbo = nullptr;
    QObject *m_schaltplanAbo = nullptr;
};

} // namespace quorvel
