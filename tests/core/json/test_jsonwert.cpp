/*
 * Checks how JsonWert parses, navigates, builds, compares and writes JSON. ausJson() reads and
 * alsJson() writes, so many cases send a document through both and compare bytes or values;
 * alsText() is tested apart as the display form. Table tests come in pairs: the slot ending in
 * _data fills the rows, and Qt Test runs the slot of the same name once per row. The slots share
 * no state, so they do not depend on their order.
 */
#include "core/formatfehler.h"
#include "core/json/jsonwert.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace quorvel;

namespace {

// JSON written with ' instead of " so that the tables stay readable.
QByteArray j(const char *json)
{
    // An apostrophe inside a string is replaced as well, so the tables cannot hold a literal one;
    // with a backslash before it, it becomes an escaped double quote.
    return QByteArray(json).replace('\'', '"');
}

QStringList schluesselVon(const JsonWert &wert)
{
    QStringList schluessel;
    for (const auto &[name, w] : wert.toMap())
        schluessel << name;
    return schluessel;
}

// Returns the text of the FormatFehler, or an empty string when the parse succeeds. Another
// exception type is not caught here and would leave the calling test.
QString fehlerVon(const QByteArray &json)
{
    try {
        JsonWert::ausJson(json);
    } catch (const FormatFehler &fehler) {
        return fehler.text;
    }
    return QString();
}

} // namespace

class JsonWertTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void behaeltReihenfolgeDesServers()
    {
        const JsonWert wert = JsonWert::ausJson(j("{'fr':'Français','de':'Deutsch','en':'English'}"));
        QCOMPARE(schluesselVon(wert), (QStringList{"fr", "de", "en"}));
        QCOMPARE(wert.alsJson(), j("{'fr':'Français','de':'Deutsch','en':'English'}"));
        QCOMPARE(wert["de"].toText(), QStringLiteral("Deutsch"));
    }

    void artenBleibenUnterscheidbar_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("art");
        QTest::newRow("null") << QByteArray("null") << int(JsonWert::Art::Null);
        QTest::newRow("true") << QByteArray("true") << int(JsonWert::Art::Bool);
        QTest::newRow("Ganzzahl") << QByteArray("12") << int(JsonWert::Art::Int);
        QTest::newRow("negative Null") << QByteArray("-0") << int(JsonWert::Art::Int);
        QTest::newRow("12.0") << QByteArray("12.0") << int(JsonWert::Art::Double);
        QTest::newRow("Exponent") << QByteArray("1e2") << int(JsonWert::Art::Double);
        // The largest int64 is 9223372036854775807; this number is above it and is read as a
        // Double instead of wrapping or failing.
        QTest::newRow("jenseits von int64") << QByteArray("12345678901234567890") << int(JsonWert::Art::Double);
        QTest::newRow("Text 12") << j("'12'") << int(JsonWert::Art::Text);
        QTest::newRow("Liste") << QByteArray("[1]") << int(JsonWert::Art::Liste);
        QTest::newRow("Objekt") << QByteArray("{}") << int(JsonWert::Art::Objekt);
    }

    void artenBleibenUnterscheidbar()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, art);
        QCOMPARE(int(JsonWert::ausJson(json).art()), art);
    }

    // Reads through operator[] can be chained without checks in between, because a missing key, an
    // index outside the list or the wrong kind of container yields a null value that can itself be
    // indexed.
    void zugriffLiefertNullWennEtwasFehlt()
    {
        const JsonWert wert = JsonWert::ausJson(j("{'name':'Pult','liste':[1,'a'],'leer':null}"));
        QVERIFY(wert["fehlt"].isNull());
        QVERIFY(wert["name"]["tiefer"].isNull());
        QVERIFY(wert["liste"][2].isNull());
        QVERIFY(wert["liste"][-1].isNull());
        QVERIFY(wert[0].isNull());
        QCOMPARE(wert["liste"][1].toText(), QStringLiteral("a"));
        QCOMPARE(wert["liste"].size(), 2);
        // isNull() is true both for a stored null and for an absent key. enthaelt() and finde()
        // tell the two apart.
        QVERIFY(wert.enthaelt("leer"));
        QVERIFY(!wert.enthaelt("fehlt"));
        QVERIFY(wert.toMap().finde("leer") != nullptr);
        QVERIFY(wert.toMap().finde("fehlt") == nullptr);
        // Wrong kinds read as defaults, never as garbage.
        QCOMPARE(wert["name"].toInt(), 0);
        QVERIFY(wert["liste"].toText().isEmpty());
        QVERIFY(wert["name"].toList().isEmpty());
    }

    void schluesselInJederSchreibweise()
    {
        const JsonWert wert = JsonWert::ausJson(j("{'name':1,'größe':2,'x':3}"));
        QCOMPARE(wert["name"].toInt(), 1);
        QCOMPARE(wert[u"name"].toInt(), 1);
        QCOMPARE(wert[QStringLiteral("name")].toInt(), 1);
        QCOMPARE(wert[QLatin1StringView("name")].toInt(), 1);
        QCOMPARE(wert["größe"].toInt(), 2);
        QCOMPARE(wert[u"größe"].toInt(), 2);
        // The bytes f6 and df are ö and ß in Latin-1. The literal is split before the e because a
        // hex escape takes as many hex digits as follow, so it would read dfe as one number.
        QCOMPARE(wert[QLatin1StringView("gr\xf6\xdf" "e")].toInt(), 2);
        // A key has to match in full: nam is a prefix of name, and größer only begins with größe.
        QVERIFY(wert["nam"].isNull());
        QVERIFY(wert["größer"].isNull());
    }

    void iteriertListenUndObjekte()
    {
        const JsonWert wert = JsonWert::ausJson(j("{'z':[3,2,1],'a':{'y':true,'b':false}}"));
        QList<qint64> zahlen;
        for (const JsonWert &w : wert["z"].toList())
            zahlen << w.toInt();
        QCOMPARE(zahlen, (QList<qint64>{3, 2, 1}));
        QCOMPARE(schluesselVon(wert["a"]), (QStringList{"y", "b"}));
        // A temporary root stays alive while its parts are used.
        QStringList gesehen;
        // Before C++23 a range-for destroys the temporary root before the first pass, and just the
        // result of toMap() lives on. That result therefore has to keep the parsed data alive
        // itself.
        for (const auto &[name, w] : JsonWert::ausJson(j("{'a':{'q':1,'p':2}}"))["a"].toMap())
            gesehen << name;
        QCOMPARE(gesehen, (QStringList{"q", "p"}));
    }

    void doppelterSchluesselBehaeltErstenPlatzUndLetztenWert()
    {
        const JsonWert wert = JsonWert::ausJson(j("{'a':1,'b':2,'a':3}"));
        QCOMPARE(wert.alsJson(), j("{'a':3,'b':2}"));

        // Repeats the rule with 40 distinct keys, k0 to k39. The comma left behind the last of
        // them joins on the repeated k5, which makes the text valid JSON.
        QByteArray gross = "{";
        for (int i = 0; i < 40; ++i)
            gross += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        gross += "\"k5\":99}";
        const JsonWert grossWert = JsonWert::ausJson(gross);
        QCOMPARE(grossWert.size(), 40);
        QCOMPARE(grossWert["k5"].toInt(), 99);
        // k0 sits at position 0, so k5 at position 5 shows that the repeat did not move it to the
        // end.
        QCOMPARE(grossWert.toMap().begin()[5].schluessel, QStringLiteral("k5"));
    }

    void baut()
    {
        JsonWert koerper = JsonWert::objekt({{"name", "Pult"}, {"menge", 2}, {"preis", 12.5}, {"aktiv", true},
                                              {"notiz", nullptr}, {"ids", JsonWert::liste({1, 2})}});
        // An empty optional is stored as null under its key; the field is not left out.
        koerper.setze(QStringLiteral("zuletzt"), std::optional<qint64>());
        // menge already exists, so its value changes from 2 to 3 and it keeps its place between
        // name and preis.
        koerper.setze(QStringLiteral("menge"), 3);
        QCOMPARE(koerper.alsJson(),
                 j("{'name':'Pult','menge':3,'preis':12.5,'aktiv':true,'notiz':null,'ids':[1,2],'zuletzt':null}"));

        // A default JsonWert is null; the first haengeAn() turns it into a list.
        JsonWert liste;
        liste.haengeAn(std::optional<QString>(QStringLiteral("a")));
        liste.haengeAn(JsonWert::objekt());
        liste.haengeAn(JsonWert::liste());
        QCOMPARE(liste.alsJson(), j("['a',{},[]]"));
        QCOMPARE(JsonWert().alsJson(), QByteArray("null"));
    }

    void kopienSindUnabhaengig()
    {
        const JsonWert original = JsonWert::ausJson(j("{'a':{'b':1},'l':[1]}"));
        JsonWert kopie = original;
        kopie.setze(QStringLiteral("a"), 2);
        kopie.setze(QStringLiteral("neu"), "x");
        // innen starts as a copy of the inner list. Appending to it must leave the list inside
        // original at one element.
        JsonWert innen = original["l"];
        innen.haengeAn(2);
        QCOMPARE(original.alsJson(), j("{'a':{'b':1},'l':[1]}"));
        QCOMPARE(kopie.alsJson(), j("{'a':2,'l':[1],'neu':'x'}"));
        QCOMPARE(innen.alsJson(), QByteArray("[1,2]"));
        QVERIFY(original != kopie);
        QVERIFY(original == JsonWert::ausJson(original.alsJson()));
    }

    void schreibtUndLiestZurueck_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The rows must already have the exact form the writer uses, since the output is compared
        // byte for byte: short escapes where JSON has them, otherwise lower-case hex digits, and a
        // slash without a backslash.
        QTest::newRow("Maskierung")
            << j("{'t':'Anf\\'ührung \\\\ Schräg/strich\\nZeile\\tTab\\r\\b\\f\\u0001\\u001f'}");
        QTest::newRow("Umlaute und Emoji") << QByteArray("{\"Größe\":\"Grüße 😀 – €\"}");
        // 12.0 and -0.0 must keep their fraction, or they would come back as Int. Small numbers
        // change notation: 0.000001 is written out, 1e-7 is not. Both ends of int64 are included.
        QTest::newRow("Zahlen") << QByteArray("[1,-7,2.5,12.0,-0.0,0.1,1e+21,1e-7,0.000001,123456789.0,"
                                              "9223372036854775807,-9223372036854775808,5e-324]");
        QTest::newRow("verschachtelt") << j("{'a':[{'b':null,'c':[true,false]},[],{}],'':''}");
    }

    void schreibtUndLiestZurueck()
    {
        QFETCH(QByteArray, json);
        const JsonWert wert = JsonWert::ausJson(json);
        QCOMPARE(wert.alsJson(), json);
        QCOMPARE(JsonWert::ausJson(wert.alsJson()), wert);
    }

    void textWirdMaskiert()
    {
        const QString text = QStringLiteral("a\"b\\c\nd\x01 ä 😀");
        const JsonWert wert(text);
        QCOMPARE(wert.alsJson(), QByteArray("\"a\\\"b\\\\c\\nd\\u0001 ä 😀\""));
        QCOMPARE(JsonWert::ausJson(wert.alsJson()).toText(), text);
        // Half a surrogate pair cannot be written as UTF-8.
        QCOMPARE(JsonWert(QString(QChar(0xD800))).alsJson(), QByteArray("\"\xEF\xBF\xBD\""));
    }

    void kommazahlenUeberlebenDenRundweg_data()
    {
        QTest::addColumn<double>("zahl");
        QTest::newRow("0.1") << 0.1;
        QTest::newRow("ein Drittel") << 1.0 / 3.0;
        QTest::newRow("2.675") << 2.675;
        QTest::newRow("ganz") << 12.0;
        QTest::newRow("gross") << 1e300;
        QTest::newRow("groesste") << DBL_MAX;
        QTest::newRow("kleinste") << 5e-324;
        QTest::newRow("negativ") << -123.456;
    }

    void kommazahlenUeberlebenDenRundweg()
    {
        QFETCH(double, zahl);
        const JsonWert zurueck = JsonWert::ausJson(JsonWert(zahl).alsJson());
        // Without the .0 in the output, 12.0 would be written as 12 and return as Int, so the kind
        // is checked before the value.
        QVERIFY(zurueck.isDouble());
        QCOMPARE(zurueck.toDouble(), zahl);
    }

    // JSON has no notation for NaN or infinity. alsJson() writes null for them, also inside a
    // list, so the output stays parseable.
    void nichtEndlicheZahlenWerdenNull()
    {
        QCOMPARE(JsonWert(std::numeric_limits<double>::quiet_NaN()).alsJson(), QByteArray("null"));
        QCOMPARE(JsonWert::liste({std::numeric_limits<double>::infinity()}).alsJson(), QByteArray("[null]"));
    }

    // alsText() differs from alsJson() at the top level: a text has no quotes and NaN is spelled
    // out. Lists and objects are still given as JSON, with quotes around the texts inside.
    void textform_data()
    {
        QTest::addColumn<JsonWert>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << JsonWert() << "null";
        QTest::newRow("true") << JsonWert(true) << "true";
        QTest::newRow("false") << JsonWert(false) << "false";
        QTest::newRow("5") << JsonWert(5) << "5";
        QTest::newRow("2.5") << JsonWert(2.5) << "2.5";
        QTest::newRow("12.0") << JsonWert(12.0) << "12.0";
        QTest::newRow("1e21") << JsonWert(1e21) << "1e+21";
        QTest::newRow("1e20") << JsonWert(1e20) << "100000000000000000000.0";
        QTest::newRow("1e-7") << JsonWert(1e-7) << "1e-7";
        QTest::newRow("NaN") << JsonWert(std::nan("")) << "NaN";
        QTest::newRow("Text") << JsonWert("Grüße") << "Grüße";
        QTest::newRow("Liste") << JsonWert::liste({1, "a"}) << QString::fromUtf8(j("[1,'a']"));
        QTest::newRow("Objekt") << JsonWert::objekt({{"a", 1}}) << QString::fromUtf8(j("{'a':1}"));
    }

    void textform()
    {
        QFETCH(JsonWert, wert);
        QFETCH(QString, text);
        QCOMPARE(wert.alsText(), text);
    }

    // At most 1024 containers one inside the other, whatever the innermost one holds.
    void verschachtelungsgrenze_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("annehmbar");
        const auto listen = [](int n, const QByteArray &innen) { return QByteArray(n, '[') + innen + QByteArray(n, ']'); };
        const auto objekte = [](int n, const QByteArray &innen) {
            QByteArray json;
            for (int i = 0; i < n; ++i)
                json += "{\"a\":";
            return json + innen + QByteArray(n, '}');
        };
        // 1024 is the last accepted depth and 1025 the first rejected one.
        for (int n : {1024, 1025}) {
            const bool annehmbar = n == 1024;
            const QByteArray z = QByteArray::number(n);
            QTest::newRow(z + " leere listen") << listen(n, "") << annehmbar;
            QTest::newRow(z + " listen mit zahl") << listen(n, "1") << annehmbar;
            QTest::newRow(z + " listen mit text") << listen(n, "\"x\"") << annehmbar;
            QTest::newRow(z + " objekte mit null") << objekte(n, "null") << annehmbar;
            // The inner {} is a container too, so n - 1 objects around it make n levels, for
            // example 1023 + 1 = 1024.
            QTest::newRow(z + " objekte, innen leer") << objekte(n - 1, "{}") << annehmbar;
            QTest::newRow(z + " listen, innen leeres objekt") << listen(n - 1, "{}") << annehmbar;
            // n - n / 2 makes up for the integer division: 1025 gives 512 lists and 513 objects,
            // again 1025 in all.
            QTest::newRow(z + " gemischt") << listen(n / 2, objekte(n - n / 2, "1")) << annehmbar;
        }
    }

    void verschachtelungsgrenze()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, annehmbar);
        // fehlerVon() returns an empty string for accepted input, which lacks the prefix, so a
        // document that parses by mistake fails in the second branch.
        if (annehmbar)
            QCOMPARE(JsonWert::ausJson(json).alsJson(), json);
        else
            QVERIFY(fehlerVon(json).startsWith(QStringLiteral("Kein gültiges JSON: ")));
    }

    void ungueltigesJsonWirftFormatFehler_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("leer") << QByteArray("");
        QTest::newRow("Leerzeichen") << QByteArray("  ");
        QTest::newRow("offen") << j("{'a':1");
        QTest::newRow("Komma am Ende") << QByteArray("[1,]");
        QTest::newRow("Wort") << QByteArray("nul");
        QTest::newRow("ohne Doppelpunkt") << j("{'a' 1}");
        QTest::newRow("zwei Werte") << QByteArray("1 2");
        QTest::newRow("kein UTF-8") << QByteArray("\"\xff\"");
        QTest::newRow("HTML") << QByteArray("<html>502</html>");
        // The brackets are balanced, so the depth limit is the only reason to reject this row.
        QTest::newRow("zu tief") << QByteArray(5000, '[') + QByteArray(5000, ']');
    }

    void ungueltigesJsonWirftFormatFehler()
    {
        QFETCH(QByteArray, json);
        QVERIFY(fehlerVon(json).startsWith(QStringLiteral("Kein gültiges JSON: ")));
    }
};

QUORVEL_TEST(JsonWertTest)
#include "test_jsonwert.moc"
