#pragma once

#include <QNetworkReply>
#include <QPointer>

namespace quorvel {

// Frees a reply when the request ends, however it ends: a running one is aborted (never
// deleted, so that nobody waits for it in vain), then deleted from the event loop.
class AntwortHalter
{
public:
    explicit AntwortHalter(QNetworkReply *reply) : m_reply(reply) {}
    ~AntwortHalter()
    {
        if (!m_reply)
            return;
        if (!m_reply->isFinished())
            m_reply->abort();
        m_reply->deleteLater();
    }
    AntwortHalter(const AntwortHalter &) = delete;
    AntwortHalter &operator=(const AntwortHalter &) = delete;

private:
    QPointer<QNetworkReply> m_reply;
};

} // namespace quorvel
