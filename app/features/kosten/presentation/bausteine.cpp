#include "bausteine.h"

#include "core/datei_waehlen.h"

#include <QStringList>

namespace quorvel::kosten::bausteine {

QCoro::Task<std::optional<QString>> belegWaehlen()
{
    // The panel on Linux tells upper from lower case in the extensions.
    const QStringList endungen{QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"),
                               QStringLiteral("jpeg"), QStringLiteral("PDF"), QStringLiteral("PNG"),
                               QStringLiteral("JPG"), QStringLiteral("JPEG")};
    std::optional<QString> pfad = co_await datei_waehlen::dateiWaehlen(QStringLiteral("PDF oder Bild"), endungen);
    co_return pfad;
}

} // namespace quorvel::kosten::bausteine
