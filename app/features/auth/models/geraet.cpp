/*
 * Reads a signed-in device from JSON and words its times for display. fromJson() sends the three
 * times through zeit(), where an unreadable one becomes absent; abText() and wann() then have a
 * fixed text for the absent case.
 */
#include "geraet.h"

#include "core/async/uhr.h"
#include "core/parse.h"

#include <QRegularExpression>

namespace quorvel {

Geraet Geraet::fromJson(const JsonWert &json)
{
    Geraet g;
    g.id = parse::requireInt(json["id"], QStringLiteral("id"));
    if (const auto label = parse::asText(json["label"]))
        g.label = *label;
    g.aktuell = parse::asBool(json["aktuell"]);
    g.createdAt = zeit(json["created_at"]);
    g.lastUsedAt = zeit(json["last_used_at"]);
    g.expiresAt = zeit(json["expires_at"]);
    return g;
}

std::optional<QDateTime> Geraet::zeit(const JsonWert &wert)
{
    std::optional<QString> text = parse::asText(wert);
    if (!text)
        return std::nullopt;
    // Only the first blank is replaced, the one between date and time: "2025-03-05 14:07:09Z"
    // becomes "2025-03-05T14:07:09Z".
    const qsizetype blank = text->indexOf(QLatin1Char(' '));
    if (blank >= 0)
        (*text)[blank] = QLatin1Char('T');

    const QDateTime gelesen = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!gelesen.isValid())
        return std::nullopt;
    static const QRegularExpression mitZone(QStringLiteral("(Z|[+-]\\d{2}(:?\\d{2})?)$"));
    // A bare date must not reach the pattern: the "-05" at the end of "2025-03-05" looks like an
    // offset, and toUTC() could then move local midnight to the day before.
    const bool istZeitpunkt = text->contains(QLatin1Char('T'));
    if (istZeitpunkt && mitZone.match(*text).hasMatch())
        return gelesen.toUTC();
    return gelesen;
}

QString Geraet::datum(const QDateTime &zeit)
{
    const QDate tag = zeit.date();
    return QStringLiteral("%1.%2.%3")
        .arg(tag.day(), 2, 10, QLatin1Char('0'))
        .arg(tag.month(), 2, 10, QLatin1Char('0'))
        .arg(tag.year());
}

QString Geraet::abText() const
{
    return expiresAt ? datum(*expiresAt) : QStringLiteral("ohne Ablauf");
}

QString Geraet::wann(const std::optional<QDateTime> &zeit)
{
    if (!zeit)
        return QStringLiteral("nie");
    // The division drops the remainder: 47 hours ago is 1 and reads "gestern", 23 hours ago is 0
    // and reads "heute" even across midnight. A time in the future also reads "heute".
    const qint64 tage = zeit->msecsTo(Uhr::aktuell().jetzt()) / (24LL * 60 * 60 * 1000);
    if (tage <= 0)
        return QStringLiteral("heute");
    if (tage == 1)
        return QStringLiteral("gestern");
    if (tage <= 30)
        return QStringLiteral("vor %1 Tagen").arg(tage);
    return datum(*zeit);
}

} // namespace quorvel
