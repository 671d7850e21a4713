#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/update/models/updatestand.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quorvel {

class Verweis;

// The version block at the foot of the sidebar: when a newer version exists, or the server is
// a demonstration server, a tinted box ("update-verfuegbar", the server's note as its tooltip)
// with the news link ("changelog-kasten") and the install link ("update-knopf", on a
// demonstration server "update-knopf-demo") side by side; below it the running version as a
// link to the changelog ("changelog-version").
class VersionsFuss : public QWidget
{
    Q_OBJECT
public:
    explicit VersionsFuss(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

private:
    void zeige();
    void installiere();
    void oeffneChangelog();

    ProviderContainer &m_container;
    UpdateStand m_stand;
    std::optional<AppVersion> m_eigene; // from eigeneVersionProvider, while the state has none

    QWidget *m_kasten;
    QLabel *m_titel;
    Verweis *m_installieren;
    Verweis *m_version;
    TaskScope m_scope{QStringLiteral("Versionsfuß")};
};

} // namespace quorvel
