#pragma once

#include <QList>
#include <QString>

namespace quorvel::venues {

// A country: its two-letter code and its German name.
struct Land
{
    QString code;
    QString name;

    friend bool operator==(const Land &, const Land &) = default;
};

namespace venue_pruefung {

// The 56 countries the client knows by itself, in the order a choice offers them.
const QList<Land> &eingebauteLaender();

// The German name of a country code from the built-in list (compared exactly), the code itself
// for an unknown one, "" for none. Never the server's list.
QString landName(const QString &code);

} // namespace venue_pruefung
} // namespace quorvel::venues
