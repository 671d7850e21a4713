#pragma once

#include "core/json/jsonwert.h"
#include "features/nachtraege/models/nachtrag.h"
#include "features/projekte/models/einfuegeergebnis.h"
#include "features/projekte/models/positionenstand.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QMap>

#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// The change orders of the firm's server: a project's overview, one change order with its
// positions, the calls on a whole change order and the writes of its positions. Every call
// fails with the client's ApiException; the callers show it.
class NachtragRepository
{
public:
    explicit NachtragRepository(std::shared_ptr<ApiClient> client);

    // GET "/projekte/{id}/nachtraege".
    QCoro::Task<NachtragUebersicht> liste(qint64 projektId);
    // GET "/nachtraege/{id}/positionen", read as a project's positions are (see positionenJson).
    QCoro::Task<PositionenStand> positionen(qint64 nachtragId);
    // GET "/nachtraege/{id}".
    QCoro::Task<NachtragDetail> detail(qint64 nachtragId);

    // POST "/projekte/{id}/nachtraege", keyed: "titel" and "notiz" trimmed and only when not
    // blank, "ref_doc_id" only with an invoice. The created change order.
    QCoro::Task<NachtragDetail> anlegen(qint64 projektId, std::optional<qint64> rechnungId, QString notiz,
                                        QString schluessel, QString titel);
    // The body `anlegen` sends, so that a dialog can tell whether a new press sends the same.
    static JsonWert anlegenKoerper(std::optional<qint64> rechnungId, const QString &notiz, const QString &titel);
    // POST "/nachtraege/{id}/beleg", keyed, with two minutes to answer: "type", "doc_date" and
    // "sprache" when given.
    QCoro::Task<NachtragBelegErgebnis> festschreiben(qint64 nachtragId, QString art, QString datum, QString schluessel,
                                                     QString sprache);
    static JsonWert festschreibenKoerper(const QString &art, const QString &datum, const QString &sprache);
    // The PDF preview of a change order's document kind ("angebot", "rechnung").
    QCoro::Task<QByteArray> vorschau(qint64 nachtragId, QString art);
    // POST "/nachtraege/{id}/bearbeiten" with "titel" and "notiz" as given, also when empty.
    QCoro::Task<NachtragDetail> bearbeiten(qint64 nachtragId, QString notiz, QString titel);
    // The state changes without body; each yields the server's "meldung" or its own sentence.
    QCoro::Task<QString> loeschen(qint64 nachtragId);
    QCoro::Task<QString> oeffnen(qint64 nachtragId);
    QCoro::Task<QString> verwerfen(qint64 nachtragId);

    // POST "/nachtraege/{id}/position": "art" is "group" or "text" for a heading or free text,
    // "material" for every other kind; quantity and days go with material only, the days
    // trimmed and not when blank. Yields the server's "meldung", absent without one.
    QCoro::Task<std::optional<QString>> einfuegen(qint64 nachtragId, EinfuegeAngaben angaben);
    // POST "/nachtraege/{id}/positionen" with {"line": {id: zeileFuerNachtrag(row)}}; yields the
    // saved count. The server's "probleme" fail it as ApiException(422, "validation", those
    // texts, the answer).
    QCoro::Task<qint64> speichern(qint64 nachtragId, QMap<qint64, JsonObjekt> zeilen);
    QCoro::Task<> positionLoeschen(qint64 nachtragId, qint64 positionId);
    // POST "/nachtraege/{id}/faktoren"; the server's "meldung" or "Tage und Faktor sind neu gesetzt.".
    QCoro::Task<QString> faktorenNeu(qint64 nachtragId);
    // One step "hoch" or "runter"; at the edge the ApiException's code is "am_rand".
    QCoro::Task<> positionSchieben(qint64 nachtragId, qint64 positionId, QString richtung);

    // The answer of a change order's positions as the project's positions are read: services
    // are marked with "ist_dienst" and read as lines of the kind "service"; entries that are no
    // objects are dropped.
    static JsonWert positionenJson(const JsonWert &antwort);
    // An edited row of the positions editor as a change order's row: "name", "description",
    // "quantity", "unit", "factor" as they are, "charge_days" as "days", "unit_price",
    // "discount_percent" as "discount"; nothing else (no option flag, no version stamp).
    static JsonObjekt zeileFuerNachtrag(const JsonObjekt &zeile);
    // The text of the answer's "meldung", or `sonst` without one.
    static QString meldung(const JsonWert &antwort, const QString &sonst);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
