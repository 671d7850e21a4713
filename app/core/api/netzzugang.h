#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

namespace quorvel {

// The time limits of one request, in milliseconds. `verbinden`, `senden` and `empfangen` limit
// each wait for the next step or the next piece; `gesamt` the whole exchange, from the moment the
// request can start until its answer is complete, so that an answer trickling in ends as well.
struct Zeitgrenzen
{
    qint64 verbinden = 15000;
    qint64 senden = 15000;
    qint64 empfangen = 15000;
    qint64 gesamt = 60000;
};

// One part of a multipart form: a plain field with its text, or a local file (`datei`, its path).
struct FormularTeil
{
    QString name;
    QString text;
    QString datei;
};

// One request as it goes out.
struct NetzAnfrage
{
    QUrl url;
    bool post = false;
    // Raw header lines, in order.
    QList<std::pair<QByteArray, QByteArray>> kopf;
    QByteArray koerper;
    // When there are parts, the request is a multipart POST of them instead of `koerper`.
    QList<FormularTeil> formular;
    Zeitgrenzen grenzen;
};

// What came back.
struct NetzAntwort
{
    // The HTTP status; 0 when no answer's head arrived.
    qint64 status = 0;
    // The declared content type and the body.
    QByteArray typ;
    QByteArray daten;
    // Why no whole answer arrived (no connection, a limit ran out, an answer broken off), as the
    // transport describes it; empty when one did.
    std::optional<QString> abbruch;
};

// The road of the HTTP clients (ApiClient, the changelog's) to the network: sends a request and
// waits for its answer. Each access has its own connections. Its code and the network libraries
// under it are loaded with the first access (neuerNetzzugang), so that a start that sends
// nothing (the sign-in screen) does not load them.
class Netzzugang
{
public:
    virtual ~Netzzugang() = default;

    // Follows a redirect only on the same server and scheme. A file of the form that cannot be
    // read throws std::runtime_error before anything is sent; everything else that goes wrong
    // on the way is the answer's `abbruch`.
    virtual QCoro::Task<NetzAntwort> sende(NetzAnfrage anfrage) = 0;
};

// A new access that trusts `zusaetzlicheCas` (PEM) besides the system's authorities (tests, the
// demo). When the program's network library cannot be loaded, every request of the access ends
// with an `abbruch` that says so.
std::unique_ptr<Netzzugang> neuerNetzzugang(QList<QByteArray> zusaetzlicheCas = {});

} // namespace quorvel
