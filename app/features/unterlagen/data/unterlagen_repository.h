#pragma once

#include "features/unterlagen/models/unterlagen.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QStringList>

#include <chrono>
#include <memory>

namespace quorvel {
class ApiClient;
}

namespace quorvel::unterlagen {

// The documents and photos of a project on the firm's server. Every write answers the whole
// state of the project; no call sends an idempotency key and none is repeated.
class UnterlagenRepository
{
public:
    // A photo upload carries every chosen file in one request: it may take long.
    static constexpr std::chrono::milliseconds fotoWartezeit{600000};

    explicit UnterlagenRepository(std::shared_ptr<ApiClient> client);

    // GET ".../unterlagen".
    QCoro::Task<UnterlagenStand> laden(qint64 projektId);
    // Multipart POST ".../unterlagen": the file as "datei", then "kind", "title", "note" and
    // "crew_visible" "1" only when set.
    QCoro::Task<UnterlagenStand> hochladen(qint64 projektId, QString kind, bool crew, QString note, QString pfad,
                                           QString title);
    // POST ".../unterlagen/<id>" with "kind", "title", "note" and "crew_visible" "1" only when set.
    QCoro::Task<UnterlagenStand> aendern(qint64 projektId, qint64 unterlageId, QString kind, bool crew, QString note,
                                         QString title);
    // POST ".../unterlagen/<id>/weg".
    QCoro::Task<UnterlagenStand> loeschen(qint64 projektId, qint64 unterlageId);
    // GET ".../unterlagen/<id>/datei": the file's bytes.
    QCoro::Task<QByteArray> datei(qint64 projektId, qint64 unterlageId);
    // Multipart POST ".../fotos": one part "fotos[]" per file in the given order, "note" and
    // "rights_ok" "1" only when confirmed; waits up to 600 s.
    QCoro::Task<UnterlagenStand> fotosHochladen(qint64 projektId, QString note, QStringList pfade, bool rechte);
    // GET ".../fotos/<id>": the preview, or with `gross` ("gross=1") the full picture.
    QCoro::Task<QByteArray> foto(qint64 projektId, qint64 fotoId, bool gross = false);
    // POST ".../fotos/<id>/weg".
    QCoro::Task<UnterlagenStand> fotoLoeschen(qint64 projektId, qint64 fotoId);
    // POST ".../fotos/alle-weg".
    QCoro::Task<UnterlagenStand> alleFotosLoeschen(qint64 projektId);
    // POST ".../fotos/link": a new public upload link; the old one stops working.
    QCoro::Task<UnterlagenStand> neuerLink(qint64 projektId);

private:
    QCoro::Task<UnterlagenStand> schreibe(QString pfad, JsonWert koerper = {});

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel::unterlagen
