/*
 * Checks the participation state at three levels: reading it from JSON, fetching and saving it
 * through the repository, and holding it in netzProvider. NetzStandTest works on JSON alone and
 * shows which odd inputs are tolerated. NetzTeilnahmeProviderTest runs against a fake server,
 * where the controller passes writes to the server and takes the new state from their answers
 * instead of loading again. A subscription keeps the provider alive, so the tests that look at its
 * value hold one while they do.
 */
#include "netztest.h"

#include "core/api/api_providers.h"
#include "core/api/apiexception.h"
#include "core/json/jsonwert.h"
#include "core/storage/storage_providers.h"
#include "features/netz/data/netz_repository.h"
#include "features/netz/models/netz_stand.h"
#include "features/netz/presentation/netz_providers.h"
#include "support/apitest.h"
#include "support/jsontest.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Mixes proper values with odd ones on purpose: numbers and flags sent as text, a flag sent as 1,
// and list entries that are no objects. Single quotes stand for JSON's double quotes to keep the
// text readable, and hochkommaJson() turns them back.
const char *const vollerTeilnahmeStand =
    "{'eingerichtet':true,'kennung':'q-nordlicht','index':'https://index.example','dabei':false,"
    "'abweichung':'Muster GmbH','fehlt':[{'feld':'Firmenname','wo':'Einstellungen › Firma'},'x',{'feld':'USt-IdNr.'}],"
    "'bedingungen':{'titel':'Netz-Bedingungen','fassung':'1.2','geprueft':false,'text':'## A','offen':'1',"
    "'bestaetigt':{'fassung':'1.1','zeit':'2026-01-15 10:00','benutzer':'Anna Berg'}},"
    "'einstellungen':{'netz_ansprechpartner':'3','netz_verfall_stunden':48,'netz_mail_bei_anfrage':1},"
    "'benutzer':[{'id':3,'name':'Anna Berg','email':'anna@firma.example'},7,{'name':'Ohne'}],"
    "'index_stand':{'stand':'gelistet','teilnahme':'aktiv','beigetreten':'2026-02-01'},'index_zeit':'2026-02-10 09:05:33'}";

NetzStand teilnahmeStand(const char *json)
{
    return NetzStand::fromJson(hochkommaJson(json));
}

} // namespace

class NetzStandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void voll()
    {
        const NetzStand s = ::teilnahmeStand(vollerTeilnahmeStand);
        QVERIFY(s.eingerichtet && !s.dabei);
        QCOMPARE(s.kennung, "q-nordlicht");
        QCOMPARE(s.index, "https://index.example");
        QCOMPARE(s.abweichung, "Muster GmbH");
        // Three entries were sent; the bare 'x' is no object and is dropped without failing the
        // rest.
        QCOMPARE(s.fehlt.size(), 2);
        QCOMPARE(s.fehlt.at(0).wo, "Einstellungen › Firma");
        QCOMPARE(s.fehlt.at(1).feld, "USt-IdNr.");
        // An entry without 'wo' is kept, with an empty text in its place.
        QCOMPARE(s.fehlt.at(1).wo, "");
        QVERIFY(s.bedingungen);
        QCOMPARE(s.bedingungen->fassung, "1.2");
        // 'offen' arrives as the text '1' and still counts as true.
        QVERIFY(s.bedingungen->offen && !s.bedingungen->geprueft);
        QCOMPARE(s.bedingungen->bestaetigtBenutzer, "Anna Berg");
        QCOMPARE(s.bedingungen->bestaetigtZeit, "2026-01-15 10:00");
        // Sent as the text '3' and read as a number.
        QCOMPARE(s.ansprechpartner, 3);
        QCOMPARE(s.verfallStunden, std::optional<qint64>(48));
        QVERIFY(s.mailBeiAnfrage);
        // The bare 7 is dropped, while the user without an id stays and gets id 0.
        QCOMPARE(s.benutzer.size(), 2);
        QCOMPARE(s.benutzer.at(1).id, 0);
        QCOMPARE(s.indexStand.teilnahme, "aktiv");
        QCOMPARE(s.indexZeit, "2026-02-10 09:05:33");
    }

    // What a server may send instead: every part falls back to its default.
    void vorgaben_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("bedingungen");
        // The first two rows are not objects at all. They must read like an empty object and not
        // throw.
        QTest::newRow("keine Liste") << QByteArray("[1,2]") << false;
        QTest::newRow("Text") << QByteArray("'netz'") << false;
        QTest::newRow("leer") << QByteArray("{}") << false;
        QTest::newRow("Bedingungen null") << QByteArray("{'bedingungen':null}") << false;
        // A list in place of an object counts as absent, even if the object inside it would be
        // readable.
        QTest::newRow("Bedingungen Liste") << QByteArray("{'bedingungen':[{'titel':'x'}]}") << false;
        QTest::newRow("Einstellungen keine Liste") << QByteArray("{'einstellungen':[3],'index_stand':'x'}") << false;
        // An empty object is not the same as null: the terms are then present, with empty texts
        // and flags unset.
        QTest::newRow("Bedingungen leer") << QByteArray("{'bedingungen':{}}") << true;
    }

    void vorgaben()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, bedingungen);
        const NetzStand s = NetzStand::fromJson(hochkommaJson(json));
        QVERIFY(!s.eingerichtet && !s.dabei && !s.mailBeiAnfrage);
        QCOMPARE(s.ansprechpartner, 0);
        // A missing expiry stays without a value, so it can be told apart from an expiry of 0
        // hours.
        QVERIFY(!s.verfallStunden);
        QVERIFY(s.fehlt.isEmpty() && s.benutzer.isEmpty());
        // The joined text is empty only if all three parts are, so one comparison covers them.
        QCOMPARE(s.indexStand.stand + s.indexStand.teilnahme + s.indexStand.beigetreten, "");
        QCOMPARE(s.bedingungen.has_value(), bedingungen);
        if (bedingungen) {
            QCOMPARE(s.bedingungen->titel + s.bedingungen->fassung + s.bedingungen->text, "");
            QVERIFY(!s.bedingungen->geprueft && !s.bedingungen->offen);
            QCOMPARE(s.bedingungen->bestaetigtFassung, "");
        }
    }

    void pruefung_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("saetze");
        QTest::addColumn<bool>("netz");
        // An empty 'netz' object yields no state, unlike the empty 'bedingungen' above. The
        // provider relies on this to keep its value when a check brings no new state.
        QTest::newRow("leer") << QByteArray("{'saetze':[],'netz':{}}") << QStringList() << false;
        // The number 42 among the sentences is turned into text and not dropped.
        QTest::newRow("Sätze") << QByteArray("{'saetze':['Index erreicht.',42]}")
                               << QStringList{QStringLiteral("Index erreicht."), QStringLiteral("42")} << false;
        QTest::newRow("Stand") << QByteArray("{'netz':{'dabei':true}}") << QStringList() << true;
        QTest::newRow("Stand als Liste") << QByteArray("{'netz':[1]}") << QStringList() << false;
    }

    void pruefung()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, saetze);
        QFETCH(bool, netz);
        const NetzPruefung p = NetzPruefung::fromJson(hochkommaJson(json));
        QCOMPARE(p.saetze, saetze);
        QCOMPARE(p.netz.has_value(), netz);
        // The state may be read only where the row promises one; the other rows leave the optional
        // empty.
        if (netz)
            QVERIFY(p.netz->dabei);
    }
};

// The repository and the provider against the fake server.
class NetzTeilnahmeProviderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;

    std::shared_ptr<NetzRepository> repository() { return m_u->container.read(netzRepositoryProvider); }
    NetzController &controller() { return m_u->container.read(netzProvider.notifier()); }

    // Waits for a settled value. Having a value is not enough by itself, as an earlier one may
    // still be there while a reload runs.
    void geladen()
    {
        QVERIFY(warteBis([&] {
            const auto wert = m_u->container.read(netzProvider);
            return wert.hasValue() && !wert.isLoading();
        }));
    }
    // Adds the API prefix and accepts single-quoted JSON. It serves successful answers; error
    // answers are routed on the server directly, with the full path.
    void route(const QByteArray &methode, const QString &pfad, const char *json)
    {
        m_u->server.route(methode, QStringLiteral("/api/v1") + pfad, Antwort::json(ausHochkomma(json)));
    }

