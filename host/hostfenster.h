#pragma once

#include <QMainWindow>
#include <QSettings>

namespace quorvel::host {

// The one window of the program.
class HostFenster final : public QMainWindow
{
public:
    explicit HostFenster(QSettings &benutzerVorgaben);

    // The title-bar double click as the user's system setting asks: "Minimize" minimises,
    // "None" does nothing, anything else (and no setting) toggles maximised.
    void doppelklick();
    // Starts a system move of the window with the mouse event being handled.
    void ziehen();

private:
    QSettings &m_vorgaben;
};

} // namespace quorvel::host
