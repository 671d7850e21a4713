/*
 * Builds the changelog from the website's JSON and formats its entries for display. Missing fields
 * become empty text instead of errors, and the list then drops entries without a version or
 * without points. The entries keep the order in which they were sent; nothing sorts them, yet
 * neueste() takes the first as the newest.
 */
#include "changelog.h"

#include "core/parse.h"

#include <QDate>

namespace quorvel {

ChangelogEintrag ChangelogEintrag::fromJson(const JsonWert &json)
{
    ChangelogEintrag e;
    e.version = parse::asText(json["version"]).value_or(QString());
    e.titel = parse::asText(json["titel"]).value_or(QString());
    e.datum = parse::asText(json["datum"]).value_or(QString());
    for (const JsonWert &punkt : parse::asList(json["punkte"])) {
        // Trimmed before the test, so a point made of blanks is dropped too.
        const QString text = parse::asText(punkt).value_or(QString()).trimmed();
        if (!text.isEmpty())
            e.punkte.append(text);
    }
    return e;
}

QString ChangelogEintrag::kopf() const
{
    return titel.isEmpty() ? version : version + QStringLiteral(" – ") + titel;
}

QString ChangelogEintrag::datumLesbar() const
{
    const QDate tag = QDate::fromString(datum, QStringLiteral("yyyy-MM-dd"));
    // Formatting the date back and comparing ensures that it was written exactly as YYYY-MM-DD.
    // "2024-03-07" gives "07.03.2024"; "2024-02-30" is no calendar date and gives empty text.
    if (!tag.isValid() || tag.toString(QStringLiteral("yyyy-MM-dd")) != datum)
        return QString();
    return tag.toString(QStringLiteral("dd.MM.yyyy"));
}

ChangelogListe ChangelogListe::fromJson(const JsonWert &json)
{
    ChangelogListe liste;
    for (const JsonWert &element : parse::asList(json["fassungen"])) {
        // An element that is no object is read as an empty one, so it has no version and is
        // dropped below.
        const ChangelogEintrag e = ChangelogEintrag::fromJson(element.isMap() ? element : JsonWert::objekt());
        if (!e.version.isEmpty() && !e.leer())
            liste.eintraege.append(e);
    }
    return liste;
}

} // namespace quorvel
