#pragma once

#include "features/finanzen/models/finanzen.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace quorvel {

class ApiClient;

// The finance calls of the server: open items, payments, statement reading and booking, the
// dunning run. None sends an idempotency key (the finance writes are not offered for
// repetition). Nothing is caught here: failures reach the caller as ApiException, a missing id
// as FormatFehler; an answer that is no object reads as a model of defaults.
class FinanzenRepository
{
public:
    explicit FinanzenRepository(std::shared_ptr<ApiClient> client);

    // Settled invoices too when `alle`; `zeit` a period key, "" for none.
    QCoro::Task<PostenListe> posten(bool alle, QString zeit);
    QCoro::Task<ZahlungsVerlauf> verlauf(qint64 id);
    // Marks the invoice as paid on `datum` (ISO); the amount the server booked.
    QCoro::Task<double> alsBezahlt(qint64 id, QString datum);
    // Releases a booked payment; whether the server says it did.
    QCoro::Task<bool> zahlungLoesen(qint64 zahlungId);
    // Uploads the statement file at `pfad` for the server to read; the client never reads it.
    QCoro::Task<AuszugErgebnis> auszugLesen(QString pfad);
    QCoro::Task<ZuordnungErgebnis> zuordnen(QList<Zuordnung> zeilen, QString schluessel = {});
    QCoro::Task<Mahnlauf> mahnlauf();
    // Creates one dunning document per invoice id.
    QCoro::Task<MahnErgebnis> mahnen(QList<qint64> rechnungen);

    // The body of `zuordnen` as it is sent.
    static JsonWert zuordnenKoerper(const QList<Zuordnung> &zeilen);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
