/*
 * Turns plain text into rich-text markup, tippKlartext wrapping what tippTeil escapes.
 */
#include "tipp.h"

namespace quorvel {

QString tippTeil(const QString &text)
{
    QString s = text.toHtmlEscaped();
    // Only after escaping, which would mangle the tag.
    s.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return s;
}

QString tippKlartext(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + tippTeil(text) + QStringLiteral("</p>");
}

} // namespace quorvel
