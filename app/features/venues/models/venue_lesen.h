#pragma once

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QString>
#include <QStringList>

// Small reading and joining routines the venue records share.
namespace quorvel::venues::lesen {

// A text value; "" when missing, null or empty.
inline QString text(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

// The parts that have characters, joined by `trenner`; nothing is trimmed, so a part of blanks
// counts as present.
inline QString verbunden(const QStringList &teile, const QString &trenner)
{
    QStringList da;
    for (const QString &teil : teile) {
        if (!teil.isEmpty())
            da.append(teil);
    }
    return da.join(trenner);
}

// Street, then zip and city joined by a blank, joined by ", ": the one-line address of venue
// records and copies.
inline QString anschrift(const QString &street, const QString &zip, const QString &city)
{
    return verbunden({street, verbunden({zip, city}, QStringLiteral(" "))}, QStringLiteral(", "));
}

} // namespace quorvel::venues::lesen
