/*
 * Runs the repository for users and templates against a fake server and checks both directions:
 * which method, path and body go out, and what the answer is turned into. A test waits for one
 * call at a time and then looks at the last request the server saw, so those checks have to come
 * before the next call. Errors from the server and from reading its answer must both reach the
 * caller as exceptions.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "features/verwaltung/data/verwaltung_repository.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Wraps single-quoted JSON text as a server answer, so that the routes below stay readable.
Antwort json(const char *text)
{
    return Antwort::json(ausHochkomma(text));
}

} // namespace

class VerwaltungRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RepoUmgebung<VerwaltungRepository>> m_u;

    // Gives the latest request only; an earlier one can no longer be checked through it once
    // another call has gone out.
    FakeServer::Anfrage letzte() const { return m_u->server.letzteAnfrage(); }

private Q_SLOTS:
    // Qt Test runs this before each test function, so every test starts with a new server and
    // these routes, and a route changed by one test does not reach the next.
    void init()
    {
        m_u = std::make_unique<RepoUmgebung<VerwaltungRepository>>();
        m_u->server.route("GET", "/api/v1/benutzer", json("{'benutzer':[{'id':1,'name':'Katrin'}],'ich':1}"));
        m_u->server.route("GET", "/api/v1/benutzer/neu", json("{'rollen':{'lager':'Lager'},'vorschlag':'Tulpe-42'}"));
        m_u->server.route("GET", "/api/v1/benutzer/3", json("{'benutzer':{'id':3,'name':'Tom'}}"));
        // Answers carry ids and names that the requests lack, such as 9 here, so a test can tell
        // that the result was read from the answer and not copied from the input.
        m_u->server.route("POST", "/api/v1/benutzer", json("{'benutzer':{'id':9,'name':'Neu'}}"));
        m_u->server.route("POST", "/api/v1/benutzer/3/bearbeiten", json("{'benutzer':{'id':3,'name':'Tom'}}"));
        m_u->server.route("POST", "/api/v1/benutzer/4/loeschen", json("{'ok':true}"));
        m_u->server.route("GET", "/api/v1/vorlagen", json("{'vorlagen':[{'id':3,'name':'A'}],'arten':{'angebot':'Angebot'}}"));
        m_u->server.route("GET", "/api/v1/vorlagen/neu", json("{'vorlage':{},'arten':{'angebot':'Angebot'}}"));
        m_u->server.route("GET", "/api/v1/vorlagen/3", json("{'vorlage':{'id':3,'name':'A'}}"));
        m_u->server.route("POST", "/api/v1/vorlagen", json("{'vorlage':{'id':8,'name':'B'}}"));
        m_u->server.route("POST", "/api/v1/vorlagen/3/bearbeiten", json("{'vorlage':{'id':3,'name':'A2'}}"));
        m_u->server.route("POST", "/api/v1/vorlagen/3/kopie", json("{'vorlage':{'id':11,'name':'A (Kopie)'}}"));
        m_u->server.route("POST", "/api/v1/vorlagen/7/loeschen", json("{}"));
    }
    // Also runs after a failed test, so the old server is gone before init() makes the next one.
    void cleanup() { m_u.reset(); }

    void benutzerLesen()
    {
        const BenutzerListe liste = warteAuf(m_u->repo.benutzer());
        QCOMPARE(letzte().pfad, "/api/v1/benutzer");
        QCOMPARE(liste.benutzer.at(0).name, "Katrin");
        const BenutzerFormDaten neu = warteAuf(m_u->repo.benutzerNeu());
        QCOMPARE(neu.vorschlag, "Tulpe-42");
        // The answer for a new user has no 'benutzer' key, which leaves the optional empty.
        QVERIFY(!neu.benutzer);
        const BenutzerFormDaten tom = warteAuf(m_u->repo.benutzerDetail(3));
        QCOMPARE(letzte().pfad, "/api/v1/benutzer/3");
        QCOMPARE(tom.benutzer->name, "Tom");
    }

    // Creating, saving and retiring a user all go out as POST and differ by path: saving ends in
    // /bearbeiten, retiring in /loeschen.
    void benutzerSchreiben()
    {
        BenutzerFelder felder = BenutzerFelder::neu(QStringLiteral("Tulpe-42"));
        felder.name = QStringLiteral("Neu");
        const Benutzer neu = warteAuf(m_u->repo.benutzerAnlegen(felder));
        QCOMPARE(neu.id, qint64(9));
        QCOMPARE(letzte().methode, "POST");
        QCOMPARE(letzte().pfad, "/api/v1/benutzer");
        // Both sides are compared as JSON values, so the spacing of the body does not matter.
        QCOMPARE(JsonWert::ausJson(letzte().body), JsonWert(felder.nutzlast()));
        // A new user is created once, also when pressed again after no answer.
        QCOMPARE(letzte().header("Idempotency-Key").size(), 36);

        // A cleared password still goes out, as an empty text under its key.
        felder.password.clear();
        warteAuf(m_u->repo.benutzerSpeichern(3, felder));
        QCOMPARE(letzte().pfad, "/api/v1/benutzer/3/bearbeiten");
        QCOMPARE(JsonWert::ausJson(letzte().body)["password"], JsonWert(""));

        // Retiring names the user in the path alone, so the body must be empty.
        warteAuf(m_u->repo.benutzerStilllegen(4));
        QCOMPARE(letzte().pfad, "/api/v1/benutzer/4/loeschen");
        QVERIFY(letzte().body.isEmpty());
    }

    void vorlagenLesen()
    {
        const VorlagenListe liste = warteAuf(m_u->repo.vorlagen());
        QCOMPARE(liste.vorlagen.at(0).id, std::optional<qint64>(3));
        // The kinds of document sit beside the templates in the answer and are read into the
        // list's selection.
        QCOMPARE(liste.auswahl.arten.size(), 1);
        const VorlageFormDaten neu = warteAuf(m_u->repo.vorlageNeu());
        QCOMPARE(letzte().pfad, "/api/v1/vorlagen/neu");
        // An empty template object gives a template without an id, which marks it as not saved
        // yet.
        QVERIFY(!neu.vorlage.id);
        const VorlageFormDaten a = warteAuf(m_u->repo.vorlageDetail(3));
        QCOMPARE(a.vorlage.name, "A");
    }

    void vorlagenSchreiben()
    {
        const VorlageFelder felder{QStringLiteral("B"), QStringLiteral("angebot"), QStringLiteral("Betreff"),
                                   QStringLiteral("Text"), true, QStringLiteral("3")};
        QCOMPARE(warteAuf(m_u->repo.vorlageAnlegen(felder)).id, std::optional<qint64>(8));
        QCOMPARE(letzte().pfad, "/api/v1/vorlagen");
        QCOMPARE(JsonWert::ausJson(letzte().body), JsonWert(felder.nutzlast()));
        // The fields sent say "B" but the server answers "A2", and the answer wins.
        QCOMPARE(warteAuf(m_u->repo.vorlageSpeichern(3, felder)).name, "A2");
        QCOMPARE(letzte().pfad, "/api/v1/vorlagen/3/bearbeiten");
        QCOMPARE(JsonWert::ausJson(letzte().body), JsonWert(felder.nutzlast()));
        // Saving a template carries no idempotency key, unlike creating a user above.
        QVERIFY(letzte().header("Idempotency-Key").isEmpty());
        // A copy is made from the id in the path; the repository returns the new template, 11, and
        // not the source, 3.
        QCOMPARE(warteAuf(m_u->repo.vorlageKopieren(3)).id, std::optional<qint64>(11));
        QCOMPARE(letzte().pfad, "/api/v1/vorlagen/3/kopie");
        QVERIFY(letzte().body.isEmpty());
        // The answer to this call is a bare {}, which must be enough for success.
        warteAuf(m_u->repo.vorlageLoeschen(7));
        QCOMPARE(letzte().pfad, "/api/v1/vorlagen/7/loeschen");
    }

    void fehlerKommenDurch()
    {
        // Replaces the route from init() for this test, so the same call now meets a 422 and its
        // message has to arrive unchanged in the exception.
        m_u->server.route("POST", "/api/v1/benutzer",
                          Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("E-Mail fehlt.")}));
        const ApiException e = fehlerVon<ApiException>(m_u->repo.benutzerAnlegen(BenutzerFelder::neu({})));
        QCOMPARE(e.messages(), QStringList({"E-Mail fehlt."}));
        // Here the request itself succeeds and only the content is malformed. The reading error
        // must come out of the awaited call with its own type, so that callers can tell it from a
        // refusal by the server.
        m_u->server.route("GET", "/api/v1/benutzer", json("{'benutzer':['kaputt']}"));
        QCOMPARE(fehlerVon<FormatFehler>(m_u->repo.benutzer()).text, "Feld \"id\" fehlt oder ist keine Zahl: null");
    }
};

QUORVEL_TEST(VerwaltungRepositoryTest)
#include "test_verwaltung_repository.moc"
