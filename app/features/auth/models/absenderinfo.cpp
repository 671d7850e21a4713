/*
 * Builds the sender setting from the server's JSON; missing texts become empty, except "wirksam",
 * which stays absent.
 */
#include "absenderinfo.h"

#include "core/parse.h"

namespace quorvel {

AbsenderInfo AbsenderInfo::fromJson(const JsonWert &json)
{
    AbsenderInfo info;
    info.anmeldeAdresse = parse::asText(json["anmelde_adresse"]).value_or(QString());
    info.antwortAdresse = parse::asText(json["antwort_adresse"]).value_or(QString());
    info.wirksam = parse::asText(json["wirksam"]);
    // Any other value, also "ICH" or none, leaves the member's default "firma".
    if (parse::asText(json["vorgabe"]) == QStringLiteral("ich"))
        info.vorgabe = QStringLiteral("ich");
    info.firmaAdresse = parse::asText(json["firma_adresse"]).value_or(QString());
    return info;
}

} // namespace quorvel
