/*
 * Pins down how answers of the server become demands and which requests the repository sends. The
 * first class feeds JSON straight into the static readers and the model; the second runs whole
 * calls against the fake server and looks at the result, the body that was sent or the error. Test
 * data is written with single quotes and turned into real JSON by the helpers. Request bodies are
 * compared as text, so the order of their keys is part of what is checked.
 */
#include "core/api/apiexception.h"
#include "features/personal/data/personalrepository.h"
#include "features/personal/models/bedarf.h"
#include "features/personal/presentation/personal_providers.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Keeps the order and any duplicates of the list, so a comparison with it also notices entries
// that were sorted or merged.
QList<qint64> ids(const QList<Bedarf> &liste)
{
    QList<qint64> ergebnis;
    for (const Bedarf &b : liste)
        ergebnis.append(b.id);
    return ergebnis;
}

} // namespace

// The demand record and the readers of the repository's answers, without a network.
class BedarfModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list may come bare or under one of several keys. A known key whose value is no list is
    // passed over: with 'plaetze' being 5, the three entries under 'personal' are taken. An
    // unknown key or a plain text gives an empty list and no error.
    void extractList_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("Liste") << QByteArray("[{'id':1},{'id':2}]") << 2;
        QTest::newRow("plaetze") << QByteArray("{'plaetze':[{'id':1}]}") << 1;
        QTest::newRow("plaetze keine Liste") << QByteArray("{'plaetze':5,'personal':[{'id':1},{'id':2},{'id':3}]}") << 3;
        QTest::newRow("data") << QByteArray("{'data':[{'id':1}]}") << 1;
        QTest::newRow("items") << QByteArray("{'items':[{'id':1},{'id':2}]}") << 2;
        QTest::newRow("nichts") << QByteArray("{'andere':[{'id':1}]}") << 0;
        QTest::newRow("Text") << QByteArray("'x'") << 0;
    }
    void extractList()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, anzahl);
        QCOMPARE(PersonalRepository::_extractList(hochkommaJson(antwort)).size(), anzahl);
    }

    // The inner 'platz' replaces the outer map if it is an object itself. With 'platz' being the
    // number 9 the outer map stays, so the id is 1 and not 9.
    void extractMap_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<qint64>("id");
        QTest::newRow("platz-Objekt") << QByteArray("{'id':1,'platz':{'id':9}}") << qint64(9);
        QTest::newRow("platz-Zahl") << QByteArray("{'id':1,'platz':9}") << qint64(1);
        QTest::newRow("ohne") << QByteArray("{'id':3}") << qint64(3);
    }
    void extractMap()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(qint64, id);
        QCOMPARE(Bedarf::fromJson(PersonalRepository::_extractMap(hochkommaJson(antwort))).id, id);
        // A list in place of an object gives an empty map; the reader itself does not fail.
        QVERIFY(PersonalRepository::_extractMap(hochkommaJson("[1]")).isEmpty());
    }

    void mitTagen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("tage"); // -1: fails
        // The number of days may come as text and counts as 0 when it is missing. The id has no
        // such fallback: the last row has neither 'platz' nor 'id', so reading it must fail.
        QTest::newRow("Text 3") << QByteArray("{'platz':{'id':4},'tage':'3'}") << 3;
        QTest::newRow("ohne tage") << QByteArray("{'id':4}") << 0;
        QTest::newRow("ohne id") << QByteArray("{'tage':3}") << -1;
    }
    void mitTagen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, tage);
        const JsonWert json = hochkommaJson(antwort);
        // A negative number marks the row that must fail, and the error has to name the missing
        // field. Without the return the same JSON would be read once more below, where nothing
        // expects the error.
        if (tage < 0) {
            QVERIFY(formatFehlerVon([&] { (void)PersonalRepository::_mitTagen(json); }).contains("id"));
            return;
        }
        QCOMPARE(PersonalRepository::_mitTagen(json).tage, tage);
    }

    void liestFelder()
    {
        // One record with the irregular forms the reader has to accept: the id as text, the days
        // with a decimal comma ('1,5' becomes 1.5), a number among the references (12 becomes
        // "12"), and a day whose value is a text where an object belongs.
        const Bedarf b = Bedarf::fromJson(hochkommaJson(
            "{'id':'7','title':'Rigging','days':'1,5','trade_id':3,'bezug':['phase:4',12],"
            "'zeiten':{'2026-05-09':{'start':'08:00'},'2026-05-10':'frei','2026-05-11':{'start':'09:00','end':'17:00',"
            "'note':'Aufbau'}},'zip':'60311'}"));
        QCOMPARE(b.id, 7);
        QCOMPARE(b.title, "Rigging");
        QCOMPARE(b.status, "");
        QCOMPARE(b.days, 1.5);
        QCOMPARE(b.tradeId, 3);
        QCOMPARE(b.bezug, QStringList({"phase:4", "12"}));
        // Three days go in and two come out: 'frei' is no object, so 10 May is dropped and index 1
        // is 11 May.
        QCOMPARE(b.zeiten.size(), 2);
        QCOMPARE(b.zeiten[0].first, "2026-05-09");
        QCOMPARE(b.zeiten[0].second.start, "08:00");
        QCOMPARE(b.zeiten[0].second.end, "");
        // A missing note stays unset, while a missing end is read as empty text. Code that uses
        // the note has to ask first whether there is one.
        QVERIFY(!b.zeiten[0].second.note);
        QCOMPARE(b.zeiten[1].second.note, "Aufbau");
        QCOMPARE(b.roh["zip"].toText(), "60311");
        QVERIFY(Bedarf::fromJson(hochkommaJson("{'id':1}")).bezug.isEmpty());
        // The id is the one field checked here without which a record is refused; a title alone is
        // not enough.
        QVERIFY(formatFehlerVon([] { (void)Bedarf::fromJson(hochkommaJson("{'title':'x'}")); }).contains("id"));
    }

    void zeitToJson()
    {
        BedarfZeit zeit;
        zeit.start = QStringLiteral("08:00");
        zeit.end = QStringLiteral("16:00");
        // The unset note is written as an empty text and its key is not left out.
        QCOMPARE(zeit.toJson().alsJson(), R"({"start":"08:00","end":"16:00","note":""})");
    }

    // The external last name decides whether a place counts as filled from outside; a first name
    // alone leaves it open. Both names are trimmed and joined, so ' Tom' and 'Keller ' give "Tom
    // Keller (extern)". A crew name wins for the text shown, yet the place still counts as
    // externally filled as long as an external name is there too.
    void besetztMit_data()
    {
        QTest::addColumn<QByteArray>("bedarf");
        QTest::addColumn<QString>("wer");
        QTest::addColumn<bool>("extern_");
        QTest::newRow("nur ext_name") << QByteArray("{'id':1,'ext_name':'Muster'}") << "Muster (extern)" << true;
        QTest::newRow("Vor- und Nachname") << QByteArray("{'id':1,'ext_first_name':' Tom','ext_name':'Keller '}")
                                           << "Tom Keller (extern)" << true;
        QTest::newRow("nur Vorname") << QByteArray("{'id':1,'ext_first_name':'Tom','ext_name':''}") << "noch offen"
                                     << false;
        QTest::newRow("crew gewinnt") << QByteArray("{'id':1,'crew_name':'Jana Berger','ext_name':'Muster'}")
                                      << "Jana Berger" << true;
        QTest::newRow("offen") << QByteArray("{'id':1}") << "noch offen" << false;
    }
    void besetztMit()
    {
        QFETCH(QByteArray, bedarf);
        QFETCH(QString, wer);
        QFETCH(bool, extern_);
        const Bedarf b = Bedarf::fromJson(hochkommaJson(bedarf));
        QCOMPARE(b.besetztMit(), wer);
        QCOMPARE(b.istExternBesetzt(), extern_);
    }

    void statusText()
    {
        QCOMPARE(bedarfStatusText("angefragt"), "Angefragt");
        // An unknown status is handed through unchanged, so a new value from the server shows up
        // as it is and not as a blank.
        QCOMPARE(bedarfStatusText("warten"), "warten");
        QCOMPARE(bedarfStatusText(""), "");
    }
};

