/*
 * Reads pages of the audit log and words their entries for display. Protokollseite::fromJson
 * passes each row to Protokolleintrag::fromJson, which keeps the time as raw text; it is only
 * parsed when zeitpunktText() is called.
 */
#include "protokoll.h"

#include "core/format.h"
#include "core/parse.h"
#include "features/uebersicht/models/uebersicht.h"

#include <QRegularExpression>

namespace quorvel {

using namespace uebersicht_lesen;

QString Protokolleintrag::zeitpunktText() const
{
    // Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction and 8 the zone. The pattern is
    // not anchored at the end, so text after the match does not prevent it.
    static const QRegularExpression muster(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[ T](\\d{2}):(\\d{2}):(\\d{2})(\\.\\d+)?(Z|[+-]\\d{2}(?::?\\d{2})?)?"));
    const QRegularExpressionMatch t = muster.match(createdAt);
    if (!t.hasMatch())
        return createdAt;
    // Only a time with a zone can be converted; when that yields nothing, the digits are shown as
    // written.
    if (!t.captured(8).isEmpty()) {
        if (const std::optional<QString> lokal = format::ortszeit(createdAt, true))
            return *lokal;
    }
    return t.captured(3) + u'.' + t.captured(2) + u'.' + t.captured(1) + u' ' + t.captured(4) + u':' + t.captured(5) + u':'
           + t.captured(6);
}

QString Protokolleintrag::bereichText() const
{
    return entityId > 0 ? entity + QStringLiteral(" #") + QString::number(entityId) : entity;
}

Protokolleintrag Protokolleintrag::fromJson(const JsonObjekt &json)
{
    Protokolleintrag e;
    e.createdAt = _t(json["created_at"]);
    e.userName = _t(json["user_name"]);
    e.entity = _t(json["entity"]);
    e.entityId = _i(json["entity_id"]);
    e.action = _t(json["action"]);
    e.details = _t(json["details"]);
    e.ip = _t(json["ip"]);
    return e;
}

Protokollseite Protokollseite::fromJson(const JsonObjekt &json)
{
    Protokollseite s;
    for (const JsonObjekt &zeile : _zeilen(json["rows"]))
        s.rows.append(Protokolleintrag::fromJson(zeile));
    // Pages count from 1, so the fallback is 1 and not the 0 that _i would give.
    s.page = parse::asInt(json["page"]).value_or(1);
    s.pages = parse::asInt(json["pages"]).value_or(1);
    s.total = _i(json["total"]);
    return s;
}

} // namespace quorvel
