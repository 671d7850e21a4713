/*
 * Takes a zoned time text apart with a pattern, rebuilds it in one ISO form and lets Qt convert
 * that to local time.
 */
#include "ortszeit.h"

#include <QDateTime>
#include <QRegularExpression>

namespace quorvel::format {

std::optional<QString> ortszeit(const QString &text, bool sekunden)
{
    static const QRegularExpression mitZone(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2})[T ](\\d{2}:\\d{2})(:\\d{2}(?:\\.\\d+)?)?(Z|[+-]\\d{2}(?::?\\d{2})?)$"));
    const QRegularExpressionMatch treffer = mitZone.match(text.trimmed());
    if (!treffer.hasMatch())
        return std::nullopt;
    // Qt is given "Z" or a full offset: "+01" and "+0100" both become "+01:00".
    QString zone = treffer.captured(4);
    if (zone.size() == 3)
        zone += QStringLiteral(":00");
    else if (zone.size() == 5)
        zone.insert(3, u':');
    const QString sek = treffer.captured(3).isEmpty() ? QStringLiteral(":00") : treffer.captured(3);
    const QDateTime zeit = QDateTime::fromString(treffer.captured(1) + u'T' + treffer.captured(2) + sek + zone, Qt::ISODateWithMs);
    // The pattern checks only digits, so a month 13 is refused here.
    if (!zeit.isValid())
        return std::nullopt;
    return zeit.toLocalTime().toString(sekunden ? QStringLiteral("dd.MM.yyyy HH:mm:ss") : QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace quorvel::format
