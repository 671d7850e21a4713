#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace quorvel {

// The window commands that the app's own title area sends to the host program over the
// channel "quorvel/fenster". They never fail towards the caller.
class Fenster
{
public:
    static inline const QString kanalName = QStringLiteral("quorvel/fenster");

    // Starts a system move of the window with the mouse event being handled.
    static QCoro::Task<> ziehen();
    // Does what the system does on a double click of a title bar.
    static QCoro::Task<> doppelklick();

    // Invokes `methode` without argument and waits for the answer, whose value is ignored.
    // Without a host handler it stays silent; a platform error is logged.
    static QCoro::Task<> _ruf(QString methode);
};

} // namespace quorvel
