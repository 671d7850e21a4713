/*
 * Carries out the account calls and keeps the stored token in step with them. login() writes the
 * token and then its server, logout() and forceLocalLogout() delete it, and currentUser() asks the
 * server only when one is stored. The answers of these reads go through mussObjektSein() and
 * userAus() or the models' fromJson(), so that a malformed answer throws instead of yielding a
 * half-filled object.
 */
#include "authrepository.h"

#include "core/api/apiclient.h"
#include "core/async/taskscope.h"
#include "core/formatfehler.h"
#include "core/parse.h"
#include "core/storage/serverspeicher.h"
#include "core/storage/tokenstorage.h"

namespace quorvel {

namespace {

// Passes an object through unchanged; anything else throws, with `was` (the path) named in the
// message.
JsonWert mussObjektSein(const JsonWert &antwort, const char *was)
{
    if (!antwort.isMap())
        throw FormatFehler(QStringLiteral("Antwort von %1 ist kein JSON-Objekt").arg(QLatin1String(was)));
    return antwort;
}

// The user stands under "user" or makes up the whole answer, depending on the server's age.
AppUser userAus(const JsonWert &antwort)
{
    if (antwort.enthaelt("user"))
        return AppUser::fromJson(antwort["user"]);
    return AppUser::fromJson(antwort);
}

} // namespace

AuthRepository::AuthRepository(std::shared_ptr<ApiClient> client, std::shared_ptr<TokenStorage> tokens,
                               std::shared_ptr<ServerSpeicher> server)
    : m_client(std::move(client)), m_tokens(std::move(tokens)), m_server(std::move(server))
{
}

QCoro::Task<std::optional<AppUser>> AuthRepository::currentUser()
{
    const std::optional<QString> token = co_await m_tokens->readToken();
    // An empty token counts as none. A stored one is not judged here: if the server refuses it,
    // the exception of get() reaches the caller.
    if (!token || token->isEmpty())
        co_return std::nullopt;
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/auth/me"));
    std::optional<AppUser> user = userAus(mussObjektSein(antwort, "/auth/me"));
    co_return user;
}

QCoro::Task<AppUser> AuthRepository::login(QString email, QString password)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
    const JsonWert roh = co_await m_client->post(QStringLiteral("/auth/login"), koerper);
    const JsonWert antwort = mussObjektSein(roh, "/auth/login");
    const JsonWert &token = antwort["token"];
    // A missing token, one that is not text and an empty one are treated alike, before the
    // keychain is touched.
    if (!token.isText() || token.toText().isEmpty())
        throw OhneTokenFehler();
    // The user is read before anything is stored, so that an unreadable answer leaves the
    // keychain as it was.
    AppUser user = userAus(antwort);
    // The token is stored first and its server recorded second: if the keychain refuses, the
    // exception leaves here and the record stays as it was.
    co_await m_tokens->saveToken(token.toText());
    co_await m_server->tokenGehoertZuAktuellem();
    co_return user;
}

// The server is told first, while the token is still stored. A failure is kept in `fehler` because
// a catch block may not contain co_await; the token is deleted after it and the failure thrown
// again at the end.
QCoro::Task<> AuthRepository::logout()
{
    std::exception_ptr fehler;
    try {
        co_await m_client->post(QStringLiteral("/auth/logout"));
    } catch (const Abgebrochen &) {
        // A cancellation ends the sign-out at once, and the token stays stored.
        throw;
    } catch (...) {
        fehler = std::current_exception();
    }
    co_await m_tokens->deleteToken();
    if (fehler)
        std::rethrow_exception(fehler);
}

QCoro::Task<> AuthRepository::forceLocalLogout()
{
    co_await m_tokens->deleteToken();
}

QCoro::Task<QString> AuthRepository::passwortVergessen(QString email)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("email"), email}});
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/auth/passwort-vergessen"), koerper);
    const JsonWert &meldung = antwort["meldung"];
    // The shape of the answer is not enforced, since the request has already succeeded. The
    // substitute text leaves open whether the account exists.
    if (meldung.isText() && !meldung.toText().isEmpty())
        co_return meldung.toText();
    co_return QStringLiteral("Wenn es zu dieser Adresse ein Konto gibt, ist eine Nachricht mit einem Link unterwegs.");
}

QCoro::Task<> AuthRepository::passwortAendern(QString aktuell, QString neu)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("aktuell"), aktuell}, {QStringLiteral("neu"), neu}});
    co_await m_client->post(QStringLiteral("/auth/passwort"), koerper);
}

QCoro::Task<QList<Geraet>> AuthRepository::geraete()
{
    const JsonWert roh = co_await m_client->get(QStringLiteral("/auth/geraete"));
    const JsonWert antwort = mussObjektSein(roh, "/auth/geraete");
    QList<Geraet> liste;
    const JsonWert &geraete = antwort["geraete"];
    // A missing "geraete" gives an empty list and entries that are not objects are skipped: [5,
    // {"id": 7}] yields one device. An object without a usable "id" still fails the whole call,
    // through Geraet::fromJson().
    if (geraete.isList()) {
        for (const JsonWert &eintrag : geraete.toList()) {
            if (eintrag.isMap())
                liste.append(Geraet::fromJson(eintrag));
        }
    }
    co_return liste;
}

QCoro::Task<> AuthRepository::geraetAbmelden(qint64 id)
{
    co_await m_client->post(QStringLiteral("/auth/geraete/%1/abmelden").arg(id));
}

// Asks "/version" and takes an object with "aktuell" as the sign of a Quorvel server. An
// ApiException such as a 404 falls through to the false at the end; a cancellation is passed on
// like a network failure, because neither says anything about the server.
QCoro::Task<bool> AuthRepository::istQuorvelServer()
{
    try {
        const ApiClient::Werte query{{QStringLiteral("plattform"), QStringLiteral("macos")}};
        const JsonWert antwort = co_await m_client->get(QStringLiteral("/version"), query);
        co_return antwort.isMap() && antwort.enthaelt("aktuell");
    } catch (const ApiException &e) {
        if (e.error() == QLatin1String("network_error"))
            throw;
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
    }
    co_return false;
}

} // namespace quorvel
