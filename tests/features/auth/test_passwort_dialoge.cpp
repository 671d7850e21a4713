/*
 * Drives the two password dialogs through their widgets against a fake server and checks field
 * messages, request bodies, the busy state and the texts shown for the answers. Each test builds
 * its own environment, registers a route where it needs an answer, opens a dialog and submits by
 * click or Enter. Answers arrive asynchronously, so their effects are polled with warteBis instead
 * of being read at once. Widgets are looked up by string keys, which ties these tests to the names
 * used in the dialogs.
 */
#include "authtest.h"
#include "core/ui/knopf.h"
#include "features/auth/presentation/passwort_aendern_dialog.h"
#include "features/auth/presentation/passwort_vergessen_dialog.h"
#include "support/testmain.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

namespace {

// A window over which the password dialogs open, with the session's providers.
struct DialogUmgebung : FensterUmgebung
{
    QDialog *oeffneAendern()
    {
        // beschaeftigtDannBestaetigt looks for the same key later to see that the dialog has gone,
        // so both places must change together.
        return oeffne(passwort_aendern_dialog::zeigePasswortAendern(&fenster), QStringLiteral("passwort-aendern"));
    }

    // The address is handed over unchanged, blanks included; the tests rely on this to see what
    // the dialog itself makes of it.
    QDialog *oeffneVergessen(const QString &email)
    {
        return oeffne(passwort_vergessen_dialog::zeigePasswortVergessen(&fenster, email),
                      QStringLiteral("passwort-vergessen"));
    }
};

// Reads the message for the whole form, while fehlerUnter reads the one belonging to a single
// field. A missing label counts as no message, so polling may start before the label exists.
QString fehlertext(QDialog *dialog)
{
    auto *label = finde<QLabel>(QStringLiteral("pw-fehler"), dialog);
    return label ? label->text() : QString();
}

void fuelleAendern(QDialog *dialog, const QString &aktuell, const QString &neu, const QString &neu2)
{
    // The first element spells out std::pair because the element type is deduced from it alone;
    // the bare braces after it could not be deduced.
    for (const auto &[schluessel, text] : {std::pair{"pw-aktuell", aktuell}, {"pw-neu", neu}, {"pw-neu2", neu2}}) {
        auto *zeile = finde<QLineEdit>(QString::fromLatin1(schluessel), dialog);
        // Typing would otherwise add to text already in the field.
        zeile->clear();
        tippe(zeile, text);
    }
}

} // namespace

class PasswortAendernTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With all fields empty the new password fails the length rule, but the repetition stays
    // without a message because two empty texts do match.
    void leereFelderZeigenIhreMeldungen()
    {
        DialogUmgebung u;
        QDialog *dialog = u.oeffneAendern();
        QVERIFY(dialog);
        // Focus may arrive only after the window has been activated, so it is waited for.
        QVERIFY(warteBis([&] { return finde<QLineEdit>(QStringLiteral("pw-aktuell"), dialog)->hasFocus(); }));
        for (const char *schluessel : {"pw-aktuell", "pw-neu", "pw-neu2"})
            QCOMPARE(finde<QLineEdit>(QString::fromLatin1(schluessel), dialog)->echoMode(), QLineEdit::Password);
        klicke(finde(QStringLiteral("pw-senden"), dialog));
        QCOMPARE(fehlerUnter(finde(QStringLiteral("pw-aktuell"), dialog)), QStringLiteral("Bitte das aktuelle Passwort"));
        QCOMPARE(fehlerUnter(finde(QStringLiteral("pw-neu"), dialog)), QStringLiteral("Mindestens 6 Zeichen"));
        QCOMPARE(fehlerUnter(finde(QStringLiteral("pw-neu2"), dialog)), QString());
        // That nothing was sent cannot be waited for. Instead a request of the test's own is made,
        // and it must be the sole one the server has recorded; a request from the dialog would
        // appear next to it.
        u.zugang.nachziehen(u.server);
        QCOMPARE(u.anfragen(), QStringList{QStringLiteral("GET /api/v1/test-nachzug")});
    }

    // A row whose two expected messages are both empty counts as valid input, and pruefungen then
    // checks the request as well.
    void pruefungen_data()
    {
        QTest::addColumn<QString>("neu");
        QTest::addColumn<QString>("neu2");
        QTest::addColumn<QString>("fehlerNeu");
        QTest::addColumn<QString>("fehlerNeu2");
        QTest::newRow("fünf Zeichen") << "12345" << "12345" << "Mindestens 6 Zeichen" << "";
        QTest::newRow("sechs Zeichen") << "123456" << "123456" << "" << "";
        // Four digits and two blanks make six characters. Trimming would leave four and bring up
        // the length message.
        QTest::newRow("Blanks zählen") << " 1234 " << " 1234 " << "" << "";
        // Both texts are long enough and differ in the last character, so the message belongs to
        // the repetition alone.
        QTest::newRow("verschieden") << "123456" << "123457" << "" << "Die beiden Passwörter stimmen nicht überein";
    }

    void pruefungen()
    {
        QFETCH(QString, neu);
        QFETCH(QString, neu2);
        QFETCH(QString, fehlerNeu);
        QFETCH(QString, fehlerNeu2);
        DialogUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/passwort"), Antwort::leer());
        QDialog *dialog = u.oeffneAendern();
        // The blanks around the current password must turn up again in the request body, as
        // passwords are sent untrimmed.
        fuelleAendern(dialog, QStringLiteral(" alt "), neu, neu2);
        klicke(finde(QStringLiteral("pw-senden"), dialog));
        QCOMPARE(fehlerUnter(finde(QStringLiteral("pw-neu"), dialog)), fehlerNeu);
        QCOMPARE(fehlerUnter(finde(QStringLiteral("pw-neu2"), dialog)), fehlerNeu2);
        if (fehlerNeu.isEmpty() && fehlerNeu2.isEmpty()) {
            // The request leaves asynchronously; letzteAnfrage may be read only once one has
            // arrived.
            u.server.warteAufAnfragen(1);
            // Compared byte for byte, so key order and spacing count. The repetition is not part
            // of the body. Plain concatenation works because no row contains a character that JSON
            // would escape.
            const QByteArray erwartet = "{\"aktuell\":\" alt \",\"neu\":\"" + neu.toUtf8() + "\"}";
            QCOMPARE(u.server.letzteAnfrage().body, erwartet);
            QVERIFY(!u.server.letzteAnfrage().hatHeader("Idempotency-Key"));
        }
    }

    // The 404 and 429 bodies carry just an error code, so their texts come from the client. For
    // 422 the text shown is the one the server put into messages.
    void antworten_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("404") << QByteArray("{\"error\":\"not_found\"}") << 404
                             << "Dieser Server kann das noch nicht. Bitte das Passwort im Browser ändern (Verwaltung → "
                                "Passwort).";
        QTest::newRow("429") << QByteArray("{\"error\":\"rate_limited\"}") << 429
                             << "Zu viele Fehlversuche. Bitte in einer Viertelstunde noch einmal versuchen.";
        QTest::newRow("falsches Passwort")
            << QByteArray("{\"error\":\"validation\",\"messages\":[\"Das aktuelle Passwort stimmt nicht.\"]}") << 422
            << "Das aktuelle Passwort stimmt nicht.";
    }

    void antworten()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, text);
        DialogUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/passwort"), Antwort::json(antwort, status));
        QDialog *dialog = u.oeffneAendern();
        // Ten characters, repeated identically, pass the local checks, so the form message can
        // only stem from the answer.
        fuelleAendern(dialog, QStringLiteral("alt"), QStringLiteral("neu-geheim"), QStringLiteral("neu-geheim"));
        // Enter in the repetition saves.
        QTest::keyClick(finde(QStringLiteral("pw-neu2"), dialog), Qt::Key_Return);
        QVERIFY(warteBis([&] { return !fehlertext(dialog).isEmpty(); }));
        QCOMPARE(fehlertext(dialog), text);
        // The form stays, its content too, and is usable again.
        QCOMPARE(finde<QLineEdit>(QStringLiteral("pw-neu"), dialog)->text(), QStringLiteral("neu-geheim"));
        QVERIFY(finde(QStringLiteral("pw-senden"), dialog)->isEnabled());
        QVERIFY(finde(QStringLiteral("pw-aktuell"), dialog)->isEnabled());
    }

    void beschaeftigtDannBestaetigt()
    {
        DialogUmgebung u;
        // The delay keeps the request under way while the disabled controls are checked.
        u.server.route("POST", QStringLiteral("/api/v1/auth/passwort"), Antwort::leer().verzoegert(200));
        QDialog *dialog = u.oeffneAendern();
        fuelleAendern(dialog, QStringLiteral("alt"), QStringLiteral("neu-geheim"), QStringLiteral("neu-geheim"));
        auto *speichern = finde<Knopf>(QStringLiteral("pw-senden"), dialog);
        QCOMPARE(speichern->text(), QStringLiteral("Speichern"));
        klicke(speichern);
        QVERIFY(!speichern->isEnabled());
        QCOMPARE(speichern->laedt(), Ladestelle::stattText);
        QVERIFY(!finde(QStringLiteral("pw-abbrechen"), dialog)->isEnabled());
        QVERIFY(!finde(QStringLiteral("pw-neu2"), dialog)->isEnabled());

        // The confirmation appears inside the same dialog, so the close button turning up marks
        // the moment when title and text may be read.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("pw-schliessen"), dialog) != nullptr; }));
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), dialog)->text(), QStringLiteral("Passwort geändert"));
        QCOMPARE(finde<QLabel>(QStringLiteral("pw-bestaetigung"), dialog)->text(),
                 QStringLiteral("Das neue Passwort gilt ab sofort – auch im Browser. Andere Geräte, auf denen die App "
                                "mit diesem Konto angemeldet war, müssen sich neu anmelden."));
        klicke(finde(QStringLiteral("pw-schliessen"), dialog));
        warteAuf(*u.lauf);
        // The dialog can outlive its run for a moment, so its disappearance is polled for.
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("passwort-aendern")); }));
    }

    void geschlossenWaehrendDerAnfrageKommtSieTrotzdemAn()
    {
        DialogUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/passwort"), Antwort::leer().verzoegert(200));
        // QPointer becomes null when the dialog is destroyed, which lets the last check notice the
        // deletion without touching a dangling pointer.
        QPointer<QDialog> dialog = u.oeffneAendern();
        fuelleAendern(dialog, QStringLiteral("alt"), QStringLiteral("neu-geheim"), QStringLiteral("neu-geheim"));
        klicke(finde(QStringLiteral("pw-senden"), dialog));
        // Closes the dialog directly, since the cancel button is disabled while a request runs.
        // The request must still reach the server.
        dialog->reject();
        warteAuf(*u.lauf);
        u.server.warteAufAnfragen(1);
        QVERIFY(warteBis([&] { return dialog.isNull(); }));
    }
};

