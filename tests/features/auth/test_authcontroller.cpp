/*
 * Follows a sign-in session through its whole life: restoring it at start, logging in or moving to
 * another server, ending it, and the rights that depend on the signed-in user. The environment
 * starts with the stored token "t0k" unless it is built with QString{}, and a successful login
 * replaces it with "neu-t0k". Routes and keychain entries that the restore needs must be set
 * before warteAufStart, which builds the controller. The tests then compare the controller's
 * state, the stored token and the requests the fake server logged.
 */
#include "authtest.h"
#include "core/storage/storage_providers.h"
#include "features/auth/presentation/nurmitrecht.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

namespace {

// An address other than the fake server's, so what is sent there does not appear in the fake
// server's log.
const QString kFremderServer = QStringLiteral("https://alt.quorvel.app");

// Waits until the restore at start has decided.
void warteAufStart(AuthUmgebung &u)
{
    u.status(); // builds the controller
    // On a timeout QVERIFY2 marks the test as failed but returns only from this helper; the
    // calling test runs on to its next line.
    QVERIFY2(warteBis([&] { return u.status() != AuthStatus::unknown; }), "Sitzung nicht wiederhergestellt");
}

} // namespace

class SitzungWiederherstellenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gespeicherterTokenUndGuteAntwort()
    {
        AuthUmgebung u;
        u.guteRouten();
        QCOMPARE(u.status(), AuthStatus::unknown); // the first frame shows the spinner
        // Building the controller sends nothing by itself: the restore runs only once
        // warteAufStart turns the event loop.
        QVERIFY(u.server.anfragen().isEmpty());
        warteAufStart(u);
        QCOMPARE(u.status(), AuthStatus::authenticated);
        QCOMPARE(u.zustand().user->name, QStringLiteral("Jana Körner"));
        // One request is enough to restore a session; the version check belongs to logging in.
        QCOMPARE(u.anfragen(), QStringList{QStringLiteral("GET /api/v1/auth/me")});
    }

    void ohneTokenKeineAnfrage()
    {
        AuthUmgebung u(QString{});
        u.guteRouten();
        warteAufStart(u);
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        // Having no token is a normal first start and not a failed login, so no message is set.
        QVERIFY(!u.zustand().fehler);
        QVERIFY(u.server.anfragen().isEmpty());
    }

    // A server that cannot be reached says nothing about the token, so the token stays for another
    // try. The user lands on the login without an error message.
    void unerreichbarBehaeltDenToken()
    {
        AuthUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::abbrechen());
        warteAufStart(u);
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        QVERIFY(!u.zustand().fehler);
        QCOMPARE(u.token(), QStringLiteral("t0k"));
    }

    void abgelehnterTokenAendertSonstNichts()
    {
        AuthUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::fehler(401, QStringLiteral("unauthorized")));
        warteAufStart(u);
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        QCOMPARE(u.zugang.abgemeldet, 1);
        // During the restore a 401 ends in the signed-out state but leaves the token in place. In
        // a running session the same status removes it, as ein401BeendetDieSitzung shows.
        QCOMPARE(u.token(), QStringLiteral("t0k"));
    }

    void unlesbareAntwort()
    {
        AuthUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::json("{\"name\":\"ohne id\"}"));
        // Has to be set before the warning is logged. QTest also fails the test if the message
        // never comes, so this line checks the warning as well as hiding it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Sitzung nicht wiederhergestellt: ")));
        warteAufStart(u);
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
    }
};

class AnmeldenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void meldetAn()
    {
        AuthUmgebung u(QString{});
        u.guteRouten();
        warteAufStart(u);
        QList<AuthStatus> verlauf;
        // Subscribed after the restore has decided, so the list holds only the login's own steps:
        // authenticating, then authenticated, with nothing between.
        Abo abo = u.container.listen(authControllerProvider, [&](const AuthState &z) { verlauf << z.status; });
        warteAuf(u.controller().login(QStringLiteral("jana@firma.example"), QStringLiteral("geheim"), u.server.adresse()));
        QCOMPARE(verlauf, (QList<AuthStatus>{AuthStatus::authenticating, AuthStatus::authenticated}));
        QCOMPARE(u.zustand().user->id, 7);
        // The version check comes first, so the password goes out only after the server has
        // answered as expected. No /auth/me follows: the user with id 7 comes from the login
        // answer itself.
        QCOMPARE(u.anfragen(), (QStringList{QStringLiteral("GET /api/v1/version"), QStringLiteral("POST /api/v1/auth/login")}));
        QCOMPARE(u.token(), QStringLiteral("neu-t0k"));
    }

    // The rows are ordered by how far a login gets: the first two stop before any request, the
    // third after the version check, and the last two after the login call. An empty server column
    // stands for the fake server's own address.
    void fehler_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<int>("loginStatus");
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<QStringList>("anfragen");

        // The key "aktuell" is what makes an answer pass as a Quorvel server. The third row sends
        // "version" instead and is turned away.
        const QByteArray gut = "{\"aktuell\":\"1.4.0\"}";
        const QByteArray angemeldet = "{\"token\":\"neu\",\"user\":{\"id\":1}}";
        const QStringList beide{QStringLiteral("GET /api/v1/version"), QStringLiteral("POST /api/v1/auth/login")};
        QTest::newRow("ungültige Adresse")
            << "http://firma.example" << gut << angemeldet << 200
            << "Bitte eine gültige Serveradresse angeben, z. B. musterfirma.quorvel.app (nur https)." << QStringList();
        // A well-formed https address is not enough: the server must also be among the confirmed
        // ones, or nothing is sent to it.
        QTest::newRow("nicht bestätigt")
            << "https://anders.quorvel.app" << gut << angemeldet << 200
            << "Diesem Server wurde noch nicht vertraut. Bitte die Anmeldung noch einmal starten und die Frage zum "
               "Server bestätigen."
            << QStringList();
        QTest::newRow("kein Quorvel-Server")
            << QString() << QByteArray("{\"version\":\"1.4.0\"}") << angemeldet << 200
            << "Unter dieser Adresse antwortet kein Quorvel-Server. Bitte die Serveradresse prüfen."
            << QStringList{QStringLiteral("GET /api/v1/version")};
        // The login call succeeds with 200 but brings no token, so there is nothing to store and
        // the user is not signed in.
        QTest::newRow("Antwort ohne Token")
            << QString() << gut << QByteArray("{\"user\":{\"id\":1}}") << 200
            << "Die Anmeldung liess sich auf diesem Rechner nicht speichern (Schlüsselbund). Bitte noch einmal "
               "versuchen."
            << beide;
        QTest::newRow("falsches Passwort")
            << QString() << gut << QByteArray("{\"error\":\"validation\",\"messages\":[\"Passwort falsch.\"]}") << 422
            << "Passwort falsch." << beide;
    }

    void fehler()
    {
        QFETCH(QString, server);
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, login);
        QFETCH(int, loginStatus);
        QFETCH(QString, fehler);
        QFETCH(QStringList, anfragen);

        AuthUmgebung u(QString{});
        u.server.route("GET", QStringLiteral("/api/v1/version"), Antwort::json(version));
        u.server.route("POST", QStringLiteral("/api/v1/auth/login"), Antwort::json(login, loginStatus));
        warteAufStart(u);
        // Only the row without a token logs this warning. Expecting it in the other rows would
        // fail them, since the message would never come.
        if (fehler.contains(QStringLiteral("Schlüsselbund")))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Anmelden gescheitert: ")));
        warteAuf(u.controller().login(QStringLiteral("a@b.example"), QStringLiteral("pw"),
                                      server.isEmpty() ? u.server.adresse() : server));
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        QCOMPARE(u.zustand().fehler, fehler);
        QVERIFY(!u.zustand().user);
        QCOMPARE(u.anfragen(), anfragen);
        // No failed login may leave a token behind, however far it got.
        QVERIFY(!u.token());
    }

    void keineVerbindung()
    {
        AuthUmgebung u(QString{});
        u.server.route("GET", QStringLiteral("/api/v1/version"), Antwort::abbrechen());
        warteAufStart(u);
        warteAuf(u.controller().login(QStringLiteral("a@b.example"), QStringLiteral("pw"), u.server.adresse()));
        QCOMPARE(u.zustand().fehler, QStringLiteral("Keine Verbindung zum Server möglich."));
    }

    void derNaechsteVersuchLoeschtDieMeldung()
    {
        AuthUmgebung u(QString{});
        warteAufStart(u);
        // The http address is refused without a request, which is a quick way to get a message
        // into the state.
        warteAuf(u.controller().login(QStringLiteral("a@b.example"), QStringLiteral("pw"), QStringLiteral("http://x")));
        QVERIFY(u.zustand().fehler);
        u.server.route("GET", QStringLiteral("/api/v1/version"), Antwort::haengen());
        // The version request hangs, so the login stays under way and its first state can be seen.
        // The checks follow without waiting: the old message must go when the attempt starts, not
        // when it ends.
        auto lauf = starte(u.controller().login(QStringLiteral("a@b.example"), QStringLiteral("pw"), u.server.adresse()));
        QCOMPARE(u.status(), AuthStatus::authenticating);
        QVERIFY(!u.zustand().fehler);
    }

    void wechselZuEinemAnderenServer()
    {
        AuthUmgebung u;
        u.guteRouten();
        auto &bund = *u.zugang.schluesselbund;
        bund.setze(ServerSpeicher::serverEintrag, kFremderServer);
        bund.setze(ServerSpeicher::tokenServerEintrag, kFremderServer);
        // The confirmed servers are kept in one entry, separated by line breaks. Both are listed,
        // otherwise the login below would stop at the question of trust.
        bund.setze(ServerSpeicher::bestaetigtEintrag, kFremderServer + QLatin1Char('\n') + u.server.adresse());
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::fehler(500, QStringLiteral("x")));
        warteAufStart(u); // the restore asked the old server, which the fake server is not
        // Empties the log so that the loop at the end looks only at requests made by the login.
        u.server.leereLog();
        QCOMPARE(u.container.read(sitzungProvider), 0);

        warteAuf(u.controller().login(QStringLiteral("jana@firma.example"), QStringLiteral("geheim"), u.server.adresse()));
        QCOMPARE(u.status(), AuthStatus::authenticated);
        // The session number goes from 0 to 1 because the server changed. Logging in again on the
        // same server leaves it at 0, as derselbeServerBehaeltDenTokenBisZumNeuen checks.
        QCOMPARE(u.container.read(sitzungProvider), 1);
        QCOMPARE(bund.wert(ServerSpeicher::serverEintrag), u.server.adresse());
        QCOMPARE(bund.wert(ServerSpeicher::tokenServerEintrag), u.server.adresse());
        QCOMPARE(u.token(), QStringLiteral("neu-t0k"));
        // The old server's token never went to the new one.
        for (const auto &anfrage : u.server.anfragen())
            QVERIFY(!anfrage.hatHeader("Authorization"));
    }

    // The switch happens before the version check and is not undone when that check fails: the new
    // address is stored, the old server's token is gone and the session number has risen, although
    // nobody is signed in.
    void gescheiterterWechselLaesstDenNeuenServerGewaehlt()
    {
        AuthUmgebung u;
        auto &bund = *u.zugang.schluesselbund;
        bund.setze(ServerSpeicher::serverEintrag, kFremderServer);
        bund.setze(ServerSpeicher::bestaetigtEintrag, kFremderServer + QLatin1Char('\n') + u.server.adresse());
        u.server.route("GET", QStringLiteral("/api/v1/version"), Antwort::fehler(503, QStringLiteral("wartung")));
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::fehler(500, QStringLiteral("x")));
        warteAufStart(u);
        warteAuf(u.controller().login(QStringLiteral("a@b.example"), QStringLiteral("pw"), u.server.adresse()));
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        QCOMPARE(bund.wert(ServerSpeicher::serverEintrag), u.server.adresse());
        QVERIFY(!u.token());
        QCOMPARE(u.container.read(sitzungProvider), 1);
    }

    void derselbeServerBehaeltDenTokenBisZumNeuen()
    {
        AuthUmgebung u;
        u.guteRouten();
        warteAufStart(u);
        // Without this, first() below would be the restore's request, which carries the same token
        // and would prove nothing about the login.
        u.server.leereLog();
        warteAuf(u.controller().login(QStringLiteral("jana@firma.example"), QStringLiteral("geheim"),
                                      serverOhneSchemaFuerTest(u.server.adresse())));
        QCOMPARE(u.status(), AuthStatus::authenticated);
        QCOMPARE(u.container.read(sitzungProvider), 0);
        // An address without scheme and in capitals still counts as the same server, so the
        // version check carries the old token. It is replaced only when the login brings a new
        // one.
        QCOMPARE(u.server.anfragen().first().header("Authorization"), QByteArray("Bearer t0k"));
        QCOMPARE(u.token(), QStringLiteral("neu-t0k"));
    }

    void ein401BeimAnmeldenAendertNichts()
    {
        AuthUmgebung u;
        u.guteRouten();
        // Set after guteRouten to override its answer. With a 500 the restore fails without a 401,
        // so the one counted in abgemeldet below comes from the login.
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::fehler(500, QStringLiteral("x")));
        u.server.route("POST", QStringLiteral("/api/v1/auth/login"), Antwort::fehler(401, QStringLiteral("invalid_credentials")));
        warteAufStart(u);
        warteAuf(u.controller().login(QStringLiteral("a@b.example"), QStringLiteral("falsch"), u.server.adresse()));
        QCOMPARE(u.zugang.abgemeldet, 1);
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        QCOMPARE(u.zustand().fehler, QStringLiteral("Bitte erneut anmelden."));
        QCOMPARE(u.token(), QStringLiteral("t0k"));
    }

