#pragma once

#include "features/verwaltung/models/benutzer.h"
#include "features/verwaltung/models/benutzer_felder.h"
#include "features/verwaltung/models/briefkopf.h"
#include "features/verwaltung/models/briefkopf_felder.h"
#include "features/verwaltung/models/einstellungen.h"
#include "features/verwaltung/models/einstellungen_felder.h"
#include "features/verwaltung/models/vorlage.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include <memory>

namespace quorvel {

class ApiClient;

// The answer to a test mail: whether it went out, the server's sentence and the mail server's
// own lines.
struct TestmailErgebnis
{
    bool ok = false;
    QString meldung;
    QStringList server;

    static TestmailErgebnis fromJson(const JsonWert &json);
};

// The administration on the server: users ("/benutzer"), mail templates ("/vorlagen"), the
// firm's settings ("/einstellungen") and letterheads ("/briefkoepfe"). Every call asks the client once with its default time limits and no idempotency key, and hands its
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

    QCoro::Task<Einstellungen> einstellungen();
    // Saves every setting (POST "/einstellungen" with `werte.nutzlast()`); the settings of the
    // answer.
    QCoro::Task<Einstellungen> einstellungenSpeichern(EinstellungenFelder werte);
    // Sends a test mail with the mail values of `werte` as typed, saved or not: of the whole
    // body only the keys beginning with "mail_" or "smtp_". Waits up to 45 s for the answer.
    QCoro::Task<TestmailErgebnis> testmail(EinstellungenFelder werte);
    static constexpr std::chrono::milliseconds testmailWartezeit{45000};

    // Letterheads ("/briefkoepfe"): the list (an entry that is no object reads as a letterhead
    // without id), the template of a new one and one letterhead.
    QCoro::Task<QList<Briefkopf>> briefkoepfe();
    QCoro::Task<Briefkopf> briefkopfNeu();
    QCoro::Task<Briefkopf> briefkopfDetail(qint64 id);
    // Saves the values that differ from nothing but an unchanged signature HTML: as JSON, or with
    // a chosen logo or sheet (number → path) as a multipart upload with its long wait. The answer's
    // letterhead with the server's notes on the signature beside it.
    QCoro::Task<Briefkopf> briefkopfSichern(std::optional<qint64> id, BriefkopfFelder jetzt, BriefkopfFelder vorher,
                                            QMap<int, QString> boegen, std::optional<QString> logo);
    QCoro::Task<> briefkopfLoeschen(qint64 id);
    // The stored logo (the large one for `gross`), the preview of a sheet, the sample document.
    QCoro::Task<QByteArray> logo(qint64 id, bool gross);
    QCoro::Task<QByteArray> bogenVorschau(qint64 id, int nummer);
    QCoro::Task<QByteArray> muster(qint64 id);
    // Both answer with the letterhead as it is now.
    QCoro::Task<Briefkopf> bogenEntfernen(qint64 id, int nummer);
    QCoro::Task<Briefkopf> logoEntfernen(qint64 id);

    // The letterhead of a save's answer with its notes: trimmed texts, empty ones dropped.
    static Briefkopf gesichertAus(const JsonWert &antwort);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
