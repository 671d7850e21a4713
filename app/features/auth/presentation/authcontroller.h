#pragma once

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "features/auth/models/appuser.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quorvel {

enum class AuthStatus {
    unknown,        // at start, until the stored session is checked
    authenticating, // a sign-in is running
    authenticated,
    unauthenticated,
};

// The session as the screens see it.
struct AuthState
{
    AuthStatus status = AuthStatus::unknown;
    std::optional<AppUser> user;
    std::optional<QString> fehler; // for the sign-in screen, after a failed sign-in

    // The fields given replaced, the others kept, except `fehler`, which no copy carries over.
    AuthState copyWith(std::optional<AuthStatus> neuerStatus, std::optional<AppUser> neuerUser = std::nullopt) const;

    friend bool operator==(const AuthState &, const AuthState &) = default;
};

// Holds the session: restores it from the stored token at start, signs in and out, ends it on
// an HTTP 401 and reloads the user. Lives for the whole run (authControllerProvider). It fills
// core's places for the session when it starts: what ends it on a 401, and who is signed in.
//
// The operations run in the caller's coroutine; what the controller starts by itself (the
// restore at start, the token deletion on a 401) runs in its own scope.
class AuthController final : public Notifier<AuthState>
{
public:
    AuthState build(Ref ref) override;

    // Signs in (the e-mail address trimmed, the password as typed, the server as the user
    // wrote it). Never fails: the outcome is the new state, with `fehler` on failure.
    QCoro::Task<> login(QString email, QString password, QString server);

    // Signs out: at the server as far as it can be reached, and locally in any case (token
    // deleted, state `unauthenticated`). Never fails.
    QCoro::Task<> logout();

    // The server answered 401: while a session is authenticated, ends it (the token is deleted
    // without waiting for the keychain); otherwise nothing.
    void handleUnauthorized();

    // While authenticated: reloads the user (and its rights). Server failures keep the old
    // user; other errors propagate.
    QCoro::Task<> aktualisieren();

private:
    QCoro::Task<> stelleSitzungWiederHer();
    QCoro::Task<> anmelden(QString email, QString password, QString server);
    void setzeFehler(const QString &fehler);
    // Tells core who is signed in now (sitzungsstelle.h).
    void merkeKonto(const QString &server, qint64 nutzer);

    TaskScope m_scope{QStringLiteral("Sitzung")};
    QObject m_kontext; // ends the queued restore with the controller
};

} // namespace quorvel
