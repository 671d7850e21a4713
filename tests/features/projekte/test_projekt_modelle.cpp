/*
 * Checks how server JSON becomes the project models, how the form's text fields are built from raw
 * data, and how an edited form shrinks to the keys that differ. Samples are JSON written with
 * single quotes: hochkommaJson turns them into a JsonWert, a model's fromJson or
 * ProjektFelder::aus reads it, and the test compares the outcome or, for broken input, the message
 * that formatFehlerVon returns. Much of it pins down odd input, such as numbers sent as text, zero
 * against absent, and list entries of the wrong kind. Tests that depend on today's date set a
 * FakeUhr before reading.
 */
#include "core/format.h"
#include "features/projekte/models/formularoptionen.h"
#include "features/projekte/models/projekt.h"
#include "features/projekte/models/projektfelder.h"
#include "features/projektseite/presentation/projekt_formular.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

#include <QtTest>

using namespace quorvel;
using quorvel::test::formatFehlerVon;

namespace {

// Keeps an absent number apart from zero in the comparisons: nullopt reads "(fehlt)", a stored 0
// reads "0". Falling back to 0 would make the two look alike.
QString optionalAlsText(const std::optional<qint64> &zahl)
{
    return zahl ? QString::number(*zahl) : QStringLiteral("(fehlt)");
}

// Does the same for a flag with three states. The outer condition asks whether there is a value,
// the inner *flag what it is; testing flag alone would report a stored false as true.
QString optionalAlsText(const std::optional<bool> &flag)
{
    return flag ? (*flag ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("(fehlt)");
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for its
// namesake, which then runs once per row. Name and type in QFETCH must match addColumn. String
// literals enter a row as QString, so values for a QByteArray column have to be wrapped.
class ProjektModellTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ortUndKurzinfo_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("kurzinfo");
        // An empty location counts as absent and the city steps in, so '' and 'Köln' end in "·
        // Köln".
        QTest::newRow("Ort aus location_city") << QByteArray("{'id':1,'number':'P-1','name':'Messe','status':'option',"
                                                           "'company':'Kunde GmbH','location':'','location_city':'Köln'}")
                                               << "P-1 · Messe" << "Option · Kunde GmbH · Köln";
        QTest::newRow("ohne Ort") << QByteArray("{'id':1,'number':'P-1','name':'Messe','status':'konzept','company':'K'}")
                                  << "P-1 · Messe" << "Konzept · K";
        // Without a number the title is the bare name, with no separator in front. With status,
        // customer and place all empty or absent, the short line becomes a dash instead of an
        // empty text.
        QTest::newRow("leer") << QByteArray("{'id':1,'name':'Messe','status':''}") << "Messe" << "–";
    }
    void ortUndKurzinfo()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, titel);
        QFETCH(QString, kurzinfo);
        const Projekt p = Projekt::fromJson(test::hochkommaJson(json.constData()));
        QCOMPARE(p.titel(), titel);
        QCOMPARE(p.kurzinfo(), kurzinfo);
    }

    // An id sent as text is accepted, '7' becoming 7. The source object stays reachable through
    // roh, which is how a key like order_reference can still be read, and a location that was not
    // sent stays unset.
    void projektBehaeltSeineRohdaten()
    {
        const Projekt p = Projekt::fromJson(test::hochkommaJson("{'id':'7','name':'X','order_reference':'PO-9'}"));
        QCOMPARE(p.id, 7);
        QCOMPARE(p.roh["order_reference"], JsonWert("PO-9"));
        QVERIFY(!p.location);
    }

    void ohneIdScheitertDasLesen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fehler");
        // The message ends with the value that was found: null for a missing key, the text itself
        // when it is not a number.
        QTest::newRow("Projekt ohne id") << QByteArray("{'name':'X'}") << "Feld \"id\" fehlt oder ist keine Zahl: null";
        QTest::newRow("Projekt mit Text-id") << QByteArray("{'id':'abc'}") << "Feld \"id\" fehlt oder ist keine Zahl: abc";
    }
    void ohneIdScheitertDasLesen()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fehler);
        QCOMPARE(test::formatFehlerVon([&] { Projekt::fromJson(test::hochkommaJson(json.constData())); }), fehler);
    }

    // A list in place of the detail object raises no error about its own shape. No project is
    // found in it, so the failure surfaces at the id, with the same message as for a project
    // without one.
    void detailOhneMapScheitertAnDerId()
    {
        QCOMPARE(test::formatFehlerVon([] { ProjektDetail::fromJson(test::hochkommaJson("[1,2]")); }),
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    // The JSON sends zeitplan_spaet as a count, but the model keeps only whether it is above zero.
    // The counts zeitplan and unterlagen stay optional instead, so that absent and 0 remain
    // different.
    void detailZaehler_data()
    {
        QTest::addColumn<QByteArray>("anzahl");
        QTest::addColumn<bool>("spaet");
        QTest::addColumn<QString>("zeitplan");
        QTest::addColumn<QString>("unterlagen");
        QTest::newRow("nur zeitplan_spaet 0") << QByteArray("{'zeitplan_spaet':0}") << false << "(fehlt)" << "(fehlt)";
        // A count sent as text works too: '2' turns the late flag on, while the schedule's own
        // count 4 passes through unchanged.
        QTest::newRow("zeitplan_spaet als Text 2") << QByteArray("{'zeitplan_spaet':'2','zeitplan':4}") << true << "4"
                                                  << "(fehlt)";
        // A zero that was sent must arrive as "0" and not as "(fehlt)".
        QTest::newRow("unterlagen 0") << QByteArray("{'unterlagen':0}") << false << "(fehlt)" << "0";
    }
    void detailZaehler()
    {
        QFETCH(QByteArray, anzahl);
        QFETCH(bool, spaet);
        QFETCH(QString, zeitplan);
        QFETCH(QString, unterlagen);
        const QByteArray json = "{'projekt':{'id':3},'anzahl':" + anzahl + "}";
        const ProjektDetail d = ProjektDetail::fromJson(test::hochkommaJson(json.constData()));
        QCOMPARE(d.zeitplanSpaet, spaet);
        QCOMPARE(optionalAlsText(d.zeitplan), zeitplan);
        QCOMPARE(optionalAlsText(d.unterlagen), unterlagen);
        // No row sends these two. They are plain numbers, so a missing count reads as 0 here
        // rather than as absent.
        QCOMPARE(d.positionen, 0);
        QCOMPARE(d.plaetzeOffen, 0);
    }

    // The visibility flag is true, false or unknown. Only a sichtbar key inside the object decides
    // it; 0 is a real false, and a missing key leaves the value unset.
    void detailNachberechnen_data()
    {
        QTest::addColumn<QByteArray>("nachberechnen");
        QTest::addColumn<QString>("sichtbar");
        QTest::newRow("leere Map") << QByteArray("{}") << "(fehlt)";
        QTest::newRow("sichtbar 0") << QByteArray("{'sichtbar':0}") << "false";
        QTest::newRow("sichtbar true") << QByteArray("{'sichtbar':true}") << "true";
        // A bare true in place of the object does not mean visible. It is treated like an empty
        // object and gives no error.
        QTest::newRow("keine Map") << QByteArray("true") << "(fehlt)";
    }
    void detailNachberechnen()
    {
        QFETCH(QByteArray, nachberechnen);
        QFETCH(QString, sichtbar);
        const QByteArray json = "{'projekt':{'id':3},'nachberechnen':" + nachberechnen + "}";
        QCOMPARE(optionalAlsText(ProjektDetail::fromJson(test::hochkommaJson(json.constData())).nachberechnenSichtbar), sichtbar);
    }

    void detailRohdatenUndAmpel()
    {
        const ProjektDetail d = ProjektDetail::fromJson(
            test::hochkommaJson("{'projekt':{'id':3},'kunde':{'company':'K'},'kontakte':[{'id':1},2,{'id':3}],"
                       "'anzahl':{'positionen':'12','belege':2,'plaetze':5,'plaetze_offen':1},"
                       "'ampel':{'punkte':[{'text':'Fehlt Technik','stufe':'err','ziel':'positionen'},"
                       "{'text':''},{'text':'Hinweis'}]}}"));
        QVERIFY(d.kunde);
        QCOMPARE((*d.kunde)["company"], JsonWert("K"));
        // The list holds three entries, but the bare 2 is not an object and is dropped without an
        // error.
        QCOMPARE(d.kontakte.size(), 2);
        // The side column was not sent and reads as empty, so callers need no separate case for
        // it.
        QVERIFY(d.seitenspalte.isEmpty());
        QCOMPARE(d.positionen, 12);
        QCOMPARE(d.belege, 2);
        QCOMPARE(d.plaetze, 5);
        QCOMPARE(d.plaetzeOffen, 1);
        // The sample gives the ampel no level of its own, so "ok" is the default. It is not worked
        // out from the points, since the first of them is "err".
        QCOMPARE(d.ampel.stufe, "ok");
        // Three points go in and two remain, because the one with an empty text is dropped. The
        // index therefore shifts: at(1) below is the third point of the JSON.
        QCOMPARE(d.ampel.punkte.size(), 2);
        QCOMPARE(d.ampel.punkte.at(0).stufe, "err");
        QCOMPARE(d.ampel.punkte.at(0).ziel, "positionen");
        // A point without a level falls back to "info", a different default from that of the ampel
        // itself.
        QCOMPARE(d.ampel.punkte.at(1).stufe, "info");
        QCOMPARE(d.ampel.punkte.at(1).text, "Hinweis");
        QVERIFY(!d.nachberechnenSichtbar);
    }

    void listenSeite_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<qint64>("seite");
        QTest::addColumn<qint64>("seiten");
        QTest::addColumn<qint64>("gesamt");
        // The casts are required, since the column is declared qint64 and Qt Test does not accept
        // a plain int for it. Keys that were not sent fall back to 1 page and a total of 0.
        QTest::newRow("Seite als Text") << QByteArray("{'projekte':[],'seite':'3'}") << 0 << qint64(3) << qint64(1)
                                        << qint64(0);
        // The text 'x' among the projects is skipped, which leaves 2, and 2.7 pages are cut to 2
        // rather than rounded to 3.
        QTest::newRow("Seiten 2.7") << QByteArray("{'projekte':[{'id':1},'x',{'id':2}],'seiten':2.7,'gesamt':2}") << 2
                                    << qint64(1) << qint64(2) << qint64(2);
        // Text with a leading blank is not taken as a number, so ' 4' gives the default page 1. In
        // the same way null gives 1 page and 'x' a total of 0. The project list itself may be
        // missing and then counts as empty.
        QTest::newRow("Seite mit Blank") << QByteArray("{'seite':' 4','seiten':null,'gesamt':'x'}") << 0 << qint64(1)
                                         << qint64(1) << qint64(0);
        // The model passes a negative page through unchanged. Raising it to 1 is done by the
        // filter's setSeite, not here.
        QTest::newRow("Seite -2 als Text") << QByteArray("{'seite':'-2'}") << 0 << qint64(-2) << qint64(1) << qint64(0);
    }
    void listenSeite()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, anzahl);
        QFETCH(qint64, seite);
        QFETCH(qint64, seiten);
        QFETCH(qint64, gesamt);
        const ProjekteSeite s = ProjekteSeite::fromJson(test::hochkommaJson(json.constData()));
        QCOMPARE(s.projekte.size(), anzahl);
        QCOMPARE(s.seite, seite);
        QCOMPARE(s.seiten, seiten);
        QCOMPARE(s.gesamt, gesamt);
    }

    // Single odd entries in a list are tolerated, but a value that is no list at all is an error.
    // The message quotes the rejected value as compact JSON.
    void listenSeiteVerlangtListen()
    {
        QCOMPARE(test::formatFehlerVon([] { ProjekteSeite::fromJson(test::hochkommaJson("{'projekte':{'a':{'id':1}}}")); }),
                 "Feld \"projekte\" ist keine Liste: {\"a\":{\"id\":1}}");
        QVERIFY(test::formatFehlerVon([] { ProjekteSeite::fromJson(test::hochkommaJson("{'status_liste':'offen'}")); })
                    .startsWith("Feld \"status_liste\" ist keine Liste"));
        // Entries of the status list are turned into text instead of being dropped, so 3 becomes
        // "3" and null becomes the word "null".
        const ProjekteSeite s = ProjekteSeite::fromJson(test::hochkommaJson("{'status_liste':['option',3,null]}"));
        QCOMPARE(s.statusListe, QStringList({"option", "3", "null"}));
    }

    // The line joins name and customer, and without a customer it is the name alone, with no
    // trailing separator. The number is read into its own field but stays out of this line.
    void vorschlagNamenszeile()
    {
        const ProjektVorschlag mit = ProjektVorschlag::fromJson(test::hochkommaJson("{'id':4,'name':'Gala','kunde':'Hotel'}"));
        QCOMPARE(mit.namenszeile(), "Gala · Hotel");
        const ProjektVorschlag ohne = ProjektVorschlag::fromJson(test::hochkommaJson("{'id':4,'nummer':'P-4','name':'Gala'}"));
        QCOMPARE(ohne.namenszeile(), "Gala");
        QCOMPARE(ohne.nummer, "P-4");
        QCOMPARE(ohne.status, "");
    }

    // Without the server's date a new project's dates are today where the user is.
    void formularOptionenHeuteAmOrt_data() { test::ortsTageZeilen(); }
    // The rows pair a time zone and an instant with the date expected there. Near midnight the
    // local date can differ from the UTC date, so an implementation that used UTC would fail.
    void formularOptionenHeuteAmOrt()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // Zone and clock are named locals so that both stay in force until the comparison below
        // has run; as temporaries they would be gone at the end of their own statement.
        const test::Zeitzone ort(zone.constData());
        test::FakeUhr uhr(jetzt);
        QCOMPARE(FormularOptionen::fromJson(JsonWert()).heute, heute.toString(Qt::ISODate));
    }

    void formularOptionenMitVorgaben()
    {
        test::FakeUhr uhr;
        // A null value instead of the options is valid input and yields the defaults: 19 percent
        // tax, today by the clock, empty lists and no cover letter limits.
        const FormularOptionen leer = FormularOptionen::fromJson(JsonWert());
        QCOMPARE(leer.vatPercent, 19.0);
        QCOMPARE(leer.heute, format::alsIso(uhr.jetzt().toLocalTime().date()));
        QVERIFY(!leer.anschreiben);
        QVERIFY(leer.kunden.isEmpty());

        const FormularOptionen o = FormularOptionen::fromJson(test::hochkommaJson(
            "{'status':[{'wert':'konzept','text':'Konzept'},{'text':'ohne Wert'},3],"
            "'kunden':[{'id':5,'company':'Bühnenbau Nord','discount_percent':'7,5'}],"
            "'kontakte':[{'id':8,'first_name':'Jana','last_name':'Berg','position':'Technik'},{'id':9,'last_name':'Ohne'}],"
            "'briefkoepfe':[{'id':2,'name':'Standard'}],"
            "'vorgaben':{'vat_percent':7,'heute':'2025-06-01','anschreiben':{'text_max':500}}}"));
        // Of the three status entries only the bare 3 is dropped. An object without wert is kept,
        // and its value becomes the word "null", as the next check shows.
        QCOMPARE(o.status.size(), 2);
        QCOMPARE(o.status.at(1).wert, "null");
        // The discount arrives as text with a decimal comma, and '7,5' must read as 7.5. Dropping
        // the part after the comma would give 7.
        QCOMPARE(o.kunden.at(0).discountPercent, std::optional<double>(7.5));
        QVERIFY(!o.kunden.at(0).number);
        QCOMPARE(o.kontakte.at(0).name, "Jana Berg");
        // A contact's name is put together from first and last name; with the first name missing
        // there is no leading blank.
        QCOMPARE(o.kontakte.at(1).name, "Ohne");
        QCOMPARE(o.briefkoepfe.at(0).name, "Standard");
        QCOMPARE(o.vatPercent, 7.0);
        QCOMPARE(o.heute, "2025-06-01");
        QVERIFY(o.anschreiben);
        // The sample sends only text_max, so the subject limit of 190 is a default. A partly
        // filled object keeps what it has and fills in the rest.
        QCOMPARE(o.anschreiben->betreffMax, 190);
        QCOMPARE(o.anschreiben->textMax, 500);
    }

    // Every field of the form is text, so reading a project also formats it. Amounts get two
    // decimals and a comma, dates lose their time, and references become the id as text.
    void felderAusProjekt_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("text");
        QTest::newRow("Rabatt als Text mit Komma") << "discount_percent" << "12,50";
        // Missing amounts are not treated alike: the tax rate becomes "0,00", while charge_days
        // further down stays empty.
        QTest::newRow("Steuer fehlt") << "vat_percent" << "0,00";
        QTest::newRow("Datum mit Uhrzeit") << "reserve_start" << "2025-03-01";
        // A customer id of 0 means that none is chosen, so the field is empty rather than "0".
        QTest::newRow("Kunde 0") << "customer_id" << "";
        QTest::newRow("Kontakt als Text") << "contact_id" << "17";
        QTest::newRow("neue Seite 1") << "cover_new_page" << "1";
        QTest::newRow("Miettage fehlen") << "charge_days" << "";
        QTest::newRow("Status fehlt") << "status" << "konzept";
        QTest::newRow("Abrechnung fehlt") << "billing_type" << "vodedev";
        QTest::newRow("Notiz") << "notes" << "Aufbau ab 6 Uhr";
        // The sample does contain this key with the value 'x', yet the lookup returns an empty
        // text. Only the form's own keys are taken over from the raw object.
        QTest::newRow("unbekannter Schlüssel") << "geheim" << "";
    }
    void felderAusProjekt()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, text);
        const JsonObjekt roh = test::hochkommaJson("{'discount_percent':'12,5','reserve_start':'2025-03-01T08:00:00',"
                                          "'customer_id':0,'contact_id':'17','cover_new_page':1,"
                                          "'notes':'Aufbau ab 6 Uhr','geheim':'x'}")
                                   .toMap();
        QCOMPARE(ProjektFelder::aus(roh)[schluessel], text);
    }

    // The field is "1" only for the number 1 or the text '1'. Neither 2 nor true switches it on,
    // so a general test for truth would not do here.
    void neueSeiteNurBeiEins_data()
    {
        QTest::addColumn<QByteArray>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("fehlt") << QByteArray("null") << "0";
        QTest::newRow("0") << QByteArray("0") << "0";
        QTest::newRow("2") << QByteArray("2") << "0";
        QTest::newRow("true") << QByteArray("true") << "0";
        QTest::newRow("Text 1") << QByteArray("'1'") << "1";
    }
    void neueSeiteNurBeiEins()
    {
        QFETCH(QByteArray, wert);
        QFETCH(QString, text);
        const QByteArray json = "{'cover_new_page':" + wert + ",'charge_days':2}";
        const ProjektFelder f = ProjektFelder::aus(test::hochkommaJson(json.constData()).toMap());
        QCOMPARE(f["cover_new_page"], text);
        QCOMPARE(f["charge_days"], "2,00");
    }

    // For a new project the fields come from the options alone. The usage end takes the options'
    // date and the tax rate their 19, written as "19,00", while service_start stays empty.
    void neueFelderAusOptionen()
    {
        FormularOptionen o;
        o.heute = QStringLiteral("2025-05-10");
        o.vatPercent = 19;
        const ProjektFelder f = ProjektFelder::neu(o);
        QCOMPARE(f["status"], "konzept");
        QCOMPARE(f["billing_type"], "vodedev");
        QCOMPARE(f["usage_end"], "2025-05-10");
        QCOMPARE(f["service_start"], "");
        QCOMPARE(f["discount_percent"], "0,00");
        QCOMPARE(f["vat_percent"], "19,00");
        QCOMPARE(f["cover_new_page"], "0");
        const JsonObjekt alle = f.alsJson();
        // The number of keys and the first and last of them are fixed. Whoever adds or moves a
        // form field has to adjust these three lines.
        QCOMPARE(alle.size(), 34);
        QCOMPARE(alle.begin()->schluessel, "name");
        QCOMPARE((alle.end() - 1)->schluessel, "cover_new_page");
    }

    void geaendertSchicktNurGeaenderteSchluessel()
    {
        const ProjektFelder vorher = ProjektFelder::aus(test::hochkommaJson("{'name':'Gala','notes':'alt','status':'option'}").toMap());
        // Comparing a state with itself must give nothing, so an untouched form has no keys to
        // send.
        QVERIFY(vorher.geaendertGegen(vorher).isEmpty());

        QHash<QString, QString> werte;
        // Copies every known key first, so that the only differences are the ones made below.
        // insert replaces the value of a key that is already in the hash.
        for (const QString &s : ProjektFelder::schluessel())
            werte.insert(s, vorher[s]);
        // Emptying a field is a change as well: 'alt' becomes "", and the key has to appear with
        // the empty text instead of being left out.
        werte.insert(QStringLiteral("notes"), QString());
        werte.insert(QStringLiteral("status"), QStringLiteral("bestaetigt"));
        // A key the form does not know is ignored, even though it differs from the earlier state
        // by being new.
        werte.insert(QStringLiteral("fremd"), QStringLiteral("nie gesendet"));
        const JsonObjekt geaendert = ProjektFelder(werte).geaendertGegen(vorher);
        QCOMPARE(JsonWert(geaendert), JsonWert::objekt({{"status", "bestaetigt"}, {"notes", ""}}));
    }

    // The hint names at most four conflicts. With six it ends after the fourth, and nothing in the
    // text says that there are more.
    void konfliktHinweis_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QString>("hinweis");
        QTest::newRow("zwei") << 2 << "Status gesetzt – aber es fehlt Technik: Beamer (2 zu wenig), Kabel (5 zu wenig).";
        QTest::newRow("sechs nennen vier")
            << 6
            << "Status gesetzt – aber es fehlt Technik: Beamer (2 zu wenig), Kabel (5 zu wenig), "
               "Moving Head (1 zu wenig), Traverse 3 m (4 zu wenig).";
    }
    void konfliktHinweis()
    {
        QFETCH(int, anzahl);
        QFETCH(QString, hinweis);
        const JsonWert alle = test::hochkommaJson("[{'name':'Beamer','short':2},{'name':'Kabel','short':'5'},"
                                         "{'name':'Moving Head','short':1},{'name':'Traverse 3 m','short':4},"
                                         "{'name':'Nebler','short':1},{'name':'Pult'}]");
        QList<Materialkonflikt> konflikte;
        // Takes the first entries of the sample, so a row may ask for six at most.
        for (int i = 0; i < anzahl; ++i)
            konflikte.append(Materialkonflikt::fromJson(alle[i]));
        QCOMPARE(projekt_formular::konfliktHinweis(konflikte), hinweis);
        // The last entry has no short value and reads as 0 missing, not as an error.
        QCOMPARE(Materialkonflikt::fromJson(alle[5]).zuWenig, 0);
    }
};

QUORVEL_TEST(ProjektModellTest)
#include "test_projekt_modelle.moc"
