#pragma once

#include "appversion.h"
#include "core/json/jsonwert.h"

#include <QString>

#include <optional>

namespace quorvel {

// The platform whose download the server is asked about. The server knows the client only by
// this name, whatever system it runs on.
inline constexpr QLatin1String versionsPlattform{"macos"};

// The key of this system's download among the server's "downloads": a client only ever opens
// an installer made for the system it runs on.
#if defined(Q_OS_MACOS)
inline constexpr QLatin1String downloadPlattform{"macos"};
#elif defined(Q_OS_WIN)
inline constexpr QLatin1String downloadPlattform{"windows"};
#else
inline constexpr QLatin1String downloadPlattform{"linux"};
#endif

// The server's answer to the version question.
struct VersionsInfo
{
    std::optional<AppVersion> aktuell;    // the newest client version
    std::optional<AppVersion> mindestens; // the oldest the server still supports
    QString hinweis;                      // shown beside an update
    QString downloadMacos;
    QString downloadWindows;
    QString downloadLinux;
    bool demo = false; // a demonstration server

    // Versions that do not read are unknown, not an error.
    static VersionsInfo fromJson(const JsonWert &json);

    // The download address for this system; empty when the server names none.
    QString download() const;

    friend bool operator==(const VersionsInfo &, const VersionsInfo &) = default;
};

enum class UpdateStufe {
    unbekannt,  // own version or the server's versions unknown
    aktuell,
    verfuegbar, // a newer version exists
    noetig,     // the own version is no longer supported
};

// The state of the update check.
struct UpdateStand
{
    std::optional<AppVersion> eigene; // the running client's version
    VersionsInfo info;                // the server's last answer
    QString download;                 // the download for this system; empty when none

    UpdateStufe stufe() const;

    friend bool operator==(const UpdateStand &, const UpdateStand &) = default;
};

} // namespace quorvel
