/*
 * Checks the letterhead model and its form fields without server or window. JSON is read into a
 * letterhead, the fields are derived from it as texts, and from these come the payload for saving
 * and the messages for wrong input. The limits are part of the JSON too, so the checks take them
 * as an argument and stay silent when they are absent. The first class covers reading and writing,
 * the second the parsing of numbers and the exact wording of messages. Most cases are data rows
 * that pass through a few shared helpers.
 */
#include "features/verwaltung/models/briefkopf.h"
#include "features/verwaltung/models/briefkopf_felder.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Members without surrounding braces, to be put into a larger object. The margin limits fit
// together: 160 mm of text plus 50 mm of side margins make 210, and 200 plus 97 make 297. Expected
// messages further down depend on these numbers, so a change here changes them too.
const char *const regelnJson =
    "'raender_vorgabe':{'links':20,'rechts':20,'oben':45,'unten':20,'min_breite':160,'max_links_rechts':50,"
    "'min_hoehe':200,'max_oben_unten':97,'min_unten':10,'anschrift_oben':45,'anschrift_min':40,'anschrift_max':50,"
    "'schrift_vorgabe':100,'schrift_min':80,'schrift_max':100,'anschrift_links':20,'anschrift_links_min':15,"
    "'anschrift_links_max':30}";

// Builds a letterhead with id 3 and the rules. The comma is added only when more members follow,
// because a trailing comma would make the JSON invalid.
Briefkopf kopfMit(const QByteArray &mehr)
{
    return Briefkopf::fromJson(hochkommaJson("{'id':3," + QByteArray(regelnJson) + (mehr.isEmpty() ? "" : ",") + mehr + "}").toMap());
}

// The values of a letterhead with the rules, every offered key empty but those given.
BriefkopfFelder felder(const QList<std::pair<QString, QString>> &werte, bool folge = false)
{
    // The null members make the margins of the following pages known to the letterhead, which
    // needs all four keys; being null, they stay empty until a test sets them.
    BriefkopfFelder f = BriefkopfFelder::aus(kopfMit(
        folge ? "'margin_left':null,'margin2_left':null,'margin2_right':null,'margin2_top':null,'margin2_bottom':null" : ""));
    // Values are set after the fields were derived, as texts just like typed input, so even
    // nonsense such as "x" reaches the checks.
    for (const auto &[s, t] : werte)
        f.setze(s, t);
    return f;
}

// No message gives an empty string and one message gives itself. A second one would add a bar, so
// comparing with a single sentence also proves that nothing else was reported.
QString kurz(const QStringList &meldungen)
{
    return meldungen.join(u'|');
}

} // namespace

