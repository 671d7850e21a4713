#pragma once

#include "features/freelancer/models/freelancer.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// A freelancer just created or given a new status, with the server's report on the invitation
// mail that this sent (absent when the answer carries none).
struct FreelancerMitEinladung
{
    Freelancer freelancer;
    std::optional<Einladung> einladung;
};

// Reads and writes freelancers. Every call asks the client once and hands its ApiException on
// unchanged and keeps nothing; a freelancer in an answer is read from its "freelancer" object when it wraps one,
// else from the answer itself, and fails (FormatFehler) without a numeric "id". Answers that are
// no JSON object read as an empty one.
class FreelancerRepository
{
public:
    explicit FreelancerRepository(std::shared_ptr<ApiClient> client);

    // GET "/freelancer" with "q" (when not empty), "status" (when given and not empty) and
    // "gewerk" (when given).
    QCoro::Task<FreelancerListe> liste(std::optional<qint64> gewerk, std::optional<QString> status, QString suche);
    QCoro::Task<Freelancer> detail(qint64 id);
    // The address at which the freelancer's portal can be seen in the browser: the answer's
    // "url" when it is a web address (http or https); otherwise absent.
    QCoro::Task<std::optional<QString>> portalAnsicht(qint64 id);

    // `felder`: the whole record (FreelancerFelder::alles); the key comes from einmalig, so that
    // a repetition carries the same one.
    QCoro::Task<FreelancerMitEinladung> anlegen(JsonObjekt felder, QString idempotenzSchluessel);
    // `aenderung`: only what changed (FreelancerFelder::geaendertGegen).
    QCoro::Task<Freelancer> bearbeiten(qint64 id, JsonObjekt aenderung);
    // The freelancer's whole lists of trades and of skills (gewerkeNutzlast, skillsNutzlast).
    QCoro::Task<Freelancer> gewerkeSpeichern(qint64 id, JsonListe gewerke);
    QCoro::Task<Freelancer> skillsSpeichern(qint64 id, JsonListe skills);
    // `bis` is "" for an absence without an end; the note goes as typed.
    QCoro::Task<Freelancer> abwesenheitEintragen(qint64 id, QString von, QString bis, QString grund, QString notiz,
                                                 QString schluessel = {});
    QCoro::Task<Freelancer> abwesenheitLoeschen(qint64 id, qint64 abwesenheitId);
    // A freelancer who becomes "aktiv" without a password may be sent his invitation on the way.
    QCoro::Task<FreelancerMitEinladung> statusSetzen(qint64 id, QString status);
    // The invitation or a new access link; an answer that is no object reports
    // "Keine Antwort vom Server.".
    QCoro::Task<Einladung> einladen(qint64 id, QString schluessel = {});

private:
    static QString pfad(qint64 id, const char *rest = "");
    static Freelancer _freelancer(const JsonWert &antwort);
    static FreelancerMitEinladung _mitEinladung(const JsonWert &antwort);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel
