#pragma once

#include "features/projekte/models/formularoptionen.h"
#include "features/projekte/models/projekt.h"

#include <QCoro/QCoroTask>
#include <QList>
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

private:
    static QString pfad(qint64 projektId, const char *rest = "");

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
