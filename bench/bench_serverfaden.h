#pragma once

#include "support/fakeserver.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

#include <pthread.h>
#include <time.h>

namespace quorvel::bench {

// The fake server in a thread of its own, as the firm's server is another machine: its TLS, its
// routes and its writing run there, and zeit() tells the processor time they took, so that a
// benchmark counts the client's part of the process alone (prozessZeit() minus zeit()). Routes
// are set in the server's thread (imFaden); their handlers run there too.
class ServerFaden
{
public:
    ServerFaden()
    {
        m_kontext = new QObject;
        m_kontext->moveToThread(&m_faden);
        QObject::connect(&m_faden, &QThread::finished, m_kontext, &QObject::deleteLater);
        m_faden.start();
        imFaden([this] {
            m_server = std::make_unique<test::FakeServer>();
            pthread_getcpuclockid(pthread_self(), &m_uhr);
        });
    }
    ~ServerFaden()
    {
        imFaden([this] { m_server.reset(); });
        m_faden.quit();
        m_faden.wait();
    }
    ServerFaden(const ServerFaden &) = delete;
    ServerFaden &operator=(const ServerFaden &) = delete;

    // Runs `tun` in the server's thread and returns when it is done.
    void imFaden(const std::function<void()> &tun) const
    {
        QMetaObject::invokeMethod(m_kontext, tun, Qt::BlockingQueuedConnection);
    }

    // Its address and certificates may be read from any thread; everything else in imFaden.
    test::FakeServer &server() const { return *m_server; }

    // The processor time of the server's thread so far, in nanoseconds.
    qint64 zeit() const
    {
        timespec t{};
        clock_gettime(m_uhr, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

private:
    QThread m_faden;
    QObject *m_kontext;
    std::unique_ptr<test::FakeServer> m_server;
    clockid_t m_uhr{};
};

} // namespace quorvel::bench
