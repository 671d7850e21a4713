/*
 * Drives the start, the login page, the forgotten-password link and the sign-out as a user would,
 * by typing, clicking and tabbing through widgets that are looked up by object name.
 * AuthBildschirm brings the window, a fake server and a keychain in memory. A test sets routes and
 * keychain entries first, then calls zeige() and waits for the expected page before it touches a
 * field. Results are read from the widgets, the keychain entries and the server's request log. The
 * last class needs none of this and checks only the end points of a gradient.
 */
#include "authtest.h"
#include "core/speichern/warteschlange.h"
#include "core/storage/storage_providers.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"
#include "features/auth/presentation/login_screen.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

namespace {

// An address that differs from the fake server's. In the keychain it stands for a server confirmed
// earlier, or for the one an old session belongs to.
const QString kNichtVertraut = QStringLiteral("https://anders.quorvel.app");

// A keychain in which the fake server is chosen but not yet confirmed: the first sign-in there.
void nichtBestaetigt(AuthUmgebung &u)
{
    // The entry holds the confirmed addresses separated by line breaks. Writing this one address
    // replaces the whole value, so the fake server is no longer among them and the next sign-in
    // there has to ask.
    u.zugang.schluesselbund->setze(ServerSpeicher::bestaetigtEintrag, kNichtVertraut);
}

// A missing widget yields a marker text instead of a null access, so a comparison fails with a
// readable value. The keychain failure test also relies on the leading '<' to tell "not there yet"
// from a real message.
QString textVon(const QString &schluessel, QWidget *wurzel = nullptr)
{
    auto *w = finde(schluessel, wurzel);
    return w ? angezeigterText(w) : QStringLiteral("<fehlt>");
}

// A save that takes a minute on the test clock.
QCoro::Task<> langesSpeichern()
{
    // The sleep is in milliseconds. As long as a test holds a FakeUhr and does not advance it, the
    // save stays unfinished.
    co_await schlafe(60000);
}

// The blanks are deliberate: the request must carry the e-mail address trimmed but the password
// exactly as typed, so " geheim" keeps its leading blank.
void fuelleFormular(AuthBildschirm &b, const QString &server)
{
    b.gibEin(QStringLiteral("login-server"), server);
    b.gibEin(QStringLiteral("login-email"), QStringLiteral("  jana@firma.example "));
    b.gibEin(QStringLiteral("login-passwort"), QStringLiteral(" geheim"));
}

} // namespace

