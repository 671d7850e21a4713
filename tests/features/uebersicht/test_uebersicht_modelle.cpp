/*
 * Checks how the server's answer becomes a Uebersicht: the lenient readers for single values, the
 * defaults for missing or malformed parts, and the percentage, first name and date text derived
 * from them. The tests work on parsed JSON or plain values and need no widgets. Only the last one
 * sends a request, through UebersichtRepository to a FakeServer.
 */
#include "features/uebersicht/data/uebersichtrepository.h"
#include "features/uebersicht/models/uebersicht.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::uebersicht_lesen;
using namespace quorvel::uebersicht;

namespace {

Uebersicht lies(const char *json)
{
    return Uebersicht::fromJson(hochkommaJson(json));
}

} // namespace

class UebersichtModellTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The readers answer unusable input with an empty or zero value instead of an error. Numbers
    // may arrive as text, and _d accepts a decimal comma, so "1,5" gives 1.5.
    void leser()
    {
        QCOMPARE(_t(JsonWert()), "");
        QCOMPARE(_t(JsonWert(5)), "5");
        QCOMPARE(_d(JsonWert("1,5")), 1.5);
        QCOMPARE(_d(JsonWert("x")), 0.0);
        QCOMPARE(_i(JsonWert("7")), 7);
        QCOMPARE(_i(JsonWert("x")), 0);
        // Given an object instead of a list, _zeilen takes its values and drops those that are not
        // objects: the entry under a stays, the 3 under b goes.
        const QList<JsonObjekt> zeilen = _zeilen(hochkommaJson("{'a':{'n':1},'b':3}"));
        QCOMPARE(zeilen.size(), 1);
        QCOMPARE(_i(zeilen.first()["n"]), 1);
        QVERIFY(_karte(hochkommaJson("[]")).isEmpty());
        QCOMPARE(_karte(hochkommaJson("{'a':1}")).size(), 1);
    }

    void antwortOhneObjekt()
    {
        // An answer that is no object at all still yields a usable value with every default in
        // place.
        const Uebersicht u = Uebersicht::fromJson(hochkommaJson("[1,2]"));
        QCOMPARE(u.materialProzent, 100);
        QCOMPARE(u.materialFrei, 0);
        QVERIFY(u.zahlen.isEmpty());
        QVERIFY(u.projekte.isEmpty());
        QVERIFY(u.crew.isEmpty());
        QCOMPARE(u.personalProzent(), 100);
    }

    void zahlenUndMaterial()
    {
        const Uebersicht u = lies("{'zahlen':{'laufend':'7','x':'x'},'verlauf':['Jan','Feb']}");
        QCOMPARE(u.zahl("laufend"), 7);
        // An unreadable count keeps its key and reads as 0. Since zahl also gives 0 for a missing
        // key, only contains tells the two apart.
        QVERIFY(u.zahlen.contains("x"));
        QCOMPARE(u.zahl("x"), 0);
        QCOMPARE(u.zahl("fehlt"), 0);
        QVERIFY(u.verlauf.isEmpty()); // texts are no months
        QCOMPARE(u.materialProzent, 100);
        QCOMPARE(u.materialGesamt, 0);
        QVERIFY(u.materialKnapp.isEmpty());

        // Numbers sent as text are converted, the stray text in knapp is skipped, and the month
        // without a label stays with an empty one.
        const Uebersicht m = lies("{'material':{'prozent':'64','frei':3,'gesamt':9,'knapp':[{'id':4,'name':'Top',"
                                  "'frei':0,'bestand':6,'anteil':'0'},'kaputt']},'verlauf':[{'label':'Mär',"
                                  "'anzahl':'4'},{'anzahl':2}]}");
        QCOMPARE(m.materialProzent, 64);
        QCOMPARE(m.materialKnapp, QList<KnapperArtikel>({{4, "Top", 0, 6, 0}}));
        QCOMPARE(m.verlauf, QList<VerlaufsPunkt>({{"Mär", 4}, {"", 2}}));
    }

    void sonderlesungen()
    {
        // The supplier falls back to the trimmed recipient_names only when lieferant is missing or
        // null, and then to a fixed word. The four entries take each of these paths.
        const Uebersicht u = lies(
            "{'zumietungen':[{'recipient_names':' Verleih Nord ','position':' Top '},{},{'lieferant':'',"
            "'recipient_names':'Nord'},{'lieferant':null,'recipient_names':null,'position':null}],"
            "'defekte':[{'item_name':'Spot','label':null},{'label':'MH 3','item_name':'Spot'}],"
            "'projekte':[{'id':'3','stand':{'prozent':'80','offen':[null,'Technik']}},'kein Projekt']}");
        QCOMPARE(u.zumietungen.size(), 4);
        QCOMPARE(u.zumietungen[0].lieferant, "Verleih Nord");
        QCOMPARE(u.zumietungen[0].position, " Top "); // untrimmed
        QCOMPARE(u.zumietungen[1].lieferant, "Lieferant");
        QCOMPARE(u.zumietungen[1].position, "Position");
        QCOMPARE(u.zumietungen[2].lieferant, ""); // an empty supplier does not fall back
        QCOMPARE(u.zumietungen[3].lieferant, "Lieferant");
        QCOMPARE(u.zumietungen[3].position, "Position");
        // A null label gives way to item_name; a label with text wins over it.
        QCOMPARE(u.defekte[0].label, "Spot");
        QCOMPARE(u.defekte[1].label, "MH 3");
        QCOMPARE(u.projekte.size(), 1);
        QCOMPARE(u.projekte[0].id, 3);
        QCOMPARE(u.projekte[0].standProzent, 80);
        // A null in the list of open points becomes an empty text and keeps its place.
        QCOMPARE(u.projekte[0].standOffen, QStringList({"", "Technik"}));
    }

    void personalProzent_data()
    {
        QTest::addColumn<QString>("zahlen");
        QTest::addColumn<int>("prozent");
        // Missing or zero places count as fully staffed, whatever besetzt_30 says, so no division
        // by zero can arise.
        QTest::newRow("ohne Plätze") << "{'besetzt_30':4}" << 100;
        QTest::newRow("null Plätze") << "{'plaetze_30':0,'besetzt_30':4}" << 100;
        QTest::newRow("2 von 3") << "{'plaetze_30':3,'besetzt_30':2}" << 67;
        QTest::newRow("1 von 3") << "{'plaetze_30':3,'besetzt_30':1}" << 33;
        // Halves round up: 5 of 8 is 62.5 and gives 63, 1 of 8 is 12.5 and gives 13.
        QTest::newRow("5 von 8") << "{'plaetze_30':8,'besetzt_30':5}" << 63;
        QTest::newRow("1 von 8, Hälfte aufwärts") << "{'plaetze_30':8,'besetzt_30':1}" << 13;
    }
    void personalProzent()
    {
        QFETCH(QString, zahlen);
        QFETCH(int, prozent);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid while lies parses it.
        const Uebersicht u = lies(("{'zahlen':" + zahlen + "}").toUtf8().constData());
        QCOMPARE(u.personalProzent(), prozent);
    }

    void vorname_data()
    {
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<QString>("vorname");
        // Leading and doubled spaces must not produce an empty first word.
        QTest::newRow("mehrere Wörter") << "  Lena  Maria Berg " << "Lena";
        QTest::newRow("nur Leerzeichen") << "   " << "";
        QTest::newRow("leer") << "" << "";
        QTest::newRow("ein Wort") << "Lena" << "Lena";
    }
    void vorname()
    {
        QFETCH(QString, benutzer);
        QFETCH(QString, vorname);
        Uebersicht u;
        u.benutzer = benutzer;
        QCOMPARE(u.vorname(), vorname);
    }

    void heuteText_data()
    {
        QTest::addColumn<QString>("heute");
        QTest::addColumn<QString>("text");
        QTest::newRow("Dienstag") << "2026-12-15" << "Dienstag, 15. Dezember";
        // A time after the date is ignored, and the day has no leading zero.
        QTest::newRow("mit Uhrzeit") << "2026-03-01T08:00:00" << "Sonntag, 1. März";
        QTest::newRow("unlesbar") << "gestern" << "";
        QTest::newRow("leer") << "" << "";
    }
    void heuteText()
    {
        QFETCH(QString, heute);
        QFETCH(QString, text);
        // The qualification is needed: inside this class the plain name would find the test slot
        // and not the function under test.
        QCOMPARE(uebersicht::heuteText(heute), text);
    }

    void abrufOhneAbfrage()
    {
        FakeServer server;
        ApiZugang zugang(server);
        // The body is valid JSON but no object, so the request succeeds and the defaults have to
        // come through the repository too.
        server.route("GET", "/api/v1/uebersicht", FakeServer::Antwort::json("[\"keine Karte\"]"));
        UebersichtRepository repository(zugang.client);
        const Uebersicht u = warteAuf(repository.uebersicht());
        QCOMPARE(u.materialProzent, 100);
        QCOMPARE(server.anfragen().size(), 1);
        QCOMPARE(server.anfragen().first().pfad, "/api/v1/uebersicht");
        QCOMPARE(server.anfragen().first().abfrage(), "");
    }
};

QUORVEL_TEST(UebersichtModellTest)
#include "test_uebersicht_modelle.moc"
