/*
 * Exercises the rules behind the venue search: whether a term is accepted, how a search hit
 * compares with the values in a form, and which stored venues resemble a new one. Literal input
 * goes straight to the venue_suche functions and the fromJson parsers, so no window or server
 * takes part. Comparisons come back as lists of groups or venues; small helpers flatten them to
 * text, labels or ids, which makes the order of a result part of what is checked. Both classes use
 * Qt Test's pairing, where a slot runs once per row of the slot with the same name plus "_data".
 */
#include "features/venues/models/venue_suche.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

// Has to stand at global scope with the full name, because the macro specialises a Qt template
// outside the quorvel namespace.
Q_DECLARE_METATYPE(quorvel::venues::SuchLage)

namespace {

SuchTreffer trefferAus(const char *json)
{
    return SuchTreffer::fromJson(hochkommaJson(json));
}

// "name=gleich;anschrift=leer…" of a comparison.
QString lagenText(const QList<GruppenLage> &lagen)
{
    // Groups are written in the order received, so an expected text also fixes the order and shows
    // that a group is absent, not merely empty.
    QStringList teile;
    for (const GruppenLage &l : lagen) {
        // Whatever is neither gleich nor leer prints as "konflikt"; a further SuchLage value would
        // need its own branch here.
        const char *lage = l.lage == SuchLage::gleich ? "gleich" : l.lage == SuchLage::leer ? "leer" : "konflikt";
        teile.append(venue_suche::gruppenName(l.gruppe) + u'=' + QLatin1String(lage));
    }
    return teile.join(u';');
}

QStringList labels(const QList<SuchGruppe> &gruppen)
{
    QStringList liste;
    for (SuchGruppe g : gruppen)
        liste.append(venue_suche::gruppenLabel(g));
    return liste;
}

VenueKandidat kandidat(qint64 id, const QString &name, const QString &city, const QString &street = {},
                       const QString &zip = {}, bool aktiv = true)
{
    // The braces follow the field order of VenueKandidat, not the parameter order. Four of the six
    // values are strings, so two of them swapped would still compile.
    return {aktiv, city, id, name, street, zip};
}

// Keeps the order of the list, so comparing ids checks the ranking as well as the selection.
QList<qint64> ids(const QList<AehnlicheVenue> &liste)
{
    QList<qint64> i;
    for (const AehnlicheVenue &a : liste)
        i.append(a.id);
    return i;
}

} // namespace

class VenueSucheTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void suchbegriff_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        const QString kurz = QStringLiteral("Bitte mindestens 3 Zeichen eingeben, zum Beispiel «Uber Arena Berlin».");
        const QString lang = QStringLiteral("Der Suchbegriff ist zu lang (höchstens 120 Zeichen).");
        QTest::newRow("leer") << "" << kurz;
        // Four characters typed, but two once the outer blanks are gone: the lower limit counts
        // the trimmed text.
        QTest::newRow("2") << " ab " << kurz;
        QTest::newRow("3") << "abc" << "";
        QTest::newRow("120") << QString(120, u'x') << "";
        QTest::newRow("121") << QString(121, u'x') << lang;
    }
    void suchbegriff()
    {
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        // An accepted term yields no message at all; value_or turns that into the empty string the
        // rows use for "accepted".
        QCOMPARE(venue_suche::pruefeSuchbegriff(text).value_or(QString()), meldung);
    }

    void zahlText_data()
    {
        // The expected texts are the shortest digits that give the same double back, with a
        // decimal comma. Whole numbers gain ",0", while an exponent form such as 1e-7 does not.
        // 0.1 + 0.2 needs all 17 digits, since the sum is not the double nearest to 0.3.
        QTest::addColumn<double>("zahl");
        QTest::addColumn<QString>("text");
        QTest::newRow("7") << 7.0 << "7,0";
        QTest::newRow("50.9413") << 50.9413 << "50,9413";
        QTest::newRow("negativ") << -0.5 << "-0,5";
        QTest::newRow("0") << 0.0 << "0,0";
        QTest::newRow("klein") << 1e-7 << "1e-7";
        QTest::newRow("groß") << 1.5e21 << "1,5e+21";
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0,30000000000000004";
    }
    void zahlText()
    {
        QFETCH(double, zahl);
        QFETCH(QString, text);
        QCOMPARE(venue_suche::zahlText(zahl), text);
    }

    void hilfen()
    {
        // Outer blanks go, inner runs of blanks and tabs shrink to one blank, and case is dropped.
        QCOMPARE(venue_suche::glatt("  Alte   Oper\tFrankfurt "), "alte oper frankfurt");
        QCOMPARE(*venue_suche::zahl(" 50,11 "), 50.11);
        // Blank or non-numeric text gives no value, which keeps it apart from a real coordinate of
        // 0.
        QVERIFY(!venue_suche::zahl(" "));
        QVERIFY(!venue_suche::zahl("Nord"));
        // "(leer)" needs both halves to be blank. With one half filled the separator stays, which
        // shows that the other is missing.
        QCOMPARE(venue_suche::positionText(" ", ""), "(leer)");
        QCOMPARE(venue_suche::positionText("50,1", ""), "50,1 / ");
        // The country code becomes a German name at the end. Blank parts vanish together with
        // their separators, as the "Bonn" case shows.
        QCOMPARE(venue_suche::anschriftText("Wien", "AT", "Ring 1", "1010"), "Ring 1, 1010 Wien, Österreich");
        QCOMPARE(venue_suche::anschriftText(" ", "", " ", ""), "(leer)");
        QCOMPARE(venue_suche::anschriftText("Bonn", "", "", " "), "Bonn");
    }

    void adressZeile()
    {
        // The country name is appended for AT but not for DE. Without a "zeile" the result stays
        // empty, even if a country name is there.
        QCOMPARE(trefferAus("{'zeile':'Opernring 2, 1010 Wien','country':'AT','country_name':'Österreich'}").adressZeile(),
                 "Opernring 2, 1010 Wien, Österreich");
        QCOMPARE(trefferAus("{'zeile':'Opernplatz 1, Frankfurt','country':'DE','country_name':'Deutschland'}").adressZeile(),
                 "Opernplatz 1, Frankfurt");
        QCOMPARE(trefferAus("{'country_name':'Österreich'}").adressZeile(), QString());
    }

    void antwort()
    {
        // The bare 3 is no object but still counts as a hit, hence size 2; the number 1 in "cache"
        // reads as true.
        const SuchAntwort a = SuchAntwort::fromJson(hochkommaJson("{'treffer':[{'name':'A'},3],'cache':1}"));
        QCOMPARE(a.treffer.size(), 2);
        QVERIFY(a.cache);
        QVERIFY(!a.fehler);
        // The message may arrive inside a list. If "ok" is false and no message came, a fixed
        // sentence stands in, whatever hits were sent along.
        QCOMPARE(*SuchAntwort::fromJson(hochkommaJson("{'ok':false,'fehler':['Zu viele']}")).fehler, "Zu viele");
        QCOMPARE(*SuchAntwort::fromJson(hochkommaJson("{'ok':false,'treffer':[{'name':'A'}]}")).fehler, "Die Suche ging nicht.");
        QVERIFY(SuchAntwort::fromJson(hochkommaJson("{'ok':false}")).treffer.isEmpty());
        // A numeric 0 in "ok" is not taken as a failure, unlike the literal false above.
        QVERIFY(!SuchAntwort::fromJson(hochkommaJson("{'ok':0}")).fehler);
    }

    void bewerte_data()
    {
        // "leere" names the groups nurLeere picks, those the form has nothing for; "alle" adds the
        // conflicting ones. A group that is gleich appears in neither, since taking it over would
        // change nothing.
        QTest::addColumn<QByteArray>("treffer");
        QTest::addColumn<QStringList>("form"); // name, street, zip, city, country, phone, lat, lng
        QTest::addColumn<QString>("lagen");
        QTest::addColumn<QStringList>("leere");
        QTest::addColumn<QStringList>("alle");
        QTest::newRow("Name nur anders geschrieben")
            << QByteArray("{'name':'Alte  Oper'}") << QStringList{" alte oper ", "", "", "", "", "", "", ""}
            << "name=gleich" << QStringList{} << QStringList{};
        // Doubled blanks and case are forgiven in the row above, but a missing blank is a real
        // difference.
        QTest::newRow("Name ohne Blank") << QByteArray("{'name':'Alte Oper'}")
                                         << QStringList{"AlteOper", "", "", "", "", "", "", ""} << "name=konflikt"
                                         << QStringList{} << QStringList{"Name"};
        // Zip and city are empty in the form, yet the filled street makes the whole address a
        // conflict. It is therefore missing from "leere", and a half-filled address is not
        // completed as if it were empty.
        QTest::newRow("nur Straße gleich")
            << QByteArray("{'name':'X','street':'Opernplatz 1','zip':'60313','city':'Frankfurt','lat':50.1,'lng':8.6}")
            << QStringList{"X", "Opernplatz 1", "", "", "", "", "", ""} << "name=gleich;anschrift=konflikt;position=leer"
            << QStringList{} << QStringList{"Anschrift", "Position"};
        QTest::newRow("leeres Formular")
            << QByteArray("{'name':'Alte Oper','phone':'069 1340','street':'Opernplatz 1','zip':'60313','city':'Frankfurt','lat':50.1,'lng':8.6}")
            << QStringList{"Alte Oper", "", "", "", "", "069 1340", "", ""}
            << "name=gleich;anschrift=leer;telefon=gleich;position=leer" << QStringList{"Anschrift", "Position"}
            << QStringList{"Anschrift", "Position"};
        // Both coordinates differ by about 0.00005 and still count as equal. In the next row the
        // latitude is off by about 0.0002, which is a conflict, so the tolerance lies between the
        // two.
        QTest::newRow("Position gleich") << QByteArray("{'name':'A','lat':50.11095,'lng':8.68215}")
                                         << QStringList{"A", "", "", "", "", "", "50,1109", " 8,6821"}
                                         << "name=gleich;position=gleich" << QStringList{} << QStringList{};
        QTest::newRow("Position weicht ab") << QByteArray("{'name':'A','lat':50.1111,'lng':8.68215}")
                                            << QStringList{"A", "", "", "", "", "", "50,1109", "8,6821"}
                                            << "name=gleich;position=konflikt" << QStringList{} << QStringList{"Position"};
        // A latitude without a longitude forms no position group, and a hit without a phone forms
        // no telefon group. The form is empty in both, so the groups depend on what the hit
        // offers.
        QTest::newRow("eine Koordinate, kein Telefon") << QByteArray("{'name':'A','lat':50.1}")
                                                       << QStringList{"", "", "", "", "", "", "", ""} << "name=leer"
                                                       << QStringList{"Name"} << QStringList{"Name"};
        QTest::newRow("Land anders") << QByteArray("{'name':'A','city':'Wien','country':'AT'}")
                                     << QStringList{"A", "", "", "Wien", "DE", "", "", ""} << "name=gleich;anschrift=konflikt"
                                     << QStringList{} << QStringList{"Anschrift"};
        // A country the hit does not name cannot contradict the form's DE, whereas AT against DE
        // in the row above does. The city is compared without regard to case or outer blanks.
        QTest::newRow("Treffer ohne Land") << QByteArray("{'name':'A','city':'Wien'}")
                                           << QStringList{"A", "", "", "wien ", "DE", "", "", ""}
                                           << "name=gleich;anschrift=gleich" << QStringList{} << QStringList{};
    }
    void bewerte()
    {
        QFETCH(QByteArray, treffer);
        QFETCH(QStringList, form);
        QFETCH(QString, lagen);
        QFETCH(QStringList, leere);
        QFETCH(QStringList, alle);
        // Relies on the column order given at "form"; at() needs all eight entries in a row, even
        // the empty ones.
        const StammWerte w{form.at(0), form.at(1), form.at(2), form.at(3), form.at(4), form.at(5), form.at(6), form.at(7)};
        const QList<GruppenLage> l = venue_suche::bewerteVorschlag(SuchTreffer::fromJson(hochkommaJson(treffer)), w);
        QCOMPARE(lagenText(l), lagen);
        QCOMPARE(labels(venue_suche::nurLeere(l)), leere);
        QCOMPARE(labels(venue_suche::alles(l)), alle);
    }

    void anzeigeTexte()
    {
        // The latitude holds a single blank, which has to display as "(leer)" just like a truly
        // empty position.
        const StammWerte w{"", "", "", "", "", "", " ", ""};
        const QList<GruppenLage> l = venue_suche::bewerteVorschlag(
            trefferAus("{'name':'Alte Oper','street':'Opernplatz 1','zip':'60313','city':'Frankfurt','lat':50.1,'lng':8}"), w);
        // The hit has no phone, so its group is left out and position moves up to index 2, behind
        // name and address.
        QCOMPARE(l.at(0).jetzt, "(leer)");
        QCOMPARE(l.at(0).vorschlag, "Alte Oper");
        QCOMPARE(l.at(1).jetzt, "(leer)");
        QCOMPARE(l.at(1).vorschlag, "Opernplatz 1, 60313 Frankfurt");
        QCOMPARE(l.at(2).jetzt, "(leer)");
        QCOMPARE(l.at(2).vorschlag, "50,1 / 8,0");
    }
};

