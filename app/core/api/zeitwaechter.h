#pragma once

#include <QList>
#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class Wecker;

// The time limits of one request, in milliseconds.
struct Zeitgrenzen
{
    qint64 verbinden = 15000;
    qint64 senden = 15000;
    qint64 empfangen = 15000;
};

// Watches one reply and aborts it when a limit runs out: connecting, from the moment the
// connection attempt starts until the connection is up or the request head went out; sending
// the body (between two pieces); and receiving (between two pieces of the answer). A request
// that waits inside Qt for one of the six connections per server has no limit of its own: the
// requests ahead of it have theirs. A single inactivity timer cannot tell these apart, and its
// expiry looks like a plain abort. The timers run on Uhr::aktuell().
class Zeitwaechter
{
public:
    Zeitwaechter(QNetworkReply *reply, Zeitgrenzen grenzen, bool mitKoerper);
    ~Zeitwaechter();
    Zeitwaechter(const Zeitwaechter &) = delete;
    Zeitwaechter &operator=(const Zeitwaechter &) = delete;

    // What ran out, as the transport's description; nothing while no limit did.
    const std::optional<QString> &abgelaufen() const { return m_abgelaufen; }
    // The HTTP status of the answer's head once it arrived: an aborted reply forgets it.
    std::optional<qint64> status() const { return m_status; }

private:
    enum class Phase { warten, verbinden, senden, empfangen };

    void wechsle(Phase phase);
    void verbunden();
    void laufAb();

    QPointer<QNetworkReply> m_reply;
    Zeitgrenzen m_grenzen;
    bool m_mitKoerper;
    bool m_koerperGesendet = false;
    Phase m_phase = Phase::warten;
    std::unique_ptr<Wecker> m_wecker;
    std::optional<QString> m_abgelaufen;
    std::optional<qint64> m_status;
    QList<QMetaObject::Connection> m_verbindungen;
};

} // namespace quorvel
