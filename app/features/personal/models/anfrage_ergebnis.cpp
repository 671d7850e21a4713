/*
 * Reads the outcome of asking one freelancer and words it for display.
 */
#include "anfrage_ergebnis.h"

#include "core/parse.h"

namespace quorvel {

AnfrageErgebnis AnfrageErgebnis::fromJson(const JsonWert &json)
{
    AnfrageErgebnis e;
    // A missing id becomes 0 instead of failing, so one incomplete entry does not spoil the whole
    // answer.
    e.crewId = parse::asInt(json["crew_id"]).value_or(0);
    e.angefragt = parse::asBool(json["angefragt"]);
    e.mailVersendet = parse::asBool(json["mail_versendet"]);
    e.grund = parse::asText(json["grund"]).value_or(QString());
    e.mailFehler = parse::asText(json["mail_fehler"]);
    return e;
}

QString AnfrageErgebnis::text() const
{
    // Whether the request was recorded is settled first; `grund` matters only when it was not, and
    // `mailFehler` only when it was recorded but not mailed.
    if (angefragt && mailVersendet)
        return QStringLiteral("angefragt, E-Mail ist unterwegs");
    if (angefragt) {
        QString text = QStringLiteral("eingetragen, aber die E-Mail ging nicht raus");
        if (mailFehler)
            text += QStringLiteral(" (") + *mailFehler + u')';
        return text;
    }
    if (grund == QLatin1String("bereits_angefragt"))
        return QStringLiteral("war schon angefragt");
    if (grund == QLatin1String("nicht_verfuegbar"))
        return QStringLiteral("steht nicht zur Verfügung");
    // Also covers an empty reason and codes not listed above.
    return QStringLiteral("nicht angefragt");
}

} // namespace quorvel
