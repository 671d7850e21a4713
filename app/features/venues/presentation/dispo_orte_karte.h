#pragma once

#include "features/venues/models/projekt_venuen.h"

#include "core/providers/provider.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quorvel::venues {

// "Orte im Dispoblatt" on the project's dispatch tab: the places the dispatch sheet names (the
// main place first) with address, phone and access, how many further venues it leaves out, and
// the schedule entries that take place somewhere other than the main place. It only shows;
// it takes no room where the server has no venues, before the first answer, after a failure
// without an earlier answer, and for a project without venues.
class DispoOrteKarte : public QWidget
{
    Q_OBJECT
public:
    explicit DispoOrteKarte(qint64 projektId, QWidget *parent = nullptr,
                            ProviderContainer &container = ProviderContainer::aktuell());

private:
    void zeige();

    qint64 m_projektId;
    QObject *m_abo = nullptr;
    std::optional<ProjektVenuen> m_stand;
    QVBoxLayout *m_koerper;
};
} // namespace quorvel::venues
