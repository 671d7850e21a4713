#pragma once

#include "features/belege/models/beleg.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// The one place that talks to the server about documents. The server does the work (numbers,
// PDFs, mails); every write answers with a BelegErgebnis. Nothing is caught here: failures
// reach the caller as ApiException, an answer without a document id as FormatFehler.
class BelegRepository
{
public:
    explicit BelegRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<Beleg> detail(qint64 id);
    // The list of all documents; an empty kind or status is no filter.
    QCoro::Task<BelegListe> liste(QString art, QString status);
    QCoro::Task<ProjektBelege> fuerProjekt(qint64 projektId);
    // The send form of a document, or of the mail of a cancelled one.
    QCoro::Task<beleg::Versandformular> versandformular(qint64 id, bool storno);

    // A preview of a document kind for the project, made without fixing a number.
    QCoro::Task<QByteArray> vorschau(qint64 projektId, QString art);
    QCoro::Task<QByteArray> pdf(qint64 id);
    QCoro::Task<QByteArray> xml(qint64 id);

    // Makes a document of the kind from the project's positions and fixes its number.
    // `bezug` is "auto", "" or a document id; `gueltigBis` goes only with an offer.
    QCoro::Task<BelegErgebnis> festschreiben(qint64 projektId, QString art, QString bezug, QString datum,
                                             std::optional<QString> gueltigBis, QString schluessel, QString sprache);
    QCoro::Task<BelegErgebnis> loeschen(qint64 id);
    QCoro::Task<BelegErgebnis> statusSetzen(qint64 id, QString status);
    // `was` is "neu" or "sperren".
    QCoro::Task<BelegErgebnis> link(qint64 id, QString was);
    QCoro::Task<BelegErgebnis> positionenZurueck(qint64 id);
    QCoro::Task<BelegErgebnis> senden(qint64 id, QString an, QStringList cc, QStringList bcc, QString betreff,
                                      QString text, bool mitKnopf, std::optional<QString> antwortAn,
                                      QString schluessel);

    // The bodies of the two keyed writes, as they are sent (the keys of their kept keys too).
    static JsonWert festschreibenKoerper(const QString &art, const QString &bezug, const QString &datum,
                                         const std::optional<QString> &gueltigBis, const QString &sprache);
    static JsonWert sendenKoerper(const QString &an, const QStringList &cc, const QStringList &bcc,
                                  const QString &betreff, const QString &text, bool mitKnopf,
                                  const std::optional<QString> &antwortAn);

private:
    QCoro::Task<BelegErgebnis> schreibe(QString pfad, JsonWert koerper, QString schluessel, bool lange);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