// Covers what the first page is, depending on what the keychain holds and how the server answers:
// the shell, the login page with the known server, or the login page with nothing filled in.
class StartTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The stored session is checked with a request to /auth/me, and the loading page stands until
    // the answer is in. Only then do the shell and the user's name appear.
    void gespeicherteSitzungZeigtErstDenKreisDannDieSeite()
    {
        AuthBildschirm b;
        b.guteRouten();
        // The delay of 100 ms holds the answer back, so the loading page and its spinner are still
        // there when the next checks look for them. The route is set after guteRouten() because it
        // is meant to take the place of a prompt answer.
        b.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::json("{\"user\":" + kJanaJson + "}").verzoegert(100));
        b.zeige();
        QCOMPARE(b.root->seite()->objectName(), QStringLiteral("wurzel-laden"));
        QVERIFY(finde(QStringLiteral("ladekreis"), b.root.get()));
        QVERIFY(b.zeigtSeite(QStringLiteral("shell")));
        QVERIFY(warteBis([&] {
            auto *name = finde<ZeilenText>(QStringLiteral("fuss-name"), b.root.get());
            return name && name->text() == QStringLiteral("Jana Körner");
        }));
        // The port comes from the running fake server, so the expected line is put together here.
        // The host appears without its scheme.
        const QString zeile = QStringLiteral("Administrator · Server localhost:%1").arg(b.server.port());
        QVERIFY(warteBis([&] { return textVon(QStringLiteral("fuss-server")) == zeile; }));
    }

    // A connection that breaks off says nothing about the session. The login page therefore
    // appears without an error message, and the token stays in the keychain.
    void unerreichbarZeigtDieAnmeldungMitGespeichertemServer()
    {
        AuthBildschirm b;
        b.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::abbrechen());
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        QCOMPARE(b.token(), QStringLiteral("t0k"));
        QVERIFY(!finde(QStringLiteral("login-fehler"), b.root.get()));
        const QString ohneSchema = b.server.adresse().mid(QStringLiteral("https://").size());
        // The address may reach the field after the page is shown, hence the wait. The focus check
        // further down depends on it: with the server known, the e-mail field is the first one
        // left to fill.
        QVERIFY(warteBis([&] { return b.eingabe(QStringLiteral("login-server"))->text() == ohneSchema; }));
        QVERIFY(b.eingabe(QStringLiteral("login-email"))->text().isEmpty());
        QVERIFY(b.eingabe(QStringLiteral("login-passwort"))->text().isEmpty());
        QVERIFY(b.eingabe(QStringLiteral("login-email"))->hasFocus());
    }

    // With no server to fill in, the focus belongs in the server field, while a known server moves
    // it on to the e-mail field.
    void ersterStartLaesstDenServerLeer()
    {
        AuthBildschirm b(QString{});
        // Both entries that name a server have to go before zeige(), or the page could fill its
        // field from one of them.
        warteAuf(b.zugang.schluesselbund->loeschen(ServerSpeicher::serverEintrag));
        warteAuf(b.zugang.schluesselbund->loeschen(ServerSpeicher::tokenServerEintrag));
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        // Without this turn of the event loop the field could be empty merely because the answer
        // had not been delivered yet, and the check would prove nothing.
        QCoreApplication::processEvents(); // the keychain in memory answers at once
        QVERIFY(b.eingabe(QStringLiteral("login-server"))->text().isEmpty());
        QVERIFY(b.eingabe(QStringLiteral("login-server"))->hasFocus());
    }
};

