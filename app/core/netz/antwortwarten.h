/*
 * Lets a coroutine wait for a network reply: a finished or deleted reply does not suspend it,
 * otherwise the finished signal resumes it through the base class.
 */
#pragma once

#include "core/async/warten.h"

#include <QNetworkReply>
#include <QPointer>

namespace quorvel {

// `co_await antwort(reply)`: waits until the reply has finished. When the owner dies
// meanwhile, the reply is aborted.
class AntwortWarten final : public Warten
{
public:
    explicit AntwortWarten(QNetworkReply *reply) : m_reply(reply) {}
    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> h)
    {
        merke(h);
        if (abgebrochen())
            return;
        m_verbindung = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [this] {
            // Disconnected before resuming, so that this handler runs at most once per wait.
            QObject::disconnect(m_verbindung);
            fortsetzen();
        });
    }
    void await_resume() const { pruefe(); }

private:
    void stoppe() override
    {
        // Disconnect first: abort() emits finished() at once, which would otherwise run the
        // handler and call fortsetzen() in the middle of stopping.
        QObject::disconnect(m_verbindung);
        if (m_reply)
            m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    QMetaObject::Connection m_verbindung;
};

inline AntwortWarten antwort(QNetworkReply *reply)
{
    return AntwortWarten(reply);
}

} // namespace quorvel
