/*
 * Builds the request for one sheet's PDF and passes it on to be opened or saved. The sheet kind
 * picks both the repository call and the file name, while paper format and orientation come from
 * the caller.
 */
#include "schaltplan_blatt.h"

#include "features/belege/presentation/belege_aktion.h"
#include "features/schaltplan/data/schaltplan_repository.h"

namespace quorvel::schaltplan {

BlattWahl vorgabe(SchaltplanBlatt blatt)
{
    if (blatt == SchaltplanBlatt::zeichnung)
        return {QStringLiteral("A1"), false};
    return {QStringLiteral("A4"), true};
}

QCoro::Task<> blattHolen(QWidget *kontext, std::shared_ptr<SchaltplanRepository> repository, qint64 plan, QString name,
                         SchaltplanBlatt blatt, BlattWahl wahl, bool sichern)
{
    const QString format = wahl.format;
    const bool hoch = wahl.hoch;
    // Everything is captured by value because the loader may run long after this line, when saving
    // only once a place was chosen; the shared pointer keeps the repository alive until then.
    belege_aktion::ByteLader laden = [repository, plan, blatt, format, hoch]() {
        return blatt == SchaltplanBlatt::zeichnung ? repository->zeichnungPdf(plan, format, hoch)
                                                   : repository->patchplanPdf(plan, format, hoch);
    };
    const QString datei = schaltplanDateiname(name, blatt);
    if (sichern)
        co_await belege_aktion::dateiLadenUndSpeichern(kontext, std::move(laden), datei);
    else
        co_await belege_aktion::dateiLadenUndOeffnen(kontext, std::move(laden), datei);
}

} // namespace quorvel::schaltplan