// Covers the form itself: its checks, the question whether to trust a server, the locked state
// during a sign-in, and its use by keyboard. Building the fixture with QString{} makes these tests
// begin on the login page.
class AnmeldeBildschirmTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Submits twice, once with empty fields and once with bad values. Each field shows its own
    // message, so one error does not hide the others.
    void pruefungen()
    {
        AuthBildschirm b(QString{});
        b.guteRouten();
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        // The server field is emptied by hand, as it may already show a stored address. The e-mail
        // field has not been touched and is still empty.
        b.gibEin(QStringLiteral("login-server"), QString());
        b.gibEin(QStringLiteral("login-passwort"), QString());
        // Return in the password field submits.
        QTest::keyClick(b.eingabe(QStringLiteral("login-passwort")), Qt::Key_Return);
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-server"))),
                 QStringLiteral("Bitte eine gültige Adresse angeben (nur https)"));
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-email"))), QStringLiteral("Bitte E-Mail angeben"));
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-passwort"))), QStringLiteral("Bitte Passwort angeben"));

        // A password of blanks passes; an e-mail address of blanks does not.
        b.gibEin(QStringLiteral("login-server"), QStringLiteral("http://firma.example"));
        // Three blanks count as no e-mail address because the address is trimmed. The two blanks
        // in the password field are a valid password, so its message from the first attempt has to
        // disappear.
        b.gibEin(QStringLiteral("login-email"), QStringLiteral("   "));
        b.gibEin(QStringLiteral("login-passwort"), QStringLiteral("  "));
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-server"))),
                 QStringLiteral("Bitte eine gültige Adresse angeben (nur https)"));
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-email"))), QStringLiteral("Bitte E-Mail angeben"));
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-passwort"))), QString());
        // nachziehen() puts a marker request into the log. As the marker is the only entry
        // afterwards, neither of the two rejected attempts has sent anything.
        b.zugang.nachziehen(b.server);
        QCOMPARE(b.anfragen(), QStringList{QStringLiteral("GET /api/v1/test-nachzug")});
        QCOMPARE(b.status(), AuthStatus::unauthenticated);
    }

    // Answers the trust question with no first and with yes afterwards, on the same form. A no
    // must leave the log, the keychain and the input untouched, so the second attempt needs no
    // retyping.
    void unbestaetigterServerFragtUndAbbrechenSchicktNichts()
    {
        AuthBildschirm b(QString{});
        nichtBestaetigt(b);
        b.guteRouten();
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        const QString ohneSchema = b.server.adresse().mid(8);
        fuelleFormular(b, b.server.adresse());
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));

        QDialog *frage = findeDialog(QStringLiteral("server-vertrauen"));
        QVERIFY(frage);
        QCOMPARE(textVon(QStringLiteral("dialog-titel"), frage), QStringLiteral("Diesem Server vertrauen?"));
        QCOMPARE(textVon(QStringLiteral("vertrauen-host"), frage), ohneSchema);
        // The fake server runs on localhost, which does not end in quorvel.app, so the dialog has
        // to show the warning for foreign servers and not the note for the product's own
        // addresses.
        QCOMPARE(textVon(QStringLiteral("vertrauen-fremd"), frage),
                 QStringLiteral("Das ist keine Quorvel-Adresse (sie endet nicht auf quorvel.app). Vertraut ihr nur, "
                                "wenn ihr den Betreiber dieses Servers kennt."));
        QVERIFY(!finde(QStringLiteral("vertrauen-quorvel"), frage));
        // The address stands in the field without "https://" already.
        QCOMPARE(b.eingabe(QStringLiteral("login-server"))->text(), ohneSchema);

        klicke(finde(QStringLiteral("vertrauen-nein"), frage));
        // The dialog may take a moment to go. The log is read only after that, so a request set
        // off by closing it would be noticed.
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("server-vertrauen")); }));
        b.zugang.nachziehen(b.server);
        QCOMPARE(b.anfragen(), QStringList{QStringLiteral("GET /api/v1/test-nachzug")});
        QCOMPARE(b.status(), AuthStatus::unauthenticated);
        QVERIFY(!finde(QStringLiteral("login-fehler"), b.root.get()));
        // The list of confirmed servers is still the one written at the beginning; a refusal is
        // not stored.
        QCOMPARE(b.zugang.schluesselbund->wert(ServerSpeicher::bestaetigtEintrag), kNichtVertraut);
        // The field keeps its blanks. Trimming affects only what is sent, not what the user sees.
        QCOMPARE(b.eingabe(QStringLiteral("login-email"))->text(), QStringLiteral("  jana@firma.example "));

        // Confirmed: kept, and the sign-in goes on.
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));
        frage = findeDialog(QStringLiteral("server-vertrauen"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("vertrauen-ja"), frage));
        QVERIFY(b.zeigtSeite(QStringLiteral("shell")));
        // The new address is appended after a line break and the earlier one stays. Replacing the
        // list would make the app ask again for a server that was already confirmed.
        QCOMPARE(b.zugang.schluesselbund->wert(ServerSpeicher::bestaetigtEintrag),
                 kNichtVertraut + QLatin1Char('\n') + b.server.adresse());
        const auto login = b.server.letzteAnfrage(QStringLiteral("/api/v1/auth/login"));
        QCOMPARE(login.methode, "POST");
        QCOMPARE(login.body, QByteArray("{\"email\":\"jana@firma.example\",\"password\":\" geheim\"}"));
    }

    // A bare company name is turned into a full host before the question is asked: "Musterfirma"
    // becomes "musterfirma.quorvel.app", in lower case. The dialog and the field both show the
    // result, so the user confirms the address that will really be used.
    void firmennameFragtNachDerQuorvelAdresse()
    {
        AuthBildschirm b(QString{});
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        fuelleFormular(b, QStringLiteral("Musterfirma"));
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));
        QDialog *frage = findeDialog(QStringLiteral("server-vertrauen"));
        QVERIFY(frage);
        QCOMPARE(textVon(QStringLiteral("vertrauen-host"), frage), QStringLiteral("musterfirma.quorvel.app"));
        QCOMPARE(textVon(QStringLiteral("vertrauen-quorvel"), frage),
                 QStringLiteral("Das ist eine Quorvel-Adresse (sie endet auf quorvel.app)."));
        QCOMPARE(b.eingabe(QStringLiteral("login-server"))->text(), QStringLiteral("musterfirma.quorvel.app"));
        // Escape has to count as a no, just like the button.
        QTest::keyClick(frage, Qt::Key_Escape);
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("server-vertrauen")); }));
        QCOMPARE(b.status(), AuthStatus::unauthenticated);
        // No marker request was sent here, so the log must be completely empty.
        QVERIFY(b.server.anfragen().isEmpty());
    }

    void klickNebenDieFrageIstNein()
    {
        AuthBildschirm b(QString{});
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        fuelleFormular(b, QStringLiteral("Musterfirma"));
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));
        QVERIFY(findeDialog(QStringLiteral("server-vertrauen")));
        // The dimmed layer is searched from the top-level window, not from the page. The point (5,
        // 5) lies in its upper left corner, away from the dialog.
        QTest::mouseClick(finde(QStringLiteral("abdunkelung"), b.root->window()), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("server-vertrauen")); }));
        QCOMPARE(b.status(), AuthStatus::unauthenticated);
        QVERIFY(b.server.anfragen().isEmpty());
    }

    // The fake server stays on the fixture's list of confirmed servers because nichtBestaetigt()
    // is not called. Nobody answers a dialog here, so reaching the shell already shows that no
    // question held up the sign-in.
    void bestaetigterServerFragtNicht()
    {
        AuthBildschirm b(QString{});
        b.guteRouten();
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        fuelleFormular(b, b.server.adresse());
        klicke(finde(QStringLiteral("login-anmelden"), b.root.get()));
        QVERIFY(b.zeigtSeite(QStringLiteral("shell")));
        QVERIFY(!finde<QDialog>(QStringLiteral("server-vertrauen")));
        QCOMPARE(b.token(), QStringLiteral("neu-t0k"));
    }

    // Follows one failing sign-in from the click to the message. All controls are locked while it
    // runs; afterwards they work again and the input is still there.
    void waehrendDerAnmeldungGesperrtDanachMeldungUndEingabenBleiben()
    {
        AuthBildschirm b(QString{});
        // The sign-in asks the server for its version first. The 300 ms leave time to look at the
        // locked form, and this answer is not one that identifies a Quorvel server, so the attempt
        // ends with a message.
        b.server.route("GET", QStringLiteral("/api/v1/version"), Antwort::json("{\"version\":\"1\"}").verzoegert(300));
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        // The page's pointer is kept to show later that the screen was not rebuilt. A new page
        // would come with empty fields.
        QWidget *seite = b.root->seite();
        fuelleFormular(b, b.server.adresse());
        auto *anmelden = finde<Knopf>(QStringLiteral("login-anmelden"), b.root.get());
        klicke(anmelden);
        // The click only starts the sign-in. The locked state can be checked once the status has
        // changed.
        QVERIFY(warteBis([&] { return b.status() == AuthStatus::authenticating; }));
        for (const char *schluessel : {"login-server", "login-email", "login-passwort"})
            QVERIFY(!b.eingabe(QString::fromLatin1(schluessel))->isEnabled());
        QVERIFY(!finde(QStringLiteral("login-passwort-zeigen"), b.root.get())->isEnabled());
        QVERIFY(!anmelden->isEnabled());
        QCOMPARE(anmelden->laedt(), Ladestelle::links);
        QVERIFY(!finde(QStringLiteral("login-vergessen"), b.root.get())->isEnabled());

        QVERIFY(warteBis([&] { return b.status() == AuthStatus::unauthenticated; }));
        QCOMPARE(b.root->seite(), seite); // the same screen, so the input stays
        auto *meldung = finde<Meldung>(QStringLiteral("login-fehler"), b.root.get());
        QVERIFY(meldung);
        QCOMPARE(meldung->text(),
                 QStringLiteral("Unter dieser Adresse antwortet kein Quorvel-Server. Bitte die Serveradresse prüfen."));
        QCOMPARE(meldung->art(), MarkenArt::fehler);
        QCOMPARE(b.eingabe(QStringLiteral("login-passwort"))->text(), QStringLiteral(" geheim"));
        QVERIFY(anmelden->isEnabled());
        QCOMPARE(anmelden->laedt(), Ladestelle::keine);

        // The next attempt clears the message when it starts.
        klicke(anmelden);
        // The version route is still slow, so the second attempt is under way when the message is
        // looked for. Its absence is therefore due to the start of the attempt and not to its
        // result.
        QVERIFY(warteBis([&] { return b.status() == AuthStatus::authenticating; }));
        QVERIFY(!finde(QStringLiteral("login-fehler"), b.root.get()));
    }

    // The button switches the field between hidden and plain text, and its tooltip names what the
    // next click will do, not the current state.
    void augeZeigtUndVerbirgtDasPasswort()
    {
        AuthBildschirm b(QString{});
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        QLineEdit *passwort = b.eingabe(QStringLiteral("login-passwort"));
        QWidget *auge = finde(QStringLiteral("login-passwort-zeigen"), b.root.get());
        QCOMPARE(passwort->echoMode(), QLineEdit::Password);
        QCOMPARE(auge->toolTip(), QStringLiteral("Passwort anzeigen"));
        // Inside the field's right edge, centred on its height.
        QCOMPARE(auge->parentWidget(), passwort);
        // The button is a child of the field, so its geometry is in the field's own coordinates
        // and can be compared with the field's rectangle directly.
        QCOMPARE(auge->geometry().center().y(), passwort->rect().center().y());
        QVERIFY(auge->geometry().right() < passwort->width());
        // Together with the line before, this leaves a strip of seven pixels: in a field 300 wide,
        // the button's right edge has to lie between 293 and 299.
        QVERIFY(auge->geometry().right() > passwort->width() - 8);
        klicke(auge);
        QCOMPARE(passwort->echoMode(), QLineEdit::Normal);
        QCOMPARE(auge->toolTip(), QStringLiteral("Passwort verbergen"));
        klicke(auge);
        QCOMPARE(passwort->echoMode(), QLineEdit::Password);
    }

    // Walks once round the form with Tab and then uses the last stop, the link, without the mouse.
    void tabGehtInLesereihenfolgeBisZumVergessenLink()
    {
        AuthBildschirm b(QString{});
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        // Keyboard focus is only reported for an active window; without this wait focusWidget()
        // could be null.
        QVERIFY(QTest::qWaitForWindowActive(b.root.get()));
        b.eingabe(QStringLiteral("login-server"))->setFocus();
        QStringList weg;
        // Six steps for six stops: starting at the server field, the sixth Tab has to come back to
        // it, which shows that the circle is closed.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *fokus = QApplication::focusWidget();
            // Each stop is noted with its object name and the name a screen reader is given, as in
            // "login-email=E-Mail". One comparison thus covers both the order and the labels.
            weg << fokus->objectName() + u'=' + QAccessible::queryAccessibleInterface(fokus)->text(QAccessible::Name);
        }
        QCOMPARE(weg, (QStringList{QStringLiteral("login-email=E-Mail"), QStringLiteral("login-passwort=Passwort"),
                                   QStringLiteral("login-passwort-zeigen=Passwort anzeigen"),
                                   QStringLiteral("login-anmelden=Anmelden"),
                                   QStringLiteral("login-vergessen=Passwort vergessen?"),
                                   QStringLiteral("login-server=Server")}));

        // The link acts on the keyboard as on a click: without a server it shows the field's
        // message, which a screen reader reads with the field.
        b.gibEin(QStringLiteral("login-server"), QString());
        auto *vergessen = static_cast<Verweis *>(finde(QStringLiteral("login-vergessen"), b.root.get()));
        // The focus reason matters: it makes this look like arriving by Tab, the case in which the
        // link has to show its focus mark.
        vergessen->setFocus(Qt::TabFocusReason);
        QVERIFY(vergessen->zeigtFokus());
        speichereBild(b.root.get(), QStringLiteral("anmeldung-fokus-vergessen"));
        QTest::keyClick(vergessen, Qt::Key_Return);
        QCOMPARE(b.eingabe(QStringLiteral("login-server"))->accessibleDescription(),
                 QStringLiteral("Bitte eine gültige Adresse angeben (nur https)"));
    }
};

