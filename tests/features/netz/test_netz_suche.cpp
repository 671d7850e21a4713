/*
 * Checks the equipment search across the network, from the request and its dates to the answer,
 * the probe for the feature and the remembered history. The first test class runs pure functions
 * under a fake clock, because the proposed and permitted periods depend on today's local date. The
 * second uses a fake server, where the same address serves both as probe and as search: without a
 * query it tells whether the feature exists, with one it returns hits. Failures take two ways out,
 * either as an answer carrying an art and a text or as an ApiException, and the tables fix which
 * status goes where. Provider state is tied to the session, so a change of server asks again and
 * drops what was remembered.
 */
#include "netztest.h"

#include "core/api/apiexception.h"
#include "core/storage/storage_providers.h"
#include "features/netz/data/netz_suche_repository.h"
#include "features/netz/models/netz_suche.h"
#include "features/netz/presentation/netz_suche_providers.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Wednesday, 15 April 2026, at noon local time.
const QDateTime suchHeute(QDate(2026, 4, 15), QTime(12, 0));

// Joins the pairs in the order abfrage() gives them and without percent-encoding, so a test can
// compare the whole query, including its order, as one text.
QString suchAbfrage(const NetzSucheAnfrage &a)
{
    QStringList teile;
    for (const auto &[k, v] : a.abfrage())
        teile << k + u'=' + v;
    return teile.join(u'&');
}

} // namespace

class NetzSucheModelleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeUhr> m_uhr;

