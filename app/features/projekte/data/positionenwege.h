#pragma once

#include "core/json/jsonwert.h"
#include "features/projekte/models/einfuegeergebnis.h"
#include "features/projekte/models/positionenstand.h"
#include "features/projekte/models/speicherergebnis.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace quorvel {

// The writes of a positions list, whoever owns it: the positions editor, the quick entry and
// the accessories insert use them without knowing whether they edit a project's positions
// (ProjektWege) or a change order's. What the editor relies on holds for both: an insert may
// bring no line but only a message, a save may fail with a validation ApiException instead of
// reporting conflicts, an accessories insert may insert nothing, and setting days and factor
// anew may answer with a message and three zeros. Failures arrive as ApiException; a move at
// the edge of its siblings fails with the code "am_rand".
class PositionenWege
{
public:
    virtual ~PositionenWege() = default;

    // The list as the server holds it now: what a save looks at when its answer was lost or when
    // the server refused it.
    virtual QCoro::Task<PositionenStand> positionen() = 0;

    // `nachId`: the line to insert under; absent: at the end.
    virtual QCoro::Task<EinfuegeErgebnis> einfuegen(std::optional<qint64> nachId, EinfuegeAngaben angaben) = 0;
    // `zeilen`: by position id, the row maps as the editor builds them.
    virtual QCoro::Task<SpeicherErgebnis> speichern(QMap<qint64, JsonObjekt> zeilen) = 0;
    // The chosen accessories (`ids`) of article `artikelId`; `phaseId` 0: no phase. Yields the
    // number of lines inserted.
    virtual QCoro::Task<qint64> zubehoerEinfuegen(qint64 artikelId, qint64 menge, std::optional<qint64> nachId,
                                                  qint64 phaseId, QList<qint64> ids) = 0;
    virtual QCoro::Task<> positionLoeschen(qint64 positionId) = 0;
    virtual QCoro::Task<FaktorenErgebnis> faktorenNeu() = 0;
    // The PDF preview of a document kind ("angebot", "rechnung").
    virtual QCoro::Task<QByteArray> vorschau(QString art) = 0;
    // `richtung`: "hoch" or "runter".
    virtual QCoro::Task<> positionSchieben(qint64 positionId, QString richtung) = 0;
};

} // namespace quorvel