// The link first needs a valid server, since the request for a new password goes there. These
// tests cover the way to that dialog and what choosing a server changes in the keychain.
class PasswortVergessenLinkTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With a bad server the link runs the checks of the whole form, so the empty e-mail and
    // password fields report themselves too. The underscore makes "firma_x" invalid, both as a
    // company name and as an address.
    void ungueltigerServerZeigtDieMeldungenUndOeffnetNichts()
    {
        AuthBildschirm b(QString{});
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        b.gibEin(QStringLiteral("login-server"), QStringLiteral("firma_x"));
        klicke(finde(QStringLiteral("login-vergessen"), b.root.get()));
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-server"))),
                 QStringLiteral("Bitte eine gültige Adresse angeben (nur https)"));
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-email"))), QStringLiteral("Bitte E-Mail angeben"));
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-passwort"))), QStringLiteral("Bitte Passwort angeben"));
        // A dialog might open with a delay. The 50 ms give it the chance to do so before its
        // absence is checked.
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A valid server is enough: empty e-mail and password fields neither block the dialog nor show
    // a message.
    void oeffnetDenDialogAuchOhneEingaben()
    {
        AuthBildschirm b(QString{});
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        b.gibEin(QStringLiteral("login-server"), b.server.adresse());
        klicke(finde(QStringLiteral("login-vergessen"), b.root.get()));
        QDialog *dialog = findeDialog(QStringLiteral("passwort-vergessen"));
        QVERIFY(dialog);
        auto *email = finde<QLineEdit>(QStringLiteral("pw-vergessen-email"), dialog);
        QVERIFY(email->text().isEmpty());
        QVERIFY(warteBis([&] { return email->hasFocus(); }));
        QCOMPARE(fehlerUnter(b.eingabe(QStringLiteral("login-passwort"))), QString());
        // The counter stays at 0 because no session was replaced; the following test brings it to
        // 1.
        QCOMPARE(b.container.read(sitzungProvider), 0);
        dialog->reject();
    }

    // Asking for a new password at another server makes that server the chosen one. The old token
    // must go in the same step, or it would be sent to a server it was not issued by.
    void andererServerWirdGewaehltOhneToken()
    {
        AuthBildschirm b;
        auto &bund = *b.zugang.schluesselbund;
        bund.setze(ServerSpeicher::serverEintrag, kNichtVertraut);
        bund.setze(ServerSpeicher::tokenServerEintrag, kNichtVertraut);
        // The fake server is on the confirmed list as well, so no trust question comes between the
        // click and the dialog.
        bund.setze(ServerSpeicher::bestaetigtEintrag, kNichtVertraut + QLatin1Char('\n') + b.server.adresse());
        bund.setze(TokenStorage::eintrag, QStringLiteral("alt-t0k"));
        b.server.route("POST", QStringLiteral("/api/v1/auth/passwort-vergessen"), Antwort::json("{}"));
        // The stored session belongs to the other server, which the fake server is not.
        b.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::fehler(500, QStringLiteral("x")));
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        b.gibEin(QStringLiteral("login-server"), b.server.adresse());
        b.gibEin(QStringLiteral("login-email"), QStringLiteral(" jana@firma.example "));
        klicke(finde(QStringLiteral("login-vergessen"), b.root.get()));
        QDialog *dialog = findeDialog(QStringLiteral("passwort-vergessen"));
        QVERIFY(dialog);
        // By the time the dialog is open, the switch is complete: the new address is stored, the
        // token is gone and the session counter has moved on by one.
        QCOMPARE(bund.wert(ServerSpeicher::serverEintrag), b.server.adresse());
        QVERIFY(!b.token());
        QCOMPARE(b.container.read(sitzungProvider), 1);
        QCOMPARE(finde<QLineEdit>(QStringLiteral("pw-vergessen-email"), dialog)->text(), QStringLiteral("jana@firma.example"));
        // The log is emptied so that the entries checked below come from the dialog.
        b.server.leereLog();
        klicke(finde(QStringLiteral("pw-senden"), dialog));
        QVERIFY(warteBis([&] { return b.anfragen().contains(QStringLiteral("POST /api/v1/auth/passwort-vergessen")); }));
        // The request must carry no credentials, neither the old token nor any other.
        QVERIFY(!b.server.letzteAnfrage(QStringLiteral("/api/v1/auth/passwort-vergessen")).hatHeader("Authorization"));
        dialog->reject();
    }

    // If the new server cannot be stored, the dialog must stay closed; otherwise it would work
    // with a choice that was never saved.
    void schluesselbundFehlerMeldetSichUndOeffnetNichts()
    {
        AuthBildschirm b(QString{});
        auto &bund = *b.zugang.schluesselbund;
        bund.setze(ServerSpeicher::bestaetigtEintrag, kNichtVertraut + QLatin1Char('\n') + b.server.adresse());
        bund.setze(ServerSpeicher::serverEintrag, kNichtVertraut);
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        // Only writes to this one entry fail. The fault is set after the entries have been
        // prepared and the page is up, so it hits nothing but the click on the link.
        bund.stoere({.schreiben = true}, ServerSpeicher::serverEintrag);
        b.gibEin(QStringLiteral("login-server"), b.server.adresse());
        klicke(finde(QStringLiteral("login-vergessen"), b.root.get()));
        // Until the message bar exists, textVon() returns "<fehlt>", so the wait ends with the
        // first real text.
        QVERIFY(warteBis([&] { return !textVon(QStringLiteral("meldungsleiste-text")).startsWith(QLatin1Char('<')); }));
        QCOMPARE(textVon(QStringLiteral("meldungsleiste-text")),
                 QStringLiteral("Die Anmeldung liess sich auf diesem Rechner nicht speichern (Schlüsselbund). Bitte noch "
                                "einmal versuchen."));
        QVERIFY(!finde<QDialog>(QStringLiteral("passwort-vergessen")));
    }
};