// Covers the way from JSON to letterhead to form fields and back to the payload, including which
// features a letterhead has according to its keys.
class BriefkopfModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Features are recognised by the keys present. A group counts only when it is complete, so
    // half a set of keys does not offer half a form.
    void merkmale()
    {
        // Eight of the nine margin keys: no margins at all.
        const Briefkopf acht = Briefkopf::fromJson(hochkommaJson(
            "{'raender_vorgabe':{'links':20,'rechts':20,'oben':45,'unten':20,'min_breite':160,'max_links_rechts':50,"
            "'min_hoehe':200,'max_oben_unten':'97'}}").toMap());
        // The key "min_unten" is the one left out. Missing a single rule must switch the margins
        // off instead of checking with a made-up limit.
        QVERIFY(!acht.kenntRaender());
        QVERIFY(kopfMit({}).kenntRaender());
        // Three of the four keys are not enough. In the next line the fourth is an empty text and
        // still counts: the presence matters, not the value.
        QVERIFY(!kopfMit("'margin2_left':1,'margin2_right':1,'margin2_top':1").kenntFolge());
        QVERIFY(kopfMit("'margin2_left':1,'margin2_right':1,'margin2_top':1,'margin2_bottom':''").kenntFolge());
        // The comparison is case-sensitive: "HTML" is not recognised and falls back to "felder".
        QCOMPARE(kopfMit("'sig_art':'HTML'").signaturArt(), "felder");
        QCOMPARE(kopfMit("'sig_art':'html'").signaturArt(), "html");
        // The signature needs at least "sig_logo" besides "sig_aktiv"; own HTML is a further
        // feature that these two do not bring along.
        QVERIFY(!kopfMit("'sig_aktiv':1").kenntSignatur());
        QVERIFY(kopfMit("'sig_aktiv':1,'sig_logo':0").kenntSignatur());
        QVERIFY(!kopfMit("'sig_aktiv':1,'sig_logo':0").kenntSignaturHtml());
        // The street is trimmed, and the empty city leaves no blank behind the postcode.
        QCOMPARE(kopfMit("'street':' Hafenstr. 3 ','zip':'24103','city':''").adresszeile(), "Hafenstr. 3, 24103");
    }

    void schriftProzentGerundet_data()
    {
        // Percentages are whole numbers, rounded half up: 94.5 becomes 95 and 94.4 becomes 94. A
        // number sent as text is read in the same way, so '99.5' gives 100.
        QTest::addColumn<QByteArray>("wert");
        QTest::addColumn<qint64>("prozent");
        QTest::newRow("94,5") << QByteArray("94.5") << qint64(95);
        QTest::newRow("94,4") << QByteArray("94.4") << qint64(94);
        QTest::newRow("Text") << QByteArray("'99.5'") << qint64(100);
    }
    void schriftProzentGerundet()
    {
        QFETCH(QByteArray, wert);
        QFETCH(qint64, prozent);
        // Only the rules for address and font are given. They are usable on their own, while the
        // margins remain unknown.
        const Briefkopf b = Briefkopf::fromJson(hochkommaJson(
            "{'raender_vorgabe':{'anschrift_oben':45,'anschrift_min':40,'anschrift_max':50,'schrift_vorgabe':" + wert
            + ",'schrift_min':80,'schrift_max':100}}").toMap());
        QCOMPARE(b.schriftVorgabe()->schriftVorgabe, prozent);
        QVERIFY(!b.kenntRaender());
    }

    void aus_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("text");
        QTest::newRow("25") << QByteArray("'margin_left':25") << "margin_left" << "25";
        QTest::newRow("25,5") << QByteArray("'margin_left':25.5") << "margin_left" << "25,5";
        // Margins are rounded to tenths, 104.96 to 105.0, and a zero after the comma is dropped in
        // the text.
        QTest::newRow("104,96") << QByteArray("'margin_left':104.96") << "margin_left" << "105";
        // An absent margin gives an empty text, but the field itself exists because the rules are
        // there.
        QTest::newRow("fehlt") << QByteArray() << "margin_left" << "";
        // Unlike margins, the logo height keeps its decimal even when it is zero, and a missing
        // value shows the default.
        QTest::newRow("Logo fehlt") << QByteArray() << "logo_height" << "14,0";
        // 18.26 is rounded to one decimal, 18.3, and written with a comma. The value comes as text
        // here.
        QTest::newRow("Logo 18,26") << QByteArray("'logo_height':'18.26'") << "logo_height" << "18,3";
        QTest::newRow("Reihenfolge fehlt") << QByteArray() << "sort_order" << "0";
        QTest::newRow("Schrift 94,6") << QByteArray("'table_font_pct':94.6") << "table_font_pct" << "95";
        QTest::newRow("Anschrift") << QByteArray("'address_top':'45,5'") << "address_top" << "45,5";
        QTest::newRow("Name getrimmt") << QByteArray("'name':' Nordlicht '") << "name" << "Nordlicht";
        // Both signature rows carry "sig_logo" although they do not look at it: without that key
        // the letterhead would have no signature fields.
        QTest::newRow("Signatur") << QByteArray("'sig_aktiv':true,'sig_logo':0,'sig_funktion':' Leitung '") << "sig_aktiv" << "1";
        QTest::newRow("Signatur-Text") << QByteArray("'sig_aktiv':true,'sig_logo':0,'sig_funktion':' Leitung '") << "sig_funktion" << "Leitung";
        QTest::newRow("eigenes Papier") << QByteArray("'own_letterhead':0") << "own_letterhead" << "0";
    }
    void aus()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, schluessel);
        QFETCH(QString, text);
        const BriefkopfFelder f = BriefkopfFelder::aus(kopfMit(json));
        QCOMPARE(f[schluessel], text);
        // An empty text alone would not tell an empty field from an absent one, so the presence of
        // the key is checked as well.
        QVERIFY(f.enthaelt(schluessel));
    }

    void ohneMerkmaleKeineSchluessel()
    {
        const BriefkopfFelder f = BriefkopfFelder::aus(Briefkopf::fromJson(hochkommaJson("{'id':1,'name':'A'}").toMap()));
        // These 17 basic fields exist for any letterhead, even one that knows just id and name. A
        // new basic field has to raise this number.
        QCOMPARE(f.werte().size(), 17);
        QVERIFY(!f.enthaelt("own_letterhead"));
        QVERIFY(!f.enthaelt("margin_left"));
        QVERIFY(!f.enthaelt("sig_aktiv"));
        QVERIFY(!f.istStandard);
    }

    void nutzlast()
    {
        BriefkopfFelder f = BriefkopfFelder::aus(kopfMit("'is_default':1,'sig_aktiv':1,'sig_logo':1,'sig_art':'html','sig_html':'<p>A</p>'"));
        // The flag is sent as the text "1", not as a boolean or number.
        QCOMPARE(f.nutzlast()["is_default"], JsonWert("1"));
        const BriefkopfFelder vorher = f;
        f.istStandard = false;
        // A letterhead that is not the default leaves the key out instead of sending "0".
        QVERIFY(!f.nutzlast().enthaelt("is_default"));
        // Compared with the earlier state, unchanged HTML is left out of the payload. That
        // exception does not cover the other signature fields: "sig_funktion" is unchanged too and
        // is still sent.
        QVERIFY(!f.nutzlastGegen(vorher).enthaelt("sig_html"));
        QVERIFY(f.nutzlastGegen(vorher).enthaelt("sig_funktion"));
        // Once the text differs from the earlier state, the HTML is part of the payload again.
        f.setze(QStringLiteral("sig_html"), QStringLiteral("<p>B</p>"));
        QCOMPARE(f.nutzlastGegen(vorher)["sig_html"], JsonWert("<p>B</p>"));
        // Every value is a text, in the order of the form.
        QCOMPARE(f.nutzlast().begin()->schluessel, "name");
    }

    void gleichWie()
    {
        const BriefkopfFelder ohne = BriefkopfFelder::aus(Briefkopf::fromJson(hochkommaJson("{'id':1}").toMap()));
        BriefkopfFelder mit = ohne;
        mit.setze(QStringLiteral("own_letterhead"), QString());
        QVERIFY(mit.gleichWie(ohne)); // a key missing on one side counts as ""
        // "0" is a real value and differs from a missing key, which the comparison treats as
        // empty.
        mit.setze(QStringLiteral("own_letterhead"), QStringLiteral("0"));
        QVERIFY(!mit.gleichWie(ohne));
        // The default flag is kept beside the texts, so the comparison has to include it
        // separately.
        BriefkopfFelder standard = ohne;
        standard.istStandard = true;
        QVERIFY(!standard.gleichWie(ohne));
    }

    void briefbogen_data()
    {
        QTest::addColumn<QByteArray>("bogen");
        QTest::addColumn<QString>("satz1");
        QTest::addColumn<QString>("satz2");
        const QString fertig = QStringLiteral("Fertig umgerechnet. 2 Seiten, die erste gilt.");
        const QString fehler = QStringLiteral("Das hat nicht geklappt. Bitte den Bogen noch einmal hochladen.");
        // In a list the position gives the sheet number, counted from 1. The hint is trimmed and
        // appended to the sentence for a finished sheet.
        QTest::newRow("Liste") << QByteArray("[{'status':'fertig','hinweis':' 2 Seiten, die erste gilt. '},{'status':'fehler'}]")
                               << fertig << fehler;
        // In an object the key gives the number: sheet 2 stands first here and must still end up
        // as the second. An empty hint gives the same sentence as none.
        QTest::newRow("Objekt") << QByteArray("{'2':{'status':'fehler','hinweis':''},'1':{'status':'fertig','hinweis':'2 Seiten, die erste gilt.'}}")
                                << fertig << fehler;
    }
    void briefbogen()
    {
        QFETCH(QByteArray, bogen);
        QFETCH(QString, satz1);
        QFETCH(QString, satz2);
        const Briefkopf b = kopfMit("'bogen':" + bogen);
        QCOMPARE(b.bogen(1)->zustandsSatz(), satz1);
        QCOMPARE(b.bogen(2)->zustandsSatz(), satz2);
        QVERIFY(!b.bogen(3));
    }

    void bogenWartet()
    {
        // Three odd entries: an unknown status with the late flag, an empty status, and a number
        // instead of an object. The first two count as waiting, the third as no sheet.
        const Briefkopf b = kopfMit("'bogen':{'1':{'status':'neu','minuten':9,'spaet':1},'2':{'status':'','name':' f.pdf '},'3':7}");
        QCOMPARE(b.bogen(1)->status, "wartet");
        // The late flag selects the longer sentence, which names the 9 minutes; sheet 2 has no
        // such flag and gets the ordinary one.
        QCOMPARE(b.bogen(1)->zustandsSatz(), "Die Umrechnung dauert länger als üblich (seit 9 Minuten). Ändert sich nichts, bitte "
                                             "dem Betreiber des Servers melden.");
        QCOMPARE(b.bogen(2)->name, "f.pdf");
        QCOMPARE(b.bogen(2)->zustandsSatz(),
                 "Wird umgerechnet. Das dauert meist weniger als eine Minute; die Anzeige aktualisiert sich von selbst.");
        QVERIFY(!b.bogen(3));
        // A text in place of the sheets is tolerated and simply yields none.
        QVERIFY(!kopfMit("'bogen':'kaputt'").bogen(1));
        QVERIFY(!kopfMit({}).kenntBoegen());
    }
};