private Q_SLOTS:
    void init()
    {
        // Login sends requests of its own. Clearing the log after it lets the tests count and
        // compare just what they cause themselves.
        m_u = std::make_unique<NetzUmgebung>();
        QVERIFY(m_u->meldeAn());
        m_u->server.leereLog();
    }
    void cleanup() { m_u.reset(); }

    void laden()
    {
        // A 404 means that the server does not offer the feature and gives an empty result,
        // whereas a 500 is thrown as ApiException. The three routes follow each other on one path,
        // each replacing the one before.
        m_u->server.route("GET", "/api/v1/netz", Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(!warteAuf(repository()->laden()));
        m_u->server.route("GET", "/api/v1/netz", Antwort::fehler(500, QStringLiteral("kaputt"), {"Kaputt."}));
        QCOMPARE(fehlerVon<ApiException>(repository()->laden()).statusCode(), 500);
        route("GET", "/netz", "{'eingerichtet':true}");
        QVERIFY(warteAuf(repository()->laden())->eingerichtet);
    }

    // The body goes as given, with its JSON kinds; no call sends an idempotency key; the check
    // goes without a body.
    void schreiben()
    {
        route("POST", "/netz/einstellungen", "{'dabei':true}");
        route("POST", "/netz/pruefen", "{'saetze':['Gut.']}");
        const JsonWert felder = hochkommaJson("{'netz_aktiv':true,'netz_verfall_stunden':48,"
                                              "'netz_mail_bei_anfrage':false,'netz_ansprechpartner':3}");
        QVERIFY(warteAuf(repository()->speichern(felder)).dabei);
        QCOMPARE(warteAuf(repository()->pruefen()).saetze, QStringList{"Gut."});
        // Compares path and body as sent, so the order of the fields and the kinds of true, 48,
        // false and 3 all count. Nothing follows the blank after /netz/pruefen because that body
        // is empty.
        QCOMPARE(schreibwege(m_u->server),
                 (QStringList{R"(/netz/einstellungen {"netz_aktiv":true,"netz_verfall_stunden":48,"netz_mail_bei_anfrage":false,"netz_ansprechpartner":3})",
                              "/netz/pruefen "}));
        for (const auto &a : m_u->server.anfragen())
            QVERIFY(!a.hatHeader("Idempotency-Key"));
    }

    // The check waits 45 s for its answer, not the client's usual 15 s.
    void pruefenWartet45Sekunden()
    {
        // Uses its own server, client and fake clock in place of m_u, so that the time limit can
        // be passed without really waiting.
        FakeServer server;
        ApiZugang zugang(server);
        NetzRepository netz(zugang.client);
        FakeUhr uhr;
        // The server takes the request and never answers, which leaves the time limit as the way
        // for the call to end.
        server.route("POST", "/api/v1/netz/pruefen", Antwort::haengen());
        auto lauf = starte(netz.pruefen());
        // The request must have arrived before the clock moves, otherwise the time would pass
        // before there is anything to time out.
        server.warteAufAnfragen(1);
        zugang.nachziehen(server);
        // At 44,999 ms the call still has to be open, well past the usual 15,000 ms. The single
        // millisecond after it makes 45,000 and ends the call.
        uhr.vorspulen(44999);
        NetzUmgebung::ruhe();
        QVERIFY(!lauf.fertig());
        uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        // Rethrowing gives access to the typed error. A run-out time limit is reported like a lost
        // connection, as "network_error".
        try {
            std::rethrow_exception(lauf.fehler());
        } catch (const ApiException &e) {
            QCOMPARE(e.error(), "network_error");
        }
    }

    void pruefenSetztDenStand()
    {
        route("GET", "/netz", "{'eingerichtet':true,'kennung':'alt'}");
        // Holds the provider for the whole test. Without a subscriber it could be dropped between
        // the steps and load again, which would upset the count at the end.
        Abo abo = m_u->container.listen(netzProvider, [](const auto &) {});
        geladen();
        // The check answers without a usable state, so the loaded 'alt' has to stay. The next
        // check brings a state, which replaces it.
        route("POST", "/netz/pruefen", "{'saetze':[],'netz':{}}");
        QVERIFY(warteAuf(controller().pruefen()).saetze.isEmpty());
        QCOMPARE(m_u->container.read(netzProvider).value()->kennung, "alt");
        route("POST", "/netz/pruefen", "{'saetze':['Neu.'],'netz':{'eingerichtet':true,'kennung':'neu'}}");
        QCOMPARE(warteAuf(controller().pruefen()).saetze, QStringList{"Neu."});
        QCOMPARE(m_u->container.read(netzProvider).value()->kennung, "neu");
        route("POST", "/netz/einstellungen", "{'eingerichtet':true,'kennung':'gespeichert'}");
        QCOMPARE(warteAuf(controller().speichern(JsonWert::objekt())).kennung, "gespeichert");
        QCOMPARE(m_u->container.read(netzProvider).value()->kennung, "gespeichert");
        // One GET in total: the check and the save both took the state from their own answers. The
        // writes go to longer paths and are not counted here.
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz")).size(), 1);
    }

    // A failure reaches the caller; the value stays as it was.
    void fehlerLassenDenStand()
    {
        route("GET", "/netz", "{'kennung':'alt'}");
        Abo abo = m_u->container.listen(netzProvider, [](const auto &) {});
        geladen();
        m_u->server.route("POST", "/api/v1/netz/einstellungen",
                          Antwort::fehler(422, QStringLiteral("validation"), {"Zu lang."}));
        m_u->server.route("POST", "/api/v1/netz/pruefen", Antwort::fehler(502, QStringLiteral("netz")));
        // The error goes to the caller alone. The provider must not turn into an error state, or a
        // rejected save would take the loaded state away from the page.
        QCOMPARE(fehlerVon<ApiException>(controller().speichern(JsonWert::objekt())).messages(), QStringList{"Zu lang."});
        QCOMPARE(fehlerVon<ApiException>(controller().pruefen()).statusCode(), 502);
        const auto wert = m_u->container.read(netzProvider);
        QVERIFY(!wert.hasError());
        QCOMPARE(wert.value()->kennung, "alt");
    }

    void serverwechselLaedtNeu()
    {
        route("GET", "/netz", "{'eingerichtet':true}");
        Abo abo = m_u->container.listen(netzProvider, [](const auto &) {});
        geladen();
        // The route changes before the session does, since the new session triggers the reload by
        // itself.
        m_u->server.route("GET", "/api/v1/netz", Antwort::fehler(404, QStringLiteral("not_found")));
        m_u->container.read(sitzungProvider.notifier()).neu();
        QVERIFY(warteBis([&] {
            const auto wert = m_u->container.read(netzProvider);
            // Three conditions: the reload is over, it succeeded, and the value inside is empty
            // because of the 404. The old value fails the last one, so the wait cannot end too
            // early.
            return !wert.isLoading() && wert.hasValue() && !wert.value().has_value();
        }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz")).size(), 2);
    }

    // Nobody watches any more: the provider goes, and the next use loads again.
    void ohneZuschauerNeuGeladen()
    {
        route("GET", "/netz", "{'kennung':'eins'}");
        {
            // The inner block ends this subscription, which leaves the provider without a watcher.
            Abo abo = m_u->container.listen(netzProvider, [](const auto &) {});
            geladen();
        }
        // Gives the provider time to go. A new subscription right away might still find the old
        // one with 'eins'.
        NetzUmgebung::ruhe();
        route("GET", "/netz", "{'kennung':'zwei'}");
        Abo abo = m_u->container.listen(netzProvider, [](const auto &) {});
        geladen();
        QCOMPARE(m_u->container.read(netzProvider).value()->kennung, "zwei");
    }
};

// Both classes run from one test program. Since they carry Q_OBJECT inside a .cpp file, the moc
// output has to be included after them.
QUORVEL_TEST(NetzStandTest)
QUORVEL_TEST(NetzTeilnahmeProviderTest)
#include "test_netz_teilnahme.moc"
