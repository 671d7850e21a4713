/*
 * Runs the freelancer repository, and the providers built on it, against a fake HTTP server and
 * checks both directions: the request that leaves (path, query, body, Idempotency-Key header) and
 * the value read from a canned JSON answer. A test first routes the answer, then makes the call
 * and waits for its result with warteAuf or fehlerVon, and then looks at what the server recorded.
 * That order matters, because letzteAnfrage refers to the latest call. The repository tests share
 * three members that are rebuilt around each run, while the provider test sets up its own
 * container, since there the state kept between steps is what is tested.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "core/storage/storage_providers.h"
#include "features/freelancer/presentation/freelancer_providers.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;


} // namespace

// QtTest calls init and cleanup around each data row too, so routes and recorded requests do not
// carry over from one row to the next.
class FreelancerRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServer> m_server;
    // Built on the server and owner of the client that the repository uses, so it has to outlive
    // m_repo and go before m_server.
    std::unique_ptr<ApiZugang> m_zugang;
    std::unique_ptr<FreelancerRepository> m_repo;

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeServer>();
        m_zugang = std::make_unique<ApiZugang>(*m_server);
        m_repo = std::make_unique<FreelancerRepository>(m_zugang->client);
    }
    void cleanup()
    {
        // Taken down in the reverse order of init, so that nothing outlives the object it was
        // built on.
        m_repo.reset();
        m_zugang.reset();
        m_server.reset();
    }

    // The query column holds decoded pairs in the order expected in the request: q, then status,
    // then gewerk. An empty list means that no query is sent at all.
    void listeFragtMitFilter_data()
    {
        QTest::addColumn<qint64>("gewerk"); // 0: none
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("ohne Filter") << qint64(0) << "" << "" << QStringList();
        // Umlaut, spaces, ampersand and plus in one search text; after decoding it has to read
        // exactly as it was typed.
        QTest::newRow("Sonderzeichen") << qint64(0) << "" << "Müller & Söhne+" << QStringList({"q=Müller & Söhne+"});
        QTest::newRow("alles") << qint64(4) << "wartet" << "max" << QStringList({"q=max", "status=wartet", "gewerk=4"});
    }
    void listeFragtMitFilter()
    {
        QFETCH(qint64, gewerk);
        QFETCH(QString, status);
        QFETCH(QString, suche);
        QFETCH(QStringList, query);
        // The list holds one entry while wartend says 2, so the waiting count must be read from
        // the answer and cannot be the length of the list.
        m_server->route("GET", "/api/v1/freelancer",
                        Antwort::json(ausHochkomma("{'freelancer':[{'id':1,'last_name':'Muster'}],'wartend':2}")));
        // The table's 0 and empty status stand for a missing filter and become nullopt here. The
        // search text is passed as it is, and an empty one must not add a q either.
        const FreelancerListe l = warteAuf(m_repo->liste(gewerk ? std::optional(gewerk) : std::nullopt,
                                                         status.isEmpty() ? std::nullopt : std::optional(status), suche));
        // Compared fully decoded so that the table can hold plain text. The row "alles" joins to
        // q=max&status=wartet&gewerk=4.
        QCOMPARE(m_server->letzteAnfrage().query.toString(QUrl::FullyDecoded), query.join(u'&'));
        QCOMPARE(m_server->letzteAnfrage().query.isEmpty(), query.isEmpty());
        QCOMPARE(l.freelancer.size(), 1);
        QCOMPARE(l.wartend, 2);
    }

    // An array at the top level gives an empty list and no error, unlike a single record, which
    // fails without its id.
    void listeOhneMapIstLeer()
    {
        m_server->route("GET", "/api/v1/freelancer", Antwort::json("[1]"));
        QVERIFY(warteAuf(m_repo->liste({}, {}, {})).freelancer.isEmpty());
    }

    // The record may lie under "freelancer" or be the answer itself. If "freelancer" is there but
    // is not an object, the top level is read instead.
    void detailPacktAus_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("name");
        QTest::newRow("eingepackt") << ausHochkomma("{'freelancer':{'id':12,'first_name':'Eva','last_name':'Kraft'}}")
                                    << "Eva Kraft";
        QTest::newRow("selbst") << ausHochkomma("{'id':12,'first_name':'Eva','last_name':'Kraft'}") << "Eva Kraft";
        // This record has neither first_name nor last_name, so name() has to fall back to the
        // plain "name" field.
        QTest::newRow("Text statt Objekt") << ausHochkomma("{'freelancer':'Eva','id':12,'name':'Außen'}") << "Außen";
    }
    void detailPacktAus()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, name);
        m_server->route("GET", "/api/v1/freelancer/12", Antwort::json(antwort));
        const Freelancer f = warteAuf(m_repo->detail(12));
        QCOMPARE(f.id, 12);
        QCOMPARE(f.name(), name);
    }

    void detailOhneObjektScheitert()
    {
        m_server->route("GET", "/api/v1/freelancer/12", Antwort::json("\"nichts\""));
        // A bare string holds no fields, so reading stops at the id. The error text names the
        // field and what was found in its place, here null.
        QCOMPARE(fehlerVon<FormatFehler>(m_repo->detail(12)).text, "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void portalAnsicht_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("url"); // "" : none
        QTest::newRow("https") << ausHochkomma("{'url':'https://portal.example/ansicht/ab12'}")
                               << "https://portal.example/ansicht/ab12";
        QTest::newRow("Zahl") << ausHochkomma("{'url':42}") << "";
        QTest::newRow("ftp") << ausHochkomma("{'url':'ftp://portal.example/x'}") << "";
        // The scheme has to match as a whole: httpx begins like an accepted one and is still
        // refused.
        QTest::newRow("fremdes Schema") << ausHochkomma("{'url':'httpx://portal.example/x'}") << "";
        QTest::newRow("keine Map") << ausHochkomma("['https://portal.example']") << "";
    }
    void portalAnsicht()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, url);
        m_server->route("POST", "/api/v1/freelancer/12/ansicht", Antwort::json(antwort));
        // A refused or missing address comes back as nullopt; value_or turns that into the empty
        // string with which the table marks "none".
        QCOMPARE(warteAuf(m_repo->portalAnsicht(12)).value_or(QString()), url);
        const auto a = m_server->letzteAnfrage();
        QVERIFY(a.body.isEmpty());
        QVERIFY(!a.hatHeader("Idempotency-Key"));
    }

    // Creating passes the caller's key on as the Idempotency-Key header, and the given fields form
    // the whole body.
    void anlegenMitSchluesselUndEinladung()
    {
        m_server->route("POST", "/api/v1/freelancer",
                        Antwort::json(ausHochkomma("{'freelancer':{'id':31,'last_name':'Neu'},'einladung':{'meldung':'Mail ist raus.'}}")));
        const JsonObjekt felder{{QStringLiteral("last_name"), QStringLiteral("Neu")}};
        const FreelancerMitEinladung a = warteAuf(m_repo->anlegen(felder, QStringLiteral("k-1")));
        QCOMPARE(a.freelancer.id, 31);
        QCOMPARE(a.einladung->meldung, "Mail ist raus.");
        QCOMPARE(m_server->letzteAnfrage().header("Idempotency-Key"), "k-1");
        QCOMPARE(m_server->letzteAnfrage().body, R"({"last_name":"Neu"})");

        // Routing the same path again replaces the first answer. This one is the bare record with
        // "einladung" as text, and since only an object counts as an invitation, the optional
        // stays empty.
        m_server->route("POST", "/api/v1/freelancer", Antwort::json(ausHochkomma("{'id':32,'einladung':'ja'}")));
        QVERIFY(!warteAuf(m_repo->anlegen(felder, QStringLiteral("k-2"))).einladung);
    }

    void schreibwegeSendenIhreKoerper()
    {
        // The two stars stand for the id and the action, so one route serves all three writes
        // below.
        m_server->route("POST", "/api/v1/freelancer/*/*", Antwort::json(ausHochkomma("{'freelancer':{'id':5}}")));
        warteAuf(m_repo->bearbeiten(5, JsonObjekt{{QStringLiteral("city"), QStringLiteral("Köln")}}));
        QCOMPARE(m_server->letzteAnfrage().pfad, "/api/v1/freelancer/5/bearbeiten");
        QCOMPARE(m_server->letzteAnfrage().body, R"({"city":"Köln"})");
        // A value given as text stays text in the body: "1" is not turned into a number. The list
        // itself is wrapped under "gewerke".
        warteAuf(m_repo->gewerkeSpeichern(5, JsonListe{JsonWert::objekt({{QStringLiteral("trade_id"), "1"}})}));
        QCOMPARE(m_server->letzteAnfrage().pfad, "/api/v1/freelancer/5/gewerke");
        QCOMPARE(m_server->letzteAnfrage().body, R"({"gewerke":[{"trade_id":"1"}]})");
        // An empty list is still sent, as an explicit empty array, and not left out of the body.
        const Freelancer f = warteAuf(m_repo->skillsSpeichern(5, JsonListe{}));
        QCOMPARE(m_server->letzteAnfrage().body, R"({"skills":[]})");
        QCOMPARE(f.id, 5);
        QVERIFY(!m_server->letzteAnfrage().hatHeader("Idempotency-Key"));
    }

    // Every write reads its answer the same way: wrapped in "freelancer" or the record itself.
    void schreibwegeLesenDenFreelancer_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("eingepackt") << ausHochkomma("{'freelancer':{'id':5,'first_name':'Eva','status':'aktiv'}}");
        QTest::newRow("selbst") << ausHochkomma("{'id':5,'first_name':'Eva','status':'aktiv'}");
    }
    void schreibwegeLesenDenFreelancer()
    {
        QFETCH(QByteArray, antwort);
        m_server->route("POST", "/api/v1/freelancer/5/*", Antwort::json(antwort));
        // Deleting an absence goes to abwesend/9/weg, two segments deeper than the other writes,
        // and so needs a route of its own.
        m_server->route("POST", "/api/v1/freelancer/5/abwesend/*/*", Antwort::json(antwort));
        // A braced list evaluates its elements from left to right, so the requests are recorded in
        // this order and can be picked by index below: 3 enters the absence, 4 deletes it, 5 sets
        // the status.
        const QList<Freelancer> gelesen{
            warteAuf(m_repo->bearbeiten(5, {})),
            warteAuf(m_repo->gewerkeSpeichern(5, {})),
            warteAuf(m_repo->skillsSpeichern(5, {})),
            warteAuf(m_repo->abwesenheitEintragen(5, QStringLiteral("2026-07-01"), QString(), QStringLiteral("urlaub"),
                                                  QStringLiteral(" frei "))),
            warteAuf(m_repo->abwesenheitLoeschen(5, 9)),
            warteAuf(m_repo->statusSetzen(5, QStringLiteral("aktiv"))).freelancer,
        };
        for (const Freelancer &f : gelesen) {
            QCOMPARE(f.id, 5);
            QCOMPARE(f.name(), "Eva");
            QCOMPARE(f.status, "aktiv");
        }
        const auto anfragen = m_server->anfragen();
        QCOMPARE(anfragen.at(3).pfad, "/api/v1/freelancer/5/abwesend");
        // An open end goes out as an empty date_to, and the note keeps its outer spaces: empty
        // fields are not dropped and text is not trimmed.
        QCOMPARE(anfragen.at(3).body, R"({"date_from":"2026-07-01","date_to":"","reason":"urlaub","note":" frei "})");
        QCOMPARE(anfragen.at(4).pfad, "/api/v1/freelancer/5/abwesend/9/weg");
        QVERIFY(anfragen.at(4).body.isEmpty());
        QCOMPARE(anfragen.at(5).body, R"({"status":"aktiv"})");
        for (const auto &a : anfragen)
            QVERIFY(!a.hatHeader("Idempotency-Key"));
    }

    // Tells an invitation without a message from no invitation: an empty object is present with an
    // empty text, while a missing key or a plain string leaves the optional empty.
    void einladungen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("da");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("mit Meldung") << ausHochkomma("{'id':5,'einladung':{'meldung':'Mail ist raus.'}}") << true
                                     << "Mail ist raus.";
        QTest::newRow("ohne Meldung") << ausHochkomma("{'id':5,'einladung':{}}") << true << "";
        QTest::newRow("ohne Einladung") << ausHochkomma("{'id':5}") << false << "";
        QTest::newRow("Text statt Objekt") << ausHochkomma("{'id':5,'einladung':'ja'}") << false << "";
    }
    void einladungen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, da);
        QFETCH(QString, meldung);
        m_server->route("POST", "/api/v1/freelancer", Antwort::json(antwort));
        m_server->route("POST", "/api/v1/freelancer/5/status", Antwort::json(antwort));
        // Creating and setting the status read the invitation by the same rules, so both results
        // go through the same checks.
        for (const FreelancerMitEinladung &a :
             {warteAuf(m_repo->anlegen({}, QStringLiteral("k"))), warteAuf(m_repo->statusSetzen(5, QStringLiteral("aktiv")))}) {
            QCOMPARE(a.freelancer.id, 5);
            QCOMPARE(a.einladung.has_value(), da);
            QCOMPARE(a.einladung.value_or(Einladung{}).meldung, meldung);
        }
    }

    void einladen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Meldung") << ausHochkomma("{'meldung':'Zugangslink geschickt.'}") << "Zugangslink geschickt.";
        QTest::newRow("ohne Meldung") << ausHochkomma("{'ok':true}") << "";
        // The text inside the list is not taken for a message. The sentence expected here does not
        // occur in the answer, so it comes from the client side.
        QTest::newRow("Liste") << ausHochkomma("['Zugangslink geschickt.']") << "Keine Antwort vom Server.";
    }
    void einladen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        m_server->route("POST", "/api/v1/freelancer/5/einladen", Antwort::json(antwort));
        QCOMPARE(warteAuf(m_repo->einladen(5)).meldung, meldung);
        QVERIFY(m_server->letzteAnfrage().body.isEmpty());
    }

    void ohneIdScheitertDasSchreiben()
    {
        // The wrapped record is found, but it has no id, and a write then fails with the same
        // error text as reading a detail does.
        m_server->route("POST", "/api/v1/freelancer/5/status", Antwort::json(ausHochkomma("{'freelancer':{'status':'aktiv'}}")));
        QCOMPARE(fehlerVon<FormatFehler>(m_repo->statusSetzen(5, QStringLiteral("aktiv"))).text,
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void fehlerKommenUnveraendert()
    {
        m_server->route("GET", "/api/v1/freelancer/12", Antwort::fehler(404, QStringLiteral("not_found")));
        const ApiException e = fehlerVon<ApiException>(m_repo->detail(12));
        QCOMPARE(e.statusCode(), 404);
        // A single recorded request shows that a 404 is passed on at once and not tried again.
        QCOMPARE(m_server->anfragen().size(), 1);
    }
};

// The providers over a fake server.
class FreelancerProviderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows one subscription through the first load, a filter change, the same filter again, an
    // idle minute and a new session.
    void filterLaedtDieListeUndGiltBisZumServerwechsel()
    {
        // Locals go in reverse order of declaration, so the subscription ends before its
        // container, and the container before the server it talks to.
        FakeUhr uhr;
        FakeServer server;
        ApiZugang zugang(server);
        ProviderContainer container;
        zugang.ueberschreibe(container);
        server.route("GET", "/api/v1/freelancer", Antwort::json(ausHochkomma("{'freelancer':[{'id':1}]}")));
        int geliefert = 0;
        // Counts settled values alone. A reload that still holds the old value while it is loading
        // does not add to the number.
        auto abo = container.listen(freelancerListeProvider, [&](const AsyncValue<FreelancerListe> &v) {
            geliefert += !v.isLoading() && v.hasValue();
        }, true);
        QVERIFY(warteBis([&] { return geliefert == 1; }));
        QVERIFY(server.letzteAnfrage().query.isEmpty());

        auto &filter = container.read(freelancerFilterProvider.notifier());
        filter.setze(container.read(freelancerFilterProvider).mit({.status = QStringLiteral("wartet")}));
        // Only the filter was set; the second delivery shows that the list provider follows it and
        // loads by itself.
        QVERIFY(warteBis([&] { return geliefert == 2; }));
        QCOMPARE(server.letzteAnfrage().query.toString(), "status=wartet");
        // The same filter again is no change.
        filter.setze(container.read(freelancerFilterProvider).mit({}));
        uhr.vorspulen(60000); // no polling either
        // Gives an unwanted request 50 ms of real time to arrive. The count then has to be 2: the
        // first load and the filtered one.
        QTest::qWait(50);
        QCOMPARE(server.anfragen().size(), 2);

        // With a new session the filter has to be back at its default, so the status "wartet" set
        // above must be gone.
        container.read(sitzungProvider.notifier()).neu();
        QVERIFY(container.read(freelancerFilterProvider) == FreelancerFilter{});
    }
};

// The moc file is included below because the Q_OBJECT classes are defined in this source file and
// not in a header.
QUORVEL_TEST(FreelancerRepositoryTest)
QUORVEL_TEST(FreelancerProviderTest)
#include "test_freelancerrepository.moc"