// Covers the ways back from the shell to the login page: a session the server rejects, and a
// sign-out by the user, with or without unsaved changes.
class SitzungEndeBildschirmTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rejected request is an ordinary one made through the shared client, not part of the
    // login. The caller still gets its ApiException, and the screen changes all the same.
    void ein401BringtDieAnmeldungZurueck()
    {
        AuthBildschirm b;
        b.guteRouten();
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("shell")));
        b.server.route("GET", QStringLiteral("/api/v1/projekte"), Antwort::fehler(401, QStringLiteral("unauthorized")));
        fehlerVon<ApiException>(b.zugang.client->get(QStringLiteral("/projekte")));
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        // The page may change before the keychain entry is deleted, so the token is waited for.
        QVERIFY(warteBis([&] { return !b.token(); }));
    }

    // Signing out has to work on this machine even if the server refuses. The page changes and the
    // token goes although the logout request is answered with 503.
    void abmeldenAuchOhneServer()
    {
        AuthBildschirm b;
        b.guteRouten();
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("shell")));
        b.server.route("POST", QStringLiteral("/api/v1/auth/logout"), Antwort::fehler(503, QStringLiteral("wartung")));
        // The expected warning has to be announced before the click. Qt Test also fails the test
        // if the warning does not come, so this line checks that the failure is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Abmelden am Server nicht möglich: ")));
        klicke(finde(QStringLiteral("fuss-abmelden"), b.root.get()));
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        QVERIFY(!b.token());
        QVERIFY(warteBis([&] { return b.anfragen().contains(QStringLiteral("POST /api/v1/auth/logout")); }));
    }

    // A save that is still open makes the sign-out ask first. Cancelling keeps both the session
    // and the token; discarding signs out without waiting for the save.
    void abmeldenFragtNachWartendenAenderungen()
    {
        // The clock is declared before the screen, so it already applies when the save starts and
        // is destroyed after the screen.
        FakeUhr uhr;
        AuthBildschirm b;
        b.guteRouten();
        b.zeige();
        QVERIFY(b.zeigtSeite(QStringLiteral("shell")));
        auto &schlange = b.container.read(warteschlangeProvider.notifier());
        schlange.melde(neuerAuftrag({QStringLiteral("position"), 1}, [] { return langesSpeichern(); }));
        QCOMPARE(schlange.anzahlOffen(), 1);

        klicke(finde(QStringLiteral("fuss-abmelden"), b.root.get()));
        QDialog *frage = findeDialog(QStringLiteral("verlassen-dialog"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("verlassen-abbrechen"), frage));
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("verlassen-dialog")); }));
        QCOMPARE(b.status(), AuthStatus::authenticated);
        QCOMPARE(b.token(), QStringLiteral("t0k"));

        // After the cancel the save is still open, so the same click has to bring up the question
        // again.
        klicke(finde(QStringLiteral("fuss-abmelden"), b.root.get()));
        frage = findeDialog(QStringLiteral("verlassen-dialog"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("verlassen-verwerfen"), frage));
        QVERIFY(b.zeigtSeite(QStringLiteral("login-hintergrund")));
        QVERIFY(!b.token());
    }
};

