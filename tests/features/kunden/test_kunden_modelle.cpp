/*
 * Checks how the customer models read the server's JSON and how the form values are made from them
 * and sent back, without server or widgets. KundeTest covers the reading, which is lenient:
 * numbers may come as text and missing values get defaults, but a customer without a usable id
 * throws. KundeFelderTest builds on such records: KundeFelder comes from a Kunde or from neu(), is
 * changed by key or flag, and is turned into the request body by nutzlast(). Inputs are written
 * with single quotes and pass through hochkommaJson() first.
 */
#include "features/kunden/models/kunde.h"
#include "features/kunden/models/kundefelder.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;

namespace {

// Throws when the id is missing or unreadable, so a record in these tests needs an 'id' unless the
// error itself is wanted.
Kunde kunde(const QByteArray &text)
{
    return Kunde::fromJson(test::hochkommaJson(text));
}

// Keeps the order in which the object yields its keys, so comparing two such lists checks the
// order of the keys as well.
QStringList schluesselVon(const JsonObjekt &objekt)
{
    QStringList liste;
    for (const auto &[schluessel, wert] : objekt)
        liste.append(schluessel);
    return liste;
}

// Read from the table in KundeFelder, so the expected keys follow a change there. The number of
// them is pinned separately, in setzeNurDieZwanzig().
QStringList zwanzigSchluessel()
{
    QStringList liste;
    for (QStringView s : KundeFelder::schluessel)
        liste.append(s.toString());
    return liste;
}

} // namespace

class KundeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anschrift_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("anschrift");
        QTest::addColumn<QString>("ort");
        // A missing place keeps its line when street and country surround it, hence the two line
        // breaks in a row.
        QTest::newRow("Straße und Land") << QByteArray("{'id':1,'street':'Hafenstr. 4','country':'Deutschland'}")
                                         << "Hafenstr. 4\n\nDeutschland" << "";
        // With nothing around the place no empty lines are left at the start or the end.
        QTest::newRow("nur Ort") << QByteArray("{'id':1,'city':'Bonn'}") << "Bonn" << "Bonn";
        // Blanks around the zip are dropped, and without a city none is added behind it.
        QTest::newRow("nur PLZ") << QByteArray("{'id':1,'zip':' 53111 '}") << "53111" << "53111";
        QTest::newRow("alles") << QByteArray("{'id':1,'address_extra':'c/o Bühne','street':'Markt 1','zip':'53111','city':'Bonn','country':'DE'}")
                               << "c/o Bühne\nMarkt 1\n53111 Bonn\nDE" << "53111 Bonn";
        // An extra line of blanks counts as empty and is left out altogether, unlike the empty
        // place line in the first row.
        QTest::newRow("leerer Zusatz") << QByteArray("{'id':1,'address_extra':'  ','street':'Markt 1','city':'Bonn'}")
                                       << "Markt 1\nBonn" << "Bonn";
        QTest::newRow("nichts") << QByteArray("{'id':1}") << "" << "";
    }
    void anschrift()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, anschrift);
        QFETCH(QString, ort);
        const Kunde k = kunde(json);
        QCOMPARE(k.anschrift(), anschrift);
        QCOMPARE(k.ortZeile(), ort);
    }

    void werteUndVorgaben_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<bool>("lieferant");
        QTest::addColumn<double>("rabatt");
        // Qt Test wants the exact type of the column, both in the rows and in QTEST, which is why
        // the rows write qint64(0) and not a plain 0.
        QTest::addColumn<qint64>("projekte");
        QTest::addColumn<QString>("sprache");
        // A missing "is_active" means not active. KundeFelder::neu() starts the other way round,
        // with an active customer.
        QTest::newRow("leer") << QByteArray("{'id':1}") << false << false << 0.0 << qint64(0) << "de";
        // Everything as text: "7,5" with a comma becomes 7.5, "nein" is not true, and the language
        // loses its blanks.
        QTest::newRow("Texte vom Server") << QByteArray("{'id':'4','is_active':'1','is_supplier':'nein','discount_percent':'7,5','project_count':'3','language':' en '}")
                                         << true << false << 7.5 << qint64(3) << "en";
        // A count sent as 2.0 is taken as 2, and an empty language falls back to "de" just like a
        // missing one.
        QTest::newRow("Zahlen") << QByteArray("{'id':4,'is_active':1,'is_supplier':true,'discount_percent':12.34,'project_count':2.0,'language':''}")
                                << true << true << 12.34 << qint64(2) << "de";
        // Null and unreadable values end in the same defaults as missing ones and do not fail the
        // record.
        QTest::newRow("unlesbar") << QByteArray("{'id':4,'is_active':null,'discount_percent':'viel','project_count':'?'}")
                                  << false << false << 0.0 << qint64(0) << "de";
    }
    void werteUndVorgaben()
    {
        QFETCH(QByteArray, json);
        const Kunde k = kunde(json);
        QTEST(k.aktiv(), "aktiv");
        QTEST(k.lieferant(), "lieferant");
        QTEST(k.rabatt(), "rabatt");
        QTEST(k.projekte(), "projekte");
        QTEST(k.sprache(), "sprache");
    }

    void texteGetrimmt()
    {
        const Kunde k = kunde("{'id':9,'company':'  Messe Nordhafen GmbH ','number':12004,'email':null,'tax_mode':' inland '}");
        QCOMPARE(k.id, 9);
        QCOMPARE(k.firma(), "Messe Nordhafen GmbH");
        // Sent as a JSON number and read as text, without a decimal part.
        QCOMPARE(k.nummer(), "12004");
        // A null value and an unknown key both read as an empty text through t(), so it cannot
        // tell them apart.
        QCOMPARE(k.t("email"), "");
        QCOMPARE(k.t("gibt es nicht"), "");
        QCOMPARE(k.steuerart(), "inland");
        // The whole object stays, also keys this class does not know.
        QCOMPARE(k.roh["email"], JsonWert());
        // The key is still there with its null value. privat() relies on that difference between
        // null and missing.
        QVERIFY(k.roh.enthaelt("email"));
    }

    void privatNurWennGemeldet_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("privat"); // -1: none
        // No key means that nothing is known, while null in the next row already means "not
        // private". The form needs the difference, since it sends "is_private" just when a value
        // is known.
        QTest::newRow("fehlt") << QByteArray("{'id':1}") << -1;
        QTest::newRow("null") << QByteArray("{'id':1,'is_private':null}") << 0;
        QTest::newRow("0") << QByteArray("{'id':1,'is_private':'0'}") << 0;
        QTest::newRow("1") << QByteArray("{'id':1,'is_private':1}") << 1;
    }
    void privatNurWennGemeldet()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, privat);
        const std::optional<bool> p = kunde(json).privat();
        // Folds the optional into one number for the data table: empty becomes -1, false 0 and
        // true 1.
        QCOMPARE(p ? int(*p) : -1, privat);
    }

    void ohneIdScheitert_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fehler");
        // The message ends with the value that was found, which is null for a missing key and the
        // text itself in the next row. An id sent as the text '4' is accepted, see
        // werteUndVorgaben().
        QTest::newRow("fehlt") << QByteArray("{'company':'X'}") << "Feld \"id\" fehlt oder ist keine Zahl: null";
        QTest::newRow("Text") << QByteArray("{'id':'abc'}") << "Feld \"id\" fehlt oder ist keine Zahl: abc";
    }
    void ohneIdScheitert()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fehler);
        // The record is thrown away, as just the message of the exception matters here.
        QCOMPARE(test::formatFehlerVon([&] { kunde(json); }), fehler);
    }

    void kontakt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("nur Nachname") << QByteArray("{'last_name':'Berger'}") << "Berger";
        QTest::newRow("nur Vorname") << QByteArray("{'first_name':'Ina'}") << "Ina";
        // The blank stands between two names and is left out when one of them is missing.
        QTest::newRow("beide") << QByteArray("{'first_name':'Ina','last_name':'Berger'}") << "Ina Berger";
        QTest::newRow("keiner") << QByteArray("{}") << "";
    }
    void kontakt()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        QCOMPARE(KundenKontakt::fromJson(test::hochkommaJson(text)).name, name);
    }

    void detailMitListen()
    {
        // Three entries under 'kontakte', of which the plain text is skipped, so two contacts
        // remain and the one without an id moves up to index 1.
        const KundeDetail d = KundeDetail::fromJson(test::hochkommaJson(
            "{'kunde':{'id':5,'company':'Stadtwerke Lindenau'},"
            "'kontakte':[{'id':9,'first_name':'Ina','last_name':'Berger','email':'ib@example.org','is_primary':'1'},'kaputt',{'last_name':'Ott'}],"
            "'projekte':[{'id':3,'number':'P-3','name':'Sommerfest','status':'bestaetigt','reserve_start':'2026-06-01'}]}"));
        QCOMPARE(d.kunde.id, 5);
        QCOMPARE(d.kontakte.size(), 2);
        QCOMPARE(d.kontakte.at(0).id, 9);
        QVERIFY(d.kontakte.at(0).primary);
        QCOMPARE(d.kontakte.at(0).email, std::optional<QString>(QStringLiteral("ib@example.org")));
        // Missing contact and project values stay empty optionals, whereas the texts of a customer
        // become "".
        QCOMPARE(d.kontakte.at(0).phone, std::nullopt);
        // A contact may lack its id and gets 0, where a customer would throw.
        QCOMPARE(d.kontakte.at(1).id, 0);
        QVERIFY(!d.kontakte.at(1).primary);
        QCOMPARE(d.projekte.size(), 1);
        QCOMPARE(d.projekte.at(0).status, "bestaetigt");
        QCOMPARE(d.projekte.at(0).reserveStart, std::optional<QString>(QStringLiteral("2026-06-01")));
        QCOMPARE(d.projekte.at(0).reserveEnd, std::nullopt);

        const KundeDetail ohneListen = KundeDetail::fromJson(test::hochkommaJson("{'kunde':{'id':5}}"));
        QVERIFY(ohneListen.kontakte.isEmpty());
        QVERIFY(ohneListen.projekte.isEmpty());
        // Without a customer object the message is the same as for a customer without an id, so a
        // detail reply cannot do without it.
        QCOMPARE(test::formatFehlerVon([] { KundeDetail::fromJson(test::hochkommaJson("{'kontakte':[]}")); }),
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void seite()
    {
        // An empty reply is a valid page: no records, total 0, page 1 of 1.
        const KundenSeite leer = KundenSeite::fromJson(test::hochkommaJson("{}"));
        QVERIFY(leer.kunden.isEmpty());
        QCOMPARE(leer.gesamt, 0);
        QCOMPARE(leer.seite, 1);
        QCOMPARE(leer.seiten, 1);
        // The 7 is no object and is skipped, which leaves two customers. The total of 57 is taken
        // from the reply and not counted.
        const KundenSeite s = KundenSeite::fromJson(test::hochkommaJson("{'kunden':[{'id':1},7,{'id':2}],'gesamt':57,'seite':2,'seiten':3}"));
        QCOMPARE(s.kunden.size(), 2);
        QCOMPARE(s.kunden.at(1).id, 2);
        QCOMPARE(s.gesamt, 57);
        QCOMPARE(s.seite, 2);
        QCOMPARE(s.seiten, 3);
        // One record without an id fails the page.
        QCOMPARE(test::formatFehlerVon([] { KundenSeite::fromJson(test::hochkommaJson("{'kunden':[{'id':1},{'company':'X'}]}")); }),
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void loeschung()
    {
        const KundeLoeschung leer = KundeLoeschung::fromJson(test::hochkommaJson("{}"));
        QVERIFY(!leer.geloescht);
        QVERIFY(!leer.stillgelegt);
        QCOMPARE(leer.projekte, 0);
        // The customer was shut down and not deleted, with the number of projects sent as text.
        const KundeLoeschung still = KundeLoeschung::fromJson(test::hochkommaJson("{'geloescht':false,'stillgelegt':true,'projekte':'4'}"));
        QVERIFY(still.stillgelegt);
        QCOMPARE(still.projekte, 4);
    }
};
QUORVEL_TEST(KundeTest)

class KundeFelderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ausEinemSatz()
    {
        const KundeFelder f = KundeFelder::aus(kunde(
            "{'id':3,'company':' Kulturbüro Ahrweiler ','discount_percent':7.5,'einvoice_format':'','language':'',"
            "'tax_mode':' eu_reverse ','letterhead_id':4,'is_active':'1','is_supplier':0,'unbekannt':'x'}"));
        // Blanks at the ends are dropped when the record is read into the form.
        QCOMPARE(f["company"], "Kulturbüro Ahrweiler");
        // The discount becomes text with two decimals and a comma, 7.5 giving "7,50", whereas the
        // list shows one decimal.
        QCOMPARE(f["discount_percent"], "7,50");
        // Empty codes get the form's defaults, "pdf" here and "de" for the language.
        QCOMPARE(f["einvoice_format"], "pdf");
        QCOMPARE(f["language"], "de");
        QCOMPARE(f["tax_mode"], "eu_reverse");
        QCOMPARE(f["letterhead_id"], "4");
        QCOMPARE(f["street"], "");
        // The record does hold this key with the value 'x', but a key outside the table is not
        // taken over and reads as empty.
        QCOMPARE(f["unbekannt"], "");
        QVERIFY(f.aktiv);
        QVERIFY(!f.lieferant);
        // The record has no "is_private", and the form keeps that as unknown instead of turning it
        // into false.
        QCOMPARE(f.privat, std::nullopt);
    }

    void ausBehaeltGespeicherteCodes()
    {
        // The form narrows the choices; the start values keep what is stored.
        const KundeFelder f = KundeFelder::aus(kunde("{'id':3,'einvoice_format':'edifact','language':'nl','discount_percent':1234.5}"));
        QCOMPARE(f["einvoice_format"], "edifact");
        QCOMPARE(f["language"], "nl");
        // From 1000 on a dot parts the thousands, so 1234.5 is written as "1.234,50".
        QCOMPARE(f["discount_percent"], "1.234,50");
    }

    void neu_data()
    {
        QTest::addColumn<bool>("lieferant");
        QTest::newRow("Kunde") << false;
        QTest::newRow("Lieferant") << true;
    }
    void neu()
    {
        QFETCH(bool, lieferant);
        const KundeFelder f = KundeFelder::neu(lieferant);
        QCOMPARE(f["country"], "Deutschland");
        QCOMPARE(f["discount_percent"], "0,00");
        QCOMPARE(f["einvoice_format"], "pdf");
        QCOMPARE(f["language"], "de");
        QCOMPARE(f["tax_mode"], "");
        QCOMPARE(f["company"], "");
        QVERIFY(f.aktiv);
        QCOMPARE(f.lieferant, lieferant);
        // A new customer starts with a known "not private", so its body carries "is_private=0". A
        // record read without the key sends nothing.
        QCOMPARE(f.privat, std::optional<bool>(false));
    }

    void nutzlast_data()
    {
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<bool>("lieferant");
        QTest::addColumn<int>("privat"); // -1: none
        QTest::addColumn<QStringList>("flaggen");
        // Flags that are off leave "is_active" and "is_supplier" out of the body, they are not
        // sent as 0. "is_private" does go out as 0 when it is known to be false.
        QTest::newRow("aus, privat unbekannt") << false << false << -1 << QStringList();
        QTest::newRow("aus, privat nein") << false << false << 0 << QStringList({"is_private=0"});
        QTest::newRow("alles an") << true << true << 1 << QStringList({"is_active=1", "is_supplier=1", "is_private=1"});
    }
    void nutzlast()
    {
        QFETCH(bool, aktiv);
        QFETCH(bool, lieferant);
        QFETCH(int, privat);
        QFETCH(QStringList, flaggen);
        KundeFelder f = KundeFelder::neu(false);
        f.aktiv = aktiv;
        f.lieferant = lieferant;
        // Turns the number of the data table back into the optional, with -1 as empty.
        f.privat = privat < 0 ? std::nullopt : std::optional<bool>(privat == 1);
        f.setze(u"company", QStringLiteral("Bühnenbau Sauer OHG"));
        const JsonObjekt body = f.nutzlast();
        // The flags are appended behind the table's keys, in the order active, supplier, private,
        // and the body has to match that order.
        QStringList erwartet = zwanzigSchluessel();
        QStringList gesendet;
        for (const QString &flagge : flaggen) {
            const QString name = flagge.section(u'=', 0, 0);
            erwartet.append(name);
            gesendet.append(name + u'=' + body[name].toText());
        }
        // In the row without flags the loop above does not run, so it is this comparison that
        // shows no flag was sent.
        QCOMPARE(schluesselVon(body), erwartet);
        QCOMPARE(gesendet, flaggen);
        QCOMPARE(body["company"], JsonWert("Bühnenbau Sauer OHG"));
        // Empty texts are sent too, as "" and not left out.
        QCOMPARE(body["street"], JsonWert(""));
        QCOMPARE(body["country"], JsonWert("Deutschland"));
    }

    void setzeNurDieZwanzig()
    {
        KundeFelder f = KundeFelder::neu(false);
        f.setze(u"hacker", QStringLiteral("x"));
        // Reading any unknown key gives an empty text, so this alone would not show that the value
        // was refused. The size of the body does.
        QCOMPARE(f["hacker"], "");
        QCOMPARE(f.nutzlast().size(), 22); // the twenty, "is_active" and "is_private"
    }

    void gleichWie_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<bool>("gleich");
        QTest::newRow("nichts") << "" << true;
        // The two states lead to different bodies, "is_private=0" against no key at all, so they
        // have to count as a change.
        QTest::newRow("privat nein gegen unbekannt") << "privat" << false;
        QTest::newRow("aktiv") << "aktiv" << false;
        QTest::newRow("lieferant") << "lieferant" << false;
        QTest::newRow("ein Text") << "city" << false;
        QTest::newRow("letzter Schlüssel") << "letterhead_id" << false;
    }
    void gleichWie()
    {
        QFETCH(QString, aenderung);
        QFETCH(bool, gleich);
        const KundeFelder vorher = KundeFelder::neu(false);
        KundeFelder jetzt = vorher;
        // An empty name changes nothing, and a name that is no flag is used as a key and gets the
        // value "7", which neu() gives neither "city" nor "letterhead_id".
        if (aenderung == u"privat")
            jetzt.privat = std::nullopt;
        else if (aenderung == u"aktiv")
            jetzt.aktiv = false;
        else if (aenderung == u"lieferant")
            jetzt.lieferant = true;
        else if (!aenderung.isEmpty())
            jetzt.setze(aenderung, QStringLiteral("7"));
        QCOMPARE(jetzt.gleichWie(vorher), gleich);
        // Asked from both sides, as the result must not depend on which of the two is the older
        // state.
        QCOMPARE(vorher.gleichWie(jetzt), gleich);
    }

    void ausUndZurueckGleich()
    {
        // A record read into the form and compared with itself is unchanged.
        const Kunde k = kunde("{'id':3,'company':'Nord','discount_percent':'5','is_private':0}");
        QVERIFY(KundeFelder::aus(k).gleichWie(KundeFelder::aus(k)));
        QVERIFY(!KundeFelder::aus(k).gleichWie(KundeFelder::neu(false)));
    }
};
QUORVEL_TEST(KundeFelderTest)

#include "test_kunden_modelle.moc"
