#pragma once

#include "features/projekte/models/einfuegeergebnis.h"
#include "features/projekte/models/formularoptionen.h"
#include "features/projekte/models/positionenstand.h"
#include "features/projekte/models/projekt.h"
#include "features/projekte/models/speicherergebnis.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// The one way the client reads and writes projects. Every call asks the client once and hands
// its ApiException on unchanged; a read whose answer is malformed fails with FormatFehler.
// Answers that are no JSON object read as an empty one.
class ProjektRepository
{
public:
    static constexpr int seitenGroesse = 40;

    explicit ProjektRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<ProjektDetail> detail(qint64 projektId);
    // One page of the list; `status` and `suche` are sent only when not empty.
    QCoro::Task<ProjekteSeite> liste(qint64 seite, QString status, QString suche);
    // Hits for pickers, asked in exactly one of three ways: by typed text (`suche`, taking
    // precedence), the running projects (`laufend`) or given ids (`ids`; empty: no request).
    // Neither or both of `laufend` and `ids` without `suche` is a programming error
    // (std::invalid_argument, before any request).
    QCoro::Task<QList<ProjektVorschlag>> vorschlaege(QString suche = {}, bool laufend = false,
                                                     std::optional<QList<qint64>> ids = std::nullopt);
    // The ids are sent only when above 0.
    QCoro::Task<FormularOptionen> formularOptionen(std::optional<qint64> kunde = std::nullopt,
                                                   std::optional<qint64> projekt = std::nullopt);
    // `werte`: all 34 form keys (ProjektFelder::alsJson); the key comes from einmalig, so that a
    // repetition after the retry question carries the same one.
    QCoro::Task<ProjektDetail> anlegen(JsonObjekt werte, QString idempotenzSchluessel);
    // `werte`: only the changed keys (ProjektFelder::geaendertGegen).
    QCoro::Task<ProjektDetail> bearbeiten(qint64 projektId, JsonObjekt werte);
    QCoro::Task<> loeschen(qint64 projektId);
    // The articles that lack stock after the change; empty when nothing is missing.
    QCoro::Task<QList<Materialkonflikt>> statusSetzen(qint64 projektId, QString status);
    // The stored people of the project as the server returns them.
    QCoro::Task<QList<JsonObjekt>> kontakteSpeichern(qint64 projektId, JsonListe kontakte);

    // The positions of a project and their writes (ProjektWege hands them to the editor). No
    // write carries an idempotency key.
    QCoro::Task<PositionenStand> positionen(qint64 projektId);
    // The body's keys in a fixed order; quantity and days only for an "item".
    QCoro::Task<EinfuegeErgebnis> einfuegen(qint64 projektId, std::optional<qint64> nachId, EinfuegeAngaben angaben);
    // `zeilen` by position id; conflicts come back in the result, not as a failure.
    QCoro::Task<SpeicherErgebnis> speichern(qint64 projektId, QMap<qint64, JsonObjekt> zeilen);
    // The number of lines the server reports inserted.
    QCoro::Task<qint64> zubehoerEinfuegen(qint64 projektId, qint64 artikelId, qint64 menge,
                                          std::optional<qint64> nachId, qint64 phaseId, QList<qint64> ids);
    QCoro::Task<> positionLoeschen(qint64 projektId, qint64 positionId);
    QCoro::Task<FaktorenErgebnis> faktorenNeu(qint64 projektId);
    // One step "hoch" or "runter"; at the edge the server's code "am_rand" arrives as ApiException.
    QCoro::Task<> positionSchieben(qint64 projektId, qint64 positionId, QString richtung);

private:
    static QString pfad(qint64 projektId, const QString &rest = {});

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