// Covers the search for likely duplicates: the normalised form used for comparing, the matching
// and ranking of candidates, and reading similar venues from JSON.
class VenueDublettenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void norm()
    {
        // Blanks, dashes and punctuation drop out and case is ignored, while umlauts and ß stay.
        // Text made of such marks alone becomes empty.
        QCOMPARE(venue_suche::norm("Halle 3 – Nord"), venue_suche::norm("halle3nord"));
        QCOMPARE(venue_suche::norm("Große Halle, Köln!"), "großehalleköln");
        QCOMPARE(venue_suche::norm(" .-/ "), QString());
    }

    void finde_data()
    {
        // Ids are expected in rank order, which in these rows agrees with the order of the names:
        // Hall, Stadthalle, Stadthalle Bonn-Süd gives 5, 3, 1. Venue 3 matches from Hamburg
        // because its name is equal; mere containment, in either direction, needs the same city,
        // so 2 in Köln is left out.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QList<qint64>>("treffer");
        // 1 Stadthalle Bonn-Süd in Bonn, 2 the same in Köln, 3 Stadthalle in Hamburg, 4 Große Halle in
        // Bonn, 5 Hall in Bonn, 6 Kulturhaus at Hauptstr 5, 53111
        QTest::newRow("enthalten am Ort") << "Stadthalle" << "" << "" << "Bonn" << QList<qint64>{5, 3, 1};
        // A blank city is no city: containment no longer applies and the equal name alone remains.
        QTest::newRow("Ort aus Blanks") << "Stadthalle" << "" << "" << " " << QList<qint64>{3};
        QTest::newRow("5 Buchstaben") << "Halle" << "" << "" << "Bonn" << QList<qint64>{4, 5, 1};
        // Containment needs at least five letters in the typed name. The limit does not apply to
        // the candidate, since "Hall" is found for "Halle" above.
        QTest::newRow("4 Buchstaben") << "Hall" << "" << "" << "Bonn" << QList<qint64>{5};
        QTest::newRow("gleiche Anschrift") << "" << "Hauptstr. 5" << "53111" << "" << QList<qint64>{6};
        QTest::newRow("andere PLZ") << "" << "Hauptstr. 5" << "53113" << "" << QList<qint64>{};
        // The zip is compared as typed, so a leading blank prevents the match, while the dot in
        // "Hauptstr. 5" does not.
        QTest::newRow("PLZ mit Blank") << "" << "Hauptstr. 5" << " 53111" << "" << QList<qint64>{};
        // Name and street normalise to nothing. Empty text must not match, or it would be
        // contained in every candidate's name.
        QTest::newRow("nur Zeichen") << "--" << "." << "53111" << "Bonn" << QList<qint64>{};
    }
    void finde()
    {
        QFETCH(QString, name);
        QFETCH(QString, street);
        QFETCH(QString, zip);
        QFETCH(QString, city);
        QFETCH(QList<qint64>, treffer);
        const QList<VenueKandidat> kandidaten{
            kandidat(1, "Stadthalle Bonn-Süd", "Bonn"), kandidat(2, "Stadthalle Bonn-Süd", "Köln"),
            kandidat(3, "Stadthalle", "Hamburg"),       kandidat(4, "Große Halle", "Bonn"),
            kandidat(5, "Hall", "Bonn"),                kandidat(6, "Kulturhaus", "Bonn", "Hauptstr 5", "53111")};
        QCOMPARE(ids(venue_suche::findeAehnliche(city, kandidaten, name, street, zip)), treffer);
    }

    void hoechstensFuenfAktiveZuerst()
    {
        QList<VenueKandidat> k;
        // Seven equal names, of which 1 to 4 are active: the cut at five leaves room for one
        // inactive venue, in last place.
        for (int i = 1; i <= 7; ++i)
            k.append(kandidat(i, QStringLiteral("Halle"), "Bonn", "Weg 1", "53111", i <= 4));
        const QList<AehnlicheVenue> a = venue_suche::findeAehnliche("Bonn", k, "Halle", "", "");
        QCOMPARE(ids(a), (QList<qint64>{1, 2, 3, 4, 5}));
        QVERIFY(!a.at(4).aktiv);
        QCOMPARE(a.at(0).adresse, "Weg 1, 53111 Bonn");
    }

    void ausJson()
    {
        const auto lies = [](const char *json) { return AehnlicheVenue::fromJson(hochkommaJson(json)); };
        QCOMPARE(lies("{'id':1,'adresse':'Ring 1'}").adresse, "Ring 1");
        // An empty "adresse" counts as missing, and the line is then built from the separate
        // parts.
        QCOMPARE(lies("{'id':1,'adresse':'','street':'Ring 1','city':'Bonn'}").adresse, "Ring 1, Bonn");
        // Without any status a venue is active. If both fields are present, "aktiv" outweighs
        // "status", as the last case shows.
        QVERIFY(lies("{'id':1}").aktiv);
        QVERIFY(!lies("{'id':1,'status':'archiv'}").aktiv);
        QVERIFY(lies("{'id':1,'status':'aktiv'}").aktiv);
        QVERIFY(!lies("{'id':1,'status':'aktiv','aktiv':0}").aktiv);
    }
};

// Q_OBJECT classes defined in a .cpp need the generated .moc included after them, as below.
QUORVEL_TEST(VenueSucheTest)
QUORVEL_TEST(VenueDublettenTest)

#include "test_venue_suche.moc"
