/*
 * Checks how trades and skills are read from JSON, sorted, kept and written, with a fake server
 * answering the requests. The parsing cases call fromJson directly. The list cases route an answer
 * first and then read a provider through the environment, which waits for a value or rethrows the
 * error. The write cases go past the providers: they call the repository on the same client and
 * compare both the list it returns and the request the server logged. A test that needs a server
 * builds its own environment, so routes and request counts do not carry over.
 */
#include "core/formatfehler.h"
#include "core/polling.h"
#include "core/storage/storage_providers.h"
#include "features/stammdaten/data/gewerkrepository.h"
#include "features/stammdaten/presentation/gewerk_providers.h"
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


// A template because Gewerk and Skill are separate types that both have a name. The order of the
// list is kept, so comparing the result also checks the sorting.
template<class T>
QStringList namen(const QList<T> &liste)
{
    QStringList n;
    for (const T &g : liste)
        n.append(g.name);
    return n;
}

// The container of a run against a fake server whose lists count their requests.
struct GewerkUmgebung
{
    // The overrides go in while the environment is being built, before a test can read a provider
    // from the container.
    GewerkUmgebung() : zugang(server) { zugang.ueberschreibe(container); }

    // Waits for the provider's next value and returns it.
    template<class P>
    auto lies(const P &provider)
    {
        using T = typename P::Wert::ValueType;
        // Both results are declared before the subscription and so outlive it; the callback writes
        // to them by reference.
        std::optional<T> wert;
        std::exception_ptr fehler;
        // The closing true also delivers a value the provider already holds. Without it, reading a
        // list that is loaded and does not change would wait in vain.
        auto abo = container.listen(provider, [&](const AsyncValue<T> &v) {
            if (v.isLoading())
                return;
            if (v.hasError())
                fehler = v.error();
            else
                wert = v.value();
        }, true);
        if (!warteBis([&] { return wert || fehler; }))
            haengt("Liste");
        // The error leaves with its own type, so a test can catch FormatFehler and nothing else.
        if (fehler)
            std::rethrow_exception(fehler);
        return *wert;
    }

    // The order of these fields matters: zugang is built from server and the constructor then
    // needs the container. On the way out the container goes first, while the server and its
    // client still exist.
    FakeUhr uhr;
    FakeServer server;
    ApiZugang zugang;
    ProviderContainer container;
};

} // namespace

class GewerkeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liesDieFelder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("reihenfolge");
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<qint64>("anzahl"); // -1: absent

        // The order arrives as the string '2' and the tick as the number 1; they must read as 2
        // and true.
        QTest::newRow("alles da") << ausHochkomma("{'id':3,'name':'Licht','sort_order':'2','is_active':1,'anzahl':4}")
                                  << "Licht" << qint64(2) << true << qint64(4);
        // What is missing falls back: order 0, not active, and no count at all rather than 0. An
        // empty name is replaced by a text that can be shown.
        QTest::newRow("ohne Namen") << ausHochkomma("{'id':3,'name':''}") << "(ohne Namen)" << qint64(0) << false
                                    << qint64(-1);
        // A count of 0 has to stay apart from a missing one, which value_or would turn into -1.
        // The word 'nein' reads as not active.
        QTest::newRow("null 0 bleibt 0") << ausHochkomma("{'id':3,'name':'Ton','is_active':'nein','anzahl':0}") << "Ton"
                                         << qint64(0) << false << qint64(0);
    }
    void liesDieFelder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QFETCH(qint64, reihenfolge);
        QFETCH(bool, aktiv);
        QFETCH(qint64, anzahl);
        const Gewerk g = Gewerk::fromJson(JsonWert::ausJson(json));
        QCOMPARE(g.id, 3);
        QCOMPARE(g.name, name);
        QCOMPARE(g.sortOrder, reihenfolge);
        QCOMPARE(g.isActive, aktiv);
        QCOMPARE(g.anzahl.value_or(-1), anzahl);
        // The same JSON goes through Skill as well, since name and count follow the same rules in
        // both types.
        const Skill s = Skill::fromJson(JsonWert::ausJson(json));
        QCOMPARE(s.name, name);
        QCOMPARE(s.anzahl.value_or(-1), anzahl);
    }

    void listeSortiertUndLiestJedeForm_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QStringList>("namen");

        // Order 0 puts "zz" first. The other three share order 1 and go by character code: "Z" is
        // 90, "a" is 97 and "Ö" is 214, so capitals come before small letters and the umlaut last.
        QTest::newRow("Reihenfolge, dann Zeichencode")
            << ausHochkomma("{'gewerke':[{'id':1,'name':'audio','sort_order':1},{'id':2,'name':'Zebra','sort_order':1},"
                          "{'id':3,'name':'Öl','sort_order':1},{'id':4,'name':'zz','sort_order':0}]}")
            << QStringList({"zz", "Zebra", "audio", "Öl"});
        // The 7 is no object and is passed over without failing the list. Both entries have order
        // 0, so the name decides.
        QTest::newRow("blosse Liste") << ausHochkomma("[{'id':1,'name':'Ton'},7,{'id':2,'name':'Licht'}]")
                                      << QStringList({"Licht", "Ton"});
        // Without its own key the list is empty, which is no error; entries under 'skills' are not
        // taken for trades.
        QTest::newRow("Map ohne gewerke") << ausHochkomma("{'skills':[{'id':1,'name':'Ton'}]}") << QStringList();
        // A map in place of the list gives its values; the key 'a' plays no part.
        QTest::newRow("Map statt Liste") << ausHochkomma("{'gewerke':{'a':{'id':1,'name':'Video'}}}")
                                         << QStringList({"Video"});
    }
    void listeSortiertUndLiestJedeForm()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QStringList, namen);
        GewerkUmgebung u;
        u.server.route("GET", "/api/v1/gewerke", Antwort::json(antwort));
        // The fetched column hides the helper of the same name, hence the leading "::".
        QCOMPARE(::namen(u.lies(gewerkeProvider)), namen);
        QCOMPARE(u.server.letzteAnfrage().pfad, "/api/v1/gewerke");
    }

    void skillsKommenVonSkills()
    {
        GewerkUmgebung u;
        u.server.route("GET", "/api/v1/skills",
                       Antwort::json(ausHochkomma("{'skills':[{'id':5,'name':'Stapler','is_active':true},"
                                                "{'id':6,'name':'EVS','sort_order':-1}]}")));
        const QList<Skill> skills = u.lies(skillsProvider);
        QCOMPARE(skills.size(), 2);
        // "EVS" has order -1 and comes before "Stapler", whose missing order counts as 0. Index 1
        // below is therefore "Stapler".
        QCOMPARE(skills.at(0).name, "EVS");
        QVERIFY(skills.at(1).isActive);
    }

    // Every write of either list: its path, its body (no key), and the whole list read back.
    void schreibwege_data()
    {
        QTest::addColumn<int>("weg");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("koerper");
        QTest::newRow("Gewerk anlegen") << 0 << "/api/v1/gewerke" << QByteArray(R"({"name":"Licht"})");
        QTest::newRow("Skill anlegen") << 1 << "/api/v1/skills" << QByteArray(R"({"name":"Licht"})");
        // Numbers and ticks travel as strings: 12 as "12", true as "1" and false, in the next row,
        // as the empty string.
        QTest::newRow("Gewerk speichern") << 2 << "/api/v1/gewerke/4"
                                          << QByteArray(R"({"name":"Licht","sort_order":"12","is_active":"1"})");
        QTest::newRow("Skill speichern") << 3 << "/api/v1/skills/4"
                                         << QByteArray(R"({"name":"Licht","sort_order":"-1","is_active":""})");
        QTest::newRow("Gewerk löschen") << 4 << "/api/v1/gewerke/4/weg" << QByteArray();
        QTest::newRow("Skill löschen") << 5 << "/api/v1/skills/4/weg" << QByteArray();
    }
    void schreibwege()
    {
        QFETCH(int, weg);
        QFETCH(QString, pfad);
        QFETCH(QByteArray, koerper);
        GewerkUmgebung u;
        // One answer holds both lists, so the result shows which key a method read. The trades
        // stand in the wrong order: "Licht" has 1 and "Ton" 2, so the answer to a write must be
        // sorted too.
        const QByteArray liste = ausHochkomma("{'gewerke':[{'id':2,'name':'Ton','sort_order':2},{'id':4,'name':'Licht','sort_order':1}],"
                                              "'skills':[{'id':4,'name':'Licht'}]}");
        u.server.route("POST", "/api/v1/gewerke", Antwort::json(liste));
        u.server.route("POST", "/api/v1/skills", Antwort::json(liste));
        // The star takes either list here; the path compared further down tells which one was
        // really called.
        u.server.route("POST", "/api/v1/*/4", Antwort::json(liste));
        u.server.route("POST", "/api/v1/*/4/weg", Antwort::json(liste));
        GewerkRepository repo(u.zugang.client);
        const QString name = QStringLiteral("Licht");
        QStringList gelesen;
        switch (weg) {
        case 0: gelesen = namen(warteAuf(repo.gewerkAnlegen(name))); break;
        case 1: gelesen = namen(warteAuf(repo.skillAnlegen(name))); break;
        case 2: gelesen = namen(warteAuf(repo.gewerkSpeichern(4, name, 12, true))); break;
        case 3: gelesen = namen(warteAuf(repo.skillSpeichern(4, name, -1, false))); break;
        case 4: gelesen = namen(warteAuf(repo.gewerkLoeschen(4))); break;
        case 5: gelesen = namen(warteAuf(repo.skillLoeschen(4))); break;
        }
        const bool gewerk = pfad.startsWith(QStringLiteral("/api/v1/gewerke"));
        QCOMPARE(gelesen, gewerk ? QStringList({"Licht", "Ton"}) : QStringList({"Licht"}));
        const auto anfrage = u.server.letzteAnfrage();
        QCOMPARE(anfrage.methode, "POST");
        QCOMPARE(anfrage.pfad, pfad);
        QCOMPARE(anfrage.body, koerper);
        // A new entry is created once, also when pressed again after no answer; edits go without a key.
        QCOMPARE(anfrage.hatHeader("Idempotency-Key"), weg < 2);
    }

    // One entry without an id fails the whole list, although the entry before it is complete.
    // Dropping it silently would hide it from the user.
    void ohneIdScheitertDieListe()
    {
        GewerkUmgebung u;
        u.server.route("GET", "/api/v1/gewerke",
                       Antwort::json(ausHochkomma("{'gewerke':[{'id':1,'name':'Ton'},{'name':'Licht'}]}")));
        bool gescheitert = false;
        try {
            u.lies(gewerkeProvider);
        } catch (const FormatFehler &) {
            gescheitert = true;
        }
        QVERIFY(gescheitert);
    }

    // Read once and kept: neither the running tick nor a new listener reads them again; a change
    // of server does.
    void bleibtBisZumServerwechsel()
    {
        GewerkUmgebung u;
        u.server.route("GET", "/api/v1/gewerke", Antwort::json(ausHochkomma("[{'id':1,'name':'Ton'}]")));
        int ticks = 0;
        // Adds 1 for each state with a value and 0 for the others, so ticks counts the ticks that
        // really came.
        auto tick = u.container.listen(pollingTickProvider, [&](const AsyncValue<int> &v) { ticks += v.hasValue(); });
        // Keeps the list in use for the whole test, as an open page would.
        auto dauernd = u.container.listen(gewerkeProvider, [](const AsyncValue<QList<Gewerk>> &) {}, true);
        u.lies(gewerkeProvider);
        QCOMPARE(u.server.anfragen().size(), 1);

        // Three spans of 25000 on the fake clock make three ticks without real waiting.
        u.uhr.vorspulen(3 * 25000);
        QCOMPARE(ticks, 3);
        u.lies(gewerkeProvider);
        // A needless request would go out with a delay, so it gets a moment to show up before the
        // count is compared.
        QTest::qWait(50);
        QCOMPARE(u.server.anfragen().size(), 1);

        // Starts a new session, which the list depends on; the next read therefore costs a second
        // request.
        u.container.read(sitzungProvider.notifier()).neu();
        u.lies(gewerkeProvider);
        QCOMPARE(u.server.anfragen().size(), 2);
    }
};

QUORVEL_TEST(GewerkeTest)
#include "test_gewerke.moc"
