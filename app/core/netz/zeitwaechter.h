#pragma once

#include "core/api/netzzugang.h"

#include <QList>
#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class Wecker;

// The places Qt gives requests to one server. Over HTTP/1.1 six at a time; the others wait
// inside Qt, in the order they were made, until a request ahead of them has finished. Nothing of
// Qt tells when a waiting request gets its place, and on a connection that is already open a
// request may say nothing at all until its answer comes; so the client keeps the count itself.
// Over HTTP/2 Qt sends the requests to one server side by side on one connection: once an answer
// tells that a server speaks it, its requests have their places at once.
class Verbindungsplaetze
{
public:
    static constexpr int proServer = 6;
    // What Qt sends side by side over HTTP/2 (the streams a server allows at once, as a rule).
    static constexpr int proServerHttp2 = 100;

    // One request's claim; it gives the place back when it is destroyed.
    class Platz
    {
    public:
        ~Platz();
        Platz(const Platz &) = delete;
        Platz &operator=(const Platz &) = delete;

    private:
        friend class Verbindungsplaetze;
        struct Eintrag;
        struct Zustand;
        Platz(std::shared_ptr<Zustand> zustand, QString server, std::shared_ptr<Eintrag> eintrag);

        std::shared_ptr<Zustand> m_zustand;
        QString m_server;
        std::shared_ptr<Eintrag> m_eintrag;
    };

    Verbindungsplaetze();
    ~Verbindungsplaetze();
    Verbindungsplaetze(const Verbindungsplaetze &) = delete;
    Verbindungsplaetze &operator=(const Verbindungsplaetze &) = delete;

    // Claims a place for a request to the server of `url`: `frei` runs once the request has one,
    // at once when fewer than six requests to that server are running, else when enough of those
    // ahead of it have finished.
    std::unique_ptr<Platz> nimm(const QUrl &url, std::function<void()> frei);
    // An answer of the server of `url` came over HTTP/2 (or not): how many places it has from now.
    void merkeProtokoll(const QUrl &url, bool http2);

private:
    std::shared_ptr<Platz::Zustand> m_zustand;
};

// Watches one reply and aborts it when a limit runs out: connecting, from the moment the
// connection attempt starts until the connection is up or the request head went out; sending
// the body (between two pieces); receiving (between two pieces of the answer, and from the
// moment the request has its place in Qt, since on a connection that is open already a request
// may report nothing before its answer); and the whole exchange, from the moment the request can
// start. A request that waits inside Qt for its place has no limit yet: the requests ahead of it
// have theirs, so its wait ends as well. A single inactivity timer cannot tell these apart, and
// its expiry looks like a plain abort. The timers run on Uhr::aktuell().
class Zeitwaechter
{
public:
    Zeitwaechter(QNetworkReply *reply, Zeitgrenzen grenzen, bool mitKoerper, Verbindungsplaetze &plaetze);
    ~Zeitwaechter();
    Zeitwaechter(const Zeitwaechter &) = delete;
    Zeitwaechter &operator=(const Zeitwaechter &) = delete;

    // What ran out, as the transport's description; nothing while no limit did.
    const std::optional<QString> &abgelaufen() const { return m_abgelaufen; }
    // The HTTP status of the answer's head once it arrived: an aborted reply forgets it.
    std::optional<qint64> status() const { return m_status; }

private:
    // `warten`: in Qt's queue; `platz`: it has its place, but nothing is reported yet.
    enum class Phase { warten, platz, verbinden, senden, empfangen };

    void wechsle(Phase phase);
    void verbunden();
    void laufAb();
    void gesamtAbgelaufen();
    void brichAb();
    void merkeProtokoll();

    QPointer<QNetworkReply> m_reply;
    Zeitgrenzen m_grenzen;
    bool m_mitKoerper;
    bool m_koerperGesendet = false;
    Phase m_phase = Phase::warten;
    std::unique_ptr<Wecker> m_wecker;
    std::unique_ptr<Wecker> m_gesamtWecker;
    std::optional<QString> m_abgelaufen;
    Verbindungsplaetze &m_plaetze;
    std::optional<qint64> m_status;
    QList<QMetaObject::Connection> m_verbindungen;
    std::unique_ptr<Verbindungsplaetze::Platz> m_platz; // last: its call-back reaches the members above
};

} // namespace quorvel
