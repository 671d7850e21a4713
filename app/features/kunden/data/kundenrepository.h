#pragma once

#include "features/kunden/models/kunde.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace quorvel {

class ApiClient;

// Customers and suppliers on the server ("/kunden"). Every call asks the client once with its
// default time limits and hands its ApiException on unchanged; only `anlegen` carries an
// idempotency key, the caller's. The write calls answer with the customer as it is now.
class KundenRepository
{
public:
    explicit KundenRepository(std::shared_ptr<ApiClient> client);

    // One page of the list; each query key only when it says something: "q" for a search,
    // "inaktiv" for deactivated records, "seite" beyond the first page, "lieferant" for the
    // supplier list.
    QCoro::Task<KundenSeite> liste(qint64 seite, bool stillgelegte, QString suche, bool lieferanten = false);
    QCoro::Task<KundeDetail> detail(qint64 id);
    // The letterheads a customer can be given, in the server's order; entries without an id
    // are left out, a missing name reads as "Briefkopf".
    QCoro::Task<QList<BriefkopfWahl>> briefkopfOptionen();
    // `felder`: KundeFelder::nutzlast. The key comes from einmalig, so that a repetition after
    // the retry question carries the same one.
    QCoro::Task<KundeDetail> anlegen(JsonObjekt felder, QString schluessel);
    QCoro::Task<KundeDetail> speichern(qint64 id, JsonObjekt felder);
    QCoro::Task<KundeLoeschung> loeschen(qint64 id);
    // The body of kontaktAnlegen: what is sent, to compare one intended contact with the next.
    static JsonWert kontaktKoerper(QString vorname, QString nachname, QString position, QString email, QString telefon,
                                   QString mobil, bool hauptkontakt);
    QCoro::Task<KundeDetail> kontaktAnlegen(qint64 id, QString vorname, QString nachname, QString position,
                                            QString email, QString telefon, QString mobil, bool hauptkontakt,
                                            QString schluessel = {});
    QCoro::Task<KundeDetail> kontaktLoeschen(qint64 id, qint64 kontaktId);

    // The letterhead choices of an answer of "/kunden/optionen".
    static QList<BriefkopfWahl> briefkopfOptionenAus(const JsonWert &antwort);

private:
    static QString pfad(qint64 id, const QString &rest = {});

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
