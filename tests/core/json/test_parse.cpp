/*
 * Checks the conversions in parse, which turn loosely typed server values into numbers, flags,
 * texts, lists and quantities. Test input is mostly written as JSON, parsed into a JsonWert and
 * handed to one conversion. For conversions that return an optional, the beschreibe() overloads
 * turn the result into text, so that one column of expected texts can also state that no value
 * came back. requireInt() stands apart, because it throws a FormatFehler where asInt() returns
 * nothing.
 */
#include "core/formatfehler.h"
#include "core/parse.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;

namespace {

// Server values written with ' instead of ".
JsonWert wertAus(const char *json)
{
    return JsonWert::ausJson(QByteArray(json).replace('\'', '"'));
}

// Stands for an empty optional. A real text cannot be confused with it, because beschreibe() puts
// quotes around texts.
const QString fehlt = QStringLiteral("(fehlt)");

QString beschreibe(const std::optional<qint64> &zahl)
{
    return zahl ? QString::number(*zahl) : fehlt;
}

QString beschreibe(const std::optional<double> &zahl)
{
    // Goes through alsText() so that 12 as a double shows as 12.0 and an infinite value as
    // Infinity, which tells them from integers and from a missing value.
    return zahl ? JsonWert(*zahl).alsText() : fehlt;
}

QString beschreibe(const std::optional<QString> &text)
{
    return text ? QLatin1Char('"') + *text + QLatin1Char('"') : fehlt;
}

QString beschreibe(const std::optional<Menge> &menge)
{
    if (!menge)
        return fehlt;
    return menge->istGanz() ? QStringLiteral("ganz ") + QString::number(menge->ganz()) : JsonWert(menge->wert()).alsText();
}

} // namespace

class ParseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asInt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("null") << QByteArray("null") << fehlt;
        QTest::newRow("Ganzzahl") << QByteArray("12") << "12";
        QTest::newRow("Kommazahl 7.9") << QByteArray("7.9") << "7";
        // The fraction is cut off towards zero; rounding down would turn -7.9 into -8.
        QTest::newRow("Kommazahl -7.9") << QByteArray("-7.9") << "-7";
        QTest::newRow("Text 12") << QByteArray("'12'") << "12";
        QTest::newRow("Text +5") << QByteArray("'+5'") << "5";
        // A comma counts as the decimal separator, so this is 12.7 and then 12.
        QTest::newRow("Text 12,7") << QByteArray("'12,7'") << "12";
        QTest::newRow("Text -3.9") << QByteArray("'-3.9'") << "-3";
        QTest::newRow("Text mit Blanks") << QByteArray("' 42 '") << "42";
        QTest::newRow("Text 4.2e1") << QByteArray("'4.2e1'") << "42";
        QTest::newRow("leerer Text") << QByteArray("''") << fehlt;
        QTest::newRow("Blanks") << QByteArray("'   '") << fehlt;
        QTest::newRow("abc") << QByteArray("'abc'") << fehlt;
        // A dot and a comma together are refused, not read as thousands and decimals.
        QTest::newRow("Tausenderpunkt") << QByteArray("'1.234,56'") << fehlt;
        QTest::newRow("true") << QByteArray("true") << fehlt;
        QTest::newRow("Liste") << QByteArray("[1]") << fehlt;
        QTest::newRow("Objekt") << QByteArray("{'a':1}") << fehlt;
        QTest::newRow("groesste") << QByteArray("'9223372036854775807'") << "9223372036854775807";
        QTest::newRow("kleinste") << QByteArray("'-9223372036854775808'") << "-9223372036854775808";
        // Finite values outside int64 are clamped to the nearer end, here 2^63 - 1.
        QTest::newRow("zu gross als Text") << QByteArray("'99999999999999999999'") << "9223372036854775807";
        QTest::newRow("zu gross als Zahl") << QByteArray("-1e300") << "-9223372036854775808";
        // 1e999 exceeds the range of double and becomes infinite. asInt() then returns no value
        // instead of clamping, while asDouble() passes the infinity on.
        QTest::newRow("unendlich als Text") << QByteArray("'1e999'") << fehlt;
    }

    void asInt()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, erwartet);
        QCOMPARE(beschreibe(parse::asInt(wertAus(json))), erwartet);
    }

    void asDouble_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("null") << QByteArray("null") << fehlt;
        QTest::newRow("Ganzzahl") << QByteArray("12") << "12.0";
        QTest::newRow("Kommazahl") << QByteArray("2.5") << "2.5";
        QTest::newRow("Text 1,5") << QByteArray("'1,5'") << "1.5";
        QTest::newRow("Text 3,25 mit Blanks") << QByteArray("' 3,25 '") << "3.25";
        QTest::newRow("Text 1.234,56") << QByteArray("'1.234,56'") << fehlt;
        QTest::newRow("Text 1e3") << QByteArray("'1e3'") << "1000.0";
        QTest::newRow("Text -2E-2") << QByteArray("'-2E-2'") << "-0.02";
        // Digits may be missing on one side of the separator, as here and in 5., but not on both,
        // as in a lone dot.
        QTest::newRow("Text +,5") << QByteArray("'+,5'") << "0.5";
        QTest::newRow("Text 5.") << QByteArray("'5.'") << "5.0";
        QTest::newRow("Text 1e") << QByteArray("'1e'") << fehlt;
        QTest::newRow("Text 1e+") << QByteArray("'1e+'") << fehlt;
        QTest::newRow("Text e5") << QByteArray("'e5'") << fehlt;
        QTest::newRow("Text .") << QByteArray("'.'") << fehlt;
        QTest::newRow("Text 12a") << QByteArray("'12a'") << fehlt;
        QTest::newRow("Text 1 000") << QByteArray("'1 000'") << fehlt;
        // The words for infinity and NaN are refused, although an overflowing number such as 1e999
        // does yield Infinity.
        QTest::newRow("Text Infinity") << QByteArray("'Infinity'") << fehlt;
        QTest::newRow("Text NaN") << QByteArray("'NaN'") << fehlt;
        QTest::newRow("Text 1e999") << QByteArray("'1e999'") << "Infinity";
        QTest::newRow("Text -1e999") << QByteArray("'-1e999'") << "-Infinity";
        QTest::newRow("Text 1e-999") << QByteArray("'1e-999'") << "0.0";
        QTest::newRow("true") << QByteArray("true") << fehlt;
        QTest::newRow("Liste") << QByteArray("[1]") << fehlt;
    }

    void asDouble()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, erwartet);
        QCOMPARE(beschreibe(parse::asDouble(wertAus(json))), erwartet);
    }

    void asBool_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("erwartet");
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("0.0") << QByteArray("0.0") << false;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("-0.5") << QByteArray("-0.5") << true;
        QTest::newRow("leere Liste") << QByteArray("[]") << false;
        QTest::newRow("Liste mit 0") << QByteArray("[0]") << true;
        QTest::newRow("leeres Objekt") << QByteArray("{}") << false;
        QTest::newRow("Objekt") << QByteArray("{'a':0}") << true;
        QTest::newRow("leerer Text") << QByteArray("''") << false;
        QTest::newRow("Blanks") << QByteArray("'  '") << false;
        QTest::newRow("Text 0") << QByteArray("'0'") << false;
        QTest::newRow("Text false") << QByteArray("'false'") << false;
        QTest::newRow("Text FALSE") << QByteArray("'FALSE'") << false;
        QTest::newRow("Text nein") << QByteArray("'nein'") << false;
        // Blanks around the word and upper case are ignored before the comparison with the words
        // for false.
        QTest::newRow("Text NEIN mit Blanks") << QByteArray("' NEIN '") << false;
        QTest::newRow("Text null") << QByteArray("'null'") << false;
        QTest::newRow("Text nein!") << QByteArray("'nein!'") << true;
        QTest::newRow("Text ja") << QByteArray("'ja'") << true;
        QTest::newRow("Text 1") << QByteArray("'1'") << true;
        QTest::newRow("Text true") << QByteArray("'true'") << true;
        // Texts are compared as words, not as numbers: 0 is one of the words for false, 0.0 is
        // not, although the number 0.0 is false.
        QTest::newRow("Text 0.0") << QByteArray("'0.0'") << true;
    }

    void asBool()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, erwartet);
        QCOMPARE(parse::asBool(wertAus(json)), erwartet);
    }

    void asText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("null") << QByteArray("null") << fehlt;
        QTest::newRow("leerer Text") << QByteArray("''") << fehlt;
        // asText() does not trim: a single blank is a value, while the empty text is missing.
        QTest::newRow("Blank bleibt") << QByteArray("' '") << "\" \"";
        QTest::newRow("Text") << QByteArray("'Pult'") << "\"Pult\"";
        QTest::newRow("0") << QByteArray("0") << "\"0\"";
        QTest::newRow("5") << QByteArray("5") << "\"5\"";
        QTest::newRow("2.5") << QByteArray("2.5") << "\"2.5\"";
        QTest::newRow("true") << QByteArray("true") << "\"true\"";
        QTest::newRow("Liste") << QByteArray("[1,'a']") << "\"[1,\"a\"]\"";
    }

    void asText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, erwartet);
        QCOMPARE(beschreibe(parse::asText(wertAus(json))), erwartet);
    }

    void requireInt()
    {
        QCOMPARE(parse::requireInt(JsonWert("17"), QStringLiteral("id")), 17);
        QCOMPARE(parse::requireInt(wertAus("{'id':4}")["id"], QStringLiteral("id")), 4);
    }

    void requireIntMeldetFehlendesFeld_data()
    {
        QTest::addColumn<JsonWert>("wert");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("false") << JsonWert(false) << "Feld \"id\" fehlt oder ist keine Zahl: false";
        // An absent key reads as null, so this is also the message for a field that is not there
        // at all.
        QTest::newRow("null") << JsonWert() << "Feld \"id\" fehlt oder ist keine Zahl: null";
        QTest::newRow("abc") << JsonWert("abc") << "Feld \"id\" fehlt oder ist keine Zahl: abc";
        QTest::newRow("Liste") << wertAus("[1]") << "Feld \"id\" fehlt oder ist keine Zahl: [1]";
    }

    void requireIntMeldetFehlendesFeld()
    {
        QFETCH(JsonWert, wert);
        QFETCH(QString, meldung);
        try {
            parse::requireInt(wert, QStringLiteral("id"));
            // Reached when requireInt() returns normally; without it the test would pass although
            // nothing was thrown.
            QFAIL("kein Fehler");
        } catch (const FormatFehler &fehler) {
            QCOMPARE(fehler.text, meldung);
            QCOMPARE(QString::fromStdString(fehler.what()), meldung);
        }
    }

    void asList()
    {
        // An object gives its values in document order, so b comes first; sorted by key the result
        // would be [2,1].
        QCOMPARE(JsonWert(parse::asList(wertAus("{'b':1,'a':2}"))), wertAus("[1,2]"));
        QVERIFY(parse::asList(JsonWert("x")).isEmpty());
        QVERIFY(parse::asList(JsonWert()).isEmpty());
        // A list comes back as the same list, not a copy.
        const JsonWert liste = wertAus("[1,'a']");
        // Equal iterators mean the same storage; a copy with equal elements would fail here.
        QCOMPARE(parse::asList(liste).begin(), liste.toList().begin());
    }

    void asMap()
    {
        const JsonWert objekt = wertAus("{'b':1,'a':2}");
        const JsonObjekt karte = parse::asMap(objekt);
        QCOMPARE(karte.begin(), objekt.toMap().begin());
        QCOMPARE(karte.begin()->schluessel, QStringLiteral("b"));
        QCOMPARE(karte["a"].toInt(), 2);
        QVERIFY(parse::asMap(wertAus("[1]")).isEmpty());
        QVERIFY(parse::asMap(JsonWert()).isEmpty());
        // Looking up a key in the empty result is allowed and gives null, so callers need no check
        // first.
        QVERIFY(parse::asMap(JsonWert())["x"].isNull());
    }

    void asMapList()
    {
        const QList<JsonObjekt> objekte = parse::asMapList(wertAus("[{'a':1},2,'x',{'b':2},null]"));
        // Of five elements only the two objects remain; the others are dropped without an error.
        QCOMPARE(objekte.size(), 2);
        QCOMPARE(JsonWert(objekte.at(1)), wertAus("{'b':2}"));
        QCOMPARE(parse::asMapList(wertAus("{'k':{'a':1},'l':3}")).size(), 1); // an object's values
        QVERIFY(parse::asMapList(JsonWert("x")).isEmpty());
    }

    void asListeVon()
    {
        struct Eintrag
        {
            qint64 id;
            // asListeVon() builds its elements through this static function, so a type without a
            // constructor from JsonWert will do.
            static Eintrag fromJson(const JsonWert &json) { return {parse::requireInt(json["id"], QStringLiteral("id"))}; }
        };
        // The 7 has to be skipped before fromJson() sees it: looking up id in a number reads as
        // null, and requireInt() would throw. The text 3 is accepted as an id because requireInt()
        // also converts texts.
        const QList<Eintrag> eintraege = parse::asListeVon<Eintrag>(wertAus("[{'id':1},7,{'id':'3'}]"));
        QCOMPARE(eintraege.size(), 2);
        QCOMPARE(eintraege.at(1).id, 3);
        QVERIFY(parse::asListeVon<Eintrag>(JsonWert()).isEmpty());
    }

    void asMenge_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("2") << QByteArray("2") << "ganz 2";
        QTest::newRow("Text 2,0") << QByteArray("'2,0'") << "ganz 2";
        QTest::newRow("2.5") << QByteArray("2.5") << "2.5";
        // Quantities are rounded to two decimals first and tested for being whole afterwards:
        // 1.999 becomes 2.00 and so ganz 2.
        QTest::newRow("Text 1,999") << QByteArray("'1,999'") << "ganz 2";
        // 0.125 is exact in binary, so this is a true tie. It goes away from zero, to 0.13 and,
        // with the sign flipped, to -0.13.
        QTest::newRow("0.125") << QByteArray("0.125") << "0.13";
        QTest::newRow("-0.125") << QByteArray("-0.125") << "-0.13";
        QTest::newRow("0.004") << QByteArray("0.004") << "ganz 0";
        QTest::newRow("1.25") << QByteArray("1.25") << "1.25";
        QTest::newRow("abc") << QByteArray("'abc'") << fehlt;
        QTest::newRow("null") << QByteArray("null") << fehlt;
        QTest::newRow("unendlich") << QByteArray("'1e999'") << fehlt;
        // Counting hundredths in an int64 would not work here: 1e18 times 100 is 1e20, beyond its
        // limit of about 9.2e18.
        QTest::newRow("sehr gross") << QByteArray("1e18") << "ganz 1000000000000000000";
    }

    void asMenge()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, erwartet);
        QCOMPARE(beschreibe(parse::asMenge(wertAus(json))), erwartet);
    }

    void mengeGehtAlsZahlZurueck()
    {
        // The first alsJson() turns the quantity into a JsonWert, the second writes that as bytes.
        // A whole quantity is written without .0, so 2,0 returns as an integer.
        QCOMPARE(parse::asMenge(JsonWert("2,0"))->alsJson().alsJson(), QByteArray("2"));
        QCOMPARE(parse::asMenge(JsonWert("2,5"))->alsJson().alsJson(), QByteArray("2.5"));
    }
};

QUORVEL_TEST(ParseTest)
#include "test_parse.moc"
