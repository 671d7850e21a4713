/*
 * Reads the server's version answer and grades the running client against it. Versions that are
 * absent or do not read stay empty, and stufe works with whichever of them are known.
 */
#include "updatestand.h"

#include "core/parse.h"

namespace quorvel {

namespace {

std::optional<AppVersion> versionAus(const JsonWert &wert)
{
    const std::optional<QString> text = parse::asText(wert);
    return text ? AppVersion::lesen(*text) : std::nullopt;
}

} // namespace

VersionsInfo VersionsInfo::fromJson(const JsonWert &json)
{
    VersionsInfo info;
    info.aktuell = versionAus(json["aktuell"]);
    info.mindestens = versionAus(json["mindestens"]);
    info.hinweis = parse::asText(json["hinweis"]).value_or(QString());
    const JsonWert downloads(parse::asMap(json["downloads"]));
    info.downloadMacos = parse::asText(downloads["macos"]).value_or(QString());
    info.downloadWindows = parse::asText(downloads["windows"]).value_or(QString());
    info.downloadLinux = parse::asText(downloads["linux"]).value_or(QString());
    info.demo = parse::asBool(json["demo"]);
    return info;
}

QString VersionsInfo::download() const
{
    if (downloadPlattform == QLatin1String("macos"))
        return downloadMacos;
    if (downloadPlattform == QLatin1String("windows"))
        return downloadWindows;
    // The last case needs no test, as downloadPlattform is one of three names fixed at compile
    // time.
    return downloadLinux;
}

UpdateStufe UpdateStand::stufe() const
{
    if (!eigene)
        return UpdateStufe::unbekannt;
    // Tested before the newest version, because a client below the minimum is usually below that
    // too. With minimum 1.3.0 and newest 1.5.0, an own version 1.2.0 gives noetig, 1.4.0 gives
    // verfuegbar and 1.5.0 gives aktuell.
    if (info.mindestens && *eigene < *info.mindestens)
        return UpdateStufe::noetig;
    if (info.aktuell && *eigene < *info.aktuell)
        return UpdateStufe::verfuegbar;
    // One known server version is enough to call the client current; with neither, nothing can be
    // said.
    if (info.aktuell || info.mindestens)
        return UpdateStufe::aktuell;
    return UpdateStufe::unbekannt;
}

} // namespace quorvel
