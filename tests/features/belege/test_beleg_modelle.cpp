/*
 * Checks how JSON answers become document models: defaults for missing keys, lenient reading of
 * numbers and flags, failure on a missing id, and the values derived from them such as file names,
 * permissions, deadlines and labels. Each model is built by its fromJson from text that
 * hochkommaJson accepts with single quotes, and its fields are then compared. The date rules need
 * no model; those that depend on today run under a FakeUhr so that the result does not change with
 * the real date.
 */
#include "core/formatfehler.h"
#include "features/belege/models/beleg.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

using namespace quorvel;
using namespace quorvel::test;

using Sprachen = QList<std::pair<QString, QString>>;

// Slots ending in _data fill the table for the slot without that ending, which runs once per row.
// Column names and types must agree with the QFETCH calls there.
class BelegModelleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void belegMitVorgaben()
    {
        const Beleg b = Beleg::fromJson(hochkommaJson("{'id':1,'type':'rechnung'}"));
        // Without type_label the raw type serves as label.
        QCOMPARE(b.typeLabel, "rechnung");
        QCOMPARE(b.sprache, "de");
        QCOMPARE(b.sprachName(), "Deutsch");
        QVERIFY(!b.spracheZeigen());
        QVERIFY(!b.link);
        QVERIFY(!b.eRechnung);
        // The name is built from type and number; with no number nothing follows the underscore.
        QCOMPARE(b.pdfDatei(), "Rechnung_.pdf");
        QCOMPARE(b.totalGross, 0.0);

        // The id has no default, so its absence raises a format error. Only the start of the
        // message is compared, because more text follows the colon.
        QVERIFY(formatFehlerVon([] { Beleg::fromJson(hochkommaJson("{'type':'rechnung'}")); }).startsWith(QStringLiteral("Feld \"id\" fehlt oder ist keine Zahl: ")));
        QVERIFY(formatFehlerVon([] { BelegZeile::fromJson(hochkommaJson("{'number':'A-1'}")); }).startsWith(QStringLiteral("Feld \"id\" fehlt oder ist keine Zahl: ")));
    }

    void belegVoll()
    {
        // The values come in loose forms on purpose: the id as text, the net total with a decimal
        // comma, and rights as 1, true or '1'.
        const Beleg b = Beleg::fromJson(hochkommaJson(
            "{'id':'7','project_id':42,'type':'angebot','type_label':'Angebot','number':'AN-7','status':'versendet',"
            "'sprache':'it','tax_mode':'normal','total_net':'1000,50','sent_at':'2024-03-05 14:07:00',"
            "'lines':[5,{'line_type':'group','name':'Ton','quantity':'2,5','price_mode':'flat'}],"
            "'projekt':{'number':'P-2026-014'},'link':{},'e_rechnung':{'format':'zugferd','fehlt':['USt-ID',3]},"
            "'rechte':{'senden':1,'anlegen':true,'projekt_bearbeiten':'1'},'xml_name':null}"));
        QCOMPARE(b.id, 7);
        QCOMPARE(b.projectId, 42);
        QCOMPARE(b.sprache, "it");
        // A language without a known name is shown by its code.
        QCOMPARE(b.sprachName(), "it");
        QVERIFY(b.spracheZeigen());
        QCOMPARE(b.taxModeLabel, "normal");
        QCOMPARE(b.totalNet, 1000.5);
        // The 5 is no object, yet it is not dropped. It becomes a line with defaults (type item,
        // quantity 0, factor 1), so the group keeps its index 1.
        QCOMPARE(b.lines.size(), 2);
        QCOMPARE(b.lines.at(0).lineType, "item");
        QCOMPARE(b.lines.at(0).name, "");
        QCOMPARE(b.lines.at(0).quantity, Menge(0));
        QCOMPARE(b.lines.at(0).factor, 1.0);
        QVERIFY(!b.lines.at(0).ohneTage());
        QCOMPARE(b.lines.at(1).quantity, Menge::mitKomma(2.5));
        QVERIFY(b.lines.at(1).ohneTage());
        QCOMPARE(b.projektNummer, QStringLiteral("P-2026-014"));
        // An empty object still yields a link, just one that is not vorhanden. The value false, as
        // in ohneLink below, yields no link at all.
        QVERIFY(b.link);
        QVERIFY(!b.link->vorhanden);
        // The number 3 in the list is turned into text instead of being skipped.
        QCOMPARE(b.eRechnung->fehlt, (QStringList{"USt-ID", "3"}));
        QVERIFY(b.alsGrundlage());
        // Sent: no deletion whatever the rights.
        QVERIFY(!b.loeschbar());
        // The right to send is there, but this document is not cancelled; the cancelled invoice
        // further down passes the same check.
        QVERIFY(!b.stornoSendbar());
        // As xml_name is null the name is built here, and it begins with rechnung although this
        // document is an offer.
        QVERIFY(b.xmlDatei().startsWith(u"rechnung_"));
        QCOMPARE(b.xmlDatei(), "rechnung_AN-7.xml");

        const Beleg ohneLink = Beleg::fromJson(hochkommaJson("{'id':1,'link':false,'rechte':{'anlegen':true}}"));
        QVERIFY(!ohneLink.link);
        // The same right as above, but without the status that ruled deletion out.
        QVERIFY(ohneLink.loeschbar());
        const Beleg storno = Beleg::fromJson(
            hochkommaJson("{'id':1,'type':'rechnung','status':'storniert','rechte':{'senden':true}}"));
        QVERIFY(storno.stornoSendbar());
    }

    void belegZeile()
    {
        const BelegZeile voll = BelegZeile::fromJson(hochkommaJson(
            "{'id':'7','project_id':12,'type':'angebot','type_label':'Angebot','number':'A-2026-004','status':'angenommen',"
            "'doc_date':'2026-02-01','total_gross':'1.190,00','total_net':1000,'nachtrag_nr':2,'vermerk':'Alternative',"
            "'accepted_at':'2026-02-03 10:00:00','valid_until':'2026-03-05','abgelaufen':'1'}"));
        QCOMPARE(voll.id, 7);
        QCOMPARE(voll.typeLabel, "Angebot");
        QCOMPARE(voll.totalNet, 1000.0);
        QCOMPARE(voll.nachtragNr, 2);
        QVERIFY(voll.abgelaufen);
        // The number 2 is enough to make it an addendum, even though the remark says something
        // else.
        QVERIFY(voll.istNachtrag());

        const BelegZeile knapp = BelegZeile::fromJson(hochkommaJson("{'id':8,'type':'rechnung'}"));
        QCOMPARE(knapp.typeLabel, "rechnung");
        // A missing net total stays unset in a list row and does not turn into 0, so the two cases
        // remain distinguishable.
        QVERIFY(!knapp.totalNet);
        QVERIFY(!knapp.istNachtrag());
        // Without a number the remark decides.
        QVERIFY(BelegZeile::fromJson(hochkommaJson("{'id':8,'vermerk':'Nachtrag 1'}")).istNachtrag());
        QVERIFY(!BelegZeile::fromJson(hochkommaJson("{'id':8,'vermerk':''}")).istNachtrag());
    }

    void listeMitVorgaben()
    {
        // An empty list of kinds is treated like a missing one and replaced by the five built-in
        // kinds.
        const BelegListe leer = BelegListe::fromJson(hochkommaJson("{'arten':[]}"));
        QCOMPARE(leer.arten.size(), 5);
        QCOMPARE(leer.arten.at(1).text, "Auftragsbestätigung");
        QCOMPARE(leer.statusFilter, (QStringList{"entwurf", "final", "versendet", "bezahlt", "storniert"}));

        // Lists sent by the server replace the defaults. The 'x' is no object but keeps its place
        // as an entry with an empty wert.
        const BelegListe eigen = BelegListe::fromJson(
            hochkommaJson("{'belege':[{'id':1}],'arten':[{'wert':'rechnung','text':'Rechnung'},'x'],'status_filter':['final']}"));
        QCOMPARE(eigen.belege.size(), 1);
        QCOMPARE(eigen.arten.size(), 2);
        QCOMPARE(eigen.arten.at(1).wert, "");
        QCOMPARE(eigen.statusFilter, QStringList{"final"});
        // A document that is no object fails the whole answer.
        QVERIFY_THROWS_EXCEPTION(FormatFehler, BelegListe::fromJson(hochkommaJson("{'belege':[{'id':1},'x']}")));
    }

    void projektBelege_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<Sprachen>("wahl");
        QTest::addColumn<int>("tage");
        const Sprachen alle{{"de", "Deutsch"}, {"en", "English"}, {"fr", "Français"}};
        QTest::newRow("nichts") << QByteArray("{}") << "de" << alle << 14;
        // The built-in names win over the ones sent, so Dt. becomes Deutsch. The default en is not
        // among the languages offered, and de takes its place.
        QTest::newRow("de und fr, Vorgabe en")
            << QByteArray("{'sprachen':{'de':'Dt.','fr':'Frz.'},'sprache':'en','angebot_gueltig_tage':'30'}") << "de"
            << Sprachen{{"de", "Deutsch"}, {"fr", "Français"}} << 30;
        // Here the unknown language is itself on offer, so it stays the default and its code
        // serves as its name. A validity of 0 days falls back to 14.
        QTest::newRow("unbekannte Sprache") << QByteArray("{'sprachen':{'fr':'x','it':'y'},'sprache':'it','angebot_gueltig_tage':0}")
                                            << "it" << Sprachen{{"fr", "Français"}, {"it", "it"}} << 14;
        // Only a positive number of days counts; otherwise the default of 14 applies.
        QTest::newRow("negative Tage") << QByteArray("{'angebot_gueltig_tage':-1}") << "de" << alle << 14;
        QTest::newRow("leere Tage") << QByteArray("{'angebot_gueltig_tage':''}") << "de" << alle << 14;
    }
    void projektBelege()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, sprache);
        QFETCH(Sprachen, wahl);
        QFETCH(int, tage);
        const ProjektBelege p = ProjektBelege::fromJson(hochkommaJson(json));
        QCOMPARE(p.sprache, sprache);
        QCOMPARE(p.sprachwahl(), wahl);
        QCOMPARE(p.angebotGueltigTage, tage);
        // No row sends kinds or the right to create, so both must show their defaults throughout.
        QCOMPARE(p.arten.size(), 5);
        QVERIFY(!p.darfAnlegen);
    }

    void projektBelegeBezug()
    {
        const ProjektBelege p = ProjektBelege::fromJson(
            hochkommaJson("{'belege':[{'id':3}],'bezug':[{'id':'9','text':'AN-9'},7],'heute':'2024-03-01','darf_anlegen':1}"));
        QCOMPARE(p.belege.size(), 1);
        QCOMPARE(p.bezug.size(), 2);
        QCOMPARE(p.bezug.at(0).id, 9);
        // The 7 is no object and becomes an entry with id 0. A reference may be malformed in this
        // way, whereas a document in belege may not.
        QCOMPARE(p.bezug.at(1).id, 0);
        QCOMPARE(p.bezug.at(1).text, "");
        QCOMPARE(p.heute, QStringLiteral("2024-03-01"));
        QVERIFY(p.darfAnlegen);
    }

    void ergebnis()
    {
        // An empty array stands for no document and must not raise the error about the missing id.
        const BelegErgebnis ohne = BelegErgebnis::fromJson(hochkommaJson("{'beleg':[]}"));
        QVERIFY(!ohne.beleg);
        QCOMPARE(ohne.meldung, "");
        QVERIFY(!ohne.projektId);
        const BelegErgebnis mit =
            BelegErgebnis::fromJson(hochkommaJson("{'meldung':'Festgeschrieben.','beleg':{'id':4},'projekt_id':'42'}"));
        QCOMPARE(mit.beleg->id, 4);
        QCOMPARE(mit.projektId, 42);
    }

    void dateinamen()
    {
        QCOMPARE(beleg::belegDateiname("", "17"), "Dokument_17.pdf");
        QCOMPARE(beleg::belegDateiname("rechnung", "17"), "Rechnung_17.pdf");
    }

    void standardFrist_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("tage");
        QTest::addColumn<QString>("frist");
        // One day after 31 January has to roll over into the next month.
        QTest::newRow("Monatsende, 1 Tag") << "2024-01-31" << 1 << "2024-02-01";
        QTest::newRow("0 Tage zählen als 1") << "2024-01-31" << 0 << "2024-02-01";
        QTest::newRow("14 Tage") << "2024-03-01" << 14 << "2024-03-15";
        QTest::newRow("unlesbar") << "31.01.2024" << 1 << "";
    }
    void standardFrist()
    {
        QFETCH(QString, datum);
        QFETCH(int, tage);
        QFETCH(QString, frist);
        // An unreadable date gives no deadline; value_or turns that into an empty text so that one
        // column can hold both outcomes.
        QCOMPARE(beleg::angebotStandardFrist(datum, tage).value_or(QString()), frist);
    }

    void gueltigBis_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("problem");
        // 2024 is a leap year, so the day before 1 March is 29 February.
        QTest::newRow("Tag davor") << "2024-03-01" << "2024-02-29" << "«Gültig bis» liegt vor dem Dokumentdatum.";
        QTest::newRow("selber Tag") << "2024-03-01" << "2024-03-01" << "";
        // From 1 March 2024 to 1 March 2026 is 365 + 365 = 730 days, as the leap day lies before
        // the start. This is the last date accepted; one day later is refused.
        QTest::newRow("730 Tage") << "2024-03-01" << "2026-03-01" << "";
        QTest::newRow("731 Tage") << "2024-03-01" << "2026-03-02"
                                  << "«Gültig bis» liegt mehr als zwei Jahre nach dem Dokumentdatum.";
        // Dates are read in ISO form only.
        QTest::newRow("deutsch geschrieben") << "2024-03-01" << "01.03.2024" << "«Gültig bis» ist kein gültiges Datum.";
        QTest::newRow("leer") << "2024-03-01" << "" << "";
        // Without a document date today counts (the fake clock stands on 2026-03-02).
        QTest::newRow("ohne Datum, gestern") << "" << "2026-03-01" << "«Gültig bis» liegt vor dem Dokumentdatum.";
        QTest::newRow("ohne Datum, heute") << "" << "2026-03-02" << "";
    }
    void gueltigBis()
    {
        QFETCH(QString, datum);
        QFETCH(QString, bis);
        QFETCH(QString, problem);
        FakeUhr uhr(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
        // An empty column stands for a missing document date, which callers pass as nullopt.
        const std::optional<QString> d = datum.isEmpty() ? std::nullopt : std::optional<QString>(datum);
        QCOMPARE(beleg::gueltigBisProblem(d, bis).value_or(QString()), problem);
    }

    // Without a document date the local date stands in.
    void gueltigBisAmOrtstag_data() { ortsTageZeilen(); }
    void gueltigBisAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // Zone and clock must both be set before the check, since together they determine which
        // day is today.
        const Zeitzone ort(zone.constData());
        FakeUhr uhr(jetzt);
        // The two checks enclose the local day. If the UTC day were used and lagged behind,
        // yesterday would pass the first check; if it were ahead, today would fail the second.
        QCOMPARE(beleg::gueltigBisProblem(std::nullopt, heute.addDays(-1).toString(Qt::ISODate)).value_or(QString()),
                 "«Gültig bis» liegt vor dem Dokumentdatum.");
        QCOMPARE(beleg::gueltigBisProblem(std::nullopt, heute.toString(Qt::ISODate)).value_or(QString()), "");
    }

    void versandformular()
    {
        const beleg::Versandformular f = beleg::Versandformular::fromJson(hochkommaJson(
            "{'beleg':{'id':5,'type':'rechnung','number':'RE-1'},'to':'kunde@x.de','vorgabe':{'an':[]},"
            "'adressen':[{'mail':'a@x.de'},{'name':'Ohne'}],'signatur':{'aktiv':1,'text':'Gruss  \\n'}}"));
        QCOMPARE(f.id, 5);
        // With no recipient in vorgabe.an the address from to is used. In mitVorgabe below, the
        // first entry of an takes precedence over to.
        QCOMPARE(f.vorgabe, "kunde@x.de");
        QCOMPARE(f.grenze, 10);
        QVERIFY(!f.kannCc);
        QCOMPARE(f.artName(), "Rechnung");
        QVERIFY(f.geheAnRechnungsadresse());
        // An address without mail stays in the selection but cannot be chosen.
        QCOMPARE(f.auswahl().size(), 2);
        QVERIFY(f.auswahl().at(0).waehlbar);
        QVERIFY(!f.auswahl().at(1).waehlbar);
        QCOMPARE(f.knopfLabel, "Angebot annehmen");
        // Trailing blanks and the line break are removed from the signature.
        QCOMPARE(f.signaturText, "Gruss");
        QVERIFY(!f.link);

        const beleg::Versandformular mitVorgabe = beleg::Versandformular::fromJson(hochkommaJson(
            "{'beleg':{'id':5},'to':'kunde@x.de','vorgabe':{'an':['chef@x.de','b@x.de']},'vorschlaege':[{'mail':'c@x.de'}],"
            "'adressen':[{'mail':'a@x.de'}],'grenze':3,'kann_cc':true,'link':'https://x.de/a/1'}"));
        QCOMPARE(mitVorgabe.vorgabe, "chef@x.de");
        // Suggestions come before the ordinary addresses in the selection.
        QCOMPARE(mitVorgabe.auswahl().first().mail, "c@x.de");
        QCOMPARE(mitVorgabe.grenze, 3);
        QCOMPARE(mitVorgabe.artName(), "Dokument");
        QCOMPARE(mitVorgabe.link, QStringLiteral("https://x.de/a/1"));

        // The message gives the whole path, beleg.id, so a nested id can be told apart from a
        // top-level one.
        QVERIFY(formatFehlerVon([] { beleg::Versandformular::fromJson(hochkommaJson("{'beleg':{}}")); }).startsWith(QStringLiteral("Feld \"beleg.id\" fehlt oder ist keine ")));
    }

    // The source decides which fields make up the label. A second part is joined with a middle
    // dot, and when it is missing the dot goes too; an unknown source shows the mail address.
    void beschriftung_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ansprechpartner mit Person")
            << QByteArray("{'quelle':'ansprechpartner','herkunft':'Ansprechpartner','person':'Eva Roth'}")
            << "Ansprechpartner · Eva Roth";
        QTest::newRow("Ansprechpartner ohne Person")
            << QByteArray("{'quelle':'ansprechpartner','herkunft':'Ansprechpartner'}") << "Ansprechpartner";
        QTest::newRow("Kontakt mit Position")
            << QByteArray("{'quelle':'kontakt','name':'E. Roth','position':'Einkauf'}") << "E. Roth · Einkauf";
        QTest::newRow("Rechnungsadresse") << QByteArray("{'quelle':'rechnungsadresse','name':'Firma'}") << "Firma";
        QTest::newRow("sonst Adresse") << QByteArray("{'quelle':'x','mail':'a@b.de'}") << "a@b.de";
    }
    void beschriftung()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(beleg::Adresse::fromJson(hochkommaJson(json)).beschriftung(), text);
    }

    void vorlage()
    {
        const beleg::Vorlage v = beleg::Vorlage::fromJson(hochkommaJson("{'id':2,'name':'Standard','allgemein':true}"));
        // A general template gets a suffix after its name, which sets it apart in a list.
        QCOMPARE(v.anzeige(), "Standard (allgemein)");
    }
};

QUORVEL_TEST(BelegModelleTest)
#include "test_beleg_modelle.moc"