// Covers the input checks: first the parsers for single numbers, then the rules for margins,
// address, font and signature. The messages are compared word for word since the user reads them
// as they are.
class BriefkopfPruefungTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A negative expectation stands for "not readable". This works because the parser refuses a
    // minus sign, so no valid result can be below 0.
    void randWert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wert"); // below 0: none
        QTest::newRow("Blanks") << " 7 " << 7.0;
        QTest::newRow("52") << "52" << 52.0;
        QTest::newRow("Punkt") << "52.5" << 52.5;
        QTest::newRow("Komma") << "52,5" << 52.5;
        // Refused for its four digits, before any limit of the page is looked at.
        QTest::newRow("vierstellig") << "1000" << -1.0;
        QTest::newRow("Vorzeichen") << "-5" << -1.0;
        QTest::newRow("Einheit") << "5 mm" << -1.0;
        // One decimal is the finest step accepted; a second one is refused, not rounded.
        QTest::newRow("zwei Stellen") << "7.25" << -1.0;
        QTest::newRow("Komma ohne Ziffer") << "7," << -1.0;
        // Digits of other scripts are refused, although Unicode classes them as digits.
        QTest::newRow("arabische Ziffern") << QStringLiteral("٥٢") << -1.0;
    }
    void randWert()
    {
        QFETCH(QString, text);
        QFETCH(double, wert);
        const std::optional<double> gelesen = briefkopf::randWert(text);
        // Checks in both directions: a value where none is expected fails as much as a missing
        // one.
        QCOMPARE(gelesen.has_value(), wert >= 0);
        if (gelesen)
            QCOMPARE(*gelesen, wert);
    }

    void randTextUndZehntel()
    {
        QCOMPARE(briefkopf::randText(25.0), "25");
        QCOMPARE(briefkopf::randText(159.9), "159,9");
        QCOMPARE(briefkopf::randText(25.5), "25,5");
        // Tenths are rounded half away from zero: 25.04 gives 250, 25.05 gives 251, and -0.25,
        // which is -2.5 tenths, gives -3 and not -2.
        QCOMPARE(briefkopf::_zehntel(25.04), qint64(250));
        QCOMPARE(briefkopf::_zehntel(25.05), qint64(251));
        QCOMPARE(briefkopf::_zehntel(-0.25), qint64(-3));
    }

    void schriftWert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("wert"); // below 0: none
        QTest::newRow("95") << "95" << qint64(95);
        QTest::newRow("095") << "095" << qint64(95);
        // One percent sign is accepted, with or without a blank before it; a second sign makes the
        // input unreadable, as does a decimal.
        QTest::newRow("95%") << "95%" << qint64(95);
        QTest::newRow("95 %") << " 95 % " << qint64(95);
        QTest::newRow("Komma") << "95,5" << qint64(-1);
        QTest::newRow("1000") << "1000" << qint64(-1);
        QTest::newRow("zwei Prozent") << "95%%" << qint64(-1);
    }
    void schriftWert()
    {
        QFETCH(QString, text);
        QFETCH(qint64, wert);
        QCOMPARE(briefkopf::schriftWert(text).value_or(-1), wert);
    }

    void raender_data()
    {
        QTest::addColumn<QStringList>("werte"); // key=text pairs
        QTest::addColumn<bool>("folge");
        QTest::addColumn<QString>("meldungen");
        // 25.5 and 24.6 add up to 50.1, just over the 50 allowed, and leave 210 - 50.1 = 159.9 mm.
        const QString breite = QStringLiteral(
            "Links (25,5 mm) und rechts (24,6 mm) lassen nur 159,9 mm Breite für den Text. Die Tabelle der Positionen braucht "
            "mindestens 160 mm, damit die Bezeichnung lesbar bleibt. Links und rechts zusammen dürfen deshalb höchstens 50 mm sein.");
        QTest::newRow("zu schmal") << QStringList({"margin_left=25,5", "margin_right=24,6"}) << false << breite;
        // 25.4 and 24.6 make exactly 50, and the limit itself is still allowed.
        QTest::newRow("gerade breit genug") << QStringList({"margin_left=25,4", "margin_right=24,6"}) << false << "";
        // 60 and 40 make 100, more than 97, and leave 297 - 100 = 197 mm.
        QTest::newRow("zu niedrig") << QStringList({"margin_top=60", "margin_bottom=40"}) << false
                                    << "Oben (60 mm) und unten (40 mm) lassen nur 197 mm Höhe für den Text. Es braucht mindestens "
                                       "200 mm. Oben und unten zusammen dürfen deshalb höchstens 97 mm sein.";
        // The sum with the default of 45 at the top would fit. The bottom margin has a minimum of
        // its own because of the page number.
        QTest::newRow("unten zu klein") << QStringList({"margin_bottom=8"}) << false
                                        << "Unten braucht es mindestens 10 mm: dort steht die Seitenzahl.";
        QTest::newRow("Folgeseiten") << QStringList({"margin2_bottom=5"}) << true
                                     << "Auf den Folgeseiten: Unten braucht es mindestens 10 mm: dort steht die Seitenzahl.";
        // Page 1 has a width problem and the following pages a bottom margin that is too small.
        // Only the message for page 1 is reported.
        QTest::newRow("Seite 1 zuerst") << QStringList({"margin_left=25,5", "margin_right=24,6", "margin2_bottom=5"}) << true
                                        << breite;
        // The left margin of the following pages is empty and takes the 25.5 from page 1. With
        // 24.6 on the right that is 50.1 again, while page 1 itself passes with its default of 20
        // on the right.
        QTest::newRow("erbt von Seite 1") << QStringList({"margin_left=25,5", "margin2_right=24,6"}) << true
                                          << "Auf den Folgeseiten: " + breite;
        // The two side margins would be too wide as well, but an unreadable number stops the check
        // before sums are formed.
        QTest::newRow("keine Zahl") << QStringList({"margin_top=7.25", "margin_left=25,5", "margin_right=24,6"}) << false
                                    << "Der Rand «Oben» ist keine passende Zahl. Bitte in Millimetern eingeben, höchstens eine "
                                       "Stelle nach dem Komma, zum Beispiel 52 oder 52,5 — oder leer lassen für die Vorgabe.";
        // Here the hint about leaving the field empty differs: the fallback is the value of page
        // 1, not the default.
        QTest::newRow("keine Zahl auf Folgeseiten") << QStringList({"margin2_top=x", "margin2_bottom=5"}) << true
                                                    << "Der Rand «Oben (Folgeseiten)» ist keine passende Zahl. Bitte in Millimetern "
                                                       "eingeben, höchstens eine Stelle nach dem Komma, zum Beispiel 52 oder 52,5 — "
                                                       "oder leer lassen, dann gilt das von Seite 1.";
    }
    void raender()
    {
        QFETCH(QStringList, werte);
        QFETCH(bool, folge);
        QFETCH(QString, meldungen);
        QList<std::pair<QString, QString>> paare;
        // The first part is the key and everything after the first equals sign is the text, which
        // may also be empty.
        for (const QString &w : werte)
            paare.append({w.section(u'=', 0, 0), w.section(u'=', 1)});
        const BriefkopfFelder f = felder(paare, folge);
        // The fields carry only texts; the limits are passed in from a letterhead with the same
        // rules.
        QCOMPARE(kurz(f.raenderFehler(kopfMit({}).raenderVorgabe())), meldungen);
        QVERIFY(f.raenderFehler(std::nullopt).isEmpty()); // no rules, no messages
    }

    void raenderGrenze()
    {
        // Rules of its own, so that the limit for the side margins lies at 105 mm instead of 50.
        RaenderVorgabe v{0, 0, 45, 20, 105, 105, 200, 97, 10};
        QVERIFY(!briefkopf::pruefeRaender(v, 105, 45, 0, 20));
        // The side margins are 105.1 and 0, which leaves 210 - 105.1 = 104.9 mm. A tenth more than
        // the limit is enough for a message.
        QVERIFY(briefkopf::pruefeRaender(v, 105.1, 45, 0, 20)->contains(u"lassen nur 104,9 mm Breite"));
    }

    void anschriftUndSchrift_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        // The lower and the upper limit have separate reasons, so each gets its own sentence; the
        // allowed range is named in both.
        QTest::newRow("zu weit oben") << "address_top" << "38,5"
                                      << "Die Anschrift beginnt bei 38,5 mm von oben. Sie darf nicht weiter oben beginnen als bei "
                                         "40 mm: darüber steht die Absenderzeile im Fenster des Briefumschlags. Erlaubt sind 40 "
                                         "bis 50 mm.";
        QTest::newRow("zu weit unten") << "address_top" << "50,1"
                                       << "Die Anschrift beginnt bei 50,1 mm von oben. Sie darf nicht weiter unten beginnen als bei "
                                          "50 mm: sonst ragt eine Anschrift mit sechs Zeilen aus dem Fenster des Briefumschlags. "
                                          "Erlaubt sind 40 bis 50 mm.";
        // 50 is the upper limit and still allowed, against 50.1 in the row before.
        QTest::newRow("Anschrift passt") << "address_top" << "50" << "";
        QTest::newRow("Schrift zu klein") << "table_font_pct" << "70"
                                          << "Die Tabellenschrift von 70 % ist zu klein: die kleinste Schrift der Tabelle, der "
                                             "Tabellenkopf, würde so klein, dass sie im Druck schwer lesbar ist. Erlaubt sind 80 "
                                             "bis 100 %.";
        // The percent sign is part of the input and does not get in the way: 101 is read and then
        // refused as too large.
        QTest::newRow("Schrift zu groß") << "table_font_pct" << "101 %"
                                         << "Die Tabellenschrift darf nicht größer als 100 % sein: das ist die Normalgröße, auf die "
                                            "die Spalten ausgelegt sind. Erlaubt sind 80 bis 100 %.";
        QTest::newRow("Schrift keine Zahl") << "table_font_pct" << "abc"
                                            << "Die Tabellenschrift ist keine passende Zahl. Bitte ganze Prozent eingeben, zum "
                                               "Beispiel 95 — oder leer lassen für die Normalgröße (100).";
        QTest::newRow("Anschrift keine Zahl") << "address_top" << "4 cm"
                                              << "Die Lage der Anschrift ist keine passende Zahl. Bitte in Millimetern von oben "
                                                 "eingeben, höchstens eine Stelle nach dem Komma, zum Beispiel 52 oder 52,5 — oder "
                                                 "leer lassen für die Vorgabe.";
    }
    void anschriftUndSchrift()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        const BriefkopfFelder f = felder({{schluessel, text}});
        // One check handles both the address position and the table font. The field that is not
        // set stays empty and must add no message.
        QCOMPARE(kurz(f.schriftFehler(kopfMit({}).schriftVorgabe())), meldung);
        QVERIFY(f.schriftFehler(std::nullopt).isEmpty());
    }

    void anschriftLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        // 12 lies below the 15 mm at which the envelope window begins, and 30.5 in the next case
        // lies above the maximum of 30.
        QTest::newRow("zu weit links") << "12"
                                       << "Die Anschrift beginnt bei 12 mm vom linken Blattrand. Sie darf nicht weiter links "
                                          "beginnen als bei 15 mm: dort beginnt das Fenster des Briefumschlags, weiter links wäre "
                                          "sie verdeckt. Erlaubt sind 15 bis 30 mm.";
        QTest::newRow("zu weit rechts") << "30,5"
                                        << "Die Anschrift beginnt bei 30,5 mm vom linken Blattrand. Sie darf nicht weiter rechts "
                                           "beginnen als bei 30 mm: es bliebe zu wenig Breite, lange Zeilen der Anschrift brächen "
                                           "um. Erlaubt sind 15 bis 30 mm.";
        // Empty means the default and is no error.
        QTest::newRow("leer") << "" << "";
        QTest::newRow("keine Zahl") << "x"
                                    << "Der Abstand der Anschrift vom linken Blattrand ist keine passende Zahl. Bitte in "
                                       "Millimetern eingeben, höchstens eine Stelle nach dem Komma, zum Beispiel 25 oder 25,5 — "
                                       "oder leer lassen für die Vorgabe.";
    }
    void anschriftLinks()
    {
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        const BriefkopfFelder f = felder({{QStringLiteral("address_left"), text}});
        QCOMPARE(kurz(f.anschriftLinksFehler(kopfMit({}).anschriftLinksVorgabe())), meldung);
    }

    void signatur_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        // This character lies outside the basic plane and takes two UTF-16 units in a QString, so
        // counting units and counting characters give different results.
        const QString emoji = QString::fromUcs4(U"\U0001F3A4");
        QTest::newRow("Funktion 120") << "sig_funktion" << QString(120, u'a') << "";
        QTest::newRow("Funktion 121") << "sig_funktion" << QString(121, u'a')
                                      << "Die Zeile unter dem Namen der Signatur ist zu lang (höchstens 120 Zeichen).";
        // 59 digits and the emoji are 60 characters but 61 units. No message is expected, so the
        // limit counts characters.
        QTest::newRow("Telefon 60 mit Emoji") << "sig_telefon" << QString(59, u'1') + emoji << "";
        QTest::newRow("Telefon 61") << "sig_telefon" << QString(60, u'1') + emoji
                                    << "Die Telefonnummer der Signatur ist zu lang (höchstens 60 Zeichen).";
        QTest::newRow("Beschriftung 31") << "sig_telefon_label" << QString(31, u'T')
                                         << "Die Beschriftung der Telefonnummer ist zu lang (höchstens 30 Zeichen).";
        // The leading # is required; the later row with the same digits in mixed case passes.
        QTest::newRow("Farbe ohne Raute") << "sig_farbe" << "1F6FEB"
                                          << "Die Farbe der Signatur ist kein Farbwert. Bitte als #RRGGBB eingeben, zum Beispiel "
                                             "#E01E37 – oder leer lassen für die Vorgabe.";
        QTest::newRow("Farbe") << "sig_farbe" << "#1f6FEB" << "";
        QTest::newRow("Bildquellen") << "sig_bild_hosts" << QString(256, u'h')
                                     << "Die erlaubten Bildquellen sind zu lang (höchstens 255 Zeichen).";
        // This message also names the actual length, 20001, so the user sees how much is too much.
        QTest::newRow("HTML zu lang") << "sig_html" << QString(20001, u'x')
                                      << "Das HTML der Signatur ist zu lang (20001 Zeichen, höchstens 20000).";
    }
    void signatur()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        // The signature is switched off and of the kind "felder", yet lengths and colour are still
        // checked, even the length of the HTML that is not in use.
        BriefkopfFelder f = BriefkopfFelder::aus(kopfMit("'sig_aktiv':0,'sig_logo':0,'sig_art':'felder','sig_html':''"));
        f.setze(schluessel, text);
        QCOMPARE(kurz(f.signaturFehler()), meldung);
    }

    void signaturHtmlFehlt()
    {
        // Two blanks count as no HTML. The text is required because the signature is on and its
        // kind is "html".
        BriefkopfFelder f = BriefkopfFelder::aus(kopfMit("'sig_aktiv':1,'sig_logo':0,'sig_art':'html','sig_html':'  '"));
        QCOMPARE(kurz(f.signaturFehler()), "Für die Art «Eigenes HTML» fehlt das HTML der Signatur. Bitte das HTML einfügen oder "
                                           "die Art «Aus den Feldern» wählen.");
        // Switching the signature off removes this requirement, so a letterhead can be saved with
        // the HTML still missing.
        f.setze(QStringLiteral("sig_aktiv"), QStringLiteral("0"));
        QVERIFY(f.signaturFehler().isEmpty());
        // Without the signature keys nothing is checked.
        BriefkopfFelder ohne = BriefkopfFelder::aus(kopfMit({}));
        // "rot" is no colour value and would be reported if the letterhead knew the signature;
        // setting one field does not make the feature known.
        ohne.setze(QStringLiteral("sig_farbe"), QStringLiteral("rot"));
        QVERIFY(ohne.signaturFehler().isEmpty());
    }
};

// Both classes are registered in this file and share one moc include, which is needed because they
// are defined in a .cpp file.
QUORVEL_TEST(BriefkopfModellTest)
QUORVEL_TEST(BriefkopfPruefungTest)
#include "test_briefkopf.moc"
