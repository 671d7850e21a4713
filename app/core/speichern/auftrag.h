#pragma once

#include <QCoro/QCoroTask>
#include <QHashFunctions>
#include <QString>

#include <functional>
#include <memory>

namespace quorvel {

// What a save job saves, such as ("position", 17). Two jobs with equal keys save the same
// thing, so a newer one replaces a waiting older one.
struct AuftragSchluessel
{
    QString art;
    qint64 id = 0;

    friend bool operator==(const AuftragSchluessel &, const AuftragSchluessel &) = default;
};

inline size_t qHash(const AuftragSchluessel &s, size_t seed = 0)
{
    return qHashMulti(seed, s.art, s.id);
}

// One save job of the save queue; jobs are compared by identity. `speichern` sends the change
// and fails with an error when the server did not store it; `rueckgaengig`, when given, reverts
// it, and only such jobs enter the undo history.
//
// The queue keeps the actions alive while they run. Let an action be a plain lambda that calls
// a coroutine function taking its arguments by value, not a capturing coroutine lambda.
class Auftrag
{
public:
    using Aktion = std::function<QCoro::Task<>()>;

    Auftrag(AuftragSchluessel schluessel, Aktion speichern, Aktion rueckgaengig = {})
        : schluessel(std::move(schluessel)), speichern(std::move(speichern)), rueckgaengig(std::move(rueckgaengig))
    {
    }

    const AuftragSchluessel schluessel;
    const Aktion speichern;
    const Aktion rueckgaengig;
};

using AuftragPtr = std::shared_ptr<const Auftrag>;

// Thrown by a job's `speichern` when the server refused the change because someone else changed
// the thing meanwhile. Without `meldung` its page shows it at the changed thing itself (the
// conflict line): the job leaves the queue at once, is not retried, not set aside for the user,
// not undoable, and no "Gespeichert" is shown for it. With `meldung` no page shows it any more
// (the page was closed, the session ended): the queue reports it like a save the server refused,
// with that text, until the user tries again or lets it go. Like Abgebrochen it is no
// std::exception, so that a `catch (const std::exception &)` on the way does not turn it into a
// failure of another kind.
struct AuftragAbgelehnt
{
    QString meldung;
};

inline AuftragPtr neuerAuftrag(AuftragSchluessel schluessel, Auftrag::Aktion speichern,
                               Auftrag::Aktion rueckgaengig = {})
{
    return std::make_shared<const Auftrag>(std::move(schluessel), std::move(speichern), std::move(rueckgaengig));
}

} // namespace quorvel
