#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {

// The page of one freelancer: breadcrumb, name with status badge, "Portal ansehen" (with
// "users.manage", key "portal-ansehen"), "Bearbeiten" (with "crew.edit", key
// "freelancer-bearbeiten"), the hint of a waiting registration ("freelancer-wartet") and the
// cards, in two columns from 900 px of width ("freelancer-spalten"). Loaded once and again when
// something invalidates the freelancer; it does not poll.
class FreelancerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit FreelancerScreen(qint64 id, QWidget *parent = nullptr,
                              ProviderContainer &container = ProviderContainer::aktuell());

    qint64 id() const { return m_id; }

private:
    // Asks the server for the address of the freelancer's portal view and opens it.
    QCoro::Task<> _portalAnsehen();

    ProviderContainer &m_container;
    qint64 m_id;
    TaskScope m_scope{QStringLiteral("Portal ansehen gescheitert")};
};

namespace freelancer_screen {

// After a change of the freelancer: his page and the list are read again.
void freelancerNeuLaden(ProviderContainer &container, qint64 id);

} // namespace freelancer_screen

} // namespace quorvel
