/*
 * Checks how a failed answer, given as HTTP status and body, becomes an ApiException and which
 * German sentence the user then reads. The table test sends each body through JsonWert and
 * ApiClient::fehlerAusAntwort, the same two steps for JSON, HTML pages, plain text and empty
 * bodies, and compares the result with the expected text. Further tests read the fields of one
 * parsed error, or build exceptions straight from status and code to check the flags for
 * repeating, refusal and unreadable answers. Each slot stands alone and shares no state with the
 * others.
 */
#include "core/api/apiclient.h"
#include "support/testmain.h"

using namespace quorvel;

// The German texts of every failure, from the server's error body and status.
class ApiExceptionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before displayMessage and then runs that slot once per row. The rows go
    // from known codes, through codes that read extra fields of the body, to unknown codes and
    // bodies that are no error object. Together they fix the order of precedence: known code, then
    // the special statuses, then messages from the server, then a general sentence.
    void displayMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // JSON, or any other text
        QTest::addColumn<QString>("text");

        // The list of messages is empty on purpose, so the text can come from nothing but the code
        // or the status. The code goes in unescaped and must not contain quotes or backslashes.
        const auto code = [](const char *c) { return QByteArray("{\"error\":\"") + c + "\",\"messages\":[]}"; };
        const struct
        {
            const char *code;
            const char *text;
        } feste[] = {
            {"not_found", "Nicht gefunden."},
            {"nothing_to_update", "Keine Änderung übermittelt."},
            {"missing_title", "Bitte eine Bezeichnung für den Bedarf angeben."},
            {"missing_crew_id", "Bitte einen Freelancer auswählen."},
            {"crew_unavailable", "Dieser Freelancer steht nicht zur Verfügung."},
            {"open_requests", "Zu diesem Bedarf laufen noch Anfragen."},
            {"not_zugesagt", "Bestätigen geht erst, wenn der Freelancer zugesagt hat."},
            {"missing_ext_name", "Bitte einen Namen für die externe Person angeben."},
            {"missing_crew_ids", "Bitte mindestens einen Kandidaten auswählen."},
            {"missing_zeiten", "Für diesen Bedarf sind noch keine Arbeitszeiten hinterlegt."},
            {"invalid_date", "Ungültiges Datum."},
            {"in_use", "Wird noch verwendet und kann deshalb nicht gelöscht werden."},
            {"unknown_action", "Unbekannte Aktion."},
            {"missing_credentials", "Bitte E-Mail und Passwort eingeben."},
            {"unknown_status", "Unbekannter Status."},
            {"niemand_gewaehlt", "Niemanden ausgewählt."},
            {"missing_name", "Bitte einen Namen eingeben."},
            {"network_error", "Keine Verbindung zum Server möglich."},
            {"in_arbeit", "Diese Aktion läuft am Server noch. Bitte einen Moment warten und dann erneut versuchen."},
            {"idempotenz_konflikt", "Die Wiederholung passt nicht zur ersten Anfrage. Bitte die Aktion neu beginnen."},
        };
        // All these codes run with status 400, even network_error and in_arbeit, which other tests
        // here pair with 0 and 409. So the sentence must depend on the code alone. The code is
        // also the row name and should stay unique, or a failing row cannot be told from its twin.
        for (const auto &f : feste)
            QTest::newRow(f.code) << 400 << code(f.code) << QString::fromUtf8(f.text);

        // Several messages become one text with a line break between them, in the order of the
        // list.
        QTest::newRow("validation zwei meldungen")
            << 422 << QByteArray(R"({"error":"validation","messages":["Name fehlt.","Datum ungültig."]})")
            << QStringLiteral("Name fehlt.\nDatum ungültig.");
        // An empty list must not give an empty text, so a general sentence takes its place.
        QTest::newRow("validation ohne meldungen")
            << 422 << code("validation") << QStringLiteral("Die Eingaben sind unvollständig oder ungültig.");
        // The list may also come under "errors"; it is read when "messages" is absent.
        QTest::newRow("validation aus errors")
            << 422 << QByteArray(R"({"error":"validation","errors":["Name fehlt."]})") << QStringLiteral("Name fehlt.");

        // The ending shared by the four hat_belege rows. It begins with the full stop because the
        // first half of the sentence, with or without a number, is put before it.
        const QString belegeEnde =
            QStringLiteral(". Projekte mit Dokumenten werden nicht gelöscht – setzt den Status stattdessen auf «Abgesagt».");
        QTest::newRow("hat_belege mit zahl")
            << 409 << QByteArray(R"({"error":"hat_belege","belege":3})")
            << QStringLiteral("Zu diesem Projekt gibt es 3 festgeschriebene Dokumente") + belegeEnde;
        // The count decides the grammar: 3 gives "festgeschriebene Dokumente", 1 gives
        // "festgeschriebenes Dokument".
        QTest::newRow("hat_belege mit eins")
            << 409 << QByteArray(R"({"error":"hat_belege","belege":1})")
            << QStringLiteral("Zu diesem Projekt gibt es 1 festgeschriebenes Dokument") + belegeEnde;
        QTest::newRow("hat_belege ohne zahl")
            << 409 << code("hat_belege") << QStringLiteral("Zu diesem Projekt gibt es festgeschriebene Dokumente") + belegeEnde;
        // A null counts as no number, not as 0, and gives the same sentence as an absent field.
        QTest::newRow("hat_belege mit null")
            << 409 << QByteArray(R"({"error":"hat_belege","belege":null})")
            << QStringLiteral("Zu diesem Projekt gibt es festgeschriebene Dokumente") + belegeEnde;

        // The sentence used when "grund" holds nothing that can be shown.
        const QString gesperrt = QStringLiteral(
            "Diese Rechnung ist festgeschrieben. Mehrarbeit oder nachgebuchte Technik tragt ihr unter «Nachberechnen» ein.");
        // A usable reason is passed on as it came, including the blanks at both ends.
        QTest::newRow("positionen_gesperrt mit grund")
            << 423 << QByteArray(R"({"error":"positionen_gesperrt","grund":" Rechnung R-17 ist fest. "})")
            << QStringLiteral(" Rechnung R-17 ist fest. ");
        // Two blanks count as empty. Trimming therefore serves the check alone; the row above
        // shows that the text itself is not trimmed.
        QTest::newRow("positionen_gesperrt leerer grund")
            << 423 << QByteArray(R"({"error":"positionen_gesperrt","grund":"  "})") << gesperrt;
        // The number 5 is not turned into "5" here, unlike the elements of "messages", where 2
        // becomes "2".
        QTest::newRow("positionen_gesperrt grund keine zeichenkette")
            << 423 << QByteArray(R"({"error":"positionen_gesperrt","grund":5})") << gesperrt;

        QTest::newRow("konflikt mit wer")
            << 409 << QByteArray(R"({"error":"konflikt","wer":"Anna Müller"})")
            << QStringLiteral("Der Nachtrag wurde inzwischen von Anna Müller geändert. Bitte neu laden.");
        // A name of blanks drops the whole "von ..." part, so no gap is left in the sentence.
        QTest::newRow("konflikt wer nur leerzeichen")
            << 409 << QByteArray(R"({"error":"konflikt","wer":"   "})")
            << QStringLiteral("Der Nachtrag wurde inzwischen geändert. Bitte neu laden.");

        // The code is not a known one, so the status decides, and for 429 its fixed sentence wins
        // over the message "Langsam!". The 403 row below expects the same with "x".
        QTest::newRow("429 mit meldungen")
            << 429 << QByteArray(R"({"error":"rate_limited","messages":["Langsam!"]})")
            << QStringLiteral("Zu viele Fehlversuche. Bitte später erneut versuchen.");
        QTest::newRow("401") << 401 << QByteArray(R"({"error":"unauthenticated"})") << QStringLiteral("Bitte erneut anmelden.");
        QTest::newRow("403") << 403 << QByteArray(R"({"error":"forbidden","messages":["x"]})")
                             << QStringLiteral("Keine Berechtigung für diese Aktion.");
        // The other way round: a known code wins over the fixed sentence of 401.
        QTest::newRow("bekannter code schlaegt status") << 401 << code("not_found") << QStringLiteral("Nicht gefunden.");
        // Codes are compared with case, so "Not_Found" is unknown. With no message to show, the
        // general sentence names the code as received and the status.
        QTest::newRow("codes mit gross und klein") << 400 << code("Not_Found") << QStringLiteral("Unbekannter Fehler (Not_Found, HTTP 400).");
        // For an unknown code the messages of the server are the text. An element that is no
        // string is written out, so ["Eins",2] gives "Eins" and "2" on two lines.
        QTest::newRow("unbekannter code mit meldungen")
            << 409 << QByteArray(R"({"error":"eigenes","messages":["Eins",2]})") << QStringLiteral("Eins\n2");
        QTest::newRow("400 unbekannter code aus errors")
            << 400 << QByteArray(R"({"error":"eigenes","errors":["Aus errors"]})") << QStringLiteral("Aus errors");
        // An empty "messages" must not hide a filled "errors"; checking merely whether the field
        // exists would lose the text.
        QTest::newRow("400 messages leer errors voll")
            << 400 << QByteArray(R"({"error":"eigenes","messages":[],"errors":["Aus errors"]})") << QStringLiteral("Aus errors");
        // A code that is no string is replaced by unknown_error.
        QTest::newRow("400 error ist zahl")
            << 400 << QByteArray(R"({"error":17})") << QStringLiteral("Unbekannter Fehler (unknown_error, HTTP 400).");
        // What is no error object of the server says in words what came, with its status.
        QTest::newRow("502 html-seite")
            << 502 << QByteArray("<html><body>Bad Gateway</body></html>")
            << QStringLiteral("Der Server oder ein Proxy davor hat mit einer Fehlerseite geantwortet (HTTP 502). "
                              "Der Server ist gerade nicht erreichbar. Bitte später erneut versuchen.");
        // White space before the markup and a doctype in place of the html tag must still be
        // recognised as a page.
        QTest::newRow("503 html-seite mit leerraum")
            << 503 << QByteArray("\n  <!DOCTYPE html><title>Wartung</title>")
            << QStringLiteral("Der Server oder ein Proxy davor hat mit einer Fehlerseite geantwortet (HTTP 503). "
                              "Der Server ist gerade nicht erreichbar. Bitte später erneut versuchen.");
        // The first sentence is the same for all pages, the second follows the status: 413 speaks
        // of the size, 502 and 503 of a server that cannot be reached.
        QTest::newRow("413 html-seite")
            << 413 << QByteArray("<html><body>Request Entity Too Large</body></html>")
            << QStringLiteral("Der Server oder ein Proxy davor hat mit einer Fehlerseite geantwortet (HTTP 413). "
                              "Die gesendeten Daten sind zu gross.");
        // Plain text is no page and no error object. Its words are not shown to the user, but
        // displayMessage still expects them in data().
        QTest::newRow("500 mit text")
            << 500 << QByteArray("Interner Fehler")
            << QStringLiteral("Der Server hat einen Fehler gemeldet, ohne ihn zu nennen (HTTP 500).");
        QTest::newRow("500 leer") << 500 << QByteArray()
                                  << QStringLiteral("Der Server hat einen Fehler gemeldet, ohne ihn zu nennen (HTTP 500).");
        // Valid JSON is not enough: a list has no "error" field and is treated like the empty body
        // above.
        QTest::newRow("500 liste statt objekt")
            << 500 << QByteArray(R"(["x"])") << QStringLiteral("Der Server hat einen Fehler gemeldet, ohne ihn zu nennen (HTTP 500).");
        // Placeholders inside the code must survive. With arg(code).arg(status) chained, the
        // second call would fill the %1 that came with the code and give "x400y%2".
        QTest::newRow("platzhalter im code")
            << 400 << QByteArray(R"({"error":"x%1y%2"})") << QStringLiteral("Unbekannter Fehler (x%1y%2, HTTP 400).");
        // The JSON escape becomes a real NUL character in the code. The expected text is put
        // together around QChar(0), and nothing after it may be cut off.
        QTest::newRow("nul im code")
            << 400 << QByteArray(R"({"error":"ab\u0000cd"})")
            << QStringLiteral("Unbekannter Fehler (ab") + QChar(0) + QStringLiteral("cd, HTTP 400).");
    }

    // Runs one row: body to JsonWert, JsonWert and status to ApiException, then the text for the
    // user, the text for the log, the status and the kept body are compared.
    void displayMessage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // Stays default constructed when the body is empty, as in the row "500 leer", because no
        // parsing is tried then.
        JsonWert wert;
        try {
            if (!body.isEmpty())
                wert = JsonWert::ausJson(body);
        } catch (const std::exception &) {
            // What does not parse is kept as one string value, so that HTML pages and plain text
            // still reach fehlerAusAntwort.
            wert = JsonWert(QString::fromUtf8(body));
        }
        const ApiException fehler = ApiClient::fehlerAusAntwort(status, wert);
        QCOMPARE(fehler.displayMessage(), text);
        // The same text for the log; a NUL, which would end it there, written out.
        QCOMPARE(QString::fromUtf8(fehler.what()), QString(text).replace(QChar(0), QStringLiteral("\\0")));
        QCOMPARE(fehler.statusCode(), qint64(status));
        // The exception keeps the body unchanged, whatever text was chosen, so callers can read
        // further fields from it.
        QCOMPARE(fehler.data(), wert);
    }

    // Reads one parsed error field by field. Elements of "messages" that are no strings appear as
    // their JSON text: 1, null and {"x":1} are kept in place and not dropped, so the list has four
    // entries. Fields without a method of their own, such as "feld", are reached through data().
    void felderAusDerAntwort()
    {
        const JsonWert body = JsonWert::ausJson(R"({"error":"validation","messages":["a",1,null,{"x":1}],"feld":"name"})");
        const ApiException fehler = ApiClient::fehlerAusAntwort(422, body);
        QCOMPARE(fehler.error(), QStringLiteral("validation"));
        QCOMPARE(fehler.messages(), (QStringList{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("null"), QStringLiteral(R"({"x":1})")}));
        QCOMPARE(fehler.data()["feld"], JsonWert("name"));
        QCOMPARE(fehler.toString(), QStringLiteral("ApiException(422, validation)"));
    }

    // True for a lost connection and for an action still running. The status alone does not
    // decide: in_arbeit and idempotenz_konflikt both come with 409 and get opposite results, and a
    // 503 without a known code is not repeatable either.
    void wiederholbar()
    {
        QVERIFY(ApiException(0, QStringLiteral("network_error")).wiederholbar());
        QVERIFY(ApiException(409, QStringLiteral("in_arbeit")).wiederholbar());
        QVERIFY(!ApiException(422, QStringLiteral("validation")).wiederholbar());
        QVERIFY(!ApiException(409, QStringLiteral("idempotenz_konflikt")).wiederholbar());
        QVERIFY(!ApiException(503, QStringLiteral("unknown_error")).wiederholbar());
    }

    // Which answers free an idempotency key (a definite refusal) and which are a 2xx that could
    // not be read.
    void abgelehntUndUnlesbar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("abgelehnt");
        QTest::addColumn<bool>("unlesbar");
        QTest::newRow("keine Verbindung") << 0 << "network_error" << false << false;
        QTest::newRow("läuft noch") << 409 << "in_arbeit" << false << false;
        QTest::newRow("validierung") << 422 << "validation" << true << false;
        // The same status as in_arbeit two rows up, yet a refusal: here too the code separates the
        // two cases of 409.
        QTest::newRow("passt nicht zur ersten") << 409 << "idempotenz_konflikt" << true << false;
        QTest::newRow("zu gross") << 413 << "unknown_error" << true << false;
        // A server error may come before or after the write took effect, so it is neither a
        // refusal nor an unreadable success.
        QTest::newRow("serverfehler") << 500 << "unknown_error" << false << false;
        QTest::newRow("proxy") << 502 << "unknown_error" << false << false;
        // An exception with a 2xx status means the request was accepted and its answer could not
        // be read.
        QTest::newRow("200 unlesbar") << 200 << "unknown_error" << false << true;
        QTest::newRow("201 unlesbar") << 201 << "unknown_error" << false << true;
    }

    // Builds the exception from status and code alone, so both flags must come from these two and
    // not from a body. For the unreadable rows the text is checked as well, with the status filled
    // in, for instance HTTP 201.
    void abgelehntUndUnlesbar()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, abgelehnt);
        QFETCH(bool, unlesbar);
        const ApiException fehler(status, code);
        QCOMPARE(fehler.abgelehnt(), abgelehnt);
        QCOMPARE(fehler.antwortUnlesbar(), unlesbar);
        if (unlesbar)
            QCOMPARE(fehler.displayMessage(), QStringLiteral("Die Antwort des Servers liess sich nicht lesen (HTTP %1).").arg(status));
    }
};

// The class with Q_OBJECT is defined in a source file, so the moc output is included below it,
// where the class is already complete.
QUORVEL_TEST(ApiExceptionTest)
#include "test_apiexception.moc"
