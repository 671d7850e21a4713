#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace quorvel::test {

// Sets the local time zone of the process (the variable TZ) while it lives, then restores the
// one before. Takes a zone name ("Europe/Berlin") or a POSIX rule.
class Zeitzone
{
public:
    explicit Zeitzone(const char *zone) : m_hatte(qEnvironmentVariableIsSet("TZ")), m_vorher(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~Zeitzone()
    {
        if (m_hatte)
            qputenv("TZ", m_vorher);
        else
            qunsetenv("TZ");
        tzset();
    }
    Zeitzone(const Zeitzone &) = delete;
    Zeitzone &operator=(const Zeitzone &) = delete;

private:
    bool m_hatte;
    QByteArray m_vorher;
};

} // namespace quorvel::test
