#pragma once

#include "features/verwaltung/models/benutzer.h"
#include "features/verwaltung/models/vorlage.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quorvel {

class ApiClient;

// The administration on the server: users ("/benutzer") and mail templates ("/vorlagen"). Every
// call asks the client once with its default time limits and no idempotency key, and hands its
// ApiException on unchanged.
class VerwaltungRepository
{
public:
    explicit VerwaltungRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<BenutzerListe> benutzer();
    QCoro::Task<BenutzerFormDaten> benutzerNeu();
    QCoro::Task<BenutzerFormDaten> benutzerDetail(qint64 id);
    // Both answer with the user as stored, read from the answer's "benutzer".
    QCoro::Task<Benutzer> benutzerAnlegen(BenutzerFelder felder);
    QCoro::Task<Benutzer> benutzerSpeichern(qint64 id, BenutzerFelder felder);
    QCoro::Task<> benutzerStilllegen(qint64 id);

    QCoro::Task<VorlagenListe> vorlagen();
    QCoro::Task<VorlageFormDaten> vorlageNeu();
    QCoro::Task<VorlageFormDaten> vorlageDetail(qint64 id);
    // These three answer with the template as stored, read from the answer's "vorlage".
    QCoro::Task<Vorlage> vorlageAnlegen(VorlageFelder felder);
    QCoro::Task<Vorlage> vorlageSpeichern(qint64 id, VorlageFelder felder);
    QCoro::Task<Vorlage> vorlageKopieren(qint64 id);
    QCoro::Task<> vorlageLoeschen(qint64 id);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
