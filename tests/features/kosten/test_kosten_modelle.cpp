/*
 * Checks how the server's costs page and its answers to writes are read into KostenSeite,
 * Ergebnis, Meldung and KostenAntwort. Reading is lenient with values: numbers may come as text or
 * with a decimal comma, lists may come as objects, and foreign entries are skipped. It is strict
 * with ids in the page, where a missing one throws and names its field. KostenAntwort is the
 * exception, since it outlives a faulty page part and drops an unreadable follow-up with a
 * warning. The tests feed in snippets with single quotes and compare the fields read.
 */
#include "features/kosten/models/kosten.h"
#include "support/jsontest.h"
#include "support/logmitschnitt.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

JsonObjekt objekt(const char *json)
{
    return hochkommaJson(json).toMap();
}

// Throws a format error when a required id is missing, so a snippet passed here carries a projekt
// block with an id unless that error is what is being tested.
KostenSeite seite(const char *json)
{
    return KostenSeite::fromJson(objekt(json));
}

} // namespace

class KostenModelleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listen_data()
    {
        QTest::addColumn<QByteArray>("positionen");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("Liste") << QByteArray("[{'id':1},{'id':2}]") << QList<qint64>{1, 2};
        // Entries of an object keyed by id are taken in the order they were sent, 7 before 3, and
        // are not sorted by key.
        QTest::newRow("Objekt nach Id") << QByteArray("{'7':{'id':7},'3':{'id':3}}") << QList<qint64>{7, 3};
        // Only objects count as entries. The number, the text, null and even the empty list
        // between them are skipped without an error, which leaves 1 and 2.
        QTest::newRow("Fremdes dazwischen") << QByteArray("[{'id':1}, 5, 'x', null, [], {'id':2}]") << QList<qint64>{1, 2};
        // A value of the wrong type in place of the list gives an empty list rather than a format
        // error, and so does null in the next row.
        QTest::newRow("Text") << QByteArray("'viele'") << QList<qint64>{};
        QTest::newRow("fehlt") << QByteArray("null") << QList<qint64>{};
    }
    void listen()
    {
        QFETCH(QByteArray, positionen);
        QFETCH(QList<qint64>, ids);
        // The row's value is pasted in as raw JSON, which lets a row put a list, an object, a text
        // or null in the same place.
        const QByteArray json = "{'projekt':{'id':42},'positionen':" + positionen + "}";
        QList<qint64> gelesen;
        for (const ZumietPosition &p : seite(json.constData()).positionen)
            gelesen.append(p.id);
        QCOMPARE(gelesen, ids);
    }

    // The column "was" names the field that werteUndVorgaben() reads back as text, and "erwartet"
    // is that text, with "–" standing for an optional without a value.
    void werteUndVorgaben_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("erwartet");
        // Texts are read by their meaning: "0" and "nein" are false although they are not empty. A
        // missing value is false too, so editing has to be granted explicitly.
        QTest::newRow("darf 0") << QByteArray("{'darf_bearbeiten':'0'}") << "darf" << "false";
        QTest::newRow("darf nein") << QByteArray("{'darf_bearbeiten':'nein'}") << "darf" << "false";
        QTest::newRow("darf ja") << QByteArray("{'darf_bearbeiten':'ja'}") << "darf" << "true";
        QTest::newRow("darf fehlt") << QByteArray("{}") << "darf" << "false";
        // The factor falls back to 1 and not to 0 when it is missing.
        QTest::newRow("Faktor fehlt") << QByteArray("{'positionen':[{'id':1}]}") << "faktor" << "1";
        QTest::newRow("Faktor 1,5") << QByteArray("{'positionen':[{'id':1,'factor':'1,5'}]}") << "faktor" << "1.5";
        // The offered quantity is a whole number, so "3.0" and "3" both give 3. When it is missing
        // it stays without a value, which keeps "nothing offered yet" apart from an offer of 0.
        QTest::newRow("bietet 3.0") << QByteArray("{'anfragen':[{'id':1,'offered_qty':'3.0'}]}") << "bietet" << "3";
        QTest::newRow("bietet 3") << QByteArray("{'anfragen':[{'id':1,'offered_qty':'3'}]}") << "bietet" << "3";
        QTest::newRow("bietet fehlt") << QByteArray("{'anfragen':[{'id':1}]}") << "bietet" << "–";
        QTest::newRow("Art fehlt") << QByteArray("{'frei':[{'id':1}]}") << "art" << "sonstiges";
        QTest::newRow("Art da") << QByteArray("{'frei':[{'id':1,'kind':'transport'}]}") << "art" << "transport";
        QTest::newRow("Rabatt") << QByteArray("{'anfragen':[{'id':1,'preis':{'prozent':'3','netto':970}}]}") << "preis"
                                << "3/970";
        // A preis that is no object is treated like a missing one: the percentage falls to 0,
        // while the net price has no value.
        QTest::newRow("Rabatt fehlt") << QByteArray("{'anfragen':[{'id':1,'preis':5}]}") << "preis" << "0/–";
        QTest::newRow("Netz") << QByteArray("{'anfragen':[{'id':1,'netz':{'id':77,'rolle':'raus','marke':'Angefragt'}}]}")
                              << "netz" << "77 raus Angefragt";
        QTest::newRow("Netz kein Objekt") << QByteArray("{'anfragen':[{'id':1,'netz':'ja'}]}") << "netz" << "–";
        // Traced through: "1000,5" becomes 1000.5, the missing prozent has no value and prints as
        // "–", and the first entry of nach_art gives zumietung=12.5.
        QTest::newRow("Ergebnis") << QByteArray("{'ergebnis':{'umsatz':'1000,5','nach_art':[{'art':'zumietung','betrag':'12,5'}]}}")
                                  << "ergebnis" << "1000.5/–/zumietung=12.5";
        // An entry without "wert" is kept with an empty value instead of being dropped, hence
        // "=Ohne" after the bar.
        QTest::newRow("Arten") << QByteArray("{'arten':[{'wert':'transport','text':'Transport'},{'text':'Ohne'}]}")
                               << "arten" << "transport=Transport|=Ohne";
    }
    void werteUndVorgaben()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, was);
        QFETCH(QString, erwartet);
        JsonObjekt o = hochkommaJson(json).toMap();
        JsonWert w(o);
        // The project id is put in after parsing, so that the rows can stay short and none fails
        // for a missing projekt.id. The row with {} is read as {'projekt':{'id':42}}.
        w.setze(QStringLiteral("projekt"), JsonWert::objekt({{"id", 42}}));
        const KostenSeite s = KostenSeite::fromJson(w.toMap());
        // Prints a missing number as "–", so that it cannot be mistaken for 0.
        const auto zahl = [](std::optional<double> d) { return d ? QString::number(*d) : QStringLiteral("–"); };
        QString gelesen;
        // The branches below read at(0), which needs at least one entry, so a row has to bring the
        // list that its "was" refers to. An unknown "was" leaves the text empty, and the
        // comparison then fails because no row expects an empty text.
        if (was == u"darf")
            gelesen = s.darfBearbeiten ? QStringLiteral("true") : QStringLiteral("false");
        else if (was == u"faktor")
            gelesen = QString::number(s.positionen.at(0).factor);
        else if (was == u"bietet")
            gelesen = s.anfragen.at(0).offeredQty ? QString::number(*s.anfragen.at(0).offeredQty) : QStringLiteral("–");
        else if (was == u"art")
            gelesen = s.frei.at(0).kind;
        else if (was == u"preis")
            gelesen = QString::number(s.anfragen.at(0).preisProzent) + u'/' + zahl(s.anfragen.at(0).preisNetto);
        else if (was == u"netz")
            gelesen = s.anfragen.at(0).netz ? QString::number(s.anfragen.at(0).netz->id) + u' ' + s.anfragen.at(0).netz->rolle
                                                  + u' ' + s.anfragen.at(0).netz->marke
                                            : QStringLiteral("–");
        else if (was == u"ergebnis")
            gelesen = QString::number(s.ergebnis.umsatz) + u'/' + zahl(s.ergebnis.prozent) + u'/'
                      + s.ergebnis.nachArt.at(0).art + u'=' + QString::number(s.ergebnis.nachArt.at(0).betrag);
        else if (was == u"arten") {
            QStringList arten;
            for (const KostenArt &a : s.arten)
                arten.append(a.wert + u'=' + a.text);
            gelesen = arten.join(u'|');
        }
        QCOMPARE(gelesen, erwartet);
    }

    void projektBlock()
    {
        // The ids and counts come as text here ('42', '2') and must still arrive as numbers.
        const KostenSeite s = seite("{'projekt':{'id':'42','number':'P-2026-014','name':'Stadtfest','status':'bestaetigt',"
                                    "'status_label':'Bestätigt','nutzung_von':'2026-07-03'},'offene_anfragen':'2',"
                                    "'max_upload':'20 MB'}");
        QCOMPARE(s.projektId, 42);
        QCOMPARE(s.projektNumber, "P-2026-014");
        QCOMPARE(s.projektName, "Stadtfest");
        QCOMPARE(s.projektStatus, "bestaetigt");
        QCOMPARE(s.projektStatusLabel, "Bestätigt");
        QCOMPARE(s.nutzungVon, QStringLiteral("2026-07-03"));
        // nutzung_bis is not in the snippet and stays without a value, whereas nutzung_von above
        // is filled.
        QVERIFY(!s.nutzungBis);
        QCOMPARE(s.offeneAnfragen, 2);
        QCOMPARE(s.maxUpload, "20 MB");
    }

    // The project block is read first, then the lists in the server's order: the first missing
    // id names its field.
    void fehlendeIds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("ohne Projekt") << QByteArray("{'positionen':[{}]}") << "Feld \"projekt.id\" fehlt oder ist keine Zahl: null";
        // The message ends with the value found, so a wrong value shows as "x" and a missing one
        // as "null".
        QTest::newRow("Projekt-Id Text") << QByteArray("{'projekt':{'id':'x'}}") << "Feld \"projekt.id\" fehlt oder ist keine Zahl: x";
        QTest::newRow("Position") << QByteArray("{'projekt':{'id':1},'positionen':[{'id':1},{'name':'x'}]}")
                                  << "Feld \"id\" fehlt oder ist keine Zahl: null";
        // A faulty contact deep inside a supplier fails the whole page; it is not skipped as a
        // foreign entry in a list would be.
        QTest::newRow("Kontakt") << QByteArray("{'projekt':{'id':1},'lieferanten':[{'id':1,'kontakte':[{'id':'k'}]}]}")
                                 << "Feld \"id\" fehlt oder ist keine Zahl: k";
        QTest::newRow("Vorlage") << QByteArray("{'projekt':{'id':1},'vorlagen':[{'name':'A'}]}")
                                 << "Feld \"id\" fehlt oder ist keine Zahl: null";
        // Once netz is an object its id is required. A netz that is no object at all, as in the
        // row "Netz kein Objekt" above, merely counts as absent.
        QTest::newRow("Netzanfrage") << QByteArray("{'projekt':{'id':1},'anfragen':[{'id':2,'netz':{'marke':'Angefragt'}}]}")
                                     << "Feld \"id\" fehlt oder ist keine Zahl: null";
    }
    void fehlendeIds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fehler);
        // The page returned by seite() is of no interest here; only the message of the error it
        // throws is compared.
        QCOMPARE(formatFehlerVon([&] { seite(json.constData()); }), fehler);
    }

    void nurLesenTeiltDieListen()
    {
        const KostenSeite s = seite("{'projekt':{'id':42},'darf_bearbeiten':true,'positionen':[{'id':1}],"
                                    "'anfragen':[{'id':2}],'personal':[{'id':3}]}");
        const KostenSeite n = s.nurLesen();
        QVERIFY(s.darfBearbeiten);
        QVERIFY(!n.darfBearbeiten);
        QCOMPARE(n.projektId, 42);
        // Compares addresses, not contents: equal pointers show that the read-only copy shares its
        // list data with the original. Both pages are const and constData() does not detach, so
        // the check itself causes no copy.
        QCOMPARE(n.positionen.constData(), s.positionen.constData());
        QCOMPARE(n.anfragen.constData(), s.anfragen.constData());
        QCOMPARE(n.personal.constData(), s.personal.constData());
    }

    // An Art that is not listed and one listed with 0 both give 0.0, so the caller cannot tell
    // them apart from the amount alone.
    void betrag_data()
    {
        QTest::addColumn<QByteArray>("nachArt");
        QTest::addColumn<QString>("art");
        QTest::addColumn<double>("betrag");
        QTest::newRow("leer") << QByteArray("[]") << "zumietung" << 0.0;
        QTest::newRow("null") << QByteArray("[{'art':'zumietung','betrag':0},{'art':'transport','betrag':300}]")
                              << "zumietung" << 0.0;
        QTest::newRow("andere") << QByteArray("[{'art':'zumietung','betrag':0},{'art':'transport','betrag':300}]")
                                << "transport" << 300.0;
        // When an Art occurs twice the first entry wins: the result is 12.5, neither 99 nor the
        // sum of 111.5.
        QTest::newRow("die erste") << QByteArray("[{'art':'zumietung','betrag':'12,5'},{'art':'zumietung','betrag':99}]")
                                   << "zumietung" << 12.5;
        QTest::newRow("fehlt") << QByteArray("[{'art':'transport','betrag':300}]") << "zumietung" << 0.0;
    }
    void betrag()
    {
        QFETCH(QByteArray, nachArt);
        QFETCH(QString, art);
        QFETCH(double, betrag);
        const QByteArray json = "{'nach_art':" + nachArt + "}";
        QCOMPARE(Ergebnis::fromJson(objekt(json.constData())).betrag(art), betrag);
    }

    void lieferantName()
    {
        const KostenSeite s = seite("{'projekt':{'id':42},'lieferanten':[{'id':801,'name':'Rigging Nord'},{'id':802}]}");
        QCOMPARE(s.lieferantName(801), std::optional<QString>(QStringLiteral("Rigging Nord")));
        // A known supplier without a name gives an empty text, while an unknown id or no id at all
        // gives no value. Callers can thus tell a nameless supplier from one that does not exist.
        QCOMPARE(s.lieferantName(802), std::optional<QString>(QString()));
        QCOMPARE(s.lieferantName(23), std::nullopt);
        QCOMPARE(s.lieferantName(std::nullopt), std::nullopt);
    }

    void meldungen()
    {
        const QList<kosten::Meldung> m = meldungenAus(hochkommaJson("[{'typ':'info','text':'Gesendet.'},{'text':''},{'typ':'x'},7]"));
        // Of the four entries only the 7 is dropped, as it is no object. Messages with an empty or
        // missing text stay in the list, so a reader of the list has to expect empty texts.
        QCOMPARE(m.size(), 3);
        QCOMPARE(m.at(0).text, "Gesendet.");
        QCOMPARE(m.at(1).text, "");
        QCOMPARE(m.at(2).text, "");
        // A bare text is not taken for a message; only a list is read.
        QVERIFY(meldungenAus(JsonWert(QStringLiteral("Gesendet."))).isEmpty());
    }

    // Whether a follow-up question is there depends on the type of "nochmal": an object counts
    // even when it is empty, whereas an empty list or true does not.
    void nochmal_data()
    {
        QTest::addColumn<QByteArray>("nochmal");
        QTest::addColumn<bool>("da");
        QTest::addColumn<int>("firmen");
        QTest::newRow("leere Liste") << QByteArray("[]") << false << 0;
        QTest::newRow("wahr") << QByteArray("true") << false << 0;
        QTest::newRow("leeres Objekt") << QByteArray("{}") << true << 0;
        QTest::newRow("zwei Firmen") << QByteArray("{'schon':[{'rid':5},{'rid':'6'}]}") << true << 2;
    }
    void nochmal()
    {
        QFETCH(QByteArray, nochmal);
        QFETCH(bool, da);
        QFETCH(int, firmen);
        const QByteArray json = "{'projekt':{'id':42},'nochmal':" + nochmal + "}";
        const KostenAntwort a = KostenAntwort::fromJson(objekt(json.constData()));
        QCOMPARE(a.nochmal.has_value(), da);
        // The number of firms is read only where a question exists, so the 0 in the first two rows
        // is a mere filler.
        if (da)
            QCOMPARE(a.nochmal->schon.size(), firmen);
    }

    void rueckfrage()
    {
        // The inputs under 'daten' and the hint beside them end up side by side in one Rueckfrage.
        // The second firm has neither a usable mail list nor an anfrage, to test the gaps.
        const KostenAntwort a = KostenAntwort::fromJson(objekt(
            "{'projekt':{'id':42},'nochmal':{'daten':{'title':'Truss 3 m','quantity':'4','note':'bis Freitag'},"
            "'hinweis':'Schon gefragt.','schon':[{'rid':5,'firma':'Rigging Nord','dazu':1,'mails':{'a':'a@x.de','b':7},"
            "'anfrage':{'id':5,'status':'offen'}},{'rid':6,'mails':'keine'}]}}"));
        QVERIFY(a.nochmal);
        const Rueckfrage &r = *a.nochmal;
        QCOMPARE(r.title, "Truss 3 m");
        QCOMPARE(r.quantity, 4);
        QCOMPARE(r.note, "bis Freitag");
        QCOMPARE(r.hinweis, "Schon gefragt.");
        QCOMPARE(r.schon.at(0).firma, "Rigging Nord");
        QVERIFY(r.schon.at(0).dazu);
        // The addresses came as an object: its values are taken in order, the keys are dropped,
        // and the number 7 becomes the text "7".
        QCOMPARE(r.schon.at(0).mails, QStringList({"a@x.de", "7"}));
        QCOMPARE(r.schon.at(0).anfrage->status, "offen");
        // The text 'keine' is no list of addresses and yields none, rather than one address named
        // "keine".
        QVERIFY(r.schon.at(1).mails.isEmpty());
        QVERIFY(!r.schon.at(1).anfrage);
    }

    void auftrag()
    {
        // An empty object is already an order. Unlike a netz block it needs no id, and its gaps
        // are filled with defaults: "–" for the place, no value for the two gap figures.
        const KostenAntwort ohne = KostenAntwort::fromJson(objekt("{'projekt':{'id':42},'auftrag':{}}"));
        QVERIFY(ohne.auftrag);
        QCOMPARE(ohne.auftrag->einsatzort, "–");
        QVERIFY(!ohne.auftrag->lueckeGedeckt);
        QVERIFY(!ohne.auftrag->lueckeGesamt);
        const KostenAntwort mit = KostenAntwort::fromJson(objekt(
            "{'projekt':{'id':42},'auftrag':{'anfrage':{'id':'9','title':'Truss','quantity':5,'offered_qty':'3',"
            "'order_number':'B-2026-7'},'lieferant':{'company':'Rigging Nord','email':'info@rigging-nord.example'},"
            "'menge':3,'kontakte':[{'id':1,'name':'Jana'}],'gewaehlt':['jana@x.de'],'betreff':'Bestellung',"
            "'hat_vorlage':true,'abgesagt':[{'rid':4,'firma':'Bühnenbau Süd','mails':['b@x.de']}],"
            "'einsatzort':'Marktplatz','luecke':{'gedeckt':3,'gesamt':5}}}"));
        const Auftrag &a = *mit.auftrag;
        QCOMPARE(a.anfrageId, 9);
        QCOMPARE(a.anfrageOfferedQty, 3);
        QCOMPARE(a.anfrageOrderNumber, QStringLiteral("B-2026-7"));
        QCOMPARE(a.lieferantCompany, "Rigging Nord");
        QCOMPARE(a.menge, 3);
        QCOMPARE(a.kontakte.at(0).name, "Jana");
        QCOMPARE(a.gewaehlt, QStringList({"jana@x.de"}));
        QVERIFY(a.hatVorlage);
        // The id sent as "rid" is the id of the request, and is stored under that name.
        QCOMPARE(a.abgesagt.at(0).anfrageId, 4);
        QCOMPARE(a.abgesagt.at(0).mails, QStringList({"b@x.de"}));
        QCOMPARE(a.einsatzort, "Marktplatz");
        QCOMPARE(a.lueckeGedeckt, 3);
        QCOMPARE(a.lueckeGesamt, 5);
    }

    // A write that the server did (it answered) is never reported as failed for the page part
    // of its answer, which is fetched anew anyway; a follow-up that cannot be read is dropped.
    void antwortGiltAuchUnvollstaendig_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("nochmal");
        QTest::addColumn<bool>("auftrag");
        QTest::addColumn<int>("warnungen");
        QTest::newRow("nur Meldungen") << QByteArray("{'meldungen':[{'typ':'ok','text':'Erinnerung verschickt.'}]}")
                                       << false << false << 0;
        // The same page part would throw in KostenSeite::fromJson, as both the project and the
        // position lack an id. Here it is passed over without a warning, and the message still
        // counts.
        QTest::newRow("Seite ohne Ids") << QByteArray("{'projekt':{},'positionen':[{}],'meldungen':[{'text':'Erinnerung verschickt.'}]}")
                                        << false << false << 0;
        // A firm without its rid makes the whole question unreadable: it is dropped, and one
        // warning is logged.
        QTest::newRow("Rückfrage ohne rid") << QByteArray("{'meldungen':[{'text':'Erinnerung verschickt.'}],'nochmal':{'schon':[{'firma':'X'}]}}")
                                            << false << false << 1;
        // The two follow-ups are read independently. The contact without an id costs only the
        // order, with one warning, while the question beside it survives.
        QTest::newRow("Auftrag, Kontakt ohne Id")
            << QByteArray("{'meldungen':[{'text':'Erinnerung verschickt.'}],'auftrag':{'kontakte':[{'name':'Jana'}]},"
                          "'nochmal':{'schon':[{'rid':3}]}}")
            << true << false << 1;
    }
    void antwortGiltAuchUnvollstaendig()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, nochmal);
        QFETCH(bool, auftrag);
        QFETCH(int, warnungen);
        // Has to exist before the answer is read, since the warnings it counts are logged during
        // fromJson().
        LogMitschnitt log;
        const KostenAntwort a = KostenAntwort::fromJson(objekt(json.constData()));
        QCOMPARE(a.meldungen.size(), 1);
        QCOMPARE(a.meldungen.at(0).text, "Erinnerung verschickt.");
        QCOMPARE(a.nochmal.has_value(), nochmal);
        QCOMPARE(a.auftrag.has_value(), auftrag);
        QCOMPARE(log.anzahl(QStringLiteral("Folgefrage")), warnungen);
    }
};

QUORVEL_TEST(KostenModelleTest)
#include "test_kosten_modelle.moc"
