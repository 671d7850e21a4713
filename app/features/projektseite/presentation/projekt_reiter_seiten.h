#pragma once

#include "core/providers/provider.h"
#include "features/projekte/models/projekt.h"
#include "navigation/bereich.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quorvel {

// The contents of the project tabs that other features own (schedule, venues, crew, documents,
// …). The shell, the one place that knows every feature's pages, hands them over when it
// starts; until then (a project page shown without a shell) such a tab is an empty page.
class ReiterSeiten
{
public:
    // Makes the content of a tab for a project; never called for the positions.
    using Fabrik = std::function<QWidget *(Reiter reiter, const ProjektDetail &detail)>;

    void setze(Fabrik fabrik) { m_fabrik = std::move(fabrik); }
    QWidget *seite(Reiter reiter, const ProjektDetail &detail) const;

private:
    Fabrik m_fabrik;
};

// The one place of the run.
extern const Provider<std::shared_ptr<ReiterSeiten>> reiterSeitenProvider;

} // namespace quorvel
