/*
 * Checks how server JSON becomes material model values and what the derived methods make of them.
 * Each literal is written with single quotes, parsed by test::hochkommaJson, handed to a fromJson
 * and then compared field by field or through methods such as anzeige(), bestandRoh() or
 * pruefStufe(). The first test class works on list-level types and filters, the second on the full
 * article record, inspection dates, rights and administration data. A slot ending in _data
 * supplies the rows for the slot of the same name, which fetches its columns by name. The slots
 * share no state, so they can run in any order.
 */
#include "features/material/models/artikel.h"
#include "features/material/models/artikelvoll.h"
#include "features/material/models/material_filter.h"
#include "features/material/models/verwaltungsdaten.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::material;

namespace {

// Callers put an id into the JSON even where the test is about something else, because parsing
// fails without a numeric one, as seiteOhneIdScheitert shows.
Artikel artikelAus(const QByteArray &json)
{
    return Artikel::fromJson(test::hochkommaJson(json));
}

// Gives a missing number a text of its own, so one QString column can expect either a value or its
// absence. A present 0 becomes "0" and stays distinct from "(fehlt)".
QString zahlText(const std::optional<qint64> &zahl)
{
    return zahl ? QString::number(*zahl) : QStringLiteral("(fehlt)");
}

} // namespace

