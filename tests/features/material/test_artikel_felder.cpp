/*
 * Pins down how ArtikelFelder turns a server record into form texts and flags, which entries
 * pruefe objects to, when two sets count as equal and which keys nutzlast sends. Sets come from
 * three sources: aus reads JSON, ArtikelFelder::neu makes a blank article, and mit copies a set
 * with some entries changed. The keys price_mode and cost_price exist only in sets that know price
 * modes, which affects reading, checking and sending alike.
 */
#include "features/material/models/artikel_felder.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using material::ArtikelFelder;

namespace {

ArtikelFelder aus(const char *json)
{
    return ArtikelFelder::aus(JsonWert::ausJson(QByteArray(json)).toMap());
}

// Keeps the order of the pairs, so comparing the result checks the sequence as well as the
// selection of keys.
QStringList schluesselVon(const ArtikelFelder::Paare &paare)
{
    QStringList schluessel;
    for (const auto &[s, w] : paare)
        schluessel.append(s);
    return schluessel;
}

// Returns a marker text for an absent key, so a key that was not sent can be told from one that
// was sent empty.
QString wertIn(const ArtikelFelder::Paare &paare, const QString &schluessel)
{
    for (const auto &[s, w] : paare) {
        if (s == schluessel)
            return w;
    }
    return QStringLiteral("<fehlt>");
}

// A copy of `f` with some texts and flags changed, as the form builds it from its fields.
ArtikelFelder mit(const ArtikelFelder &f, const QHash<QString, QString> &texte, const QHash<QString, bool> &haken = {})
{
    // Starts from all texts of f, so the copy differs from it only in the entries the caller
    // names.
    ArtikelFelder::Texte t;
    for (const QString &s : ArtikelFelder::textSchluessel())
        t.insert(s, f[s]);
    // The two price keys are copied only if f knows price modes; a set without them must stay
    // without them.
    if (f.kenntPreisart()) {
        t.insert(QStringLiteral("price_mode"), f[QStringLiteral("price_mode")]);
        t.insert(QStringLiteral("cost_price"), f[QStringLiteral("cost_price")]);
    }
    // Inserting a whole hash overwrites keys that are already there, so the changes have to come
    // after the copied values. The flags below follow the same order.
    t.insert(texte);
    ArtikelFelder::Haken h = f.alleHaken();
    h.insert(haken);
    // Customs values can't be changed through this helper; they are taken over from f as they are.
    return {t, h, f.zollWerte()};
}

} // namespace

class ArtikelFelderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liest_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("text"); // "<fehlt>": the set has no such key
        // Numbers become German text with a dot for thousands and a comma for decimals, two places
        // for prices and three for weights: 1234.5 gives "1.234,50", 2.5 gives "2,500".
        QTest::newRow("Tagespreis") << QByteArray(R"({"price_day":1234.5})") << "price_day" << "1.234,50";
        QTest::newRow("Tagespreis fehlt") << QByteArray("{}") << "price_day" << "0,00";
        QTest::newRow("Gewicht") << QByteArray(R"({"weight_kg":2.5})") << "weight_kg" << "2,500";
        QTest::newRow("Gewicht als Text") << QByteArray(R"({"weight_kg":"2,5"})") << "weight_kg" << "2,500";
        // Not every missing number reads as zero: the day price becomes "0,00" and the stock "0",
        // while VAT and minimum stock stay empty.
        QTest::newRow("MwSt fehlt") << QByteArray("{}") << "vat_percent" << "";
        // "gelb" is not kept as a value of its own but read as "auto", whereas "rot" stays.
        QTest::newRow("Ampel gelb") << QByteArray(R"({"web_status":"gelb"})") << "web_status" << "auto";
        QTest::newRow("Ampel rot") << QByteArray(R"({"web_status":"rot"})") << "web_status" << "rot";
        QTest::newRow("Art leer") << QByteArray(R"({"kind":""})") << "kind" << "bulk";
        QTest::newRow("Kombination") << QByteArray(R"({"kind":"kit","is_assembled":"1"})") << "is_assembled" << "1";
        QTest::newRow("Bestand fehlt") << QByteArray("{}") << "stock_qty" << "0";
        // Whole-number fields cut off the fraction and do not round: "4,7" gives "4".
        QTest::newRow("Bestand mit Komma") << QByteArray(R"({"stock_qty":"4,7"})") << "stock_qty" << "4";
        QTest::newRow("Kategorie") << QByteArray(R"({"category_id":21.0})") << "category_id" << "21";
        QTest::newRow("Mindestbestand fehlt") << QByteArray("{}") << "min_stock" << "";
        // Without price_mode in the record, the set has neither price key, even if the record
        // carries a cost_price.
        QTest::newRow("ohne Preisart") << QByteArray(R"({"cost_price":3})") << "price_mode" << "<fehlt>";
        QTest::newRow("ohne Preisart kein Einkauf") << QByteArray(R"({"cost_price":3})") << "cost_price" << "<fehlt>";
        // An unknown price mode falls back to "day", but the key itself is present.
        QTest::newRow("Preisart fremd") << QByteArray(R"({"price_mode":"monat"})") << "price_mode" << "day";
        QTest::newRow("Einkauf") << QByteArray(R"({"price_mode":"sale","cost_price":"3,5"})") << "cost_price" << "3,50";
    }
    void liest()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, schluessel);
        QFETCH(QString, text);
        const ArtikelFelder f = aus(json.constData());
        // Asks hat first because an absent key is one of the expected outcomes.
        QCOMPARE(f.hat(schluessel) ? f[schluessel] : QStringLiteral("<fehlt>"), text);
    }

    void preisart()
    {
        const ArtikelFelder ohne = aus("{}");
        // preisart answers "day" even for a set without price modes, so only kenntPreisart tells a
        // missing mode from a real "day".
        QCOMPARE(ohne.preisart(), "day");
        QVERIFY(!ohne.kenntPreisart());
        const ArtikelFelder verkauf = aus(R"({"price_mode":"sale"})");
        QCOMPARE(verkauf.preisart(), "sale");
        QVERIFY(verkauf.kenntPreisart());
    }

    // An article whose record lacks "is_active" stays active when only its price changes; the
    // other flags read as unset.
    void fehlendesAktivBleibtAktiv()
    {
        const ArtikelFelder f = aus(R"({"name":"Pult","kind":"bulk"})");
        QVERIFY(f.haken(QStringLiteral("is_active")));
        QVERIFY(!f.haken(QStringLiteral("web_visible")));
        const ArtikelFelder preis = mit(f, {{QStringLiteral("price_day"), QStringLiteral("20,00")}});
        QCOMPARE(wertIn(preis.nutzlast(), QStringLiteral("is_active")), "1");
        // An explicit null counts like a missing key and leaves the article active; an explicit 0
        // switches it off.
        QVERIFY(aus(R"({"is_active":null})").haken(QStringLiteral("is_active")));
        QVERIFY(!aus(R"({"is_active":0})").haken(QStringLiteral("is_active")));
    }

    void zollwerte()
    {
        const ArtikelFelder f = aus(R"({"customs_value":"12,5","origin_country":"DE","tariff_no":7})");
        // The pairs come out in a fixed order, not that of the record, and all as text: "12,5"
        // becomes "12,50" and the number 7 becomes "7".
        QCOMPARE(f.zollWerte(), (ArtikelFelder::Paare{{"origin_country", "DE"}, {"customs_value", "12,50"}, {"tariff_no", "7"}}));
        QCOMPARE(wertIn(f.nutzlast(), QStringLiteral("customs_value")), "12,50");
        // An unreadable amount stays in the set as an empty text, and keys the record lacks are
        // not added.
        QCOMPARE(aus(R"({"customs_value":"viel"})").zollWerte(), (ArtikelFelder::Paare{{"customs_value", ""}}));
        QVERIFY(!schluesselVon(aus("{}").nutzlast()).contains(QStringLiteral("customs_value")));
        // Customs values are passed through, never compared.
        QVERIFY(f.gleichWie(aus(R"({"origin_country":"CN"})")));
    }

    void neu()
    {
        // The third argument decides whether the set knows price modes. It is false here, so the
        // "day" passed before it does not create the key. The last argument is the VAT rate, 19
        // giving "19,00".
        const ArtikelFelder dienst = ArtikelFelder::neu(true, QStringLiteral("day"), false, 19);
        QCOMPARE(dienst[QStringLiteral("kind")], "service");
        QCOMPARE(dienst[QStringLiteral("vat_percent")], "19,00");
        QCOMPARE(dienst[QStringLiteral("price_day")], "0,00");
        QVERIFY(!dienst.kenntPreisart());
        // Expects is_active to be set and every other flag to be off.
        for (const QString &s : ArtikelFelder::hakenSchluessel())
            QCOMPARE(dienst.haken(s), s == u"is_active");
        const ArtikelFelder verkauf = ArtikelFelder::neu(false, QStringLiteral("sale"), true, 7);
        QCOMPARE(verkauf[QStringLiteral("kind")], "bulk");
        QCOMPARE(verkauf.preisart(), "sale");
        QVERIFY(verkauf.hat(QStringLiteral("cost_price")));
    }

    void zahlen_data()
    {
        QTest::addColumn<QString>("gewicht");
        QTest::addColumn<bool>("gut");
        QTest::newRow("5,5") << "5,5" << true;
        QTest::newRow("1.234,5") << "1.234,5" << true;
        QTest::newRow("12") << "12" << true;
        QTest::newRow("leer") << "" << true;
        // A dot passes as a thousands mark in "1.234,5" but not as a decimal point in "5.5". An
        // empty weight is fine.
        QTest::newRow("5.5") << "5.5" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("1,2,3") << "1,2,3" << false;
    }
    void zahlen()
    {
        QFETCH(QString, gewicht);
        QFETCH(bool, gut);
        // The name is filled in because an empty one would bring its own message, and the complete
        // list of messages is compared.
        const ArtikelFelder f = mit(ArtikelFelder::neu(false, {}, false, 19),
                                    {{QStringLiteral("name"), QStringLiteral("Pult")}, {QStringLiteral("weight_kg"), gewicht}});
        const QStringList erwartet = gut ? QStringList()
                                         : QStringList{QStringLiteral("«Gewicht (kg)»: bitte als Zahl mit Komma eingeben, z. B. 5,5.")};
        QCOMPARE(f.pruefe(), erwartet);
    }

    void ganzeZahlen_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("mindest");
        QTest::addColumn<bool>("ungueltig");
        QTest::newRow("leer") << "bulk" << "" << false;
        QTest::newRow("Blanks") << "bulk" << "   " << false;
        QTest::newRow("12") << "bulk" << " 12 " << false;
        // "3,0" is refused although its value is whole; blanks around "12" do no harm. For a
        // service neither field is checked, so the same "3,0" passes in the last row.
        QTest::newRow("3,0") << "bulk" << "3,0" << true;
        QTest::newRow("-2") << "kit" << "-2" << true;
        QTest::newRow("Dienst 3,0") << "service" << "3,0" << false;
    }
    void ganzeZahlen()
    {
        QFETCH(QString, art);
        QFETCH(QString, mindest);
        QFETCH(bool, ungueltig);
        // Both fields get the same text, so one column covers both checks.
        const ArtikelFelder f = mit(ArtikelFelder::neu(false, {}, false, 19),
                                    {{QStringLiteral("kind"), art}, {QStringLiteral("min_stock"), mindest},
                                     {QStringLiteral("subhire_stock_qty"), mindest}});
        QCOMPARE(f.mindestbestandUngueltig(), ungueltig);
        QCOMPARE(f.lieferantMengeUngueltig(), ungueltig);
    }

    // Every message at once, in the order the form shows them.
    void pruefReihenfolge()
    {
        // A name made of blanks counts as empty. The sale mode adds two messages of its own, one
        // for the sale price and one because is_subhire is set. The format errors of the prices
        // come last.
        const ArtikelFelder f = mit(ArtikelFelder::neu(false, QStringLiteral("sale"), true, 19),
                                    {{QStringLiteral("name"), QStringLiteral("  ")},
                                     {QStringLiteral("min_stock"), QStringLiteral("x")},
                                     {QStringLiteral("subhire_stock_qty"), QStringLiteral("1,5")},
                                     {QStringLiteral("price_day"), QStringLiteral("1,2,3")},
                                     {QStringLiteral("cost_price"), QStringLiteral("-1")}},
                                    {{QStringLiteral("is_subhire"), true}});
        QCOMPARE(f.pruefe(),
                 QStringList({"Bitte einen Artikelnamen angeben.",
                              "«Mindestbestand»: bitte eine ganze Zahl eingeben – oder leer lassen, wenn es keine Warnung geben soll.",
                              "«Verfügbare Menge beim Lieferanten»: bitte eine ganze Zahl eingeben – oder leer lassen, wenn sie unbekannt ist.",
                              "Bei der Preisart «Verkauf» bitte den Verkaufspreis eintragen.",
                              "Zumietware kann nicht als Verkaufsware geführt werden.",
                              "«Tagespreis (netto)»: bitte als Zahl mit Komma eingeben, z. B. 5,5.",
                              "«Einkaufspreis je Stück (netto)»: bitte als Zahl mit Komma eingeben, z. B. 5,5."}));
        // Without price modes neither sale check speaks.
        const ArtikelFelder ohne = mit(ArtikelFelder::neu(false, {}, false, 19),
                                       {{QStringLiteral("name"), QStringLiteral("Pult")}}, {{QStringLiteral("is_subhire"), true}});
        // is_subhire is set here as well, but without price modes there is no sale for it to clash
        // with.
        QVERIFY(ohne.pruefe().isEmpty());
    }

    void vergleich()
    {
        const ArtikelFelder f = aus(R"({"name":"Pult","price_mode":"day","web_visible":1})");
        // Blanks around a name are no change. A different name, flag, price mode or purchase price
        // is one.
        QVERIFY(f.gleichWie(mit(f, {{QStringLiteral("name"), QStringLiteral(" Pult  ")}})));
        QVERIFY(!f.gleichWie(mit(f, {{QStringLiteral("name"), QStringLiteral("Pult 2")}})));
        QVERIFY(!f.gleichWie(mit(f, {}, {{QStringLiteral("web_visible"), false}})));
        QVERIFY(!f.gleichWie(mit(f, {{QStringLiteral("price_mode"), QStringLiteral("sale")}})));
        QVERIFY(!f.gleichWie(mit(f, {{QStringLiteral("cost_price"), QStringLiteral("1,00")}})));
    }

    void nutzlastDienst()
    {
        // Turns on every flag, so a flag that is absent from the payload was dropped because of
        // the kind "service" and not because it was off.
        ArtikelFelder::Haken alle;
        for (const QString &s : ArtikelFelder::hakenSchluessel())
            alle.insert(s, true);
        const ArtikelFelder dienst = mit(ArtikelFelder::neu(true, QStringLiteral("flat"), true, 19),
                                         {{QStringLiteral("name"), QStringLiteral(" Aufbau ")},
                                          {QStringLiteral("unit"), QStringLiteral("Stunde")},
                                          {QStringLiteral("category_id"), QStringLiteral("4")}},
                                         alle);
        const ArtikelFelder::Paare n = dienst.nutzlast();
        // category_id was set to 4 and still does not appear, nor do stock, weight or location,
        // because a service sends only its own selection of keys. price_mode is sent, cost_price
        // is not, although the set knows price modes.
        QCOMPARE(schluesselVon(n),
                 QStringList({"manufacturer", "name", "sku", "unit", "kind", "short_desc", "notes", "price_day", "vat_percent",
                              "price_sale", "purchase_price", "web_status", "web_note", "price_mode", "content_on_docs",
                              "is_active", "web_visible", "web_highlight"}));
        // The payload carries the name without the surrounding blanks.
        QCOMPARE(wertIn(n, QStringLiteral("name")), "Aufbau");
        QCOMPARE(wertIn(n, QStringLiteral("web_highlight")), "1");
    }

    void nutzlastArtikel()
    {
        // The counterpart for goods: unit is given but not sent, while stock, supplier and storage
        // keys are. is_active is 0 and missing from the list below, as a cleared flag is left out
        // and not sent as 0. Without price_mode in the record, no price mode goes out either.
        const ArtikelFelder f = aus(R"({"name":"Pult","unit":"Tag","kind":"kit","is_active":0,"track_units":1,"min_stock":3})");
        const ArtikelFelder::Paare n = f.nutzlast();
        QCOMPARE(schluesselVon(n),
                 QStringList({"manufacturer", "name", "sku", "category_id", "kind", "is_assembled", "stock_qty", "short_desc",
                              "notes", "price_day", "vat_percent", "price_sale", "purchase_price", "supplier_id",
                              "purchase_day_rate", "subhire_stock_qty", "min_stock", "weight_kg", "power_watt", "barcode",
                              "location", "web_status", "web_note", "track_units"}));
        QCOMPARE(wertIn(n, QStringLiteral("min_stock")), "3");
        // The record has no day price, yet the key is sent with the "0,00" it was read as.
        QCOMPARE(wertIn(n, QStringLiteral("price_day")), "0,00");
    }
};

QUORVEL_TEST(ArtikelFelderTest)
#include "test_artikel_felder.moc"
