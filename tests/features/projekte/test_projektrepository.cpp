/*
 * Checks ProjektRepository against a fake server: the path, query, headers and body it sends, and
 * how it reads answers, including malformed ones. Each test first registers a route, then waits
 * for the repository's result with warteAuf(), or for its exception with fehlerVon(), and last
 * inspects the logged request. The answers mix numbers with numeric strings and slip in list
 * entries of the wrong type, because the repository has to cope with both. Nothing is shared
 * between tests.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "features/projekte/data/projektrepository.h"
#include "features/projekte/models/projektfelder.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

} // namespace

class ProjektRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RepoUmgebung<ProjektRepository>> m_u;

private Q_SLOTS:
    // QtTest calls init() before and cleanup() after each test and each data row, so request
    // counts and routes start afresh.
    void init() { m_u = std::make_unique<RepoUmgebung<ProjektRepository>>(); }
    void cleanup() { m_u.reset(); }

    void detailLiestDasProjekt()
    {
        // The counts come once as a number and once as a string: 'zeitplan_spaet' is '2' and still
        // has to read as true.
        m_u->server.route("GET", "/api/v1/projekte/12",
                        Antwort::json(ausHochkomma("{'projekt':{'id':12,'number':'P-12','name':'Gala'},"
                                               "'anzahl':{'positionen':3,'zeitplan_spaet':'2'}}")));
        const ProjektDetail d = warteAuf(m_u->repo.detail(12));
        QCOMPARE(d.projekt.titel(), "P-12 · Gala");
        QCOMPARE(d.positionen, 3);
        QVERIFY(d.zeitplanSpaet);
        QCOMPARE(m_u->server.letzteAnfrage().header("Authorization"), "Bearer t0k");
    }

    // A list in place of an object is read as an object without fields, so the first required
    // field, the id, raises the error with null as the value found.
    void detailOhneMapScheitert()
    {
        m_u->server.route("GET", "/api/v1/projekte/12", Antwort::json("[1,2]"));
        QCOMPARE(fehlerVon<FormatFehler>(m_u->repo.detail(12)).text, "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    // A server error reaches the caller as an ApiException with its status and a message for
    // display, after a single request.
    void fehlerKommenUnveraendert()
    {
        m_u->server.route("GET", "/api/v1/projekte/12", Antwort::fehler(404, QStringLiteral("not_found")));
        const ApiException e = fehlerVon<ApiException>(m_u->repo.detail(12));
        QCOMPARE(e.statusCode(), 404);
        QCOMPARE(e.displayMessage(), "Nicht gefunden.");
        QCOMPARE(m_u->server.anfragen().size(), 1); // no retry
    }

    // The query is compared as one string, so the order q, status, seite, anzahl is part of the
    // check. Empty filters are left out entirely, not sent as empty values; the page size of 40 is
    // sent in both cases.
    void listeFragtMitFilter_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("alles") << "offen" << "Gala am See"
                               << QStringList({"q=Gala am See", "status=offen", "seite=3", "anzahl=40"});
        QTest::newRow("ohne Filter") << "" << "" << QStringList({"seite=3", "anzahl=40"});
    }
    void listeFragtMitFilter()
    {
        QFETCH(QString, status);
        QFETCH(QString, suche);
        QFETCH(QStringList, query);
        // 'seiten' arrives as a string and has to become the number 4.
        m_u->server.route("GET", "/api/v1/projekte",
                        Antwort::json(ausHochkomma("{'projekte':[{'id':1,'name':'A'}],'seite':3,'seiten':'4','gesamt':121,"
                                               "'status_liste':['option']}")));
        const ProjekteSeite s = warteAuf(m_u->repo.liste(3, status, suche));
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), query.join(u'&'));
        QCOMPARE(s.projekte.size(), 1);
        QCOMPARE(s.seiten, 4);
        QCOMPARE(s.gesamt, 121);
    }

    // Each row exercises one way of asking. A search text takes precedence over laufend, so "ab "
    // with laufend set sends just q, and its trailing space is kept: trimming is left to the
    // caller.
    void vorschlaegeAufDreiArten_data()
    {
        QTest::addColumn<QString>("suche");
        QTest::addColumn<bool>("laufend");
        QTest::addColumn<bool>("mitIds");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("Suche gewinnt") << "ab " << true << false << QList<qint64>() << QStringList({"q=ab "});
        QTest::newRow("laufende") << "" << true << false << QList<qint64>() << QStringList({"laufend=1"});
        QTest::newRow("ids") << "" << false << true << QList<qint64>({3, 5}) << QStringList({"ids=3,5"});
    }
    void vorschlaegeAufDreiArten()
    {
        QFETCH(QString, suche);
        QFETCH(bool, laufend);
        QFETCH(bool, mitIds);
        QFETCH(QList<qint64>, ids);
        QFETCH(QStringList, query);
        // The bare 'x' between the two hits is skipped without an error, so three entries give two
        // results.
        m_u->server.route("GET", "/api/v1/projekte/vorschlaege",
                        Antwort::json(ausHochkomma("{'treffer':[{'id':3,'nummer':'P-3','name':'Gala','kunde':'Hotel'},"
                                               "'x',{'id':5,'name':'Messe'}]}")));
        // mitIds separates a missing id list from an empty one, which the repository treats
        // differently.
        const auto treffer = warteAuf(m_u->repo.vorschlaege(suche, laufend, mitIds ? std::optional(ids) : std::nullopt));
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), query.join(u'&'));
        QCOMPARE(treffer.size(), 2);
        QCOMPARE(treffer.at(0).namenszeile(), "Gala · Hotel");
        QCOMPARE(treffer.at(1).id, 5);
    }

    // An empty id list is a valid question whose answer is known to be empty. Asking for nothing,
    // or for laufend and ids together, is a caller's mistake and ends in std::invalid_argument. In
    // all three cases no request goes out.
    void vorschlaegeOhneAnfrage()
    {
        QVERIFY(warteAuf(m_u->repo.vorschlaege({}, false, QList<qint64>())).isEmpty());
        const QString regel = QStringLiteral("Entweder suche, laufend oder ids - genau eines von dreien.");
        QCOMPARE(QString::fromUtf8(fehlerVon<std::invalid_argument>(m_u->repo.vorschlaege()).what()), regel);
        QCOMPARE(QString::fromUtf8(fehlerVon<std::invalid_argument>(m_u->repo.vorschlaege({}, true, QList<qint64>{1})).what()),
                 regel);
        QVERIFY(m_u->server.anfragen().isEmpty());
    }

    // A 'treffer' of the wrong type is a format error, but a missing one means no hits.
    void vorschlaegeVerlangenEineListe()
    {
        m_u->server.route("GET", "/api/v1/projekte/vorschlaege", Antwort::json(ausHochkomma("{'treffer':{'id':3}}")));
        QVERIFY(fehlerVon<FormatFehler>(m_u->repo.vorschlaege(QStringLiteral("x"))).text.startsWith("Feld \"treffer\""));
        m_u->server.route("GET", "/api/v1/projekte/vorschlaege", Antwort::json("{}"));
        QVERIFY(warteAuf(m_u->repo.vorschlaege(QStringLiteral("x"))).isEmpty());
    }

    // The first argument is the customer, the second the project, and an id of 0 stands for none:
    // (0, 7) sends projekt=7, (4) sends kunde=4, and no arguments send no query.
    void formularOptionenNurMitIdsUeberNull()
    {
        m_u->server.route("GET", "/api/v1/projektformular", Antwort::json(ausHochkomma("{'vorgaben':{'vat_percent':'7'}}")));
        const FormularOptionen o = warteAuf(m_u->repo.formularOptionen(0, 7));
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), "projekt=7");
        QCOMPARE(o.vatPercent, 7.0);
        warteAuf(m_u->repo.formularOptionen(4));
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), "kunde=4");
        warteAuf(m_u->repo.formularOptionen());
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), "");
    }

    // A new project sends the complete set of 34 fields, including those left at their defaults,
    // with name in first place. The caller supplies the key that goes into the Idempotency-Key
    // header.
    void anlegenSchicktAlleFelderMitSchluessel()
    {
        m_u->server.route("POST", "/api/v1/projekte",
                        Antwort::json(ausHochkomma("{'projekt':{'id':99,'number':'P-99','name':'Neu'}}"), 201));
        FormularOptionen o;
        // The day given in the options becomes the default start, which is why reserve_start below
        // carries the same date.
        o.heute = QStringLiteral("2026-03-02");
        const JsonObjekt werte = ProjektFelder::neu(o).alsJson();
        const ProjektDetail d = warteAuf(m_u->repo.anlegen(werte, QStringLiteral("schluessel-1")));
        QCOMPARE(d.projekt.id, 99);
        const FakeServer::Anfrage a = m_u->server.letzteAnfrage();
        QCOMPARE(a.header("Idempotency-Key"), "schluessel-1");
        const JsonWert koerper = JsonWert::ausJson(a.body);
        QCOMPARE(koerper.size(), 34);
        QCOMPARE(koerper.toMap().begin()->schluessel, "name");
        QCOMPARE(koerper["reserve_start"], JsonWert("2026-03-02"));
        // The tax rate goes out as text with a decimal comma, although the options hold it as a
        // number.
        QCOMPARE(koerper["vat_percent"], JsonWert("19,00"));
    }

    // Sending just the changed keys leaves the other fields on the server alone. The name is equal
    // on both sides and drops out; notes went from 'alt' to empty and must be sent as an empty
    // string, since omitting it would keep the old text.
    void bearbeitenSchicktNurGeaenderteSchluessel()
    {
        m_u->server.route("POST", "/api/v1/projekte/12/bearbeiten",
                        Antwort::json(ausHochkomma("{'projekt':{'id':12,'name':'Gala','notes':''}}")));
        const ProjektFelder vorher = ProjektFelder::aus(JsonWert::ausJson(ausHochkomma("{'name':'Gala','notes':'alt'}")).toMap());
        const ProjektFelder nachher = ProjektFelder::aus(JsonWert::ausJson(ausHochkomma("{'name':'Gala','notes':''}")).toMap());
        warteAuf(m_u->repo.bearbeiten(12, nachher.geaendertGegen(vorher)));
        const FakeServer::Anfrage a = m_u->server.letzteAnfrage();
        QCOMPARE(a.body, QByteArray(R"({"notes":""})"));
        QVERIFY(!a.hatHeader("Idempotency-Key"));
    }

    void loeschenOhneKoerper()
    {
        m_u->server.route("POST", "/api/v1/projekte/12/loeschen", Antwort::leer());
        warteAuf(m_u->repo.loeschen(12));
        QVERIFY(m_u->server.letzteAnfrage().body.isEmpty());

        // With 'messages' empty, the text shown is built from the error code and the count in
        // 'belege', hence the 3 in the sentence.
        m_u->server.route("POST", "/api/v1/projekte/13/loeschen",
                        Antwort::json(ausHochkomma("{'error':'hat_belege','messages':[],'belege':3}"), 409));
        const ApiException e = fehlerVon<ApiException>(m_u->repo.loeschen(13));
        QVERIFY(e.displayMessage().startsWith("Zu diesem Projekt gibt es 3 festgeschriebene Dokumente."));
    }

    // Setting a status returns the material that falls short. 'short' becomes zuWenig, and the
    // stray 'x' is skipped, so 'Kabel' with 5 sits at index 1.
    void statusSetzenLiestKonflikte()
    {
        m_u->server.route("POST", "/api/v1/projekte/12/status",
                        Antwort::json(ausHochkomma("{'konflikte':[{'name':'Beamer','short':2},'x',{'name':'Kabel','short':5}]}")));
        const QList<Materialkonflikt> konflikte = warteAuf(m_u->repo.statusSetzen(12, QStringLiteral("bestaetigt")));
        QCOMPARE(m_u->server.letzteAnfrage().body, QByteArray(R"({"status":"bestaetigt"})"));
        QCOMPARE(konflikte.size(), 2);
        QCOMPARE(konflikte.at(1).name, "Kabel");
        QCOMPARE(konflikte.at(1).zuWenig, 5);

        // An answer without 'konflikte' means there are none and is not an error.
        m_u->server.route("POST", "/api/v1/projekte/12/status", Antwort::json(ausHochkomma("{'ok':true}")));
        QVERIFY(warteAuf(m_u->repo.statusSetzen(12, QStringLiteral("option"))).isEmpty());
    }

    // The list is wrapped in an object under 'kontakte', and the contacts come back from the
    // answer, not from the input: the returned one carries the id from the server. The stray 7 is
    // dropped.
    void kontakteSpeichern()
    {
        m_u->server.route("POST", "/api/v1/projekte/12/kontakte",
                        Antwort::json(ausHochkomma("{'kontakte':[{'id':1,'name':'Berg'},7]}")));
        const JsonListe personen{JsonWert::objekt({{"name", "Berg"}, {"role", "Technik"}})};
        const QList<JsonObjekt> antwort = warteAuf(m_u->repo.kontakteSpeichern(12, personen));
        QCOMPARE(m_u->server.letzteAnfrage().body, QByteArray(R"({"kontakte":[{"name":"Berg","role":"Technik"}]})"));
        QCOMPARE(antwort.size(), 1);
        QCOMPARE(antwort.first()["id"], JsonWert(1));
    }

    // A body that is not JSON gives default options here, with an empty status list and a rate of
    // 19, whereas detail() fails because a project needs its id.
    void antwortOhneMapIstLeer()
    {
        m_u->server.route("GET", "/api/v1/projektformular", Antwort::text(QStringLiteral("<html>")));
        const FormularOptionen o = warteAuf(m_u->repo.formularOptionen());
        QVERIFY(o.status.isEmpty());
        QCOMPARE(o.vatPercent, 19.0);
    }
};

// As the class sits in a .cpp, its moc output is included below; without it the meta-object code
// would be missing at link time.
QUORVEL_TEST(ProjektRepositoryTest)
#include "test_projektrepository.moc"
