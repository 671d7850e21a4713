/*
 * Checks how the partner state of the network feature is read from JSON, fetched, and kept current
 * after an action. The first test class hands small JSON texts straight to the fromJson functions
 * and needs no server. The second logs in to a fake server for each test, sets the answers by
 * route, and goes through the repository or the provider's controller. Its checks compare the
 * provider's state with the server's request log, so a needless or missing request shows up as a
 * wrong count. Several tests replace a route after the first load, which makes the order of
 * routing, listening and acting part of the test.
 */
#include "netztest.h"

#include "core/api/apiexception.h"
#include "core/json/jsonwert.h"
#include "core/storage/storage_providers.h"
#include "features/netz/data/netz_partner_repository.h"
#include "features/netz/models/netz_partner.h"
#include "features/netz/presentation/netz_partner_providers.h"
#include "support/jsontest.h"
#include "support/logmitschnitt.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Mixes good and odd entries on purpose: an empty label under sichtstufen, a non-numeric key under
// karten, and lists of which two of four are absent. stand() relies on these exact entries, so a
// change here changes its expected values.
const char *const modellStandJson = "{'beigetreten':true,'darf_manage':true,"
                              "'sichtstufen':{'preis':'Preis','ampel':''},"
                              "'karten':{'17':[{'id':88,'company':'Bühnenbau Nord'}],'x':[{'id':1}]},"
                              "'listen':{'verbunden':[{'id':17,'netz_firma_id':301,'name':'Nord'}],"
                              "'an_uns':[{'netz_firma_id':305}]}}";

NetzPartnerStand partnerStand(const char *json)
{
    return NetzPartnerStand::fromJson(hochkommaJson(json));
}

} // namespace

class NetzPartnerModelleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stand()
    {
        const NetzPartnerStand s = ::partnerStand(modellStandJson);
        QCOMPARE(s.sichtstufen.size(), 2);
        // The pairs must keep the order of the JSON text, preis before ampel. A container sorted
        // by key would put ampel first and fail here.
        QCOMPARE(s.sichtstufen.at(0), (std::pair{QStringLiteral("preis"), QStringLiteral("Preis")}));
        // An empty label falls back to the key: 'ampel':'' is read as the pair ampel, ampel.
        QCOMPARE(s.sichtstufen.at(1), (std::pair{QStringLiteral("ampel"), QStringLiteral("ampel")}));
        // The key of karten is read as a number, and an entry whose key is none is dropped: '17'
        // stays, 'x' goes together with its card.
        QCOMPARE(s.karten.keys(), QList<qint64>{17});
        QCOMPARE(s.karten.value(17).at(0).company, "Bühnenbau Nord");
        QVERIFY(s.beigetreten && s.darfManage);
        QCOMPARE(s.verbunden.at(0).netzFirmaId, 301);
        QCOMPARE(s.anUns.size(), 1);
        QVERIFY(s.vonUns.isEmpty() && s.gesperrt.isEmpty());
        QVERIFY(!s.leer());
        QVERIFY(!s.spiegelFehler);
        // Text where a list is expected counts as an empty list and raises no error, so the whole
        // state still reports leer().
        QVERIFY(::partnerStand("{'listen':{'verbunden':'x'}}").leer());
        QCOMPARE(::partnerStand("{'spiegel_fehler':'Spiegel alt'}").spiegelFehler, std::optional<QString>("Spiegel alt"));
        QVERIFY(!::partnerStand("{}").beigetreten);
    }

    // Covers the fallbacks of a partner row: a missing or unknown status reads as "Keine
    // Verbindung", and a missing sichtstufe becomes "ampel".
    void zeile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("ortMitPlz");
        QTest::addColumn<QString>("stufe");
        QTest::newRow("leer") << QByteArray("{}") << "Keine Verbindung" << "" << "ampel";
        QTest::newRow("Ort ohne PLZ") << QByteArray("{'ort':'Kiel','status':'verbunden'}") << "Verbunden" << "Kiel" << "ampel";
        QTest::newRow("PLZ ohne Ort") << QByteArray("{'plz':'24103','status':'abgelehnt'}") << "Abgelehnt" << "24103" << "ampel";
        // With both parts present they are joined by one blank, "24103 Kiel". The two rows above
        // show that a single part stands without a stray blank.
        QTest::newRow("beides") << QByteArray("{'plz':'24103','ort':'Kiel','status':'geloest','sichtstufe':'preis'}")
                                << "Gelöst" << "24103 Kiel" << "preis";
        QTest::newRow("unbekannte Beziehung") << QByteArray("{'status':'verwandt'}") << "Keine Verbindung" << "" << "ampel";
        QTest::newRow("von uns") << QByteArray("{'status':'eingeladen_von_uns'}") << "Von uns eingeladen" << "" << "ampel";
        QTest::newRow("von ihnen") << QByteArray("{'status':'eingeladen_von_ihnen'}") << "Einladung an uns" << "" << "ampel";
    }

    void zeile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, status);
        QFETCH(QString, ortMitPlz);
        QFETCH(QString, stufe);
        const NetzPartnerZeile z = NetzPartnerZeile::fromJson(hochkommaJson(json));
        QCOMPARE(netzBeziehungText(z.status), status);
        QCOMPARE(z.ortMitPlz(), ortMitPlz);
        QCOMPARE(z.sichtstufe, stufe);
        // Holds for all rows because none of them carries a customer_id; the filled case is in
        // kundenkarte().
        QVERIFY(!z.kundeId);
    }

    void trefferOhneStatus()
    {
        // The id arrives as the text '31' and must still become the number 31. The absent status
        // becomes "keine", a word that netzBeziehungText can show.
        const VerzeichnisTreffer t = VerzeichnisTreffer::fromJson(hochkommaJson("{'firma_id':'31','name':'A'}"));
        QCOMPARE(t.firmaId, 31);
        QCOMPARE(t.status, "keine");
        QCOMPARE(netzBeziehungText(t.status), "Keine Verbindung");
        QVERIFY(!t.gesperrt);
    }

    void kundenkarte()
    {
        const NetzPartnerZeile z = NetzPartnerZeile::fromJson(
            hochkommaJson("{'customer_id':'88','kunde_nummer':'K-1042','kunde_name':'Bühnenbau Nord'}"));
        // Ids sent as text are converted for optional fields too: '88' gives 88, while a row
        // without customer_id leaves the optional empty.
        QCOMPARE(z.kundeId, std::optional<qint64>(88));
        QCOMPARE(z.kundeNummer, std::optional<QString>("K-1042"));
    }
};

