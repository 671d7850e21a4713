#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <csignal>

namespace quorvel::host {

// Ends the program normally on SIGTERM, SIGHUP and SIGINT (a desktop log-out, a closed
// terminal, Ctrl+C), as a request to quit: the window saves its frame as on Strg+Q. For its
// lifetime; afterwards the signals act as before.
class BeendenBeiSignal final : public QObject
{
public:
    BeendenBeiSignal();
    ~BeendenBeiSignal() override;

private:
    QSocketNotifier *m_melder = nullptr;
    struct sigaction m_vorher[3] = {};
};

} // namespace quorvel::host
