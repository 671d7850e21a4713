// Renders the session's screens to PNG for a look by eye (build/test-bilder/).
#include "authtest.h"
#include "core/ui/zeilentext.h"
#include "features/auth/presentation/passwort_aendern_dialog.h"
#include "features/auth/presentation/passwort_vergessen_dialog.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

namespace {

// After the pending layouts, as a person would see it.
QString bild(QWidget *w, const QString &name)
{
    QCoreApplication::processEvents();
    return speichereBild(w, name);
}

} // namespace

// The slots fail when a screen or dialog does not come up. Of the pictures, only the first has its
// result checked; the rest are saved without a check, so a wrong look does not fail the test.
class AuthBilderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anmeldungUndVertrauensfrage()
    {
        AuthBildschirm b(QString{});
        // The confirmed server is neither of the two entered below, so the question of trust comes
        // up for both.
        b.zugang.schluesselbund->setze(ServerSpeicher::bestaetigtEintrag, QStringLiteral("https://x.quorvel.app"));
        // This answer is needed only after the trust question has been accepted, where it leads to
        // the error on the login page.
        b.server.route("GET", QStringLiteral("/api/v1/version"), Antwort::fehler(503, QStringLiteral("wartung"), {QStringLiteral("Der Server wird gerade gewartet.")}));
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        b.gibEin(QStringLiteral("login-server"), QString());
        QVERIFY(!bild(b.root.get(), QStringLiteral("auth-anmeldung-leer")).isEmpty());

        b.gibEin(QStringLiteral("login-server"), QStringLiteral("musterfirma"));
        b.gibEin(QStringLiteral("login-email"), QStringLiteral("jana@musterfirma.de"));
        b.gibEin(QStringLiteral("login-passwort"), QStringLiteral("geheim"));
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));
        QDialog *frage = findeDialog(QStringLiteral("server-vertrauen"));
        QVERIFY(frage);
        bild(frage, QStringLiteral("auth-vertrauen-quorvel"));
        bild(b.root.get(), QStringLiteral("auth-vertrauen-fenster"));
        // A no leaves the login page as it was: email and password are not typed again for the
        // second try.
        frage->reject();
        // The second question has the same object name, so the first must be gone before the next
        // search.
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("server-vertrauen")); }));

        // Now the full address of the fake server instead of a short name, for the other form of
        // the question.
        b.gibEin(QStringLiteral("login-server"), b.server.adresse());
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));
        frage = findeDialog(QStringLiteral("server-vertrauen"));
        QVERIFY(frage);
        bild(frage, QStringLiteral("auth-vertrauen-fremd"));
        klicke(finde(QStringLiteral("vertrauen-ja"), frage));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("login-fehler"), b.root.get()) != nullptr; }));
        bild(b.root.get(), QStringLiteral("auth-anmeldung-fehler"));

        // Two inputs are wrong at once, the server and the empty email. Nothing is waited for
        // after the click, so the picture shows what the form reports right away.
        b.gibEin(QStringLiteral("login-server"), QStringLiteral("http://x"));
        b.gibEin(QStringLiteral("login-email"), QString());
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));
        bild(b.root.get(), QStringLiteral("auth-anmeldung-pruefung"));

        // The messages from the check are still showing, so this also tells whether they fit into
        // a small window.
        b.root->resize(520, 480);
        QCoreApplication::processEvents();
        bild(b.root.get(), QStringLiteral("auth-anmeldung-klein"));
    }

    void anmeldungLaeuft()
    {
        AuthBildschirm b(QString{});
        // The request stays unanswered, which holds the status at authenticating for as long as
        // the picture takes. With a quick answer this state could be over before it is seen.
        b.server.route("GET", QStringLiteral("/api/v1/version"), Antwort::haengen());
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        b.gibEin(QStringLiteral("login-email"), QStringLiteral("jana@musterfirma.de"));
        b.gibEin(QStringLiteral("login-passwort"), QStringLiteral("geheim"));
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));
        QVERIFY(warteBis([&] { return b.status() == AuthStatus::authenticating; }));
        bild(b.root.get(), QStringLiteral("auth-anmeldung-laeuft"));
    }

    void angemeldetUndPasswortDialoge()
    {
        AuthBildschirm b;
        b.guteRouten();
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("shell")));
        // The name can arrive later than the shell itself; without this wait the picture might
        // lack it.
        QVERIFY(warteBis([&] { return finde<ZeilenText>(QStringLiteral("fuss-name"))->text() == QStringLiteral("Jana Körner"); }));
        bild(b.root.get(), QStringLiteral("auth-angemeldet"));

        klicke(finde(QStringLiteral("fuss-passwort"), b.root.get()));
        QDialog *aendern = findeDialog(QStringLiteral("passwort-aendern"));
        QVERIFY(aendern);
        // Sent with both fields untouched, so the picture shows the dialog after an empty attempt.
        // The next dialog has a button of the same name, which is why each search is given its
        // dialog.
        klicke(finde(QStringLiteral("pw-senden"), aendern));
        bild(aendern, QStringLiteral("auth-passwort-aendern"));
        aendern->reject();

        auto lauf = starte(passwort_vergessen_dialog::zeigePasswortVergessen(b.root.get(), QStringLiteral("jana@firma.example")));
        QDialog *vergessen = findeDialog(QStringLiteral("passwort-vergessen"));
        QVERIFY(vergessen);
        bild(vergessen, QStringLiteral("auth-passwort-vergessen"));
        // Has to be set before the click that sends the request. An empty object is enough for the
        // confirmation, as the repository has a standard text for it.
        b.server.route("POST", QStringLiteral("/api/v1/auth/passwort-vergessen"), Antwort::json("{}"));
        klicke(finde(QStringLiteral("pw-senden"), vergessen));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("pw-bestaetigung"), vergessen) != nullptr; }));
        bild(vergessen, QStringLiteral("auth-passwort-vergessen-gesendet"));
        vergessen->reject();
    }
};

QUORVEL_TEST(AuthBilderTest)
#include "test_bilder.moc"