// The repository and the provider against the fake server.
class NetzPartnerProviderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;

    std::shared_ptr<NetzPartnerRepository> repository() { return m_u->container.read(netzPartnerRepositoryProvider); }

    // Waits for a value that is not in the middle of loading. Checking hasValue() alone could
    // accept an older value during a reload. Callers subscribe to the provider first and then wait
    // here.
    void geladen()
    {
        QVERIFY(warteBis([&] {
            const auto wert = m_u->container.read(netzPartnerProvider);
            return wert.hasValue() && !wert.isLoading();
        }));
    }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<NetzUmgebung>();
        QVERIFY(m_u->meldeAn());
        // Empties the log after the login, so that the request counts and the list of write calls
        // in the tests hold just what the test itself caused.
        m_u->server.leereLog();
    }
    void cleanup() { m_u.reset(); }

    void ladenOhneNetz()
    {
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::fehler(404, QStringLiteral("not_found")));
        // A 404 means that the server has no such feature and gives an empty result. The 500 below
        // must stay an ApiException, or an outage would look like a missing feature.
        QVERIFY(!warteAuf(repository()->laden()));
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::fehler(500, QStringLiteral("kaputt"), {"Kaputt."}));
        QCOMPARE(fehlerVon<ApiException>(repository()->laden()).statusCode(), 500);
    }

    void aufrufe()
    {
        m_u->server.route("POST", "/api/v1/netz/partner/lieferanten",
                          Antwort::json(ausHochkomma("{'treffer':[{'firma_id':601,'name':'Schmidt','kunde_nummer':'L-1'}]}")));
        m_u->server.route("POST", "/api/v1/netz/partner/suche",
                          Antwort::json(ausHochkomma("{'treffer':[{'firma_id':7,'status':'verbunden'}],'mehr':true}")));
        m_u->server.route("POST", "/api/v1/netz/partner/sperren", Antwort::json("{}"));
        const QList<LieferantImNetz> lieferanten = warteAuf(repository()->lieferanten());
        QCOMPARE(lieferanten.at(0).kundeNummer, "L-1");
        const SuchErgebnis ergebnis = warteAuf(repository()->suchen(QStringLiteral("Licht")));
        QVERIFY(ergebnis.mehr);
        QCOMPARE(ergebnis.treffer.at(0).firmaId, 7);
        const NetzPartnerAntwort antwort =
            warteAuf(repository()->handeln(QStringLiteral("sperren"), hochkommaJson("{'firma_id':17}")));
        // The answer {} has no meldung, which is read as an empty text and not as a failure.
        QCOMPARE(antwort.meldung, "");
        // Each entry is the path, a blank and the body. The suppliers call sends no body, hence
        // the blank at the end of its entry.
        QCOMPARE(schreibwege(m_u->server), (QStringList{"/netz/partner/lieferanten ", R"(/netz/partner/suche {"wort":"Licht"})",
                                                        R"(/netz/partner/sperren {"firma_id":17})"}));
        // These POST calls must go out without an Idempotency-Key header, the two reading ones as
        // well as sperren.
        for (const auto &a : m_u->server.anfragen())
            QVERIFY(!a.hatHeader("Idempotency-Key"));
    }

    void handelnLaedtNeu()
    {
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::json(ausHochkomma("{'beigetreten':true}")));
        m_u->server.route("POST", "/api/v1/netz/partner/einladen", Antwort::json(ausHochkomma("{'meldung':'Eingeladen.'}")));
        Abo abo = m_u->container.listen(netzPartnerProvider, [](const auto &) {});
        geladen();
        // Replaced after the first load: the entry in von_uns can reach the state only through a
        // second GET, so finding it proves the reload.
        m_u->server.route("GET", "/api/v1/netz/partner",
                          Antwort::json(ausHochkomma("{'beigetreten':true,'listen':{'von_uns':[{'netz_firma_id':17}]}}")));
        // Counts the loading states seen from here on. The expected 0 means the reload runs
        // quietly, with the old value staying visible until the new one is there.
        int ladephasen = 0;
        Abo zaehler = m_u->container.listen(netzPartnerProvider, [&](const AsyncValue<std::optional<NetzPartnerStand>> &w) {
            if (w.isLoading())
                ++ladephasen;
        });
        NetzPartnerController &c = m_u->container.read(netzPartnerProvider.notifier());
        QCOMPARE(warteAuf(c.handeln(QStringLiteral("einladen"), hochkommaJson("{'firma_id':17}"))), "Eingeladen.");
        // Read with no further waiting: handeln() must finish after the reload, not merely after
        // the POST.
        QCOMPARE(m_u->container.read(netzPartnerProvider).value()->vonUns.size(), 1);
        QCOMPARE(ladephasen, 0);
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/partner/einladen")).at(0).body, R"({"firma_id":17})");
        // One GET for the first load and one for the reload. The POST to /einladen is not among
        // them, since it has a longer path.
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/partner")).size(), 2);
    }

    void gescheiterteAktionLaedtNichtNeu()
    {
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::json(ausHochkomma("{'beigetreten':true}")));
        m_u->server.route("POST", "/api/v1/netz/partner/annehmen", Antwort::fehler(403, QStringLiteral("forbidden")));
        Abo abo = m_u->container.listen(netzPartnerProvider, [](const auto &) {});
        geladen();
        NetzPartnerController &c = m_u->container.read(netzPartnerProvider.notifier());
        const auto e = fehlerVon<ApiException>(c.handeln(QStringLiteral("annehmen"), hochkommaJson("{'firma_id':3}")));
        QCOMPARE(e.statusCode(), 403);
        // Gives a wrongly started reload time to reach the server. Counting straight after the
        // error could still find 1 although a second GET was on its way.
        NetzUmgebung::ruhe();
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/partner")).size(), 1);
    }

    // The action was carried out: a failed reload must not make it look failed.
    void gescheitertesNeuladenGiltAlsErledigt()
    {
        m_u->server.route("GET", "/api/v1/netz/partner",
                          Antwort::json(ausHochkomma("{'beigetreten':true,'listen':{'an_uns':[{'netz_firma_id':3}]}}")));
        m_u->server.route("POST", "/api/v1/netz/partner/annehmen", Antwort::json(ausHochkomma("{'meldung':'Angenommen.'}")));
        Abo abo = m_u->container.listen(netzPartnerProvider, [](const auto &) {});
        geladen();
        // Set after geladen(), so the first load succeeds and just the reload following the action
        // meets the 500.
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::fehler(500, QStringLiteral("kaputt"), {"Kaputt."}));
        // Has to exist before the action runs, because the warning is written while handeln() is
        // still at work.
        LogMitschnitt log;
        NetzPartnerController &c = m_u->container.read(netzPartnerProvider.notifier());
        QCOMPARE(warteAuf(c.handeln(QStringLiteral("annehmen"), hochkommaJson("{'firma_id':3}"))), "Angenommen.");
        QCOMPARE(log.anzahl(QStringLiteral("Partnerstand nach der Aktion nicht geladen: ")), 1);
        const auto wert = m_u->container.read(netzPartnerProvider);
        // The failed reload leaves the provider as it was: no error, and the entry in an_uns from
        // the first load is still there, although the invitation has been accepted.
        QVERIFY(!wert.hasError());
        QCOMPARE(wert.value()->anUns.size(), 1);
    }

    void serverwechselLaedtNeu()
    {
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::json(ausHochkomma("{'beigetreten':true}")));
        Abo abo = m_u->container.listen(netzPartnerProvider, [](const auto &) {});
        geladen();
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::fehler(404, QStringLiteral("not_found")));
        m_u->container.read(sitzungProvider.notifier()).neu();
        // The outer value must be present and the inner optional empty: loading has finished, and
        // its result is that this server has no partner state. Testing hasValue() alone would
        // already be met by the state loaded before the change.
        QVERIFY(warteBis([&] {
            const auto wert = m_u->container.read(netzPartnerProvider);
            return !wert.isLoading() && wert.hasValue() && !wert.value().has_value();
        }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/partner")).size(), 2);
    }
};

// Both classes carry Q_OBJECT inside a .cpp file, so the moc output has to be included here, after
// their definitions.
QUORVEL_TEST(NetzPartnerModelleTest)
QUORVEL_TEST(NetzPartnerProviderTest)
#include "test_netz_partner_modelle.moc"
