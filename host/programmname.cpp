/*
 * Stores the program's names in Qt's static application properties, so it must run before anything
 * builds on them.
 */
#include "programmname.h"

#include <QApplication>

namespace quorvel::host {

void benenneProgramm()
{
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvel"));
}

} // namespace quorvel::host
