/*
 * Checks how the texts of an edited line become the record that is sent, without a server. A
 * Position is read from JSON, Zeile::von turns it into editable texts, a row's function changes
 * some of them, and satzVon returns either the record or the set of invalid fields. Reading
 * numbers from input, the description of a change and the way back to the state before an edit are
 * checked along the same path.
 */
#include "features/projekte/presentation/positionen_zeile.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::positionen_inhalt;
using quorvel::test::ausHochkomma;

namespace {

// Takes JSON written with single quotes, which keeps the rows below readable.
Position position(QByteArrayView json)
{
    return Position::fromJson(test::hochkommaJson(json.toByteArray()));
}

// A line's editing state as the merge makes it, with `aendern` applied to its texts.
Zeile zeileVon(const Position &p, const std::function<void(Zeile &)> &aendern = {})
{
    // The function may be empty, and calling an empty std::function throws, hence the check. Rows
    // that want the line unchanged pass one.
    Zeile z = Zeile::von(p);
    if (aendern)
        aendern(z);
    return z;
}

QString feldText(const QSet<QString> &felder)
{
    // A QSet has no fixed order. Sorting makes the text comparable, so two invalid fields always
    // read \"faktor,rabatt\".
    QStringList liste(felder.cbegin(), felder.cend());
    liste.sort();
    return liste.join(u',');
}

// The common starting line of many rows. It has a value in each number field and a 'stand', so a
// row only needs to state what it changes.
const QByteArray artikel = "{'id':2,'name':'Mischpult','item_id':20,'quantity':4,'unit':'Stk','charge_days':3,"
                           "'factor':2.4,'unit_price':180,'discount_percent':5,'stand':'a2'}";

} // namespace

// Lets the function that edits a line be a column of the data tests.
Q_DECLARE_METATYPE(std::function<void(Zeile &)>)

class PositionenSatzTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The point is accepted only as a thousands separator and the comma only as the decimal sign.
    // The second column says whether a minus is allowed.
    void zahlAusEingabe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<QString>("zahl"); // "-" for nothing
        QTest::newRow("Komma") << "1,5" << false << "1.5";
        QTest::newRow("Tausender") << "1.500" << false << "1500";
        QTest::newRow("Tausender und Komma") << " 1.234,50 " << false << "1234.5";
        // \"1.500\" is 1500, but \"1.5\" is neither a proper group of thousands nor a decimal with
        // comma. It is refused rather than guessed, as it could be meant as 1.5 or 15.
        QTest::newRow("Punkt als Komma") << "1.5" << false << "-";
        QTest::newRow("Punkt am Ende") << "2." << false << "-";
        QTest::newRow("Minus erlaubt") << "-3,20" << true << "-3.2";
        // A blank between the minus and the digits is tolerated, while a minus with no digits
        // after it is nothing.
        QTest::newRow("Minus mit Blank") << "- 3" << true << "-3";
        QTest::newRow("Minus verboten") << "-3,20" << false << "-";
        QTest::newRow("nur Minus") << "-" << true << "-";
        QTest::newRow("leer") << "  " << false << "-";
        QTest::newRow("Buchstaben") << "12a" << false << "-";
    }
    void zahlAusEingabe()
    {
        QFETCH(QString, text);
        QFETCH(bool, minus);
        QFETCH(QString, zahl);
        // The qualified name is needed: inside the class, the plain name would find the test slot
        // itself.
        const std::optional<double> gelesen = quorvel::zahlAusEingabe(text, minus);
        QCOMPARE(gelesen ? QString::number(*gelesen) : QStringLiteral("-"), zahl);
    }

    void texteAusDerPosition()
    {
        // The quantity appears without decimals, the days, factor, price and discount with a comma
        // and two decimals, so 2.4 becomes \"2,40\". The absent description becomes an empty text.
        const Zeile z = Zeile::von(position(artikel));
        QCOMPARE(z.name, "Mischpult");
        QCOMPARE(z.zusatz, "");
        QCOMPARE(z.menge, "4");
        QCOMPARE(z.tage, "3,00");
        QCOMPARE(z.faktor, "2,40");
        QCOMPARE(z.einzel, "180,00");
        QCOMPARE(z.rabatt, "5,00");
        QCOMPARE(z.stand, std::optional<QString>("a2"));
        QVERIFY(!z.ungespeichert);
        // A service of 1 shows an empty quantity; without days the days stay empty, without a
        // factor it is 1.
        const Zeile dienst = Zeile::von(position("{'id':5,'kind':'service','quantity':1,'unit_price':480}"));
        QCOMPARE(dienst.menge, "");
        QCOMPARE(dienst.tage, "");
        QCOMPARE(dienst.faktor, "1,00");
        // The order matters, as abdruck() joins the texts in exactly this sequence, with the empty
        // description second and the option flag last. The 'stand' a2 is not part of it. The NUL
        // between them keeps neighbouring fields apart, so that moving text from one field to the
        // next changes the result.
        const QStringList texte{QStringLiteral("Mischpult"), QString(), QStringLiteral("4"), QStringLiteral("Stk"),
                                QStringLiteral("3,00"), QStringLiteral("2,40"), QStringLiteral("180,00"),
                                QStringLiteral("5,00"), QStringLiteral("false")};
        QCOMPARE(z.abdruck(), texte.join(QChar(u'\0')));
    }

    // What a line sends, keys in their order, by kind of line.
    void satz_data()
    {
        // The expected records show the pattern: the quantity goes as a number, the days, factor,
        // price and discount as text. Which keys appear depends on the kind of line, and '_stand'
        // appears only where the position has one.
        QTest::addColumn<QByteArray>("position");
        QTest::addColumn<std::function<void(Zeile &)>>("aendern");
        QTest::addColumn<QByteArray>("satz");
        QTest::newRow("Artikel") << artikel << std::function<void(Zeile &)>([](Zeile &z) { z.menge = QStringLiteral(" 6 "); })
                                 << ausHochkomma("{'name':'Mischpult','description':'','quantity':6,'unit':'Stk','charge_days':'3,00',"
                                         "'factor':'2,40','unit_price':'180,00','discount_percent':'5,00','is_option':false,"
                                         "'_stand':'a2'}");
        // An emptied quantity is valid and means 0 for an article; the service further down gets 1
        // instead.
        QTest::newRow("Artikel ohne Menge: 0") << artikel << std::function<void(Zeile &)>([](Zeile &z) { z.menge.clear(); })
                                               << ausHochkomma("{'name':'Mischpult','description':'','quantity':0,'unit':'Stk',"
                                                       "'charge_days':'3,00','factor':'2,40','unit_price':'180,00',"
                                                       "'discount_percent':'5,00','is_option':false,'_stand':'a2'}");
        // A service keeps its fractional quantity of 2.5. Its factor differs from 1 and is
        // therefore sent, here with three decimals as \"2,250\".
        QTest::newRow("Dienst mit altem Faktor 2,25")
            << QByteArray("{'id':5,'name':'Techniker','kind':'service','quantity':2.5,'charge_days':1,'factor':2.25,"
                          "'unit_price':480}")
            << std::function<void(Zeile &)>()
            << ausHochkomma("{'name':'Techniker','description':'','quantity':2.5,'unit':'','charge_days':'1,00','factor':'2,250',"
                    "'unit_price':'480,00','discount_percent':'0,00','is_option':false}");
        // With factor 1 the key is left out for a service, while the empty days are still sent as
        // an empty text.
        QTest::newRow("Dienst mit Faktor 1, ohne Menge: 1")
            << QByteArray("{'id':5,'name':'Techniker','kind':'service','quantity':3,'factor':1,'unit_price':480}")
            << std::function<void(Zeile &)>([](Zeile &z) { z.menge.clear(); })
            << ausHochkomma("{'name':'Techniker','description':'','quantity':1,'unit':'','charge_days':'','unit_price':'480,00',"
                    "'discount_percent':'0,00','is_option':false}");
        // Lines for sale have neither days nor factor in the record, and the flat price in the
        // next row behaves the same way.
        QTest::newRow("Verkauf") << QByteArray("{'id':6,'name':'Gaffa','price_mode':'sale','quantity':6,'unit_price':12.9}")
                                 << std::function<void(Zeile &)>([](Zeile &z) { z.istOption = true; })
                                 << ausHochkomma("{'name':'Gaffa','description':'','quantity':6,'unit':'','unit_price':'12,90',"
                                         "'discount_percent':'0,00','is_option':true}");
        QTest::newRow("Pauschal") << QByteArray("{'id':6,'name':'Pauschale','price_mode':'flat','quantity':1,'unit_price':99}")
                                  << std::function<void(Zeile &)>()
                                  << ausHochkomma("{'name':'Pauschale','description':'','quantity':1,'unit':'','unit_price':'99,00',"
                                          "'discount_percent':'0,00','is_option':false}");
        // An article has whole quantities: 2,5 is rounded up to 3, where the service above keeps
        // its 2.5.
        QTest::newRow("Menge gerundet") << artikel << std::function<void(Zeile &)>([](Zeile &z) { z.menge = QStringLiteral("2,5"); })
                                        << ausHochkomma("{'name':'Mischpult','description':'','quantity':3,'unit':'Stk',"
                                                "'charge_days':'3,00','factor':'2,40','unit_price':'180,00',"
                                                "'discount_percent':'5,00','is_option':false,'_stand':'a2'}");
        // A heading may leave its price, factor and discount empty, and they go out as empty
        // texts. For an article the same empty fields are invalid, see the rows of ungueltig_data.
        // The name is trimmed.
        QTest::newRow("Überschrift mit leeren Zahlen")
            << QByteArray("{'id':1,'line_type':'group','name':'Ton'}")
            << std::function<void(Zeile &)>([](Zeile &z) {
                   z.name = QStringLiteral(" Licht ");
                   z.einzel.clear();
                   z.faktor.clear();
                   z.rabatt.clear();
               })
            << ausHochkomma("{'name':'Licht','description':'','quantity':0,'unit':'','charge_days':'','factor':'','unit_price':'',"
                    "'discount_percent':'','is_option':false}");
        // The price is allowed to be negative, unlike quantity and discount, and goes out as
        // typed, without being brought to two decimals.
        QTest::newRow("Einzel negativ") << artikel << std::function<void(Zeile &)>([](Zeile &z) { z.einzel = QStringLiteral("-5"); })
                                        << ausHochkomma("{'name':'Mischpult','description':'','quantity':4,'unit':'Stk',"
                                                "'charge_days':'3,00','factor':'2,40','unit_price':'-5',"
                                                "'discount_percent':'5,00','is_option':false,'_stand':'a2'}");
    }
    void satz()
    {
        QFETCH(QByteArray, position);
        QFETCH(std::function<void(Zeile &)>, aendern);
        QFETCH(QByteArray, satz);
        // The local variable from QFETCH hides the helper of the same name, so the helper is
        // called with a leading ::.
        const Position p = ::position(position);
        const Satz s = satzVon(p, zeileVon(p, aendern));
        // Checked first, so that a failure names the fields at fault. The QVERIFY after it leaves
        // the test before an empty record would be dereferenced.
        QCOMPARE(feldText(s.ungueltig), QString());
        QVERIFY(s.zeile);
        QCOMPARE(JsonWert(*s.zeile).alsJson(), satz);
    }

    // Invalid fields send nothing.
    void ungueltig_data()
    {
        // The last column lists the expected field names in sorted order, as feldText returns
        // them.
        QTest::addColumn<QByteArray>("position");
        QTest::addColumn<std::function<void(Zeile &)>>("aendern");
        QTest::addColumn<QString>("felder");
        // A single blank counts as empty, and an article needs a price.
        QTest::newRow("Einzel leer am Artikel") << artikel << std::function<void(Zeile &)>([](Zeile &z) { z.einzel = QStringLiteral(" "); })
                                               << "einzel";
        QTest::newRow("Minus in der Menge") << artikel << std::function<void(Zeile &)>([](Zeile &z) { z.menge = QStringLiteral("-5"); })
                                           << "menge";
        // Both fields have to be reported, so the check does not stop at the first one.
        QTest::newRow("Faktor und Rabatt leer") << artikel << std::function<void(Zeile &)>([](Zeile &z) {
            z.faktor.clear();
            z.rabatt.clear();
        }) << "faktor,rabatt";
        // Same rule as in zahlAusEingabe: \"1.5\" is no number here, and it must not be sent as
        // some guess.
        QTest::newRow("Tage zweideutig") << artikel << std::function<void(Zeile &)>([](Zeile &z) { z.tage = QStringLiteral("1.5"); })
                                        << "tage";
        QTest::newRow("Minus im Rabatt") << artikel << std::function<void(Zeile &)>([](Zeile &z) { z.rabatt = QStringLiteral("-1"); })
                                        << "rabatt";
        // A heading tolerates empty number fields, but not text that is no number.
        QTest::newRow("Unsinn in der Überschrift") << QByteArray("{'id':1,'line_type':'group','name':'Ton'}")
                                                  << std::function<void(Zeile &)>([](Zeile &z) { z.einzel = QStringLiteral("x"); })
                                                  << "einzel";
    }
    void ungueltig()
    {
        QFETCH(QByteArray, position);
        QFETCH(std::function<void(Zeile &)>, aendern);
        QFETCH(QString, felder);
        const Position p = ::position(position);
        const Satz s = satzVon(p, zeileVon(p, aendern));
        QCOMPARE(feldText(s.ungueltig), felder);
        // One invalid field is enough to hold back the whole record, including the fields that are
        // fine.
        QVERIFY(!s.zeile);
    }

    // The old value is shown as the line formats it and the new one as typed, hence «50,00» →
    // «55». The name at the end is the one from the position, trimmed.
    void aenderungsText_data()
    {
        QTest::addColumn<QByteArray>("position");
        QTest::addColumn<std::function<void(Zeile &)>>("aendern");
        QTest::addColumn<QString>("text"); // "-" for none
        const QByteArray funk = "{'id':3,'line_type':'set','name':' Funkstrecke ','quantity':4,'unit_price':50}";
        QTest::newRow("Menge") << funk << std::function<void(Zeile &)>([](Zeile &z) { z.menge = QStringLiteral("6"); })
                               << "Menge geändert: «4» → «6» · Funkstrecke";
        // Two fields differ, but the text describes just one change, and the name goes before the
        // quantity. The old name is quoted with its blanks, while the one at the end is trimmed.
        QTest::newRow("Name und Menge: der Name") << funk << std::function<void(Zeile &)>([](Zeile &z) {
            z.name = QStringLiteral("Funk");
            z.menge = QStringLiteral("6");
        }) << "Bezeichnung geändert: « Funkstrecke » → «Funk» · Funkstrecke";
        // The option flag has no text of its own, so changing it alone gives nothing.
        QTest::newRow("nur die Option") << funk << std::function<void(Zeile &)>([](Zeile &z) { z.istOption = true; }) << "-";
        // The values are compared trimmed: \" 4 \" is still 4 and counts as no change.
        QTest::newRow("nur Blanks") << funk << std::function<void(Zeile &)>([](Zeile &z) { z.menge = QStringLiteral(" 4 "); })
                                    << "-";
        QTest::newRow("Zusatztext") << funk << std::function<void(Zeile &)>([](Zeile &z) { z.zusatz = QStringLiteral("mit Akkus"); })
                                    << "Zusatztext geändert: «» → «mit Akkus» · Funkstrecke";
        QTest::newRow("Einzelpreis") << funk << std::function<void(Zeile &)>([](Zeile &z) { z.einzel = QStringLiteral("55"); })
                                     << "Einzelpreis geändert: «50,00» → «55» · Funkstrecke";
    }
    void aenderungsText()
    {
        QFETCH(QByteArray, position);
        QFETCH(std::function<void(Zeile &)>, aendern);
        QFETCH(QString, text);
        const Position p = ::position(position);
        // Qualified for the same reason as above, since the slot has the name of the function it
        // tests.
        const std::optional<QString> t = quorvel::positionen_inhalt::aenderungsText(p, zeileVon(p, aendern));
        QCOMPARE(t.value_or(QStringLiteral("-")), text);
    }

    // The state before an edit goes back into the line's texts, the option flag stays.
    void vorherZurueck()
    {
        const Position p = position(artikel);
        Zeile z = zeileVon(p, [](Zeile &z) {
            z.menge = QStringLiteral("9");
            z.name = QStringLiteral("Pult");
            z.istOption = true;
        });
        // Vorher is taken from the untouched position, not from the edited line. It writes 4 and
        // \"Mischpult\" over 9 and \"Pult\" but leaves the option at true, although the position
        // has none set.
        Vorher::von(p).schreibeIn(z);
        QCOMPARE(z.menge, "4");
        QCOMPARE(z.name, "Mischpult");
        QVERIFY(z.istOption);
    }
};

// As with any Q_OBJECT class declared in a .cpp, the moc include has to follow the class.
QUORVEL_TEST(PositionenSatzTest)
#include "test_positionen_satz.moc"
