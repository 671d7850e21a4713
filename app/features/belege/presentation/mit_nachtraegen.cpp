/*
 * Ignores project, card flag and container and hides itself, since Qt layouts give hidden widgets
 * no room.
 */
#include "mit_nachtraegen.h"

namespace quorvel {

MitNachtraegen::MitNachtraegen(qint64 projektId, bool mitKarte, QWidget *parent, ProviderContainer &container)
    : QWidget(parent)
{
    Q_UNUSED(projektId)
    Q_UNUSED(mitKarte)
    Q_UNUSED(container)
    setObjectName(QStringLiteral("mit-nachtraegen"));
    setVisible(false);
}

} // namespace quorvel
