// The program `quorvel` as it starts, for the benchmarks of start-up and memory: the same
// window with the same app and services. Reports its resident memory once the sign-in screen
// is painted, and ends. Like the program, it does not link the network libraries: the app loads
// them with its first request.
#include "messung.h"
#include "programm.h"
#include "programmname.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace {

// Reports once a widget of that key has been painted.
class GemaltMelder final : public QObject
{
public:
    GemaltMelder(QString schluessel, std::function<void()> dann) : m_schluessel(std::move(schluessel)), m_dann(std::move(dann))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_gemeldet && o->objectName() == m_schluessel) {
            m_gemeldet = true;
            QTimer::singleShot(0, this, m_dann);
        }
        return false;
    }

private:
    QString m_schluessel;
    std::function<void()> m_dann;
    bool m_gemeldet = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication anwendung(argc, argv);
    quorvel::host::benenneProgramm();
    GemaltMelder melder(QStringLiteral("login-anmelden"), [] { quorvel::bench::meldeUndEnde(); });
    return quorvel::bench::laufeWieDasProgramm(anwendung);
}
