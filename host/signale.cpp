/*
 * Turns a termination signal into a normal quit of the event loop. The handler writes to one end
 * of a socket pair; a notifier on the other end reads the byte and calls quit() outside signal
 * context. The pair is global because a handler gets no object, so one instance may live at a
 * time.
 */
#include "signale.h"

#include <QCoreApplication>

#include <sys/socket.h>
#include <unistd.h>

namespace quorvel::host {

namespace {

constexpr int signale[] = {SIGTERM, SIGHUP, SIGINT};

// A signal handler may do next to nothing: it writes one byte, which the event loop reads.
int g_paar[2] = {-1, -1};

void beiSignal(int)
{
    const char zeichen = 1;
    [[maybe_unused]] const auto geschrieben = ::write(g_paar[0], &zeichen, 1);
}

} // namespace

BeendenBeiSignal::BeendenBeiSignal()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_paar) != 0) {
        qWarning("Signale werden nicht beachtet: kein Socket-Paar");
        return;
    }
    m_melder = new QSocketNotifier(g_paar[1], QSocketNotifier::Read, this);
    connect(m_melder, &QSocketNotifier::activated, this, [] {
        char zeichen = 0;
        [[maybe_unused]] const auto gelesen = ::read(g_paar[1], &zeichen, 1);
        QCoreApplication::quit();
    });
    struct sigaction aktion = {};
    aktion.sa_handler = beiSignal;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(signale[i], &aktion, &m_vorher[i]);
}

BeendenBeiSignal::~BeendenBeiSignal()
{
    if (!m_melder)
        return;
    delete m_melder;
    // The old handlers return before the sockets close, so a late signal does not write to a
    // closed descriptor.
    for (int i = 0; i < 3; ++i)
        ::sigaction(signale[i], &m_vorher[i], nullptr);
    ::close(g_paar[0]);
    ::close(g_paar[1]);
    g_paar[0] = g_paar[1] = -1;
}

} // namespace quorvel::host
