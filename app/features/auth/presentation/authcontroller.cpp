/*
 * Drives the session from `unknown` at start to signed in or signed out, with `authenticating` in
 * between while a sign-in runs. Results reach the screens as new states, not as return values. The
 * state can change during a wait, so the restore and the reload look at the status again before
 * they write. A sign-in checks the address, the user's trust in it, a change of server and the
 * kind of server, in this order, before it sends the password.
 */
#include "authcontroller.h"

#include "auth_providers.h"
#include "core/api/apiexception.h"
#include "core/api/sitzungsstelle.h"
#include "core/async/warten.h"
#include "core/einstellungen.h"
#include "core/server_adresse.h"
#include "core/storage/storage_providers.h"
#include "features/auth/data/authrepository.h"

#include <QMetaObject>

namespace quorvel {

namespace {

const QString kSchluesselbundText = QStringLiteral(
    "Die Anmeldung liess sich auf diesem Rechner nicht speichern (Schlüsselbund). Bitte noch einmal versuchen.");

QString fehlertext(const std::exception &e)
{
    // An ApiException arrives here as its base class, so the cast is needed to get at its fuller
    // text.
    if (const auto *api = dynamic_cast<const ApiException *>(&e))
        return api->toString();
    return QString::fromUtf8(e.what());
}

void logZeile(const QString &was, const QString &fehler)
{
    qCWarning(quorvelLog).noquote() << was + fehler;
}

AuthState nurStatus(AuthStatus status)
{
    AuthState zustand;
    zustand.status = status;
    return zustand;
}

} // namespace

// An absent argument means "keep", so a copy cannot remove the user. States without a user are
// therefore built afresh with nurStatus.
AuthState AuthState::copyWith(std::optional<AuthStatus> neuerStatus, std::optional<AppUser> neuerUser) const
{
    AuthState kopie;
    kopie.status = neuerStatus.value_or(status);
    kopie.user = neuerUser ? std::move(neuerUser) : user;
    return kopie;
}

AuthState AuthController::build(Ref ref)
{
    // The client's 401 reaches the session through core's place for it.
    const auto ende = ref.read(sitzungsEndeProvider);
    ende->setze([this] { handleUnauthorized(); });
    // The handler captures `this`, so it is taken out on disposal; otherwise a late 401 would call
    // a controller that is gone.
    ref.onDispose([ende] { ende->loese(); });
    // After the current work, so that the first frame shows the spinner.
    QMetaObject::invokeMethod(
        &m_kontext, [this] { m_scope.starte([this] { return stelleSitzungWiederHer(); }); }, Qt::QueuedConnection);
    // The screens see `unknown` until the queued restore has finished or a sign-in has begun.
    return nurStatus(AuthStatus::unknown);
}

// Collects server and user in local variables and writes the state only after the last wait. A
// failure and an answer without a user both end in `unauthenticated`.
QCoro::Task<> AuthController::stelleSitzungWiederHer()
{
    auto repository = ref().read(authRepositoryProvider);
    auto serverSpeicher = ref().read(serverSpeicherProvider);
    std::optional<AppUser> user;
    QString server;
    bool gescheitert = false;
    try {
        server = co_await serverSpeicher->lesen();
        user = co_await repository->currentUser();
    } catch (const ApiException &) {
        // Unreachable or refused: sign in anew; the token stays for the next start.
        gescheitert = true;
    } catch (const std::exception &e) {
        logZeile(QStringLiteral("Sitzung nicht wiederhergestellt: "), fehlertext(e));
        gescheitert = true;
    }
    // A sign-in that began meanwhile has the say.
    if (state().status != AuthStatus::unknown)
        co_return;
    if (user && !gescheitert) {
        // Core learns the account before the state changes, so whoever reacts to `authenticated`
        // already finds it. The id is also read before the user is moved away.
        merkeKonto(server, user->id);
        setState(state().copyWith(AuthStatus::authenticated, std::move(user)));
    } else
        setState(state().copyWith(AuthStatus::unauthenticated));
}

// The strings are taken by value, because the coroutine can still need them when the caller's own
// are gone.
QCoro::Task<> AuthController::login(QString email, QString password, QString server)
{
    // Named first: g++ 12 miscompiles a capturing lambda made inside a co_await operand.
    auto arbeit = [this, email, password, server] { return anmelden(email, password, server); };
    co_await laufeIn(m_scope, std::move(arbeit));
}

void AuthController::merkeKonto(const QString &server, qint64 nutzer)
{
    ref().read(kontoProvider.notifier()).setze(Konto{server, nutzer});
}

// Starts from a fresh state, so a failed sign-in leaves no user behind next to its error text.
void AuthController::setzeFehler(const QString &fehler)
{
    AuthState zustand = nurStatus(AuthStatus::unauthenticated);
    zustand.fehler = fehler;
    setState(std::move(zustand));
}

QCoro::Task<> AuthController::anmelden(QString email, QString password, QString server)
{
    // The fresh state also clears the error text of the attempt before.
    setState(nurStatus(AuthStatus::authenticating));
    // Until it is clear who signs in, what waits for the last user waits on.
    ref().read(kontoProvider.notifier()).setze(std::nullopt);

    // From here on the normalised address is used, so the comparison with the stored one does not
    // depend on how the user typed it.
    const std::optional<QString> adresse = normalisiereServer(server);
    if (!adresse) {
        setzeFehler(QStringLiteral("Bitte eine gültige Serveradresse angeben, z. B. ") + einstellungen::beispielServer
                    + QStringLiteral(" (nur https)."));
        co_return;
    }

    auto repository = ref().read(authRepositoryProvider);
    auto serverSpeicher = ref().read(serverSpeicherProvider);
    try {
        // An address the user has not confirmed ends the sign-in before anything is stored or sent
        // to it.
        const bool vertraut = co_await serverSpeicher->bestaetigt(*adresse);
        if (!vertraut) {
            setzeFehler(QStringLiteral("Diesem Server wurde noch nicht vertraut. Bitte die Anmeldung noch einmal "
                                       "starten und die Frage zum Server bestätigen."));
            co_return;
        }

        const QString bisher = co_await serverSpeicher->lesen();
        if (*adresse == bisher) {
            // The default server becomes the chosen one.
            const bool gewaehlt = co_await serverSpeicher->gewaehlt();
            if (!gewaehlt)
                co_await serverSpeicher->setzen(*adresse);
        } else {
            // Another server: the old token must never reach it, and what belongs to the old
            // server starts afresh.
            co_await repository->forceLocalLogout();
            // Stored only after the old token is deleted: if the deletion throws, the old address
            // stays in place. It must also happen before the calls below, which are not given an
            // address.
            co_await serverSpeicher->setzen(*adresse);
            ref().read(sitzungProvider.notifier()).neu();
        }

        // Asked before the login, so that the password is not sent to a server that does not
        // answer as expected.
        const bool quorvel = co_await repository->istQuorvelServer();
        if (!quorvel) {
            setzeFehler(QStringLiteral("Unter dieser Adresse antwortet kein Quorvel-Server. Bitte die Serveradresse prüfen."));
            co_return;
        }

        AppUser user = co_await repository->login(email, password);
        merkeKonto(*adresse, user.id);
        AuthState angemeldet;
        angemeldet.status = AuthStatus::authenticated;
        angemeldet.user = std::move(user);
        setState(std::move(angemeldet));
    } catch (const ApiException &e) {
        setzeFehler(e.displayMessage());
    } catch (const std::exception &e) {
        // What is not an ApiException goes to the log in its technical wording, and the user reads
        // the keychain text instead.
        logZeile(QStringLiteral("Anmelden gescheitert: "), fehlertext(e));
        setzeFehler(kSchluesselbundText);
    }
}

QCoro::Task<> AuthController::logout()
{
    auto arbeit = [this]() -> QCoro::Task<> {
        auto repository = ref().read(authRepositoryProvider);
        try {
            co_await repository->logout();
        } catch (const ApiException &e) {
            // The server could not end the token; the token is gone here all the same.
            logZeile(QStringLiteral("Abmelden am Server nicht möglich: "), e.toString());
        } catch (const std::exception &e) {
            logZeile(QStringLiteral("Abmelden nicht vollständig: "), fehlertext(e));
        }
        // Reached after success and after either catch, so an unreachable server does not keep the
        // session open here.
        setState(nurStatus(AuthStatus::unauthenticated));
    };
    co_await laufeIn(m_scope, std::move(arbeit));
}

// Of several 401 answers in a row, the first sets `unauthenticated` and the next ones return at
// the check. A 401 during a sign-in is passed over as well, because the status is `authenticating`
// then.
void AuthController::handleUnauthorized()
{
    if (state().status != AuthStatus::authenticated)
        return;
    auto repository = ref().read(authRepositoryProvider);
    // The task holds the repository itself and not the controller, and the state below changes
    // without waiting for it.
    m_scope.starte([repository] { return repository->forceLocalLogout(); }, QStringLiteral("Token nicht gelöscht"));
    setState(nurStatus(AuthStatus::unauthenticated));
}

QCoro::Task<> AuthController::aktualisieren()
{
    if (state().status != AuthStatus::authenticated)
        co_return;
    // An answer without a user is treated like a server failure: the state stays as it was.
    auto arbeit = [this]() -> QCoro::Task<> {
        auto repository = ref().read(authRepositoryProvider);
        std::optional<AppUser> user;
        try {
            user = co_await repository->currentUser();
        } catch (const ApiException &) {
            co_return; // the old user stays
        }
        // A sign-out during the request is not undone.
        if (user && state().status == AuthStatus::authenticated)
            setState(state().copyWith(std::nullopt, std::move(user)));
    };
    co_await laufeIn(m_scope, std::move(arbeit));
}

} // namespace quorvel