private Q_SLOTS:
    // The clock takes UTC, while suchHeute is noon in the local zone. Converting it keeps the
    // local date at 15 April wherever the tests run.
    void init() { m_uhr = std::make_unique<FakeUhr>(suchHeute.toUTC()); }
    void cleanup() { m_uhr.reset(); }

    void abfrage()
    {
        // Fields that are not set leave no empty parameters behind; technik alone gives a query of
        // one pair.
        QCOMPARE(suchAbfrage({.technik = QStringLiteral("FX30")}), "technik=FX30");
        // projektId and positionId are filled in but missing from the expected query. They stay on
        // the client, and the server does not learn which project is behind the search.
        QCOMPARE(suchAbfrage({.technik = QStringLiteral("FX30"), .von = QStringLiteral("2026-04-15"),
                              .bis = QStringLiteral("2026-04-28"), .umkreis = 50, .menge = 2, .projektId = 42,
                              .positionId = 7}),
                 "technik=FX30&von=2026-04-15&bis=2026-04-28&umkreis=50&menge=2");
    }

    void treffer()
    {
        const NetzSucheAntwort a = NetzSucheAntwort::fromJson(
            hochkommaJson("{'ok':true,'treffer':[{'name':'FX30','tage':[{'tag':'2026-04-17','stufe':'gruen','frei':3},7]},5],"
                          "'tage':['2026-04-15',16],'hinweise':['Nur Partner.'],'darf_anfragen':true}"));
        QVERIFY(a.ok);
        // A list entry that is not an object is kept as an entry with default values: the 5
        // becomes a second hit with an empty name, and the 7 a second day with an empty tag.
        QCOMPARE(a.treffer.size(), 2);
        const NetzSucheTreffer &t = a.treffer.at(0);
        // From here on the defaults of a hit that names little more than itself: no connection,
        // the sichtstufe "ampel", a neutral "info" coverage, firm id 0 and no price.
        QCOMPARE(t.beziehung, "keine");
        QCOMPARE(t.sichtstufe, "ampel");
        QCOMPARE(t.deckung.farbe, "info");
        QCOMPARE(t.deckung.text, "");
        QCOMPARE(t.firmaId, 0);
        QVERIFY(!t.preis);
        QCOMPARE(t.tage.size(), 2);
        QCOMPARE(t.tage.at(0).frei, std::optional<qint64>(3));
        QCOMPARE(t.tage.at(1).tag, "");
        QCOMPARE(a.treffer.at(1).name, "");
        // Days are read as text, so the number 16 turns into "16" instead of being lost.
        QCOMPARE(a.tage, (QStringList{"2026-04-15", "16"}));
        QVERIFY(a.darfAnfragen && !a.darfManage);
        QVERIFY(!a.nurHinweis());
        // A refusal with the art "bremse" counts as a mere hint, one with "netz" does not, and
        // neither does the successful answer above.
        QVERIFY(NetzSucheAntwort::absage(QStringLiteral("bremse"), QStringLiteral("Langsam.")).nurHinweis());
        QVERIFY(!NetzSucheAntwort::absage(QStringLiteral("netz"), QStringLiteral("Weg.")).nurHinweis());
    }

    void datum_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("kurz");
        QTest::newRow("Juni") << "2026-06-01" << "1. Juni";
        // The time of day after the date is ignored.
        QTest::newRow("März mit Zeit") << "2026-03-07T10:00" << "7. März";
        // Whatever is not a real date in the form yyyy-MM-dd comes back unchanged. That covers
        // days and months that don't exist as well as 2026-6-1, which lacks the leading zeros.
        QTest::newRow("30. Februar") << "2026-02-30" << "2026-02-30";
        QTest::newRow("ohne Nullen") << "2026-6-1" << "2026-6-1";
        QTest::newRow("Monat 13") << "2026-13-01" << "2026-13-01";
    }

    void datum()
    {
        QFETCH(QString, iso);
        QFETCH(QString, kurz);
        QCOMPARE(netzSucheDatumKurz(iso), kurz);
    }

    void iso()
    {
        // The year is padded to four digits, 826 to 0826, so that the text keeps its fixed width
        // of ten characters.
        QCOMPARE(netzSucheIso(QDate(826, 3, 7)), "0826-03-07");
        QCOMPARE(netzSucheIso(QDate(2026, 12, 31)), "2026-12-31");
    }

    void wort()
    {
        // Runs of blanks shrink to one and the text ends after five words: "Akku" and "Tasche" are
        // cut off.
        QCOMPARE(netzSucheWortFuerArtikel(QStringLiteral(" Sony  FX30 Body Kit mit Akku Tasche")), "Sony FX30 Body Kit mit");
        QCOMPARE(netzSucheWortFuerArtikel(QStringLiteral("  ")), "");
    }

    // The rows walk along the limits around today, 15 April 2026: nothing before today, at most 62
    // days in one search, and nothing beyond 180 days counted with today. The text is filled when
    // no search is possible or when the period had to be cut; an uncut period leaves it empty.
    void projektZeitraum_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("ende");
        QTest::addColumn<QString>("stand");
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("text");
        const QString ohne = QStringLiteral("Das Projekt hat keinen Reservierungszeitraum.");
        const QString gekappt = QStringLiteral(" (der Reservierungszeitraum, soweit die Ampel der anderen ihn abdeckt).");
        QTest::newRow("keiner") << QString() << QString() << "ohne" << "" << "" << ohne;
        QTest::newRow("zu kurz") << "2026-4-1" << QString() << "ohne" << "" << "" << ohne;
        // An unreadable start rules the period out even though the end is a valid date.
        QTest::newRow("kein Datum") << "2026-02-30" << "2026-03-02" << "ohne" << "" << "" << ohne;
        // The end is yesterday, the nearest date that counts as past.
        QTest::newRow("vorbei") << "2026-04-01" << "2026-04-14" << "vorbei" << "" << ""
                                << "Der Reservierungszeitraum liegt in der Vergangenheit.";
        // Today is day 1 of the 180, so the last covered day is today plus 179, 11 October. A
        // start on 12 October lies one day too late; the row "letzter Tag" below is the last start
        // that still works.
        QTest::newRow("später") << "2026-10-12" << "2026-10-20" << "spaeter" << "" << ""
                                << "Die Ampel der anderen reicht 180 Tage voraus, bis zum 11.10.2026. Der Zeitraum beginnt danach.";
        // A project already running is searched from today on: 5 April becomes 15 April, and the
        // end stays. The time of day in the start does no harm.
        QTest::newRow("angefangen") << "2026-04-05 08:00:00" << "2026-05-05" << "ok" << "2026-04-15" << "2026-05-05"
                                    << "Gesucht wird für 15. Apr. bis 5. Mai" + gekappt;
        // 62 days including the first: 15 April plus 61 days is 15 June, so the end on 24 July is
        // cut back.
        QTest::newRow("über 62 Tage") << "2026-04-15" << "2026-07-24" << "ok" << "2026-04-15" << "2026-06-15"
                                      << "Gesucht wird für 15. Apr. bis 15. Juni" + gekappt;
        // The 60 days asked for are within the limit of 62. It is the horizon of 11 October that
        // shortens this period.
        QTest::newRow("bis zum Horizont") << "2026-09-12" << "2026-11-10" << "ok" << "2026-09-12" << "2026-10-11"
                                          << "Gesucht wird für 12. Sep. bis 11. Okt." + gekappt;
        QTest::newRow("letzter Tag") << "2026-10-11" << "2026-10-11" << "ok" << "2026-10-11" << "2026-10-11" << "";
        // Without an end the period is the start day alone.
        QTest::newRow("nur Beginn") << "2026-04-15" << QString() << "ok" << "2026-04-15" << "2026-04-15" << "";
        // Start and end in the wrong order are exchanged, not refused.
        QTest::newRow("vertauscht") << "2026-05-10" << "2026-05-01" << "ok" << "2026-05-01" << "2026-05-10" << "";
    }

    void projektZeitraum()
    {
        QFETCH(QString, start);
        QFETCH(QString, ende);
        QFETCH(QString, stand);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, text);
        // Only a null QString stands for a missing date; an empty but non-null text would be
        // passed on as a value. That is why the rows write QString() and not "" for a date that is
        // absent.
        const auto alsWert = [](const QString &t) { return t.isNull() ? std::nullopt : std::optional<QString>(t); };
        const NetzSucheZeitraum z = projektZeitraumFuerSuche(alsWert(start), alsWert(ende));
        QCOMPARE(z.stand, stand);
        QCOMPARE(z.moeglich, stand == u"ok");
        QCOMPARE(z.von, von);
        QCOMPARE(z.bis, bis);
        QCOMPARE(z.text, text);
    }

    // The form proposes fourteen days including the first, so the end is the start plus 13: 1 May
    // gives 14 May.
    void formularZeitraum_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("ersterTag");
        QTest::addColumn<QString>("letzterTag");
        QTest::newRow("leer") << "" << "" << "2026-04-15" << "2026-04-28";
        QTest::newRow("nur Beginn") << "2026-05-01" << "" << "2026-05-01" << "2026-05-14";
        // Entered dates are left as typed, even with the end before the start. This differs from
        // the project period, which exchanges the two.
        QTest::newRow("Ende davor bleibt") << "2026-05-01" << "2026-04-20" << "2026-05-01" << "2026-04-20";
        // An unreadable start stays in the field, and the proposed end is then counted from today:
        // 15 April plus 13 days.
        QTest::newRow("Beginn kein Datum") << "morgen" << "" << "morgen" << "2026-04-28";
    }

    void formularZeitraum()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, ersterTag);
        QFETCH(QString, letzterTag);
        QCOMPARE(netzSucheZeitraumFuerFormular(von, bis), (std::pair{ersterTag, letzterTag}));
    }

    // Today of the search periods is the local date: a project that began yesterday is cut to
    // today, and an empty form proposes the fourteen days from today.
    void zeitraumAmOrtstag_data() { ortsTageZeilen(); }
    void zeitraumAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        const Zeitzone ort(zone.constData());
        // Replaces the time set in init(). Zone and moment must both be in place before the first
        // call, since the local date follows from the two together.
        m_uhr->stelleAuf(jetzt);
        const auto iso = [&](int tage) { return heute.addDays(tage).toString(Qt::ISODate); };
        QCOMPARE(netzSucheZeitraumFuerFormular(QString(), QString()), (std::pair{iso(0), iso(13)}));
        // Yesterday to the day after tomorrow: the start moves up to the local today and the end
        // is untouched. A date taken from UTC would be off by one where the two calendars differ.
        const NetzSucheZeitraum z = projektZeitraumFuerSuche(iso(-1), iso(2));
        QCOMPARE(z.stand, "ok");
        QCOMPARE(z.von, iso(0));
        QCOMPARE(z.bis, iso(2));
        QCOMPARE(projektZeitraumFuerSuche(iso(-3), iso(-1)).stand, "vorbei");
    }

    void verlauf()
    {
        NetzSucheVerlauf v{.anfrage = {.technik = QStringLiteral("FX30")}, .antwort = {}, .eingeladen = {31}};
        // Adding an id that is already there changes nothing, as the ids form a set. The calls
        // below show a new id joining the old one and the request being carried along.
        QCOMPARE(v.mitEingeladen(31).eingeladen, QSet<qint64>{31});
        QCOMPARE(v.mitEingeladen(32).eingeladen, (QSet<qint64>{31, 32}));
        QCOMPARE(v.mitEingeladen(32).anfrage.technik, "FX30");
    }
};

