#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {

// The page "Gewerke und Skills": an explanation and the firm's two lists, trades first, each
// loaded (and retried) on its own and kept in a table where entries are renamed, ordered,
// switched off, created and deleted. The shell shows it only to users with "crew.edit"; the
// tables check no right. Keys: "gewerke-erklaerung", "tabelle-gewerk", "tabelle-skill".
class GewerkeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit GewerkeScreen(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

private:
    ProviderContainer &m_container;
    TaskScope m_scope{QStringLiteral("Zurück zu den Freelancern gescheitert")};
};

} // namespace quorvel
