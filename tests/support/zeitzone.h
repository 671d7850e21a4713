#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QTest>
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

// The rows of a table of moments at which today's date where the user is differs from the UTC
// date: at 23:30 UTC on New Year's Eve it is already New Year's Day in Berlin, at 03:30 UTC on
// New Year's Day it is still New Year's Eve in New York, and in UTC both are the same. Columns
// "zone" (for Zeitzone), "jetzt" (for the test clock) and "heute" (the local date then).
inline void ortsTageZeilen()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("jetzt");
    QTest::addColumn<QDate>("heute");
    QTest::newRow("Berlin, 23:30 UTC") << QByteArray("Europe/Berlin")
                                       << QDateTime(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC) << QDate(2027, 1, 1);
    QTest::newRow("New York, 03:30 UTC") << QByteArray("America/New_York")
                                         << QDateTime(QDate(2027, 1, 1), QTime(3, 30), Qt::UTC) << QDate(2026, 12, 31);
    QTest::newRow("UTC, 23:30") << QByteArray("UTC") << QDateTime(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC)
                                << QDate(2026, 12, 31);
}

} // namespace quorvel::test