// The probe and the search against the fake server, and the providers.
class NetzSucheRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;

    std::shared_ptr<NetzSucheRepository> repository() { return m_u->container.read(netzSucheRepositoryProvider); }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<NetzUmgebung>();
        QVERIFY(m_u->meldeAn());
        m_u->server.leereLog();
    }
    void cleanup() { m_u.reset(); }

    void probe_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("da"); // 1 yes, 0 no, -1 passed on
        // The probe sends no search word, so a complaint about the input is the sign that the
        // search exists. A 422 of another art, or one without JSON, proves nothing and is passed
        // on as an error.
        QTest::newRow("422 eingabe") << 422 << QByteArray(R"({"art":"eingabe","fehler":"Bitte ein Suchwort eingeben."})") << 1;
        QTest::newRow("422 bremse") << 422 << QByteArray(R"({"art":"bremse","fehler":"Langsam."})") << -1;
        QTest::newRow("422 ohne JSON") << 422 << QByteArray("kaputt") << -1;
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"not_found"})") << 0;
        // A 200 to a request without a word is not what the search would answer, so it counts as
        // absent, like the 404.
        QTest::newRow("200") << 200 << QByteArray(R"({"ok":true})") << 0;
    }

    void probe()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        QFETCH(int, da);
        m_u->server.route("GET", "/api/v1/netz/suche", Antwort::json(antwort, status));
        if (da < 0)
            QCOMPARE(fehlerVon<ApiException>(repository()->verfuegbar()).statusCode(), status);
        else
            QCOMPARE(warteAuf(repository()->verfuegbar()), da == 1);
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), "");
    }

    void probeOhneAntwort()
    {
        m_u->server.route("GET", "/api/v1/netz/suche", Antwort::abbrechen());
        Abo abo = m_u->container.listen(netzSucheDaProvider, [](const auto &) {});
        QVERIFY(warteBis([&] { return m_u->container.read(netzSucheDaProvider).hasError(); }));
        // A broken connection leaves the question open: the provider reports an error and no
        // value, rather than a "no" that would hide the search.
        QVERIFY(!m_u->container.read(netzSucheDaProvider).hasValue());
    }

    void probeEinmalJeServer()
    {
        m_u->server.route("GET", "/api/v1/netz/suche", Antwort::json(R"({"art":"eingabe","fehler":"x"})", 422));
        {
            Abo abo = m_u->container.listen(netzSucheDaProvider, [](const auto &) {});
            QVERIFY(warteBis([&] { return m_u->container.read(netzSucheDaProvider).hasValue(); }));
        }
        m_u->container.raeumeAuf();
        {
            Abo abo = m_u->container.listen(netzSucheDaProvider, [](const auto &) {});
            // Read without waiting: the answer must have outlived the clean-up. A provider that
            // started anew would have no value yet and would add a second GET to the count below.
            QVERIFY(m_u->container.read(netzSucheDaProvider).value());
        }
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/suche")).size(), 1);
        // The kept answer belongs to one server, so a new session has to trigger the probe again.
        m_u->container.read(sitzungProvider.notifier()).neu();
        Abo abo = m_u->container.listen(netzSucheDaProvider, [](const auto &) {});
        QVERIFY(warteBis([&] { return m_u->anfragenNach(QStringLiteral("/api/v1/netz/suche")).size() == 2; }));
    }

    void suchen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("art"); // empty: passed on
        QTest::addColumn<QString>("fehler");
        QTest::newRow("eingabe") << 422 << QByteArray(R"({"art":"eingabe","fehler":"Zu kurz."})") << "eingabe" << "Zu kurz.";
        // A 422 without an art is not recognised as an answer of the search and stays an
        // exception, unlike the row above it.
        QTest::newRow("nur fehler") << 422 << QByteArray(R"({"fehler":"x"})") << "" << "";
        // The server's "not_found" is replaced by a message of the client's own, under the art
        // "index_alt".
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"not_found"})") << "index_alt"
                             << "Dieser Server kennt die Suche im Netz noch nicht.";
        QTest::newRow("500") << 500 << QByteArray(R"({"error":"server_error"})") << "" << "";
    }

    void suchen()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        QFETCH(QString, art);
        QFETCH(QString, fehler);
        m_u->server.route("GET", "/api/v1/netz/suche", Antwort::json(antwort, status));
        const NetzSucheAnfrage anfrage{.technik = QStringLiteral("FX30"), .projektId = 42};
        // Rows with an empty art expect an exception; they stop here because there is no answer
        // object to compare.
        if (art.isEmpty()) {
            QCOMPARE(fehlerVon<ApiException>(repository()->suchen(anfrage)).statusCode(), status);
            return;
        }
        const NetzSucheAntwort a = warteAuf(repository()->suchen(anfrage));
        QVERIFY(!a.ok);
        QCOMPARE(a.art, art);
        QCOMPARE(a.fehler, fehler);
        QVERIFY(a.treffer.isEmpty());
        // The request carried projektId 42 as well, yet what reached the server is the search word
        // alone.
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), "technik=FX30");
    }

    void suchenOhneAntwort()
    {
        m_u->server.route("GET", "/api/v1/netz/suche", Antwort::abbrechen());
        // Unlike the probe, a search cut off midway does not throw: it yields an answer of the art
        // "netz" with a text ready for display.
        const NetzSucheAntwort a = warteAuf(repository()->suchen({.technik = QStringLiteral("FX30")}));
        QCOMPARE(a.art, "netz");
        QCOMPARE(a.fehler, "Die Suche hat keine Antwort bekommen – der Server oder das Netz ist gerade nicht erreichbar. "
                           "Bitte noch einmal versuchen.");
    }

    void verlaufUndVorgabe()
    {
        NetzSucheVerlaufController &verlauf = m_u->container.read(netzSucheVerlaufProvider.notifier());
        // Without a stored history there is nothing to add the invitation to. The call must leave
        // the state empty and not create a history holding just an id.
        verlauf.eingeladen(31);
        QVERIFY(!m_u->container.read(netzSucheVerlaufProvider));
        verlauf.setze(NetzSucheVerlauf{.anfrage = {.technik = QStringLiteral("FX30")}, .antwort = {}, .eingeladen = {}});
        verlauf.eingeladen(31);
        QCOMPARE(m_u->container.read(netzSucheVerlaufProvider)->eingeladen, QSet<qint64>{31});
        m_u->container.read(netzSucheVorgabeProvider.notifier())
            .setze(NetzSucheVorgabe{.worte = QStringLiteral("FX30"), .projektId = 42, .positionId = 7});
        QVERIFY(m_u->container.read(netzSucheVorgabeProvider));

        // A change of server drops both: the pre-fill's project belongs to the old server.
        m_u->container.read(sitzungProvider.notifier()).neu();
        QVERIFY(!m_u->container.read(netzSucheVerlaufProvider));
        QVERIFY(!m_u->container.read(netzSucheVorgabeProvider));
    }
};

// As the Q_OBJECT classes are defined in this .cpp file, their moc output is included at its end,
// once both are complete.
QUORVEL_TEST(NetzSucheModelleTest)
QUORVEL_TEST(NetzSucheRepositoryTest)
#include "test_netz_suche.moc"
