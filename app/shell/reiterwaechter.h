#pragma once

#include "navigation/navigationsstand.h"

#include "core/providers/provider.h"

#include <QObject>

#include <optional>

namespace quorvel {

// Makes sure that a project whose page is shown also has a tab: when the target shown belongs
// to a project without a tab, it waits for the project's detail and then adds the tab (without
// moving). While the detail loads, or when it fails, no tab is added. Shows nothing.
class ReiterWaechter : public QObject
{
    Q_OBJECT
public:
    explicit ReiterWaechter(QObject *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

private:
    void pruefe(const NavigationsStand &stand);

    ProviderContainer &m_container;
    std::optional<qint64> m_projekt; // whose detail is awaited
    Abo m_detail;
};

} // namespace quorvel
