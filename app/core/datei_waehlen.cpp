/*
 * Asks the platform's file chooser for paths; the last argument chooses between one file and
 * several, and for one file an empty answer becomes an absent value.
 */
#include "datei_waehlen.h"

#include "core/platform/dienste.h"

namespace quorvel::datei_waehlen {

QCoro::Task<std::optional<QString>> dateiWaehlen(QString bezeichnung, QStringList endungen)
{
    const QStringList pfade = co_await plattform::dateiWaehler().waehle(bezeichnung, endungen, false);
    if (pfade.isEmpty())
        co_return std::nullopt;
    co_return pfade.first();
}

QCoro::Task<QStringList> dateienWaehlen(QString bezeichnung, QStringList endungen)
{
    co_return co_await plattform::dateiWaehler().waehle(bezeichnung, endungen, true);
}

} // namespace quorvel::datei_waehlen