// These tests pass the address in when opening the dialog and never type it.
class PasswortVergessenDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pruefungen_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("fehler");
        // Three blanks count as a missing address, not as an invalid one, so trimming comes before
        // the format check.
        QTest::newRow("Blanks") << "   " << "Bitte E-Mail angeben";
        QTest::newRow("ohne @") << "jana.firma.example" << "Bitte eine gültige E-Mail angeben";
    }

    void pruefungen()
    {
        QFETCH(QString, email);
        QFETCH(QString, fehler);
        DialogUmgebung u;
        QDialog *dialog = u.oeffneVergessen(email);
        QVERIFY(dialog);
        klicke(finde(QStringLiteral("pw-senden"), dialog));
        QCOMPARE(fehlerUnter(finde(QStringLiteral("pw-vergessen-email"), dialog)), fehler);
        u.zugang.nachziehen(u.server);
        QCOMPARE(u.anfragen(), QStringList{QStringLiteral("GET /api/v1/test-nachzug")});
    }

    void schicktGekuerztUndZeigtDieStandardmeldung()
    {
        DialogUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/passwort-vergessen"), Antwort::json("{\"meldung\":\"\"}"));
        QDialog *dialog = u.oeffneVergessen(QStringLiteral(" jana@firma.example "));
        QVERIFY(dialog);
        QTest::keyClick(finde(QStringLiteral("pw-vergessen-email"), dialog), Qt::Key_Return);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("pw-bestaetigung"), dialog) != nullptr; }));
        // The blanks around the address are gone here, unlike those around passwords in the other
        // dialog.
        QCOMPARE(u.server.letzteAnfrage().body, QByteArray("{\"email\":\"jana@firma.example\"}"));
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), dialog)->text(), QStringLiteral("Passwort vergessen?"));
        QCOMPARE(finde<QLabel>(QStringLiteral("pw-bestaetigung"), dialog)->text(),
                 QStringLiteral("Wenn es zu dieser Adresse ein Konto gibt, ist eine Nachricht mit einem Link unterwegs.\n\n"
                                "Öffnet den Link in der Mail und legt dort ein neues Passwort fest. Danach meldet ihr "
                                "euch hier damit an."));
    }

    void fehler_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("404") << QByteArray("{\"error\":\"not_found\"}") << 404
                             << "Dieser Server bietet «Passwort vergessen» noch nicht an. Bitte wendet euch an euren "
                                "Administrator.";
        // The body names no error code, so the status alone has to select the text.
        QTest::newRow("429") << QByteArray("{}") << 429 << "Zu viele Fehlversuche. Bitte später erneut versuchen.";
    }

    void fehler()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, text);
        DialogUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/auth/passwort-vergessen"), Antwort::json(antwort, status));
        QDialog *dialog = u.oeffneVergessen(QStringLiteral("jana@firma.example"));
        klicke(finde(QStringLiteral("pw-senden"), dialog));
        QVERIFY(warteBis([&] { return !fehlertext(dialog).isEmpty(); }));
        QCOMPARE(fehlertext(dialog), text);
        // The field must be usable again so that the user can retry after a refusal.
        QVERIFY(finde(QStringLiteral("pw-vergessen-email"), dialog)->isEnabled());
    }

    void keineVerbindung()
    {
        DialogUmgebung u;
        // The connection breaks off without any status, so the dialog needs a text of its own for
        // this case.
        u.server.route("POST", QStringLiteral("/api/v1/auth/passwort-vergessen"), Antwort::abbrechen());
        QDialog *dialog = u.oeffneVergessen(QStringLiteral("jana@firma.example"));
        klicke(finde(QStringLiteral("pw-senden"), dialog));
        QVERIFY(warteBis([&] { return !fehlertext(dialog).isEmpty(); }));
        QCOMPARE(fehlertext(dialog), QStringLiteral("Keine Verbindung zum Server möglich."));
    }
};

// The .moc include below has to follow both classes, because they declare Q_OBJECT in a .cpp file.
QUORVEL_TEST(PasswortAendernTest)
QUORVEL_TEST(PasswortVergessenDialogTest)
#include "test_passwort_dialoge.moc"
