#include "core/api/apiclient.h"
#include "support/testmain.h"

using namespace quorvel;

// The German texts of every failure, from the server's error body and status.
class ApiExceptionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // JSON, or any other text
        QTest::addColumn<QString>("text");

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
        for (const auto &f : feste)
            QTest::newRow(f.code) << 400 << code(f.code) << QString::fromUtf8(f.text);

        QTest::newRow("validation zwei meldungen")
            << 422 << QByteArray(R"({"error":"validation","messages":["Name fehlt.","Datum ungültig."]})")
            << QStringLiteral("Name fehlt.\nDatum ungültig.");
        QTest::newRow("validation ohne meldungen")
            << 422 << code("validation") << QStringLiteral("Die Eingaben sind unvollständig oder ungültig.");
        QTest::newRow("validation aus errors")
            << 422 << QByteArray(R"({"error":"validation","errors":["Name fehlt."]})") << QStringLiteral("Name fehlt.");

        const QString belegeEnde =
            QStringLiteral(". Projekte mit Dokumenten werden nicht gelöscht – setzt den Status stattdessen auf «Abgesagt».");
        QTest::newRow("hat_belege mit zahl")
            << 409 << QByteArray(R"({"error":"hat_belege","belege":3})")
            << QStringLiteral("Zu diesem Projekt gibt es 3 festgeschriebene(n) Dokument(e)") + belegeEnde;
        QTest::newRow("hat_belege ohne zahl")
            << 409 << code("hat_belege") << QStringLiteral("Zu diesem Projekt gibt es festgeschriebene Dokumente") + belegeEnde;
        QTest::newRow("hat_belege mit null")
            << 409 << QByteArray(R"({"error":"hat_belege","belege":null})")
            << QStringLiteral("Zu diesem Projekt gibt es festgeschriebene Dokumente") + belegeEnde;

        const QString gesperrt = QStringLiteral(
            "Diese Rechnung ist festgeschrieben. Mehrarbeit oder nachgebuchte Technik tragt ihr unter «Nachberechnen» ein.");
        QTest::newRow("positionen_gesperrt mit grund")
            << 423 << QByteArray(R"({"error":"positionen_gesperrt","grund":" Rechnung R-17 ist fest. "})")
            << QStringLiteral(" Rechnung R-17 ist fest. ");
        QTest::newRow("positionen_gesperrt leerer grund")
            << 423 << QByteArray(R"({"error":"positionen_gesperrt","grund":"  "})") << gesperrt;
        QTest::newRow("positionen_gesperrt grund keine zeichenkette")
            << 423 << QByteArray(R"({"error":"positionen_gesperrt","grund":5})") << gesperrt;

        QTest::newRow("konflikt mit wer")
            << 409 << QByteArray(R"({"error":"konflikt","wer":"Anna Müller"})")
            << QStringLiteral("Der Nachtrag wurde inzwischen von Anna Müller geändert. Bitte neu laden.");
        QTest::newRow("konflikt wer nur leerzeichen")
            << 409 << QByteArray(R"({"error":"konflikt","wer":"   "})")
            << QStringLiteral("Der Nachtrag wurde inzwischen geändert. Bitte neu laden.");

        QTest::newRow("429 mit meldungen")
            << 429 << QByteArray(R"({"error":"rate_limited","messages":["Langsam!"]})")
            << QStringLiteral("Zu viele Fehlversuche. Bitte später erneut versuchen.");
        QTest::newRow("401") << 401 << QByteArray(R"({"error":"unauthenticated"})") << QStringLiteral("Bitte erneut anmelden.");
        QTest::newRow("403") << 403 << QByteArray(R"({"error":"forbidden","messages":["x"]})")
                             << QStringLiteral("Keine Berechtigung für diese Aktion.");
        QTest::newRow("bekannter code schlaegt status") << 401 << code("not_found") << QStringLiteral("Nicht gefunden.");
        QTest::newRow("codes mit gross und klein") << 400 << code("Not_Found") << QStringLiteral("Unbekannter Fehler (Not_Found, HTTP 400).");
        QTest::newRow("unbekannter code mit meldungen")
            << 409 << QByteArray(R"({"error":"eigenes","messages":["Eins",2]})") << QStringLiteral("Eins\n2");
        QTest::newRow("400 unbekannter code aus errors")
            << 400 << QByteArray(R"({"error":"eigenes","errors":["Aus errors"]})") << QStringLiteral("Aus errors");
        QTest::newRow("400 messages leer errors voll")
            << 400 << QByteArray(R"({"error":"eigenes","messages":[],"errors":["Aus errors"]})") << QStringLiteral("Aus errors");
        QTest::newRow("400 error ist zahl")
            << 400 << QByteArray(R"({"error":17})") << QStringLiteral("Unbekannter Fehler (unknown_error, HTTP 400).");
        QTest::newRow("502 html-seite")
            << 502 << QByteArray("<html><body>Bad Gateway</body></html>") << QStringLiteral("Unbekannter Fehler (unknown_error, HTTP 502).");
        QTest::newRow("500 liste statt objekt")
            << 500 << QByteArray(R"(["x"])") << QStringLiteral("Unbekannter Fehler (unknown_error, HTTP 500).");
        QTest::newRow("platzhalter im code")
            << 400 << QByteArray(R"({"error":"x%1y%2"})") << QStringLiteral("Unbekannter Fehler (x%1y%2, HTTP 400).");
        QTest::newRow("nul im code")
            << 400 << QByteArray(R"({"error":"ab\u0000cd"})")
            << QStringLiteral("Unbekannter Fehler (ab") + QChar(0) + QStringLiteral("cd, HTTP 400).");
    }

    void displayMessage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        JsonWert wert;
        try {
            wert = JsonWert::ausJson(body);
        } catch (const std::exception &) {
            wert = JsonWert(QString::fromUtf8(body));
        }
        const ApiException fehler = ApiClient::fehlerAusAntwort(status, wert);
        QCOMPARE(fehler.displayMessage(), text);
        // The same text for the log; a NUL, which would end it there, written out.
        QCOMPARE(QString::fromUtf8(fehler.what()), QString(text).replace(QChar(0), QStringLiteral("\\0")));
        QCOMPARE(fehler.statusCode(), qint64(status));
        QCOMPARE(fehler.data(), wert);
    }

    void felderAusDerAntwort()
    {
        const JsonWert body = JsonWert::ausJson(R"({"error":"validation","messages":["a",1,null,{"x":1}],"feld":"name"})");
        const ApiException fehler = ApiClient::fehlerAusAntwort(422, body);
        QCOMPARE(fehler.error(), QStringLiteral("validation"));
        QCOMPARE(fehler.messages(), (QStringList{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("null"), QStringLiteral(R"({"x":1})")}));
        QCOMPARE(fehler.data()["feld"], JsonWert("name"));
        QCOMPARE(fehler.toString(), QStringLiteral("ApiException(422, validation)"));
    }

    void wiederholbar()
    {
        QVERIFY(ApiException(0, QStringLiteral("network_error")).wiederholbar());
        QVERIFY(ApiException(409, QStringLiteral("in_arbeit")).wiederholbar());
        QVERIFY(!ApiException(422, QStringLiteral("validation")).wiederholbar());
        QVERIFY(!ApiException(409, QStringLiteral("idempotenz_konflikt")).wiederholbar());
        QVERIFY(!ApiException(503, QStringLiteral("unknown_error")).wiederholbar());
    }
};

QUORVEL_TEST(ApiExceptionTest)
#include "test_apiexception.moc"
