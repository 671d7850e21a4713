#pragma once

#include "auftrag.h"
#include "speicherstand.h"

#include "core/api/sitzungsstelle.h"
#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "core/providers/provider.h"

#include <QList>

#include <exception>
#include <optional>
#include <memory>
#include <vector>

namespace quorvel {

// The one save queue: pages hand it their changes as jobs, it sends one job at a time in
// order, lets a newer job replace the waiting ones with the same key (never the one being sent),
// so that a thing's versions go out in the order they were made, and keeps the last 20 finished
// jobs that can be undone.
//
// A failure that a repetition may heal (no connection, the server still at work, a passing
// server error) keeps its job first and blocks the jobs behind it; the queue retries after 5,
// 15 and 30 seconds and then every 60 seconds. A failure that a repetition cannot heal (the
// server refused the change: invalid input, a missing right, a locked list) is not retried by
// itself: its job is set aside with its message, the jobs behind it go on, and the user retries
// ("Erneut versuchen") or discards it ("Verwerfen").
//
// A job whose server turned it down for a reason its page shows at the changed thing
// (AuftragAbgelehnt) leaves the queue without a retry, without an undo step and without
// "Gespeichert".
//
// A job belongs to the server and the user it was made for: after a sign-in to another server
// or as someone else it is never sent, but dropped with a message that counts every job dropped
// so and says why; while a sign-in is under way it waits. Undoing a change is a job too, for the
// same key. The queue itself is never reset.
class Warteschlange final : public Notifier<SpeicherStand>
{
public:
    static constexpr int getanGrenze = 20;

    ~Warteschlange() override;

    SpeicherStand build(Ref ref) override;

    // Queues a job and starts sending.
    void melde(AuftragPtr auftrag);
    // Sends at once, also the jobs set aside, and restarts the retry delays.
    void jetztNochmal();
    // Drops every waiting job; a job being sent is not interrupted.
    void verwirf();
    // Drops the jobs set aside after a failure that a repetition cannot heal.
    void verwirfGescheiterte();
    // Drops the waiting jobs with this key (the user took the server's version of the thing); a
    // job being sent is not interrupted.
    void verwirf(const AuftragSchluessel &schluessel);

    // The jobs not yet saved (the one being sent and those set aside included): what a leave
    // check and the sign-out ask before the user goes.
    int anzahlOffen() const { return int(m_offen.size()); }

    // The undo history, newest first.
    QList<AuftragPtr> getan() const;
    void vergiss(const AuftragPtr &auftrag);
    void vergissVerlauf();
    // Undoes a job of the undo history: takes it out of the history and queues its undo action
    // as a job with the same key (which replaces a waiting job of that key, as a newer change
    // would).
    void nimmZurueck(AuftragPtr auftrag);
    // The same for the newest job of the history (the shortcut Strg+Z).
    void nimmNeuestesZurueck();

    // Whether a failure may heal when the same job is sent again.
    static bool heiltVonSelbst(std::exception_ptr fehler);

private:
    // Whom a job was made for: the server session (the count of server switches) and the
    // account.
    struct Inhaber
    {
        int sitzung = 0;
        std::optional<Konto> konto;

        friend bool operator==(const Inhaber &, const Inhaber &) = default;
    };
    struct Eintrag
    {
        AuftragPtr auftrag;
        Inhaber inhaber;
        bool beiseite = false; // failed for good; waits for the user
        QString meldung;
    };
    struct Erledigt
    {
        AuftragPtr auftrag;
        Inhaber inhaber;
    };

    void melde(AuftragPtr auftrag, Inhaber inhaber);
    void zeige();
    void zeigeFehler(const QString &meldung, bool endgueltig);
    void weiter();
    QCoro::Task<> sende(AuftragPtr auftrag);
    void gesendet(const AuftragPtr &auftrag, std::exception_ptr fehler);
    // The server turned the job down (AuftragAbgelehnt): it leaves without a trace.
    void abgelehntZurueck(const AuftragPtr &auftrag);
    void spaeterNochmal();
    Inhaber jetzt() const { return {m_sitzung, m_konto}; }
    // Made for another server or another user than the one signed in (or signing in) now.
    bool istFremd(const Inhaber &inhaber) const;
    void verwirfFremde();
    // Counts `anzahl` more jobs dropped for another server (or, `andererServer` false, another
    // user) into the message.
    void merkeVerworfene(int anzahl, bool andererServer);
    std::vector<Eintrag>::iterator finde(const AuftragPtr &auftrag);

    std::vector<Eintrag> m_offen;
    AuftragPtr m_laeuft;
    Inhaber m_laeuftFuer;
    std::unique_ptr<Wecker> m_wecker;
    int m_fehlversuche = 0;
    std::vector<Erledigt> m_getan;
    int m_sitzung = 0;
    std::optional<Konto> m_konto;
    // Jobs dropped without being sent, and whether for another server or another user; once
    // shown, until the next job or a discard.
    struct Verworfen
    {
        int anzahl = 0;
        bool andererServer = false;
        bool gezeigt = false;
    };
    std::optional<Verworfen> m_verworfen;
    // The last job that ended was turned down: an empty queue then shows nothing, not
    // "Gespeichert".
    bool m_zuletztAbgelehnt = false;
    TaskScope m_scope{QStringLiteral("Speichern gescheitert")};
};

extern const NotifierProvider<Warteschlange> warteschlangeProvider;
// The delays before the queue retries a failed job, in milliseconds; the last one repeats.
extern const Provider<QList<qint64>> speicherAbstaendeProvider;

} // namespace quorvel
