#pragma once

#include "features/zeitplan/models/aufgabe.h"
#include "features/zeitplan/models/kalender.h"
#include "features/zeitplan/models/zeitplan.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace quorvel {

class ApiClient;
class JsonWert;

// A project's schedule, calendar and tasks on the firm's server. Every schedule write answers
// with the confirmed crew places it moved (the server moves what hangs on an entry); the
// callers tell the user. No call here catches a failure, and none carries an idempotency key:
// writing the same entry twice leaves it as once.
class ZeitplanRepository
{
public:
    explicit ZeitplanRepository(std::shared_ptr<ApiClient> client);

    // GET "/projekte/{id}/zeitplan".
    QCoro::Task<Zeitplan> fuerProjekt(qint64 projektId);
    // GET "/projekte/{id}/zeitplan/kalender".
    QCoro::Task<Kalender> kalender(qint64 projektId);

    // A new phase without `id`, else the phase changed in place.
    QCoro::Task<QStringList> phaseSpeichern(qint64 projektId, QString name, QString von, QString bis, QString kind,
                                            std::optional<QString> note, std::optional<qint64> id = std::nullopt);
    QCoro::Task<QStringList> meilensteinSpeichern(qint64 projektId, QString name, QString tag,
                                                  std::optional<QString> uhrzeit, bool wichtig,
                                                  std::optional<QString> note, std::optional<qint64> id = std::nullopt);
    QCoro::Task<QStringList> phaseLoeschen(qint64 projektId, qint64 phaseId);
    QCoro::Task<QStringList> meilensteinLoeschen(qint64 projektId, qint64 meilensteinId);
    // `phase` 0 gives the position a period of its own from `von` to `bis`.
    QCoro::Task<QStringList> zeitraumSetzen(qint64 projektId, qint64 positionId, qint64 phase,
                                            std::optional<QString> von, std::optional<QString> bis);

    // GET "/projekte/{id}/aufgaben".
    QCoro::Task<AufgabenStand> aufgaben(qint64 projektId);
    // `bezug` is a reference point's key or empty; `versatz` the offset as typed.
    QCoro::Task<AufgabenStand> aufgabeAnlegen(qint64 projektId, QString titel, QString bezug, QString versatz,
                                              std::optional<QString> faelligAm, QString owner);
    QCoro::Task<AufgabenStand> aufgabeLoeschen(qint64 projektId, qint64 aufgabeId);
    // Ticking toggles on the server: whether the task is done now, and the tasks of the answer.
    QCoro::Task<std::pair<bool, AufgabenStand>> aufgabeHaken(qint64 projektId, qint64 aufgabeId);

    // The moved crew places of a write's answer: the texts of "betroffene_plaetze" without the
    // empty ones; nothing for any other answer.
    static QStringList _betroffen(const JsonWert &antwort);

private:
    // `neu`: a creation, sent under an idempotency key (einmalig::mitSchluessel).
    QCoro::Task<QStringList> schreibe(QString pfad, JsonWert koerper, bool neu = false);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
