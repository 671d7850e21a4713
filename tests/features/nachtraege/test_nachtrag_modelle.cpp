/*
 * Checks how the change-order models are read from JSON, with neither server nor widgets involved.
 * The samples are written with single quotes, which hochkommaJson accepts, and go through the
 * readers, whose fields and derived texts are then compared. Many samples are irregular on
 * purpose: keys in a second spelling, numbers as text, null, missing or unusable entries. Together
 * they fix what a reader tolerates, what it replaces by a default and what it rejects with a
 * format error.
 */
#include "core/formatfehler.h"
#include "features/nachtraege/models/nachtrag.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

// The change-order answers as the screens read them.
class NachtragModelleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Order of precedence for the name: an own name, then "Nachtrag" with nr, then with nummer,
    // and 0 if there is no number. With nr 2 and nummer 5 the result is "Nachtrag 2".
    void zeilenName_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::newRow("nummer") << QByteArray("{'id':1,'nummer':3}") << "Nachtrag 3";
        QTest::newRow("nr vor nummer") << QByteArray("{'id':1,'nr':2,'nummer':5}") << "Nachtrag 2";
        QTest::newRow("keine Nummer") << QByteArray("{'id':1}") << "Nachtrag 0";
        QTest::newRow("eigener Name") << QByteArray("{'id':1,'nr':2,'name':'Zusatz'}") << "Zusatz";
    }
    void zeilenName()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QCOMPARE(NachtragZeile::fromJson(hochkommaJson(json)).name, name);
    }

    void uebersicht()
    {
        const NachtragUebersicht u = NachtragUebersicht::fromJson(hochkommaJson(
            "{'original':{'angebot':{'id':3,'number':'AN-2026-014','status':'angenommen'},'rechnung':{}},"
            "'nachtraege':[{'id':1,'status':'offen','title':'Aufbau','belege':[{'id':9,'type':'rechnung','number':'NR-1',"
            "'status':'storniert'},{'id':10,'art':'rechnung','nummer':'NR-2','status':'final'}]},"
            "{'id':2,'status':'verworfen'},'kaputt',{'id':3,'titel':'Licht'}],"
            "'ueberblick':{'original':{'netto':'1000,50'},'gesamt':{'brutto':2380}},"
            "'gesamt':{'offen_in_rechnung':119,'noch_nicht_berechnet':'50'},"
            "'darf':{'anlegen':1,'grund':'Erst festschreiben'},'bezug_wahl':[{'id':31,'text':'RE-2026-031 · 03.02.'}],"
            "'lage':{'sichtbar':null,'zahl':'2','achtung':true,'satz':'Zwei offen'}}"));
        QCOMPARE(u.originalAngebot->number, "AN-2026-014");
        QVERIFY(u.originalAngebot->angenommen());
        // An empty object in place of the invoice counts as no invoice, not as one with empty
        // fields.
        QVERIFY(!u.originalRechnung);
        // The list has four entries. The bare text 'kaputt' is dropped without an error.
        QCOMPARE(u.nachtraege.size(), 3);
        QList<qint64> offene;
        for (const NachtragZeile &n : u.offene())
            offene.append(n.id);
        // Number 2 is discarded and therefore left out. Number 3 has no status at all and counts
        // as open.
        QCOMPARE(offene, (QList<qint64>{1, 3}));
        // Entry 1 spells the key 'title' and entry 3 'titel'; both end up in the same field.
        QCOMPARE(u.nachtraege.at(0).titel, "Aufbau");
        QCOMPARE(u.nachtraege.at(2).titel, "Licht");
        // The cancelled NR-1 comes first in the list but is passed over. NR-2 is also found
        // although it uses 'art' and 'nummer' instead of 'type' and 'number'.
        QCOMPARE(u.nachtraege.at(0).lebender(QStringLiteral("rechnung"))->nummer, "NR-2");
        QVERIFY(!u.nachtraege.at(0).lebender(QStringLiteral("angebot")));
        // The entry gives neither a label nor a level, so both values are defaults.
        QCOMPARE(u.nachtraege.at(0).standLabel, "Entwurf");
        QCOMPARE(u.nachtraege.at(0).stufe, "leise");
        // Amounts may arrive as text with a decimal comma: '1000,50' is read as 1000.5.
        QCOMPARE(u.ueberblick.original.netto, 1000.5);
        QCOMPARE(u.ueberblick.gesamt.brutto, 2380.0);
        QCOMPARE(u.gesamt.nochNichtBerechnet, 50.0);
        QVERIFY(u.darf.anlegen);
        QCOMPARE(u.darf.grund, QStringLiteral("Erst festschreiben"));
        QCOMPARE(u.bezugWahl.size(), 1);
        QCOMPARE(u.bezugWahl.at(0).id, 31);
        // A null that is present means false. Only a missing key leaves the value unset, and
        // uebersichtLeer() checks that side.
        QCOMPARE(u.lage.sichtbar, std::optional<bool>(false));
        QCOMPARE(u.lage.zahl, 2);
        QVERIFY(u.lage.achtung);
    }

    void uebersichtLeer()
    {
        const NachtragUebersicht u = NachtragUebersicht::fromJson(hochkommaJson("{'lage':{}}"));
        QVERIFY(u.nachtraege.isEmpty());
        QVERIFY(u.offene().isEmpty());
        QVERIFY(!u.lage.sichtbar);
        QVERIFY(!u.darf.anlegen);
        // An entry that is an object but has no id is not skipped like the bare text in
        // uebersicht(): reading the whole overview fails, and the message names the field and the
        // value found.
        QCOMPARE(formatFehlerVon([] { NachtragUebersicht::fromJson(hochkommaJson("{'nachtraege':[{'nr':1}]}")); }),
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void detail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("anzeige");
        // An empty title at the top gives way to the one in 'kopf', and the status is taken from
        // there too.
        QTest::newRow("Titel im Kopf, leerer oben") << QByteArray("{'id':7,'nr':2,'titel':'','kopf':{'title':'Aufbau','status':'verworfen'}}")
                                                    << "Aufbau" << "verworfen" << "Nachtrag 2 · Aufbau";
        // The status counts only inside 'kopf', so the one at the top is ignored and the default
        // "offen" stays. The title keeps its two blanks, yet anzeige() treats it as no title and
        // drops the separator.
        QTest::newRow("Status oben zählt nicht") << QByteArray("{'id':7,'nr':2,'status':'verworfen','titel':'  '}")
                                                 << "  " << "offen" << "Nachtrag 2";
    }
    void detail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, titel);
        QFETCH(QString, status);
        QFETCH(QString, anzeige);
        const NachtragDetail d = NachtragDetail::fromJson(hochkommaJson(json));
        QCOMPARE(d.titel, titel);
        QCOMPARE(d.status, status);
        QCOMPARE(d.anzeige(), anzeige);
        QCOMPARE(d.verworfen(), status == "verworfen");
    }

    // Uses the second spelling of many keys, such as project_id, nummer, notes, net, vat and
    // gross, to show that they fill the same fields.
    void detailVoll()
    {
        const NachtragDetail d = NachtragDetail::fromJson(hochkommaJson(
            "{'id':7,'project_id':42,'nummer':2,'kopf':{'notes':'intern'},'bezug':{'id':31,'number':'RE-2026-031'},"
            "'stand':'rechnung_raus','stand_label':'Rechnung raus','stufe':'info',"
            "'naechster_schritt':{'art':'zahlung'},'hinweise':['Kein Nachtragsangebot',5],"
            "'angebot':{'id':40,'number':'NA-4','accepted_at':'2026-03-01'},'rechnung':{'id':'41','number':'NR-5'},"
            "'anzahl_positionen':'3','rechte':{'bearbeiten':true},'summen':{'net':100,'vat_rate':19,'vat':19,'gross':119,"
            "'tax_note':'Steuerschuldnerschaft'},'belege':[{'id':40,'art':'angebot','nummer':'NA-4','status':'angenommen'}],"
            "'gesperrt':{'aktiv':'1','grund':'Rechnung NR-5 festgeschrieben'},"
            "'bezug_text':{'rechnung':'Zur Rechnung RE-2026-031'},'heute':'2026-03-04','sprachen':{'de':'Deutsch','en':'English'}}"));
        QCOMPARE(d.projektId, 42);
        QCOMPARE(d.name, "Nachtrag 2");
        QCOMPARE(d.notiz, QStringLiteral("intern"));
        QCOMPARE(d.bezugNummer, QStringLiteral("RE-2026-031"));
        // The step has only an 'art', which then serves as its label.
        QCOMPARE(d.naechsterSchritt->label, "zahlung");
        // The number 5 among the hints is turned into text instead of being dropped.
        QCOMPARE(d.hinweise, (QStringList{"Kein Nachtragsangebot", "5"}));
        // The offer has no status here; the date in accepted_at is enough to count as accepted.
        // The invoice below has neither and does not.
        QVERIFY(d.angebot->angenommen());
        QCOMPARE(d.rechnung->id, 41);
        QVERIFY(!d.rechnung->angenommen());
        QCOMPARE(d.anzahlPositionen, 3);
        QVERIFY(d.rechte.bearbeiten);
        // A right that the answer does not mention is not granted.
        QVERIFY(!d.rechte.festschreiben);
        QCOMPARE(d.summen.netto, 100.0);
        QCOMPARE(d.summen.steuer, 19.0);
        QCOMPARE(d.summen.brutto, 119.0);
        QVERIFY(d.hatBeleg());
        QVERIFY(d.gesperrt.aktiv);
        // The answer has a reference text for the invoice only, so the one for the offer stays
        // unset.
        QVERIFY(!d.bezugTextAngebot);
        QCOMPARE(d.heute, QStringLiteral("2026-03-04"));
        QCOMPARE(d.sprachen, (QStringList{"de", "en"}));
    }

    // Languages come as a map, whose keys are the codes, or as a plain list. An empty list is
    // treated like a missing key and yields all three codes, so there is always something to
    // choose.
    void sprachen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("Karte") << QByteArray("{'sprachen':{'de':1,'en':2}}") << QStringList{"de", "en"};
        QTest::newRow("Liste") << QByteArray("{'sprachen':['en','fr']}") << QStringList{"en", "fr"};
        QTest::newRow("leer") << QByteArray("{'sprachen':[]}") << QStringList{"de", "en", "fr"};
        QTest::newRow("fehlt") << QByteArray("{}") << QStringList{"de", "en", "fr"};
    }
    void sprachen()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, codes);
        QCOMPARE(nachtrag::sprachen(hochkommaJson(json)["sprachen"]), codes);
    }

    void kleineLeser()
    {
        // A next step without 'art' is no step, and neither is a list where an object is expected.
        QVERIFY(!NaechsterSchritt::ausJson(hochkommaJson("{'label':'x'}")));
        QVERIFY(!NaechsterSchritt::ausJson(hochkommaJson("['angebot']")));
        // For a document in short form a missing id only means there is no document, whereas a row
        // of the overview fails without one.
        QVERIFY(!BelegKurz::ausJson(hochkommaJson("{'number':'A'}")));
        QVERIFY(!Sperre::fromJson(JsonWert()).aktiv);
        QCOMPARE(NachtragBelegErgebnis::fromJson(hochkommaJson("{}")).meldung, "Dokument festgeschrieben.");
        QCOMPARE(nachtrag::belegStatusText(QStringLiteral("final")), "festgeschrieben");
        // A status without a text of its own is shown as it came.
        QCOMPARE(nachtrag::belegStatusText(QStringLiteral("gemahnt")), "gemahnt");
        QVERIFY(!NachtragLage::fromJson(hochkommaJson("{}")).sichtbar);
        QCOMPARE(NachtragLage::fromJson(hochkommaJson("{'sichtbar':null}")).sichtbar, std::optional<bool>(false));
    }
};

QUORVEL_TEST(NachtragModelleTest)
#include "test_nachtrag_modelle.moc"
