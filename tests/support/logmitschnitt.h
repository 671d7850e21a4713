#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::test {

// Collects every log line while it lives (instead of printing it), so that a test can tell how
// often something was logged.
//
//     LogMitschnitt log;
//     …
//     QCOMPARE(log.anzahl(QStringLiteral("Geräteliste nicht geladen: ")), 1);
class LogMitschnitt
{
public:
    LogMitschnitt();
    ~LogMitschnitt();
    LogMitschnitt(const LogMitschnitt &) = delete;
    LogMitschnitt &operator=(const LogMitschnitt &) = delete;

    QStringList zeilen() const;
    // The lines that begin with `anfang`.
    int anzahl(const QString &anfang) const;
};

} // namespace quorvel::test
