/*
 * Carries a failed request as status, code, messages and body, and turns these into the German
 * sentence the user reads. The sentence comes from the first source that fits: codes with wording
 * of their own, the fixed table, the status, the server's messages, and last the general texts.
 * The constructor stores one rendering as a C string, while displayMessage works it out anew on
 * each call. The predicates at the end sort failures by status and code alone, without looking at
 * the body.
 */
#include "apiexception.h"

#include <QHash>

#include <optional>

namespace quorvel {

namespace {

// The value under `schluessel` when the data is an object; null when absent.
JsonWert feldVon(const JsonWert &data, QAnyStringView schluessel)
{
    return data.isMap() ? data[schluessel] : JsonWert();
}

// A text of the data that is not blank, as sent.
std::optional<QString> textVon(const JsonWert &data, QAnyStringView schluessel)
{
    const JsonWert wert = feldVon(data, schluessel);
    if (wert.isText() && !wert.toText().trimmed().isEmpty())
        return wert.toText();
    return std::nullopt;
}

// An unknown code gives an empty string, which displayMessage takes as a sign to go on to the
// status and the messages. The table is built on the first call and kept.
QString festerText(const QString &code)
{
    static const QHash<QString, QString> texte{
        {QStringLiteral("not_found"), QStringLiteral("Nicht gefunden.")},
        {QStringLiteral("nothing_to_update"), QStringLiteral("Keine Änderung übermittelt.")},
        {QStringLiteral("missing_title"), QStringLiteral("Bitte eine Bezeichnung für den Bedarf angeben.")},
        {QStringLiteral("missing_crew_id"), QStringLiteral("Bitte einen Freelancer auswählen.")},
        {QStringLiteral("crew_unavailable"), QStringLiteral("Dieser Freelancer steht nicht zur Verfügung.")},
        {QStringLiteral("open_requests"), QStringLiteral("Zu diesem Bedarf laufen noch Anfragen.")},
        {QStringLiteral("not_zugesagt"), QStringLiteral("Bestätigen geht erst, wenn der Freelancer zugesagt hat.")},
        {QStringLiteral("missing_ext_name"), QStringLiteral("Bitte einen Namen für die externe Person angeben.")},
        {QStringLiteral("missing_crew_ids"), QStringLiteral("Bitte mindestens einen Kandidaten auswählen.")},
        {QStringLiteral("missing_zeiten"), QStringLiteral("Für diesen Bedarf sind noch keine Arbeitszeiten hinterlegt.")},
        {QStringLiteral("invalid_date"), QStringLiteral("Ungültiges Datum.")},
        {QStringLiteral("in_use"), QStringLiteral("Wird noch verwendet und kann deshalb nicht gelöscht werden.")},
        {QStringLiteral("unknown_action"), QStringLiteral("Unbekannte Aktion.")},
        {QStringLiteral("missing_credentials"), QStringLiteral("Bitte E-Mail und Passwort eingeben.")},
        {QStringLiteral("unknown_status"), QStringLiteral("Unbekannter Status.")},
        {QStringLiteral("niemand_gewaehlt"), QStringLiteral("Niemanden ausgewählt.")},
        {QStringLiteral("missing_name"), QStringLiteral("Bitte einen Namen eingeben.")},
        {QStringLiteral("network_error"), QStringLiteral("Keine Verbindung zum Server möglich.")},
        {QStringLiteral("in_arbeit"),
         QStringLiteral("Diese Aktion läuft am Server noch. Bitte einen Moment warten und dann erneut versuchen.")},
        {QStringLiteral("idempotenz_konflikt"),
         QStringLiteral("Die Wiederholung passt nicht zur ersten Anfrage. Bitte die Aktion neu beginnen.")},
    };
    return texte.value(code);
}

// An error answer that is no JSON object of the server: a proxy's or web server's page, an
// empty body, or text. The user reads what happened and the status, never a code alone.
QString ohneErklaerung(qint64 status, const JsonWert &data)
{
    // Only the first character after leading blanks decides, so any text starting with "<" counts
    // as a page. An empty body arrives as null, is no text and gets the second sentence.
    const bool seite = data.isText() && data.toText().trimmed().startsWith(QLatin1Char('<'));
    QString text = seite ? QStringLiteral("Der Server oder ein Proxy davor hat mit einer Fehlerseite geantwortet (HTTP %1).")
                         : QStringLiteral("Der Server hat einen Fehler gemeldet, ohne ihn zu nennen (HTTP %1).");
    text = text.arg(status);
    // These statuses say more than the body does, so a hint follows either sentence: a 502 with an
    // HTML page reads as an error page and then as a server that can't be reached.
    if (status == 413)
        text += QStringLiteral(" Die gesendeten Daten sind zu gross.");
    else if (status == 502 || status == 503 || status == 504)
        text += QStringLiteral(" Der Server ist gerade nicht erreichbar. Bitte später erneut versuchen.");
    return text;
}

} // namespace

// The text is made in the body, not in the initialiser list, because displayMessage reads the
// members set there.
ApiException::ApiException(qint64 statusCode, QString error, QStringList messages, JsonWert data)
    : m_statusCode(statusCode), m_error(std::move(error)), m_messages(std::move(messages)), m_data(std::move(data))
{
    // A C text ends at the first NUL; a server's code may carry one.
    m_was = displayMessage().replace(QChar(0), QStringLiteral("\\0")).toStdString();
}

QString ApiException::displayMessage() const
{
    const QString nachZeilen = m_messages.join(QLatin1Char('\n'));

    if (m_error == QLatin1String("validation"))
        return m_messages.isEmpty() ? QStringLiteral("Die Eingaben sind unvollständig oder ungültig.") : nachZeilen;
    if (m_error == QLatin1String("hat_belege")) {
        // A missing or null count gives "festgeschriebene Dokumente", the text "1" gives "1
        // festgeschriebenes Dokument", and 3 gives "3 festgeschriebene Dokumente".
        const JsonWert belege = feldVon(m_data, "belege");
        const QString anzahl = belege.isNull() ? QStringLiteral("festgeschriebene") : belege.alsText();
        const QString was = belege.isNull()             ? QStringLiteral("Dokumente")
                            : belege.alsText() == u"1" ? QStringLiteral("festgeschriebenes Dokument")
                                                       : QStringLiteral("festgeschriebene Dokumente");
        return QStringLiteral("Zu diesem Projekt gibt es ") + anzahl + QLatin1Char(' ') + was
               + QStringLiteral(". Projekte mit Dokumenten werden nicht gelöscht – setzt den Status stattdessen auf «Abgesagt».");
    }
    if (m_error == QLatin1String("positionen_gesperrt")) {
        if (const auto grund = textVon(m_data, "grund"))
            return *grund;
        return QStringLiteral("Diese Rechnung ist festgeschrieben. Mehrarbeit oder nachgebuchte Technik tragt ihr unter "
                              "«Nachberechnen» ein.");
    }
    if (m_error == QLatin1String("konflikt")) {
        if (const auto wer = textVon(m_data, "wer"))
            return QStringLiteral("Der Nachtrag wurde inzwischen von ") + *wer + QStringLiteral(" geändert. Bitte neu laden.");
        return QStringLiteral("Der Nachtrag wurde inzwischen geändert. Bitte neu laden.");
    }
    // The table goes before the status, so a 401 with missing_credentials asks for e-mail and
    // password instead of a new sign-in.
    const QString fest = festerText(m_error);
    if (!fest.isEmpty())
        return fest;

    // For these three statuses the fixed sentence wins even when the server sent messages; those
    // are shown only for other statuses.
    switch (m_statusCode) {
    case 429:
        return QStringLiteral("Zu viele Fehlversuche. Bitte später erneut versuchen.");
    case 401:
        return QStringLiteral("Bitte erneut anmelden.");
    case 403:
        return QStringLiteral("Keine Berechtigung für diese Aktion.");
    default:
        break;
    }
    if (!m_messages.isEmpty())
        return nachZeilen;
    // Checked before the general texts, which would report a server error although the status was
    // a success.
    if (antwortUnlesbar())
        return QStringLiteral("Die Antwort des Servers liess sich nicht lesen (HTTP %1).").arg(m_statusCode);
    // A JSON object without a usable code is also unknown_error but skips this branch, so it ends
    // in the last line with code and status.
    if (!m_data.isMap() && m_error == QLatin1String("unknown_error"))
        return ohneErklaerung(m_statusCode, m_data);
    // In one step: a code that contains "%1" stays as it is.
    return QStringLiteral("Unbekannter Fehler (%1, HTTP %2).").arg(m_error, QString::number(m_statusCode));
}

// The code alone decides, whatever the status: either no complete answer came, or the server is
// still working on the action.
bool ApiException::wiederholbar() const
{
    return m_error == QLatin1String("network_error") || m_error == QLatin1String("in_arbeit");
}

// The client throws with a 2xx status when the body can't be decoded, so the request itself did
// reach the server and was accepted.
bool ApiException::antwortUnlesbar() const
{
    return m_statusCode >= 200 && m_statusCode <= 299;
}

// A 4xx is a refusal, except in_arbeit, whose action is still running: a 409 with that code is
// repeatable, not refused. A 500 or a lost connection isn't one either, since the outcome stays
// open.
bool ApiException::abgelehnt() const
{
    return m_statusCode >= 400 && m_statusCode <= 499 && m_error != QLatin1String("in_arbeit");
}

QString ApiException::toString() const
{
    return QStringLiteral("ApiException(%1, %2)").arg(QString::number(m_statusCode), m_error);
}

} // namespace quorvel