// Checks the pure calculation of the gradient's ends; no window or server is involved.
class VerlaufTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Ends are given relative to the centre, with 1 as half the width or half the height. The line
    // runs at 160° and is just long enough for its perpendiculars at the ends to pass through two
    // opposite corners.
    void endenBeruehrenDieEcken_data()
    {
        QTest::addColumn<QSizeF>("groesse");
        QTest::addColumn<QPointF>("anfang");
        QTest::addColumn<QPointF>("ende");
        // Without an area there is nothing to divide by, so a plain line from top to bottom is
        // expected.
        QTest::newRow("ohne Fläche") << QSizeF(0, 300) << QPointF(0, -1) << QPointF(0, 1);
        // d = (|100 s| + |100 c|) / 2 with s = sin 160°, c = cos 160°.
        const qreal s = 0.3420201433256687;
        const qreal c = -0.9396926207859084;
        // For 100 × 100 this gives (34.20 + 93.97) / 2 ≈ 64.09. Divided by the half side of 50,
        // the end lies at about (0.438, 1.204), so it may fall outside the area. c is negative,
        // hence the minus sign.
        const qreal d = (100 * s + 100 * -c) / 2;
        QTest::newRow("Quadrat") << QSizeF(100, 100) << QPointF(-s * d / 50, c * d / 50) << QPointF(s * d / 50, -c * d / 50);
        // With unequal sides each axis is divided by its own half: d2 ≈ 405.93 gives an end at
        // about (405.93 · 0.342 / 500, 405.93 · 0.940 / 250) ≈ (0.278, 1.526).
        const qreal d2 = (1000 * s + 500 * -c) / 2;
        QTest::newRow("breit") << QSizeF(1000, 500) << QPointF(-s * d2 / 500, c * d2 / 250)
                               << QPointF(s * d2 / 500, -c * d2 / 250);
    }

    // Compares with an absolute tolerance of 1e-9, which also works for the coordinates that are
    // 0. The direction is checked only for a real area, because the fallback line has no sideways
    // part.
    void endenBeruehrenDieEcken()
    {
        QFETCH(QSizeF, groesse);
        QFETCH(QPointF, anfang);
        QFETCH(QPointF, ende);
        const auto [a, e] = login_screen::verlaufsEnden(groesse);
        QVERIFY2(qAbs(a.x() - anfang.x()) < 1e-9 && qAbs(a.y() - anfang.y()) < 1e-9, "Anfang");
        QVERIFY2(qAbs(e.x() - ende.x()) < 1e-9 && qAbs(e.y() - ende.y()) < 1e-9, "Ende");
        // Towards the bottom, a little to the right.
        if (!groesse.isEmpty())
            QVERIFY(e.y() > 0 && e.x() > 0);
    }
};

// The classes with Q_OBJECT are declared in a .cpp file, so the generated moc code has to be
// included below them.
QUORVEL_TEST(StartTest)
QUORVEL_TEST(AnmeldeBildschirmTest)
QUORVEL_TEST(PasswortVergessenLinkTest)
QUORVEL_TEST(SitzungEndeBildschirmTest)
QUORVEL_TEST(VerlaufTest)
#include "test_login_screen.moc"
