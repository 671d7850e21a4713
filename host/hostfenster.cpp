/*
 * Sets up a main window with its starting and minimum size and lets title-bar gestures change its
 * state or move it.
 */
#include "hostfenster.h"

#include <QWindow>

namespace quorvel::host {

HostFenster::HostFenster(QSettings &benutzerVorgaben) : m_vorgaben(benutzerVorgaben)
{
    setWindowTitle(QStringLiteral("Quorvel"));
    resize(1280, 800);
    setMinimumSize(960, 600);
}

void HostFenster::doppelklick()
{
    // The comparisons are case-sensitive: "minimize" would toggle maximised.
    const QString aktion = m_vorgaben.value(QStringLiteral("AppleActionOnDoubleClick")).toString();
    if (aktion == QLatin1String("Minimize"))
        showMinimized();
    else if (aktion == QLatin1String("None"))
        return;
    else if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void HostFenster::ziehen()
{
    // The handle is null until the native window exists; a drag before that does nothing.
    if (auto *w = windowHandle())
        w->startSystemMove();
}

} // namespace quorvel::host
