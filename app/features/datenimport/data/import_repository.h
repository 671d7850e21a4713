#pragma once

#include "core/api/apiclient.h"
#include "features/datenimport/models/import_modelle.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quorvel {

// The calls of the import. The repository holds the shared client and nothing else: it keeps no
// state and no Rentman token, which goes to the server only in the bodies of `rentman` and
// `bilder`. Every call asks the client once and hands its ApiException on unchanged; an answer
// that is no JSON object reads as an empty one. A waiting import's "kennung" goes into the
// path as one segment, so that no kennung leads to another path.
class ImportRepository
{
public:
    // How long the server may take for a fetch from Rentman, a check, a run: it reads all rows.
    static constexpr ApiClient::Dauer langeGrenze{600000};
    // One portion of images; an upload has the client's own limit of as long.
    static constexpr ApiClient::Dauer bilderGrenze{180000};

    explicit ImportRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<ImportStart> start();
    // Uploads the file at `pfad` for the target `ziel`.
    QCoro::Task<ImportUebersicht> datei(QString ziel, QString pfad);
    QCoro::Task<ImportUebersicht> rentman(QString ziel, QString token);
    QCoro::Task<ImportUebersicht> blatt(QString kennung, qint64 blatt);
    QCoro::Task<ImportErgebnis> pruefen(QString kennung, ImportZuordnung zuordnung, QString modus);
    // `schluessel` comes from einmalig, so that a repetition after the retry question carries
    // the same one.
    QCoro::Task<ImportErgebnis> ausfuehren(QString kennung, ImportZuordnung zuordnung, QString modus,
                                           QString schluessel);
    // The answer is not read.
    QCoro::Task<> verwerfen(QString kennung);
    QCoro::Task<ImportRuecknahme> zurueck(qint64 lauf);
    QCoro::Task<BilderPortion> bilder(qint64 lauf, QString token);

private:
    // "/import/<kennung><rest>"; FormatFehler for a kennung that is empty, "." or "..".
    static QString wartendePfad(const QString &kennung, const char *rest);
    static QString laufPfad(qint64 lauf, const char *rest);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
