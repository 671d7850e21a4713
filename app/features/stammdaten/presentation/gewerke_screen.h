#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {

// The page "Gewerke und Skills": an explanation and the firm's two lists, trades first, each
// loaded (and retried) on its own. The shell shows it only to users with "crew.edit". Keys:
// "gewerke-erklaerung", "tabelle-gewerk", "tabelle-skill".
class GewerkeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit GewerkeScreen(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

private:
    ProviderContainer &m_container;
    TaskScope m_scope{QStringLiteral("Zurück zu den Freelancern gescheitert")};
};

namespace gewerke_screen {

// The kind of a table on the page.
enum class Art { gewerk, skill };

} // namespace gewerke_screen

} // namespace quorvel
