#include "belege_aktion.h"

#include "core/ui/aktion.h"

namespace quorvel::belege_aktion {

QCoro::Task<> dateiLadenUndOeffnen(QWidget *kontext, ByteLader laden, QString dateiname)
{
    co_await aktion::dateiLadenUndOeffnen(kontext, std::move(laden), std::move(dateiname));
}

} // namespace quorvel::belege_aktion