// The rows mix numbers, texts, booleans, null and missing keys on purpose, since fromJson has to
// accept these spellings for the same value.
class KatalogListenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anzeigeName_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("anzeige");
        // The manufacturer is put in front only if the name does not already contain it, compared
        // without regard to case: "Acme" is found in "ACME Spot 1", so the result is not "Acme
        // ACME Spot 1".
        QTest::newRow("Hersteller im Namen") << QByteArray("{'id':1,'manufacturer':'Acme','name':'ACME Spot 1'}") << "ACME Spot 1";
        QTest::newRow("Hersteller davor") << QByteArray("{'id':1,'manufacturer':'Acme','name':'Spot 1'}") << "Acme Spot 1";
        // Blanks at both ends go before anything is joined, so "  Spot 1 " is shown as "Spot 1".
        QTest::newRow("ohne Hersteller") << QByteArray("{'id':1,'name':'  Spot 1 '}") << "Spot 1";
        QTest::newRow("ohne Namen") << QByteArray("{'id':1}") << "(ohne Namen)";
        QTest::newRow("leerer Name") << QByteArray("{'id':1,'name':''}") << "(ohne Namen)";
        // A name of blanks counts as no name for display, yet the placeholder is not used here,
        // because the trimmed manufacturer is enough to show.
        QTest::newRow("nur Blanks") << QByteArray("{'id':1,'name':'   ','manufacturer':' Acme '}") << "Acme";
    }
    void anzeigeName()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, anzeige);
        QCOMPARE(artikelAus(json).anzeige(), anzeige);
    }

    void nameAusBlanksBleibt()
    {
        // Trimming belongs to anzeige() alone. The field keeps the three blanks as the server sent
        // them, so the raw value is still there for whoever needs it.
        QCOMPARE(artikelAus("{'id':1,'name':'   '}").name, "   ");
    }

    void bestand_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("roh");
        QTest::addColumn<QString>("verfuegbar");
        // For a serialized article the usable units win over the plain quantity: units_ok 3 beats
        // stock_qty 5. Without units_ok, as in the next row, stock_qty is the fallback.
        QTest::newRow("Einheiten zählen") << QByteArray("{'id':1,'kind':'serialized','units_ok':3,'stock_qty':5}") << "3" << "3";
        QTest::newRow("ohne units_ok") << QByteArray("{'id':1,'kind':'serialized','stock_qty':5}") << "5" << "5";
        // A kit that is not assembled has no countable units of its own, so units_ok 3 is ignored
        // despite track_units, and stock_qty 5 is the answer.
        QTest::newRow("Kombination ohne is_assembled")
            << QByteArray("{'id':1,'kind':'kit','is_assembled':0,'track_units':1,'units_ok':3,'stock_qty':5}") << "5" << "5";
        // Flags and counts arrive here as '1', true and '2' and must be read like the numbers 1, 1
        // and 2.
        QTest::newRow("zusammengebaut mit Einheiten")
            << QByteArray("{'id':1,'kind':'kit','is_assembled':'1','track_units':true,'units_ok':'2','stock_qty':5}") << "2" << "2";
        // Available is raw stock less what is built in, but not below zero: 2 - 5 would be -3 and
        // is reported as 0, while the raw figure stays 2.
        QTest::newRow("mehr verbaut als da") << QByteArray("{'id':1,'kind':'bulk','stock_qty':2,'verbaut':5}") << "2" << "0";
        // Without any quantity both figures stay absent. Turning them into 0 would claim that the
        // stock is known and used up.
        QTest::newRow("gar nichts") << QByteArray("{'id':1,'kind':'bulk'}") << "(fehlt)" << "(fehlt)";
    }
    void bestand()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, roh);
        QFETCH(QString, verfuegbar);
        const Artikel a = artikelAus(json);
        QCOMPARE(zahlText(a.bestandRoh()), roh);
        QCOMPARE(zahlText(a.bestandVerfuegbar()), verfuegbar);
    }

    void aktivNurWennNichtAbgeschaltet_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("aktiv");
        // A missing key and null both mean active, so a server that does not send the field does
        // not make articles vanish.
        QTest::newRow("fehlt") << QByteArray("{'id':1}") << true;
        QTest::newRow("null") << QByteArray("{'id':1,'is_active':null}") << true;
        QTest::newRow("1") << QByteArray("{'id':1,'is_active':1}") << true;
        QTest::newRow("0") << QByteArray("{'id':1,'is_active':0}") << false;
        QTest::newRow("'0'") << QByteArray("{'id':1,'is_active':'0'}") << false;
        QTest::newRow("false") << QByteArray("{'id':1,'is_active':false}") << false;
        QTest::newRow("nein") << QByteArray("{'id':1,'is_active':'nein'}") << false;
        // A key that is there but holds an empty text counts as switched off, unlike null two
        // groups above.
        QTest::newRow("leer") << QByteArray("{'id':1,'is_active':''}") << false;
    }
    void aktivNurWennNichtAbgeschaltet()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, aktiv);
        QCOMPARE(artikelAus(json).aktiv(), aktiv);
    }

    void preisartUndEinzelpreis()
    {
        // In sale mode the price comes from price_sale. The day price of 5 is sent along to show
        // that it is not picked: the expected result is 12.5.
        const Artikel verkauf = artikelAus("{'id':1,'price_mode':'sale','price_day':5,'price_sale':12.5}");
        QVERIFY(verkauf.istVerkauf());
        QVERIFY(verkauf.ohneTage());
        QCOMPARE(*verkauf.einzelpreis(), 12.5);
        // A flat price is taken from price_day. It is sent as text with a decimal comma, so "7,5"
        // has to be read as 7.5.
        const Artikel pauschal = artikelAus("{'id':1,'price_mode':'flat','price_day':'7,5'}");
        QVERIFY(pauschal.istPauschal());
        QVERIFY(pauschal.ohneTage());
        QCOMPARE(*pauschal.einzelpreis(), 7.5);
        // Without price_mode the kind of price is unknown, and the article is then treated as one
        // that does count days.
        const Artikel alt = artikelAus("{'id':1,'price_day':3}");
        QVERIFY(!alt.preisart());
        QVERIFY(!alt.ohneTage());
    }

    void zumietbestandAusAltemSchluessel()
    {
        // The old key subhire_stock is read only as a fallback. When both are sent,
        // subhire_stock_qty decides, so the result is 2 and not 4.
        QCOMPARE(zahlText(artikelAus("{'id':1,'subhire_stock':4}").subhireStockQty), "4");
        QCOMPARE(zahlText(artikelAus("{'id':1,'subhire_stock_qty':2,'subhire_stock':4}").subhireStockQty), "2");
    }

    void kurzinfo()
    {
        // Known kinds are shown by their label, an unknown one such as "gizmo" by its raw code.
        // The separator appears only between two present parts, so a missing sku leaves no stray
        // dot.
        QCOMPARE(artikelAus("{'id':1,'sku':'LX-1','kind':'bulk'}").kurzinfo(), "LX-1 · Mengenartikel");
        QCOMPARE(artikelAus("{'id':1,'kind':'gizmo'}").kurzinfo(), "gizmo");
        QCOMPARE(artikelAus("{'id':1}").kurzinfo(), "");
    }

    void seiteOhneIdScheitert()
    {
        // One bad entry fails the whole page, although the article before it is fine. The message
        // quotes what was found: null for a missing id, the text itself for one that is not a
        // number.
        const JsonWert seite = test::hochkommaJson("{'items':[{'id':1,'name':'A'},{'name':'ohne'}]}");
        QCOMPARE(test::formatFehlerVon([&] { ArtikelSeite::fromJson(seite); }), "Feld \"id\" fehlt oder ist keine Zahl: null");
        const JsonWert text = test::hochkommaJson("{'items':[{'id':'zwölf'}]}");
        QCOMPARE(test::formatFehlerVon([&] { ArtikelSeite::fromJson(text); }), "Feld \"id\" fehlt oder ist keine Zahl: zwölf");
    }

    void ohneVerkauf_data()
    {
        QTest::addColumn<int>("gesamt");
        QTest::addColumn<int>("danach");
        // The total is lowered by the goods removed from this page: 12 - 3 = 9. With a total of 2
        // the sum would be -1, so it stops at 0.
        QTest::newRow("12 → 9") << 12 << 9;
        QTest::newRow("nicht unter 0") << 2 << 0;
    }
    void ohneVerkauf()
    {
        QFETCH(int, gesamt);
        QFETCH(int, danach);
        JsonListe items;
        for (int i = 1; i <= 10; ++i) {
            JsonWert a = JsonWert::objekt({{QStringLiteral("id"), i}});
            // Of the ids 1 to 10 this marks 3, 6 and 9 as sale, which leaves the 7 articles
            // expected below.
            if (i % 3 == 0)
                a.setze(QStringLiteral("price_mode"), QStringLiteral("sale"));
            items.append(a);
        }
        const JsonWert json = JsonWert::objekt({{QStringLiteral("items"), items}, {QStringLiteral("seite"), 2},
                                                {QStringLiteral("seiten"), 3}, {QStringLiteral("gesamt"), gesamt},
                                                {QStringLiteral("netz_sehen"), true}});
        const ArtikelSeite s = ArtikelSeite::fromJson(json).ohneVerkauf();
        QCOMPARE(s.items.size(), 7);
        QCOMPARE(s.gesamt, danach);
        // Filtering touches the items and the total only. Page number, page count and the network
        // flag must come through as sent, or paging would lose its place.
        QCOMPARE(s.seite, 2);
        QCOMPARE(s.seiten, 3);
        QVERIFY(s.netzSehen);
        // With id 3 gone, id 4 moves up to index 2, which shows that the remaining articles keep
        // their order.
        QCOMPARE(s.items.at(2).id, 4);
    }

    void verfuegbarkeitTage()
    {
        // The second day holds 7 instead of an object and is dropped without an error, so one day
        // remains. Because the article is unlimited, the 3 sent as that day's free count is not
        // kept, while hard is still read from its text. The overall free value of -2 passes
        // through unclamped.
        const Verfuegbarkeit v = Verfuegbarkeit::fromJson(test::hochkommaJson(
            "{'unlimited':true,'days':{'2026-03-02':{'free':3,'hard':'2'},'2026-03-03':7},'free':-2,'worst_day':'2026-03-02'}"));
        QCOMPARE(v.days.size(), 1);
        QVERIFY(!v.days.value(QStringLiteral("2026-03-02")).free);
        QCOMPARE(v.days.value(QStringLiteral("2026-03-02")).hard, 2);
        QCOMPARE(zahlText(v.free), "-2");
        // The counterpart without the unlimited flag: here the same day keeps its free count of 3.
        const Verfuegbarkeit begrenzt = Verfuegbarkeit::fromJson(test::hochkommaJson("{'days':{'2026-03-02':{'free':3}}}"));
        QCOMPARE(zahlText(begrenzt.days.value(QStringLiteral("2026-03-02")).free), "3");
    }

    void kategorieUndDienstleistung()
    {
        // When the server sends no path or depth, the category's own name serves as path and the
        // depth is 0. The parent id may be text.
        const Kategorie k = Kategorie::fromJson(test::hochkommaJson("{'id':4,'name':'Licht','parent_id':'2'}"));
        QCOMPARE(k.path, "Licht");
        QCOMPARE(k.depth, 0);
        QCOMPARE(zahlText(k.parentId), "2");
        // The bare 3 in the list is not an object and is skipped rather than failing the page.
        // "Crew-Chef" already contains "crew", so nothing is put in front, and the missing
        // is_active of the first entry means active.
        const DienstleistungSeite s = DienstleistungSeite::fromJson(test::hochkommaJson(
            "{'dienstleistungen':[{'id':1,'name':'Aufbau','manufacturer':'Crew'},{'id':2,'name':'Crew-Chef','manufacturer':'crew','is_active':0},3],'gesamt':2}"));
        QCOMPARE(s.dienstleistungen.size(), 2);
        QCOMPARE(s.dienstleistungen.at(0).anzeige(), "Crew Aufbau");
        QVERIFY(s.dienstleistungen.at(0).isActive);
        QCOMPARE(s.dienstleistungen.at(1).anzeige(), "Crew-Chef");
        QVERIFY(!s.dienstleistungen.at(1).isActive);
    }

    void filterMit()
    {
        // A page given in the same call as another change is kept, so f stands on page 4 with
        // category 7. The checks below start from there.
        const MaterialFilter f = MaterialFilter{}.mit({.kategorie = 7, .seite = 4});
        QCOMPARE(f.seite, 4);
        // Clearing wins over a value passed in the same call. The separate flag is needed because
        // leaving kategorie out means "keep the old one", as the search below shows.
        QVERIFY(!f.mit({.kategorie = 7, .kategorieLoeschen = true}).kategorie);
        // A new search goes back to page 1, since page 4 of the old result may not exist in the
        // new one.
        QCOMPARE(f.mit({.suche = QStringLiteral("x")}).seite, 1);
        QCOMPARE(*f.mit({.suche = QStringLiteral("x")}).kategorie, 7);
        const MaterialFilter zeitraum = f.mit({.von = QStringLiteral("2024-05-01"), .bis = QStringLiteral("2024-05-10")});
        // Clearing the period drops both ends, even though this call also passes a new start date.
        const MaterialFilter ohne = zeitraum.mit({.von = QStringLiteral("2024-05-02"), .zeitraumLoeschen = true});
        QVERIFY(!ohne.von && !ohne.bis);
        QVERIFY(VerkaufswareFilter{}.mit({.suche = QStringLiteral("a")}) == VerkaufswareFilter{.suche = QStringLiteral("a")});
        // The reset to page 1 also holds for the service filter when only the switch for shut-down
        // entries changes.
        QCOMPARE(DienstFilter{.seite = 3}.mit({.stillgelegte = true}).seite, 1);
    }
};
QUORVEL_TEST(KatalogListenTest)

class ArtikelVollTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void vorgabenUndServerReihenfolge()
    {
        // An empty object for the inspection results is treated like a missing one, and the three
        // built-in labels are used. The other fields checked here are absent altogether and take
        // their defaults.
        const ArtikelVoll v = ArtikelVoll::fromJson(test::hochkommaJson("{'artikel':{'id':5},'pruef_ergebnisse':{}}"));
        QCOMPARE(v.pruefErgebnisse.size(), 3);
        QCOMPARE(v.pruefErgebnisse.at(1).second, "bestanden mit Mangel");
        QCOMPARE(v.dokumentArten.size(), 6);
        QVERIFY(v.kiAuslesen);
        QCOMPARE(v.pruefFristTage, 30);
        QCOMPARE(v.pruefMonate, 12);
        QVERIFY(!v.verfuegbarkeit);
        QVERIFY(!v.netz);

        // The keys are given out of alphabetical order on purpose: "z" before "a" and "fr" before
        // "de" must survive, which a container sorted by key would not allow. The number 1 becomes
        // the label "1". An array for verfuegbarkeit and a text for netz are the wrong shape and
        // count as absent instead of raising an error.
        const ArtikelVoll eigen = ArtikelVoll::fromJson(test::hochkommaJson(
            "{'artikel':{'id':5},'pruef_ergebnisse':{'z':'zuletzt','a':1},'dokument_arten':{'fr':'F','de':'D'},"
            "'ki_auslesen':0,'verfuegbarkeit':[1],'netz':'alle'}"));
        QCOMPARE(eigen.pruefErgebnisse, Beschriftungen({{"z", "zuletzt"}, {"a", "1"}}));
        QCOMPARE(eigen.dokumentArten.at(0).first, "fr");
        QVERIFY(!eigen.kiAuslesen);
        QVERIFY(!eigen.verfuegbarkeit);
        QVERIFY(!eigen.netz);
    }

    void ohneArtikelIdScheitert()
    {
        // The id is required at three places: the article itself, each listed unit and the network
        // block.
        QCOMPARE(test::formatFehlerVon([] { ArtikelVoll::fromJson(test::hochkommaJson("{'rechte':{}}")); }),
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
        QCOMPARE(test::formatFehlerVon([] { ArtikelVoll::fromJson(test::hochkommaJson("{'artikel':{'id':5},'einzelgeraete':[{'serial':'A'}]}")); }),
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
        // Once netz is an object its id is mandatory, whereas a plain text there is simply
        // ignored, as the test above shows.
        QCOMPARE(test::formatFehlerVon([] { ArtikelVoll::fromJson(test::hochkommaJson("{'artikel':{'id':5},'netz':{'wirksam':'alle'}}")); }),
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void netzblock()
    {
        // With nothing but an id, both settings fall back to "aus", and the empty list of choices
        // is replaced by the three built-in ones.
        const ArtikelVoll v = ArtikelVoll::fromJson(test::hochkommaJson("{'artikel':{'id':5},'netz':{'id':5,'wahlen':{}}}"));
        QCOMPARE(v.netz->wirksam, "aus");
        QCOMPARE(v.netz->kategorieWahl, "aus");
        QCOMPARE(v.netz->wahlen.size(), 3);
        QCOMPARE(v.netz->wahlen.at(1).second, "Nur für Partner");
    }

    void bestandUndMindestbestand_data()
    {
        QTest::addColumn<QByteArray>("artikel");
        QTest::addColumn<int>("bereit");
        QTest::addColumn<bool>("unter");
        // Ends with the brace that closes the outer object, so a row using it must leave that
        // object open. A unit without a status counts as ready, one in "wartung" does not, which
        // gives 2 of 3.
        const QByteArray einheiten = ",'einzelgeraete':[{'id':1,'status':'ok'},{'id':2},{'id':3,'status':'wartung'}]}";
        // The units decide and stock_qty 9 is ignored. Exactly reaching the minimum is enough: 2
        // ready against a minimum of 2 is not below it.
        QTest::newRow("Einheiten ok, ok, wartung") << QByteArray("{'artikel':{'id':5,'kind':'serialized','stock_qty':9,'min_stock':2}" + einheiten) << 2 << false;
        QTest::newRow("Mengenartikel ohne Bestand") << QByteArray("{'artikel':{'id':5,'kind':'bulk'}}") << 0 << false;
        QTest::newRow("4 von mindestens 5") << QByteArray("{'artikel':{'id':5,'kind':'bulk','stock_qty':4,'min_stock':5}}") << 4 << true;
        // The same 4 against 5 as in the row above raises no alarm for subhired articles or
        // services.
        QTest::newRow("Zumietung") << QByteArray("{'artikel':{'id':5,'kind':'bulk','stock_qty':4,'min_stock':5,'is_subhire':1}}") << 4 << false;
        QTest::newRow("Dienstleistung") << QByteArray("{'artikel':{'id':5,'kind':'service','stock_qty':4,'min_stock':5}}") << 4 << false;
        // Without a minimum there is nothing to fall below, even at a stock of 0.
        QTest::newRow("ohne min_stock") << QByteArray("{'artikel':{'id':5,'kind':'bulk','stock_qty':0}}") << 0 << false;
    }
    void bestandUndMindestbestand()
    {
        QFETCH(QByteArray, artikel);
        QFETCH(int, bereit);
        QFETCH(bool, unter);
        const ArtikelVoll v = ArtikelVoll::fromJson(test::hochkommaJson(artikel));
        QCOMPARE(v.bestandEinsatzbereit(), bereit);
        QCOMPARE(v.unterMindestbestand(), unter);
    }

    void fehlendesIsActiveLegtNichtsStill()
    {
        // The full record follows the same rule as the list article: missing and null leave it
        // active, an explicit 0 does not.
        QVERIFY(ArtikelVoll::fromJson(test::hochkommaJson("{'artikel':{'id':5}}")).aktiv());
        QVERIFY(ArtikelVoll::fromJson(test::hochkommaJson("{'artikel':{'id':5,'is_active':null}}")).aktiv());
        QVERIFY(!ArtikelVoll::fromJson(test::hochkommaJson("{'artikel':{'id':5,'is_active':0}}")).aktiv());
    }

    void pruefStufen_data()
    {
        QTest::addColumn<int>("tage");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("stufe");
        QTest::newRow("vor 10 Tagen") << -10 << "ok" << "faellig";
        QTest::newRow("gestern") << -1 << "ok" << "faellig";
        QTest::newRow("heute") << 0 << "wartung" << "bald";
        // The window includes its last day. From 2 March 2026, 30 days lead to 1 April, which is
        // still "bald"; 2 April is outside and has no level.
        QTest::newRow("+30") << 30 << "ok" << "bald";
        QTest::newRow("+31") << 31 << "ok" << "";
        // Units that are retired or lost get no level, however long their date has passed.
        QTest::newRow("ausgemustert") << -10 << "ausgemustert" << "";
        QTest::newRow("verloren") << -10 << "verloren" << "";
    }
    void pruefStufen()
    {
        QFETCH(int, tage);
        QFETCH(QString, status);
        QFETCH(QString, stufe);
        // Late in the evening on purpose: only the calendar date may count, not the hours left
        // until the next midnight.
        const QDateTime heute(QDate(2026, 3, 2), QTime(23, 30));
        Geraet g;
        g.status = status;
        g.nextInspection = heute.date().addDays(tage).toString(Qt::ISODate);
        QCOMPARE(g.pruefStufe(heute, 30).value_or(QString()), stufe);
        Pruefnachweis p;
        p.naechstePruefung = g.nextInspection;
        // An inspection record carries no unit status, so its level depends on the days alone. In
        // the rows for retired and lost units it therefore still has one, while the unit has none.
        QCOMPARE(p.stufe(heute, 30).has_value(), tage <= 30);
    }

    // Due or not is judged by the local date: at 23:30 UTC a next inspection of "today" in UTC
    // is already overdue in Berlin, and one of "tomorrow" in UTC is due today in New York.
    void pruefStufeAmOrtstag_data() { test::ortsTageZeilen(); }
    void pruefStufeAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // This must be a named object: a temporary would be destroyed at the end of its own
        // statement, before the loop starts.
        const test::Zeitzone ort(zone.constData());
        Geraet g;
        g.status = QStringLiteral("ok");
        Pruefnachweis p;
        // These four offsets sit on both sides of each limit: -1 and 0 divide overdue from soon,
        // 30 and 31 divide soon from no level.
        for (const int tage : {-1, 0, 30, 31}) {
            g.nextInspection = heute.addDays(tage).toString(Qt::ISODate);
            p.naechstePruefung = g.nextInspection;
            const QString erwartet = tage < 0 ? QStringLiteral("faellig") : tage <= 30 ? QStringLiteral("bald") : QString();
            QCOMPARE(g.pruefStufe(jetzt, 30).value_or(QString()), erwartet);
            QCOMPARE(p.stufe(jetzt, 30).value_or(QString()), erwartet);
        }
    }

    void pruefNachweisWer()
    {
        // With neither a unit nor a number to name, a dash is shown instead of an empty cell.
        QCOMPARE(Pruefnachweis::fromJson(test::hochkommaJson("{'id':1}")).wer(), "–");
        QCOMPARE(Pruefnachweis::fromJson(test::hochkommaJson("{'id':1,'pruefling_nr':'7'}")).wer(), "7");
        // Without a label from the server the raw result code stands in for it.
        const Pruefnachweis p = Pruefnachweis::fromJson(test::hochkommaJson("{'id':1,'ergebnis':'mangel'}"));
        QCOMPARE(p.ergebnisText, "mangel");
        // A booking without a project id is accepted with 0, unlike an article or unit, where a
        // missing id is an error.
        QCOMPARE(Belegung::fromJson(test::hochkommaJson("{'name':'Gala'}")).projectId, 0);
    }

    void rechteBegrenzt()
    {
        // The result holds a right only if both the server and the callback grant it. The fourth
        // right is already false here, so the callback is not asked about it and just three names
        // are recorded.
        const TechnikRechte server{true, true, true, false};
        QStringList gefragt;
        const TechnikRechte r = server.begrenzt([&gefragt](const QString &recht) {
            gefragt.append(recht);
            return recht != u"items.delete";
        });
        QCOMPARE(r, (TechnikRechte{true, true, false, false}));
        QCOMPARE(gefragt, QStringList({"items.edit", "items.stock", "items.delete"}));
        // begrenzt() returns a new value. The server's own rights must stay as they were, so that
        // they can be limited afresh for other user rights.
        QCOMPARE(server.loeschen, true);
    }

    void verwaltungsdaten()
    {
        // List entries that are numbers become text, so 7 turns into "7". A supplier without an id
        // gets 0, and the tax rate and the yellow limit take their defaults of 19.0 and 5.
        const FormularOptionen o = FormularOptionen::fromJson(test::hochkommaJson("{'hersteller':['Acme',7],'lieferanten':[{'name':'Verleih Nord'}]}"));
        QCOMPARE(o.hersteller, QStringList({"Acme", "7"}));
        QCOMPARE(o.lieferanten.at(0).id, 0);
        QCOMPARE(o.mwstStandard, 19.0);
        QCOMPARE(o.ampelGelbTage, 5);
        const KategorienVerwaltung k = KategorienVerwaltung::fromJson(test::hochkommaJson(
            "{'kategorien':[{'id':4,'name':'Licht','item_count':'12','netz_freigabe':'partner'}],'netz_wahlen':{'aus':'Nicht','alle':'Alle'}}"));
        QCOMPARE(k.kategorien.at(0).itemCount, 12);
        QCOMPARE(k.kategorien.at(0).kategorie.name, "Licht");
        // Again the server's order counts: sorted by key, "alle" would come first and not second.
        QCOMPARE(k.netzWahlen.at(1).first, "alle");
        // Here no default choices are filled in, unlike the network block of a full article, which
        // falls back to three.
        QVERIFY(KategorienVerwaltung::fromJson(test::hochkommaJson("{}")).netzWahlen.isEmpty());
    }
};
QUORVEL_TEST(ArtikelVollTest)

#include "test_material_modelle.moc"