// The repository's calls against the fake server.
class PersonalRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void show()
    {
        RepoUmgebung<PersonalRepository> u;
        u.server.route("GET", "/api/v1/personal/9",
                       Antwort::json(ausHochkomma("{'ok':true,'platz':{'id':9,'title':'Rigging'}}")));
        QCOMPARE(warteAuf(u.repo.show(9)).title, "Rigging");
        // Routing the same path again replaces the earlier answer. A list where the demand should
        // be must end in a format error with a text, not in an empty demand.
        u.server.route("GET", "/api/v1/personal/9", Antwort::json("[]"));
        QVERIFY(!fehlerVon<FormatFehler>(u.repo.show(9)).text.isEmpty());
    }

    void listeUeberspringtNichtObjekte()
    {
        RepoUmgebung<PersonalRepository> u;
        u.server.route("GET", "/api/v1/projekte/7/personal",
                       Antwort::json(ausHochkomma("{'personal':[{'id':2},3,{'id':1}]}")));
        // The 3 is no object and is skipped without an error. The other entries keep the server's
        // order, 2 before 1.
        QCOMPARE(ids(warteAuf(u.repo.listForProject(7))), QList<qint64>({2, 1}));
    }

    void create_data()
    {
        QTest::addColumn<qint64>("trade"); // 0: none
        QTest::addColumn<QStringList>("bezug");
        QTest::addColumn<QByteArray>("body");
        // What was not chosen is left out of the body, neither sent as null nor as an empty list.
        QTest::newRow("nur Titel") << qint64(0) << QStringList() << QByteArray(R"({"title":"Operating Selvaro"})");
        QTest::newRow("alles") << qint64(3) << QStringList({"phase:4", "milestone:2"})
                               << QByteArray(R"({"title":"Operating Selvaro","trade_id":3,"bezug":["phase:4","milestone:2"]})");
    }
    void create()
    {
        QFETCH(qint64, trade);
        QFETCH(QStringList, bezug);
        QFETCH(QByteArray, body);
        RepoUmgebung<PersonalRepository> u;
        u.server.route("POST", "/api/v1/projekte/7/personal", Antwort::json(ausHochkomma("{'platz':{'id':12}}")));
        // The 0 in the table stands for no trade and has to become an empty optional, otherwise 0
        // would be handed over as a trade id.
        const Bedarf b = warteAuf(u.repo.create(7, QStringLiteral("Operating Selvaro"),
                                                trade ? std::optional(trade) : std::nullopt, bezug));
        QCOMPARE(b.id, 12);
        QCOMPARE(u.server.letzteAnfrage().body, body);
        // A demand is created once, also when the press is repeated after no answer.
        QCOMPARE(u.server.letzteAnfrage().header("Idempotency-Key").size(), 36);
    }

    void saveRefsSendetAuchLeer()
    {
        RepoUmgebung<PersonalRepository> u;
        u.server.route("POST", "/api/v1/personal/12/zeitbezug", Antwort::json(ausHochkomma("{'id':12,'tage':2}")));
        QCOMPARE(warteAuf(u.repo.saveRefs(12, {})).tage, 2);
        // Unlike on creation the empty list is sent here, because it carries the meaning: it
        // removes the binding to the schedule.
        QCOMPARE(u.server.letzteAnfrage().body, R"({"bezug":[]})");
    }

    void fehlerGehenDurch()
    {
        RepoUmgebung<PersonalRepository> u;
        u.server.route("POST", "/api/v1/projekte/7/personal", Antwort::fehler(422, "validation", {"Titel fehlt."}));
        // The server's refusal must reach the caller with its status code, so that a page can tell
        // it from other failures.
        QCOMPARE(fehlerVon<ApiException>(u.repo.create(7, QStringLiteral("x"), {}, {})).statusCode(), 422);
    }

    // The tick reads both families again while they are watched.
    void tickLaedtNeu()
    {
        test::SeitenUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"admin"})"));
        u.server.route("GET", "/api/v1/projekte/7/personal", Antwort::json("[{\"id\":1}]"));
        u.server.route("GET", "/api/v1/personal/1", Antwort::json("{\"id\":1}"));
        // The first read of each provider causes its first request. The counts of 2 below are
        // therefore this load plus one tick.
        QCOMPARE(u.wert(personalListProvider(7)).size(), 1);
        QCOMPARE(u.wert(bedarfDetailProvider(1)).id, 1);
        u.uhr.vorspulen(25000);
        // The request follows the clock asynchronously, so the count is waited for and not
        // compared at once.
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/7/personal") == 2; }));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/personal/1") == 2; }));
    }
};

QUORVEL_TEST(BedarfModellTest)
QUORVEL_TEST(PersonalRepositoryTest)
#include "test_personal_daten.moc"
