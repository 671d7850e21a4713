#pragma once

#include "core/json/jsonwert.h"
#include "features/projekte/models/einfuegeergebnis.h"
#include "features/belege/models/nachtrag_uebersicht.h"
#include "features/projekte/models/positionenstand.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QMap>

#include <memory>

namespace quorvel {

class ApiClient;

// The change orders of the firm's server. For now only what the positions editor and the
// project page need of them: the positions of a change order with their writes, its detail as
// the server sends it, which the editor has fetched anew after a write, and the change-order
// overview of a project.
class NachtragRepository
{
public:
    explicit NachtragRepository(std::shared_ptr<ApiClient> client);

    // GET "/nachtraege/{id}/positionen". The server marks services with "ist_dienst"; they are
    // read as lines of the kind "service".
    QCoro::Task<PositionenStand> positionen(qint64 nachtragId);
    // GET "/nachtraege/{id}", as sent.
    QCoro::Task<JsonWert> detail(qint64 nachtragId);
    // GET "/projekte/{id}/nachtraege": the change-order overview of a project.
    QCoro::Task<NachtragUebersicht> liste(qint64 projektId);

    // POST "/nachtraege/{id}/position": "art" is "group" or "text" for a heading or free text,
    // "material" for every other kind; quantity and days go with material only, the days
    // trimmed and not when blank. Yields the server's "meldung" ("" without one).
    QCoro::Task<QString> einfuegen(qint64 nachtragId, EinfuegeAngaben angaben);
    // POST "/nachtraege/{id}/positionen" with {"line": {id: row}}; yields the saved count. The
    // server's "probleme" fail it as ApiException(422, "validation", those texts).
    QCoro::Task<qint64> speichern(qint64 nachtragId, QMap<qint64, JsonObjekt> zeilen);
    QCoro::Task<> positionLoeschen(qint64 nachtragId, qint64 positionId);
    // POST "/nachtraege/{id}/faktoren"; yields the server's "meldung", by default
    // "Tage und Faktor sind neu gesetzt.".
    QCoro::Task<QString> faktorenNeu(qint64 nachtragId);
    // The PDF preview of a change order's document kind ("angebot", "rechnung").
    QCoro::Task<QByteArray> vorschau(qint64 nachtragId, QString art);
    // One step "hoch" or "runter"; at the edge the ApiException's code is "am_rand".
    QCoro::Task<> positionSchieben(qint64 nachtragId, qint64 positionId, QString richtung);

    // The answer of a change order's positions as the project's positions are read.
    static JsonWert positionenJson(const JsonWert &antwort);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
