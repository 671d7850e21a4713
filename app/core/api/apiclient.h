#pragma once

#include "core/api/apiexception.h"
#include "core/api/netzzugang.h"
#include "core/json/jsonwert.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>

namespace quorvel {

class ServerSpeicher;
class TokenStorage;

// The one road to the firm's server. Every repository holds the same instance (from
// apiClientProvider). Before each request the client reads the chosen server (base address:
// server + "/api/v1") and sends the stored token only to the server that issued it; so a
// sign-in to another server needs no new client.
//
// Every failure arrives as ApiException, except programming errors and, in `hochladen`, a
// local file that cannot be read. An HTTP 401 calls `onUnauthorized` before the throw, unless
// the token has changed since the request was made (a sign-in or sign-out came between): such
// an answer belongs to an earlier session. The client never repeats a request by itself.
//
//     const JsonWert projekt = co_await client->get(QStringLiteral("/projekte/12"));
//     const JsonWert koerper = JsonWert::objekt({{"name", name}});
//     const JsonWert neu = co_await client->post(QStringLiteral("/projekte"), koerper, schluessel);
//
// g++ 12 miscompiles aggregates and capturing lambdas made inside a co_await operand: build
// bodies, query lists and file lists in their own statement first, as above.
class ApiClient
{
public:
    using Dauer = std::chrono::milliseconds;
    // Query parameters and form fields, in order; values are sent in their text form.
    using Werte = QList<std::pair<QString, QVariant>>;
    // Field name and path of a local file, in order.
    using Dateien = QList<std::pair<QString, QString>>;
    // Field name and the paths of several files sent under it.
    using MehrereDateien = QList<std::pair<QString, QStringList>>;

    static constexpr Dauer verbindenGrenze{15000};
    static constexpr Dauer empfangenGrenze{15000};
    static constexpr Dauer hochladenGrenze{180000};
    // However slowly an answer trickles in, a request is over within 60 s (with a longer
    // `wartezeit`: that and 45 s for the pieces to come), an upload within twice its `wartezeit`
    // and 45 s, the download of a file within this:
    static constexpr Dauer dateiGesamtGrenze{300000};

    // Without a token store the client makes its own over the app's keychain; without a
    // server store it talks to the default server and attaches any stored token. The app
    // passes both. `zusaetzlicheCas` (PEM) are trusted besides the system's (tests, the demo).
    explicit ApiClient(std::function<void()> onUnauthorized = {}, std::shared_ptr<TokenStorage> tokenStore = {},
                       std::shared_ptr<ServerSpeicher> serverStore = {}, QList<QByteArray> zusaetzlicheCas = {});
    ~ApiClient();
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    // GET of `pfad` (beginning with "/"): the decoded answer. A JSON answer becomes its value
    // (an empty body null), any other answer its text. A 2xx whose body cannot be read (broken
    // JSON, an HTML page) throws an ApiException with that status (`antwortUnlesbar`). Single
    // bytes that are not UTF-8 in a JSON answer are read as Windows-1252.
    QCoro::Task<JsonWert> get(QString pfad, Werte query = {});

    // POST of `data` as a JSON object (null: no body). `idempotenzSchluessel` goes into the
    // header "Idempotency-Key"; `wartezeit` replaces the receive limit for this call.
    QCoro::Task<JsonWert> post(QString pfad, JsonWert data = {}, QString idempotenzSchluessel = {},
                               std::optional<Dauer> wartezeit = {});

    // GET of `pfad` read into a T by `lies`, a reading that depends on the answer alone (such as
    // T::fromJson). For the last few addresses read so, the client keeps the answer's bytes with
    // the value read from them: an answer with the same status, type and bytes as the last one,
    // in the same session, gives that value again without decoding it, so that a tick which
    // brings nothing new costs the transfer and one comparison. Failures as with `get`; what
    // failed is not kept.
    template<class T>
    QCoro::Task<T> getAls(QString pfad, T (*lies)(const JsonWert &), Werte query = {})
    {
        const Leser leser = [lies](const JsonWert &json) -> std::shared_ptr<const void> {
            return std::make_shared<const T>(lies(json));
        };
        const std::shared_ptr<const void> wert = co_await getGelesen(std::move(pfad), std::move(query), typeid(T), leser);
        co_return *static_cast<const T *>(wert.get());
    }

    // GET whose answer is taken as raw bytes.
    QCoro::Task<QByteArray> getBytes(QString pfad, Werte query = {});

    // Multipart POST: `dateien` one file per field, `felder` plain fields, `mehrere` several
    // files under one field name. `wartezeit` (180 s unless given) limits sending and receiving.
    QCoro::Task<JsonWert> hochladen(QString pfad, Dateien dateien, Werte felder = {}, MehrereDateien mehrere = {},
                                    QString idempotenzSchluessel = {}, std::optional<Dauer> wartezeit = {});

    // The exception for an answer outside 2xx.
    static ApiException fehlerAusAntwort(qint64 status, const JsonWert &body);

private:
    using Leser = std::function<std::shared_ptr<const void>(const JsonWert &)>;
    struct Gelesen;
    // A request ready to go, with the change of the token it was made after (TokenStorage::stand).
    struct Vorbereitet
    {
        NetzAnfrage anfrage;
        quint64 stand = 0;
    };

    QCoro::Task<Vorbereitet> anfrage(QString pfad, Werte query);
    // The answer, or an ApiException when none came.
    QCoro::Task<NetzAntwort> sende(NetzAnfrage anfrage);
    QCoro::Task<JsonWert> sendeUndLies(Vorbereitet vorbereitet);
    // The answer decoded as `get` returns it, or the exception it is (a 401 reported first).
    JsonWert leseAntwort(const NetzAntwort &roh, quint64 stand) const;
    QCoro::Task<std::shared_ptr<const void>> getGelesen(QString pfad, Werte query, std::type_index wertTyp, Leser lies);
    void meldeUnauthorized(qint64 status, quint64 stand) const;

    std::function<void()> m_onUnauthorized;
    std::shared_ptr<TokenStorage> m_tokenStore;
    std::shared_ptr<ServerSpeicher> m_serverStore;
    QList<QByteArray> m_zusaetzlicheCas;
    // Made for the first request, not with the client: a start that sends nothing (the sign-in
    // screen) leaves the network untouched.
    std::unique_ptr<Netzzugang> m_netz;
    std::unique_ptr<Gelesen> m_gelesen;
};

} // namespace quorvel
