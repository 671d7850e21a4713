#pragma once

#include "core/json/jsonwert.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel {

// A device signed in to the user's account (one token each).
struct Geraet
{
    qint64 id = 0;
    QString label = QStringLiteral("Unbekanntes Gerät");
    bool aktuell = false; // the device of this session
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> lastUsedAt;
    std::optional<QDateTime> expiresAt;

    // Reads "id" (required: FormatFehler when missing), "label", "aktuell", "created_at",
    // "last_used_at" and "expires_at".
    static Geraet fromJson(const JsonWert &json);

    // "ohne Ablauf", or the day of expiry.
    QString abText() const;

    // How long ago: "nie", "heute", "gestern", "vor N Tagen" up to 30 days, then the day.
    // Days are whole 24-hour periods up to now (on the current Uhr).
    static QString wann(const std::optional<QDateTime> &zeit);

    // An ISO 8601 date or date-time, also with a blank instead of the "T". With "Z" or an
    // offset it is held in UTC, without in local time. Absent when it does not read.
    static std::optional<QDateTime> zeit(const JsonWert &wert);

    // "05.03.2025".
    static QString datum(const QDateTime &zeit);

    friend bool operator==(const Geraet &, const Geraet &) = default;
};

} // namespace quorvel
