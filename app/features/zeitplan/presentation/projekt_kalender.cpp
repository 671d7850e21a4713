#include "projekt_kalender.h"

namespace quorvel {

ProjektKalender::ProjektKalender(qint64 projektId, bool voll, std::function<void()> beiPhase, QWidget *parent)
    : QWidget(parent), m_projektId(projektId), m_voll(voll), m_beiPhase(std::move(beiPhase))
{
    setObjectName(QStringLiteral("projekt-kalender"));
    setFixedHeight(0);
    hide();
}

} // namespace quorvel
