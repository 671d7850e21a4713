#include "belege_aktion.h"

#include "core/async/taskscope.h"
#include "core/datei_oeffnen.h"
#include "core/ui/aktion.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

namespace quorvel::belege_aktion {

QCoro::Task<> dateiLadenUndOeffnen(QWidget *kontext, ByteLader laden, QString dateiname)
{
    const QPointer<QWidget> bildschirm(kontext);
    QCoro::Task<QByteArray> download = laden();
    const std::optional<QByteArray> bytes = co_await aktion::mitFehleranzeige(kontext, std::move(download));
    if (!bytes)
        co_return;
    bool geoeffnet = false;
    try {
        geoeffnet = co_await datei_oeffnen::dateiOeffnen(*bytes, dateiname);
    } catch (const std::exception &e) {
        // The folder or the file could not be written: for the user the file did not open.
        qCWarning(quorvelLog).noquote() << QStringLiteral("Datei nicht geöffnet: ") + QString::fromUtf8(e.what());
    }
    if (!geoeffnet && bildschirm)
        aktion::melde(bildschirm, QStringLiteral("Die Datei liess sich nicht öffnen."));
}

} // namespace quorvel::belege_aktion
