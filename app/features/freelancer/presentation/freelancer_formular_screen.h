#pragma once

#include "core/providers/provider.h"
#include "features/freelancer/models/freelancer.h"
#include "features/stammdaten/models/gewerk.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace quorvel {

class FreelancerFormular;

// The target of the freelancer form: it asks for the trades, the skills and (for an existing
// freelancer) the freelancer at once, shows them nested in that order, each with its own
// spinner, error text and retry, and then the form with the active trades and skills. The
// shell shows it only to users with "crew.edit".
class FreelancerFormularScreen : public QWidget
{
    Q_OBJECT
public:
    explicit FreelancerFormularScreen(std::optional<qint64> id, QWidget *parent = nullptr,
                                      ProviderContainer &container = ProviderContainer::aktuell());

    // The form, once everything has arrived.
    FreelancerFormular *formular() const { return m_formular; }

private:
    QWidget *baueFormular();

    ProviderContainer &m_container;
    std::optional<qint64> m_id;
    QList<Gewerk> m_gewerke;
    QList<Skill> m_skills;
    std::optional<Freelancer> m_freelancer;
    FreelancerFormular *m_formular = nullptr;
};

} // namespace quorvel
