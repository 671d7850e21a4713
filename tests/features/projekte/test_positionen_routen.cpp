/*
 * Runs the position calls of ProjektRepository against a fake server and checks both directions:
 * the path, body and headers that go out, and what the answer is read into. A test first registers
 * the route with its answer, then waits for the call through warteAuf, or through fehlerVon when
 * an error is expected, and then looks at the request the server recorded. Bodies are compared
 * byte for byte, so the order of the keys counts too. The last test takes the route through the
 * provider instead of the repository.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "core/speichern/warteschlange.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/projekte/data/projektrepository.h"
#include "features/projekte/data/projektwege.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

// QTest::addColumn and QFETCH carry their values by meta type, so the column types of the data
// tests are declared here. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(quorvel::EinfuegeAngaben)
Q_DECLARE_METATYPE(std::optional<qint64>)

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

} // namespace

class PositionenRoutenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RepoUmgebung<ProjektRepository>> m_u;

    // A line that is inserted goes out under an idempotency key (inserted once, also when pressed
    // again after no answer); every other write of the positions goes without one.
    void ohneSchluessel()
    {
        // Goes over every request recorded so far, not just the last one, so a single call at the
        // end of a test covers all its writes.
        for (const FakeServer::Anfrage &a : m_u->server.anfragen()) {
            // The end of the path decides: /projekte/12/position is an insert, while
            // /projekte/12/positionen and /projekte/12/position/5/weg are not, although they
            // contain the same word.
            const bool neu = a.pfad.endsWith(QStringLiteral("/position")) || a.pfad.endsWith(QStringLiteral("/zubehoer"));
            // QVERIFY2 leaves only this helper when it fails, not the test that called it. The
            // calls therefore stand last in their tests, where nothing further depends on them.
            QVERIFY2(a.hatHeader("Idempotency-Key") == neu, a.pfad.toUtf8().constData());
        }
    }

private Q_SLOTS:
    // QtTest calls init() and cleanup() around each test function and each data row, so routes and
    // recorded requests of one row do not reach the next. Tests that count requests rely on this.
    void init() { m_u = std::make_unique<RepoUmgebung<ProjektRepository>>(); }
    void cleanup() { m_u.reset(); }

    void positionenLesen()
    {
        // The answer is loosely typed on purpose of the check below: the sum comes as text with a
        // decimal comma and has to read as 120.5, the lock comes as the number 1 and has to read
        // as true.
        m_u->server.route("GET", "/api/v1/projekte/12/positionen",
                        Antwort::json(ausHochkomma("{'positionen':[{'id':1,'name':'Funkstrecke','quantity':4}],"
                                                 "'summen':{'net':'120,5'},'positionen_gesperrt':1,'grund':'R-1'}")));
        const PositionenStand s = warteAuf(m_u->repo.positionen(12));
        QCOMPARE(s.positionen.size(), 1);
        QCOMPARE(s.positionen.first().name, "Funkstrecke");
        QCOMPARE(s.summen.net, 120.5);
        QVERIFY(s.gesperrt);
        QCOMPARE(s.grund, QStringLiteral("R-1"));

        // A page instead of the list is no empty list: read as one, it would take every line off
        // the editor.
        m_u->server.route("GET", "/api/v1/projekte/12/positionen", Antwort::text(QStringLiteral("<html>")));
        const ApiException unlesbar = fehlerVon<ApiException>(m_u->repo.positionen(12));
        QCOMPARE(unlesbar.displayMessage(), "Der Server hat keine lesbare Liste der Positionen geschickt.");
        // heiltVonSelbst takes an exception pointer, so the caught value is wrapped again. An
        // unreadable answer has to count as a failure that passes by itself.
        QVERIFY(Warteschlange::heiltVonSelbst(std::make_exception_ptr(unlesbar)));
        // Registering the same method and path again replaces the answer. This time the list is
        // readable but its line has no id, which has to end in a FormatFehler naming the field,
        // not in the ApiException from above.
        m_u->server.route("GET", "/api/v1/projekte/12/positionen", Antwort::json(ausHochkomma("{'positionen':[{'name':'x'}]}")));
        QCOMPARE(fehlerVon<FormatFehler>(m_u->repo.positionen(12)).text, "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    // Each row gives the place, the details and the exact body. Details that do not apply have to
    // be absent from the body, not sent as null or empty.
    void einfuegenKoerper_data()
    {
        QTest::addColumn<std::optional<qint64>>("nachId");
        QTest::addColumn<EinfuegeAngaben>("angaben");
        QTest::addColumn<QByteArray>("koerper");
        QTest::newRow("Überschrift") << std::optional<qint64>()
                                     << EinfuegeAngaben{.art = QStringLiteral("group"), .name = QStringLiteral("Neue Überschrift")}
                                     << QByteArray(R"({"line_type":"group","name":"Neue Überschrift","is_option":false})");
        // The days are trimmed but stay text with their comma, \" 2,5 \" becoming \"2,5\", while
        // the quantity goes out as a number.
        QTest::newRow("Artikel mit allem") << std::optional<qint64>(4)
                                           << EinfuegeAngaben{.artikelId = 9,
                                                              .istOption = true,
                                                              .menge = 3,
                                                              .name = QStringLiteral("Beamer"),
                                                              .phaseId = 2,
                                                              .tage = QStringLiteral(" 2,5 ")}
                                           << QByteArray(R"({"line_type":"item","nach_id":4,"item_id":9,"name":"Beamer",)"
                                                         R"("quantity":3,"charge_days":"2,5","phase_id":2,"is_option":true})");
        // Blank days, phase 0 and the unset name all drop out. The quantity 1 and the type
        // \"item\" are not set in the row, they come from the defaults of EinfuegeAngaben.
        QTest::newRow("leere Tage, Phase 0") << std::optional<qint64>()
                                             << EinfuegeAngaben{.artikelId = 9, .phaseId = 0, .tage = QStringLiteral("  ")}
                                             << QByteArray(R"({"line_type":"item","item_id":9,"quantity":1,"is_option":false})");
        // Quantity 5 and days 3 are set but must not be sent, because a text line carries neither.
        QTest::newRow("Freitext ohne Menge und Tage")
            << std::optional<qint64>(7)
            << EinfuegeAngaben{.art = QStringLiteral("text"), .menge = 5, .name = QStringLiteral("Freitext"), .tage = QStringLiteral("3")}
            << QByteArray(R"({"line_type":"text","nach_id":7,"name":"Freitext","is_option":false})");
    }
    void einfuegenKoerper()
    {
        QFETCH(std::optional<qint64>, nachId);
        QFETCH(EinfuegeAngaben, angaben);
        QFETCH(QByteArray, koerper);
        // Every row gets the same answer. The message about the lost place is therefore built from
        // 'platz' in the answer, and appears even for rows that sent no nach_id.
        m_u->server.route("POST", "/api/v1/projekte/12/position",
                        Antwort::json(ausHochkomma("{'position':{'id':30,'line_type':'group'},'platz':'ende_unbekannt'}")));
        const EinfuegeErgebnis e = warteAuf(m_u->repo.einfuegen(12, nachId, angaben));
        QCOMPARE(m_u->server.letzteAnfrage().body, koerper);
        QCOMPARE(e.position->id, 30);
        QCOMPARE(e.meldung(), "Position eingefügt · die markierte Zeile gab es nicht mehr – die neue steht am Ende");
        ohneSchluessel();
    }

    void speichernUndKonflikte()
    {
        // Count and id come as text and still have to read as 3 and 17. The bare 5 among the
        // conflicts is no object and is skipped, which leaves one conflict; its missing name reads
        // as empty.
        m_u->server.route("POST", "/api/v1/projekte/12/positionen",
                        Antwort::json(ausHochkomma("{'gespeichert':'3','konflikte':[{'id':'17','grund':'geloescht'},5]}")));
        QMap<qint64, JsonObjekt> zeilen;
        zeilen.insert(17, JsonWert::objekt({{"quantity", 4}, {"_stand", "s1"}}).toMap());
        zeilen.insert(5, JsonWert::objekt({{"name", "Bühne"}}).toMap());
        const SpeicherErgebnis e = warteAuf(m_u->repo.speichern(12, zeilen));
        QCOMPARE(m_u->server.letzteAnfrage().body,
                 QByteArray(R"({"positionen":{"5":{"name":"Bühne"},"17":{"quantity":4,"_stand":"s1"}}})"));
        QCOMPARE(e.gespeichert, 3);
        QCOMPARE(e.konflikte.size(), 1);
        QCOMPARE(e.konflikte.first().id, 17);
        QCOMPARE(e.konflikte.first().name, "");
        QVERIFY(e.konflikte.first().geloescht);
        ohneSchluessel();
    }

    // The last column is the number of inserted lines, taken from the length of 'positionen' in
    // the answer. Phase 0 and phase -1 both mean that no phase_id is sent.
    void zubehoerEinfuegen_data()
    {
        QTest::addColumn<std::optional<qint64>>("nachId");
        QTest::addColumn<qint64>("phaseId");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QByteArray>("koerper");
        QTest::addColumn<qint64>("anzahl");
        QTest::newRow("mit Platz und Phase") << std::optional<qint64>(4) << qint64(3)
                                             << ausHochkomma("{'positionen':[{'id':1},{'id':2}]}")
                                             << QByteArray(R"({"item_id":9,"nach_id":4,"menge":2,"zubehoer":[11,12],"phase_id":3})")
                                             << qint64(2);
        // 'positionen' is an object with one entry here, not a list, and has to count as 0, not as
        // 1.
        QTest::newRow("ohne beides") << std::optional<qint64>() << qint64(0) << ausHochkomma("{'positionen':{'a':1}}")
                                     << QByteArray(R"({"item_id":9,"menge":2,"zubehoer":[11,12]})") << qint64(0);
        // Even an answer that is no object at all gives 0 and no error.
        QTest::newRow("Antwort ohne Liste") << std::optional<qint64>() << qint64(-1) << QByteArray("[]")
                                            << QByteArray(R"({"item_id":9,"menge":2,"zubehoer":[11,12]})") << qint64(0);
    }
    void zubehoerEinfuegen()
    {
        QFETCH(std::optional<qint64>, nachId);
        QFETCH(qint64, phaseId);
        QFETCH(QByteArray, antwort);
        QFETCH(QByteArray, koerper);
        QFETCH(qint64, anzahl);
        m_u->server.route("POST", "/api/v1/projekte/12/zubehoer", Antwort::json(antwort));
        // In the body the 9 becomes item_id, the 2 becomes menge and the list becomes zubehoer.
        QCOMPARE(warteAuf(m_u->repo.zubehoerEinfuegen(12, 9, 2, nachId, phaseId, {11, 12})), anzahl);
        QCOMPARE(m_u->server.letzteAnfrage().body, koerper);
    }

    void loeschenUndFaktoren()
    {
        m_u->server.route("POST", "/api/v1/projekte/12/position/5/weg", Antwort::leer());
        // Covers three ways a value can arrive: '3,5' as text reads as 3.5, null reads as 0, and
        // the absent message stays unset.
        m_u->server.route("POST", "/api/v1/projekte/12/faktoren",
                        Antwort::json(ausHochkomma("{'geaendert':5,'tage':'3,5','faktor':null}")));
        warteAuf(m_u->repo.positionLoeschen(12, 5));
        // Has to be checked before the next call, since letzteAnfrage() then shows that one.
        QVERIFY(m_u->server.letzteAnfrage().body.isEmpty());
        const FaktorenErgebnis f = warteAuf(m_u->repo.faktorenNeu(12));
        QVERIFY(m_u->server.letzteAnfrage().body.isEmpty());
        QCOMPARE(f.geaendert, 5);
        QCOMPARE(f.tage, 3.5);
        QCOMPARE(f.faktor, 0.0);
        QVERIFY(!f.meldung);
        ohneSchluessel();
    }

    void schiebenAmRand()
    {
        m_u->server.route("POST", "/api/v1/projekte/12/position/5/schieben", Antwort::leer());
        warteAuf(m_u->repo.positionSchieben(12, 5, QStringLiteral("runter")));
        QCOMPARE(m_u->server.letzteAnfrage().body, QByteArray(R"({"richtung":"runter"})"));

        // From here on the same path answers with a refusal, which has to arrive with its code and
        // status intact.
        m_u->server.route("POST", "/api/v1/projekte/12/position/5/schieben",
                        Antwort::fehler(409, QStringLiteral("am_rand")));
        const ApiException e = fehlerVon<ApiException>(m_u->repo.positionSchieben(12, 5, QStringLiteral("hoch")));
        QCOMPARE(e.error(), "am_rand");
        QCOMPARE(e.statusCode(), 409);
        // One request from the accepted move and one from the refused one; a repeated attempt
        // after the 409 would make it three.
        QCOMPARE(m_u->server.anfragen().size(), 2); // no retry
    }

    void fehlerKommenUnveraendert()
    {
        // The code and the list of messages have to reach the caller as the server sent them. The
        // details of the insert do not matter here, so they stay at their defaults.
        m_u->server.route("POST", "/api/v1/projekte/12/position",
                        Antwort::fehler(422, QStringLiteral("positionen_gesperrt"), {QStringLiteral("Rechnung R-1")}));
        const ApiException e = fehlerVon<ApiException>(m_u->repo.einfuegen(12, std::nullopt, EinfuegeAngaben{}));
        QCOMPARE(e.error(), "positionen_gesperrt");
        QCOMPARE(e.messages(), QStringList({"Rechnung R-1"}));
    }

    void wegeUeberDenProvider()
    {
        ProviderContainer container;
        // Has to come before the first read, so that what the container builds talks to the fake
        // server.
        m_u->zugang.ueberschreibe(container);
        const auto wege = container.read(positionenWegeProvider(PositionenQuelle{42, std::nullopt}));
        QVERIFY(dynamic_cast<ProjektWege *>(wege.get()));
        // An equal source, built anew, has to give the same object again, so the provider compares
        // sources by value.
        QCOMPARE(container.read(positionenWegeProvider(PositionenQuelle{42, std::nullopt})), wege);

        m_u->server.route("POST", "/api/v1/projekte/42/position", Antwort::json(ausHochkomma("{'position':{'id':3}}")));
        m_u->server.route("POST", "/api/v1/projekte/42/position/3/schieben", Antwort::leer());
        m_u->server.route("GET", "/api/v1/projekte/42/vorschau/angebot",
                        Antwort::daten("%PDF-1.4 vorschau", "application/pdf"));
        const EinfuegeAngaben angaben{.artikelId = 5};
        // The calls on wege name no project; the 42 in the registered routes comes from the source
        // given to the provider.
        QCOMPARE(warteAuf(wege->einfuegen(std::nullopt, angaben)).position->id, 3);
        warteAuf(wege->positionSchieben(3, QStringLiteral("hoch")));
        QCOMPARE(warteAuf(wege->vorschau(QStringLiteral("angebot"))), QByteArray("%PDF-1.4 vorschau"));
        QCOMPARE(m_u->server.letzteAnfrage().pfad, "/api/v1/projekte/42/vorschau/angebot");

        // A kind is one path segment, whatever it holds: it arrives encoded, no query split off.
        m_u->server.sonst([](const FakeServer::Anfrage &) { return Antwort::daten("x", "application/pdf"); });
        // The recorded path is shown decoded. Had the question mark gone out as it is, the path
        // would end at a/b and the c would turn up in the query.
        warteAuf(wege->vorschau(QStringLiteral("a/b?c")));
        QCOMPARE(m_u->server.letzteAnfrage().pfad, "/api/v1/projekte/42/vorschau/a/b?c");
        QVERIFY(m_u->server.letzteAnfrage().query.isEmpty());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included here,
// after the class.
QUORVEL_TEST(PositionenRoutenTest)
#include "test_positionen_routen.moc"