private:
    static QString serverOhneSchemaFuerTest(const QString &adresse) { return adresse.mid(8).toUpper(); }
};

class SitzungEndeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ein401BeendetDieSitzung()
    {
        AuthUmgebung u;
        u.guteRouten();
        warteAufStart(u);
        u.server.route("GET", QStringLiteral("/api/v1/projekte"), Antwort::fehler(401, QStringLiteral("unauthorized")));
        // The caller still receives the ApiException; ending the session happens in addition to
        // it.
        fehlerVon<ApiException>(u.zugang.client->get(QStringLiteral("/projekte")));
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        QVERIFY(!u.zustand().user);
        // The state changes at once, but the token may be removed a little later, so this check
        // waits.
        QVERIFY(warteBis([&] { return !u.token(); }));
    }

    void spaetes401NachNeuerAnmeldungAendertNichts()
    {
        AuthUmgebung u;
        u.guteRouten();
        warteAufStart(u);
        // A request of the old session that the server answers late.
        u.server.route("GET", QStringLiteral("/api/v1/projekte"),
                       Antwort::fehler(401, QStringLiteral("unauthorized")).verzoegert(1500));
        auto alt = starte(u.zugang.client->get(QStringLiteral("/projekte")));
        // Counts the restore and the project request. Waiting here makes sure that the request
        // left with the old token before the login replaces it; the long delay then lets the login
        // finish first.
        u.server.warteAufAnfragen(2);
        QCOMPARE(u.server.letzteAnfrage().header("Authorization"), QByteArray("Bearer t0k"));

        warteAuf(u.controller().login(QStringLiteral("jana@firma.example"), QStringLiteral("geheim"), u.server.adresse()));
        QCOMPARE(u.status(), AuthStatus::authenticated);
        QVERIFY(warteBis([&] { return alt.fertig(); }));
        QVERIFY(alt.fehler());

        QCOMPARE(u.status(), AuthStatus::authenticated);
        QCOMPARE(u.token(), QStringLiteral("neu-t0k"));
        // The late 401 belongs to "t0k" while "neu-t0k" is already in use, so it fails only its
        // own request and does not end the new session.
        QCOMPARE(u.zugang.abgemeldet, 0);
    }

    void abmelden()
    {
        AuthUmgebung u;
        u.guteRouten();
        warteAufStart(u);
        warteAuf(u.controller().logout());
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        QCOMPARE(u.server.letzteAnfrage().pfad, QStringLiteral("/api/v1/auth/logout"));
        // The logout call still carries the token, so the token may be removed only after that
        // request has been made.
        QCOMPARE(u.server.letzteAnfrage().header("Authorization"), QByteArray("Bearer t0k"));
        QVERIFY(!u.token());
    }

    // Logging out must work offline too: the failed call leads to a warning, and the session and
    // its token go all the same.
    void abmeldenOhneServerEndetHierTrotzdem()
    {
        AuthUmgebung u;
        u.guteRouten();
        warteAufStart(u);
        u.server.route("POST", QStringLiteral("/api/v1/auth/logout"), Antwort::abbrechen());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Abmelden am Server nicht möglich: ")));
        warteAuf(u.controller().logout());
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        QVERIFY(!u.token());
    }

    void aktualisierenLaedtDenNutzer()
    {
        AuthUmgebung u;
        u.guteRouten();
        warteAufStart(u);
        // The empty list of rights takes the place of the earlier ones, so the right checked below
        // is refused as soon as the user has been refreshed.
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::json("{\"id\":7,\"name\":\"Jana K.\",\"rechte\":[]}"));
        warteAuf(u.controller().aktualisieren());
        QCOMPARE(u.zustand().user->name, QStringLiteral("Jana K."));
        QCOMPARE(u.container.read(darfProvider(QStringLiteral("projects.view"))), false);

        // A failed refresh is no reason to sign out: the user from the last good answer stays.
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::fehler(503, QStringLiteral("wartung")));
        warteAuf(u.controller().aktualisieren());
        QCOMPARE(u.zustand().user->name, QStringLiteral("Jana K."));
        QCOMPARE(u.status(), AuthStatus::authenticated);
    }

    void aktualisierenMachtEinAbmeldenNichtRueckgaengig()
    {
        AuthUmgebung u;
        u.guteRouten();
        warteAufStart(u);
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"), Antwort::json(kJanaJson).verzoegert(200));
        auto lauf = starte(u.controller().aktualisieren());
        // The restore was the first request and the refresh is the second. Only when it is under
        // way does the session end, so its answer arrives for a user who is already signed out.
        u.server.warteAufAnfragen(2);
        u.controller().handleUnauthorized();
        // Waits for the late answer to be handled. Checking earlier would pass even if that answer
        // signed the user in again.
        warteAuf(lauf);
        QCOMPARE(u.status(), AuthStatus::unauthenticated);
        QVERIFY(!u.zustand().user);
    }

    // Without a session the refresh returns quietly. The routes are set, so an unwanted request
    // would get an answer and show in the log.
    void aktualisierenOhneSitzungFragtNicht()
    {
        AuthUmgebung u(QString{});
        u.guteRouten();
        warteAufStart(u);
        warteAuf(u.controller().aktualisieren());
        QVERIFY(u.server.anfragen().isEmpty());
    }
};

class RechteProviderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folgenDemNutzer()
    {
        AuthUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"),
                       Antwort::json("{\"id\":1,\"role\":\"lager\",\"rechte\":[\"items.view\",\"venues.view\"]}"));
        const QString edit = QStringLiteral("projects.edit");
        const QString venues = QStringLiteral("venues.view");
        // Nobody signed in yet: everything allowed, no feature known.
        QCOMPARE(u.container.read(darfProvider(edit)), true);
        // The two providers have opposite defaults while there is no user: a right counts as
        // granted, a feature as unknown. Both return to them when the session ends.
        QCOMPARE(u.container.read(serverKenntProvider(venues)), false);
        QList<bool> darfVerlauf;
        Abo abo = u.container.listen(darfProvider(edit), [&](bool d) { darfVerlauf << d; });
        warteAufStart(u);
        QCOMPARE(u.container.read(darfProvider(edit)), false);
        QCOMPARE(u.container.read(darfProvider(QStringLiteral("items.view"))), true);
        QCOMPARE(u.container.read(serverKenntProvider(venues)), true);
        u.controller().handleUnauthorized();
        QCOMPARE(u.container.read(darfProvider(edit)), true);
        QCOMPARE(u.container.read(serverKenntProvider(venues)), false);
        // The listener is added after the first read and records changes only: false when the user
        // without the right signs in, true again when the session ends.
        QCOMPARE(darfVerlauf, (QList<bool>{false, true}));
    }
};

class NurMitRechtTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeigtDenInhaltNurMitDemRecht()
    {
        AuthUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/auth/me"),
                       Antwort::json("{\"id\":1,\"role\":\"lager\",\"rechte\":[\"items.view\"]}"));
        QWidget fenster;
        auto *spalte = new QVBoxLayout(&fenster);
        // Without margins the label below sits at exactly y = 0 once the guarded widget takes no
        // room. The stretch added last keeps spare height from moving it.
        spalte->setContentsMargins(0, 0, 0, 0);
        auto *kind = new QLabel(QStringLiteral("Bearbeiten"));
        // Made before it has a parent, as screens do.
        auto *nur = new NurMitRecht(QStringLiteral("projects.edit"), kind);
        spalte->addWidget(nur);
        auto *darunter = new QLabel(QStringLiteral("darunter"));
        spalte->addWidget(darunter);
        spalte->addStretch(1);
        fenster.resize(300, 200);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        // Nobody signed in yet: allowed.
        QVERIFY(kind->isVisible());
        // Kept to compare with at the end: after the content comes back, the label must return to
        // this same position.
        const int oben = darunter->y();
        QVERIFY(oben > 0);

        warteAufStart(u);
        QVERIFY(!nur->isVisible());
        // Visibility changes at once, but the layout moves its widgets later through the event
        // loop, so positions are waited for.
        QVERIFY(warteBis([&] { return darunter->y() == 0; })); // no room taken

        // With no user the right counts as granted again, so the content reappears.
        u.controller().handleUnauthorized();
        QVERIFY(kind->isVisible());
        QVERIFY(warteBis([&] { return darunter->y() == oben; }));
    }
};

QUORVEL_TEST(SitzungWiederherstellenTest)
QUORVEL_TEST(AnmeldenTest)
QUORVEL_TEST(SitzungEndeTest)
QUORVEL_TEST(RechteProviderTest)
QUORVEL_TEST(NurMitRechtTest)
#include "test_authcontroller.moc"
