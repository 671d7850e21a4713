/*
 * Feeds small JSON answers to the fromJson functions of the import models and checks the values
 * that come out. Each test writes its answer as text with single quotes, has importJson parse it,
 * builds one or more models from it and compares their fields. Most of the inputs are deliberately
 * untidy, with numbers as text, nulls, missing keys and entries of the wrong type, so the tests
 * pin down which faults fall back to a default and which one makes the whole answer fail. Slots
 * ending in _data supply the rows for the slot of the same name. No state is shared between tests.
 */
#include "core/formatfehler.h"
#include "features/datenimport/models/import_modelle.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;

namespace {

// Server answers written with ' instead of ".
JsonWert importJson(const char *json)
{
    // The replacement works on a temporary copy and hits every single quote, so a text inside a
    // fixture can't contain an apostrophe: it would become a double quote and end the string
    // early.
    return JsonWert::ausJson(QByteArray(json).replace('\'', '"'));
}

// Runs the reader and hands back the text of the FormatFehler it throws. Without one, the fixed
// text comes back, so a comparison with an expected message fails readably. Exceptions of other
// types pass through to the caller.
QString importFormatFehler(const std::function<void()> &lesen)
{
    try {
        lesen();
    } catch (const FormatFehler &f) {
        return f.text;
    }
    return QStringLiteral("(kein Fehler)");
}

} // namespace

class ImportModellTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keinObjektGibtDieVorgaben_data()
    {
        // The QByteArray wrapper in the rows is needed: QtTest stores a bare string literal as a
        // QString, which would not match this column type.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("liste") << QByteArray("[1,2]");
        QTest::newRow("text") << QByteArray("'ok'");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("leeres objekt") << QByteArray("{}");
    }

    // An answer that isn't an object must read like an empty one, without an exception. The
    // QString() comparisons accept a null and an empty string alike, since Qt treats the two as
    // equal.
    void keinObjektGibtDieVorgaben()
    {
        QFETCH(QByteArray, json);
        const JsonWert antwort = importJson(json.constData());
        const ImportStart start = ImportStart::fromJson(antwort);
        QVERIFY(start.laeufe.isEmpty());
        QVERIFY(start.ziele.isEmpty());
        const ImportUebersicht u = ImportUebersicht::fromJson(antwort);
        QCOMPARE(u.kennung, QString());
        QCOMPARE(u.zeilen, 0);
        QVERIFY(!u.fest);
        QVERIFY(u.zuordnung.isEmpty());
        const ImportErgebnis e = ImportErgebnis::fromJson(antwort);
        QVERIFY(!e.ok);
        QVERIFY(!e.meldung);
        QVERIFY(!e.lauf);
        QVERIFY(!e.lohnt());
        const BilderPortion p = BilderPortion::fromJson(antwort);
        QCOMPARE(p.offen, 0);
        QCOMPARE(p.gesamt, 0);
        QVERIFY(!p.meldung);
        QCOMPARE(ImportRuecknahme::fromJson(antwort).meldung, QString());
    }

    void uebersichtLiestZuordnungUndBeispiel()
    {
        // Mixes types on purpose: a number in kopf, zeilen and fest as text, pflicht as 1 instead
        // of true, and a bare 7 among the field objects.
        const ImportUebersicht u = ImportUebersicht::fromJson(importJson(
            "{'kennung':'k1','ziel':'material','ziel_label':'Technik','name':'Liste.xlsx','kopf':['Name',2,null],"
            "'zeilen':'12','blaetter':['Technik','Zubehör'],'blatt':1,'fest':'0',"
            "'zuordnung':{'a':'3','b':'x','c':null,'d':4.7},"
            "'felder':[{'feld':'name','label':'Name','gruppe':'Stamm','pflicht':1,'hilfe':'Pflicht'},7],"
            "'beispiel':[['a',null],{'k':'b'},'nichts',[1,true,2.5]],"
            "'modi':{'neu':'Nur neue','alle':'Neue und vorhandene'},'hinweise':['Leerzeilen übersprungen']}"));
        QCOMPARE(u.kennung, QStringLiteral("k1"));
        // A null in the header turns into the word "null", unlike a null in the sample rows
        // further down, which gives an empty cell.
        QCOMPARE(u.kopf, QStringList({QStringLiteral("Name"), QStringLiteral("2"), QStringLiteral("null")}));
        QCOMPARE(u.zeilen, 12);
        QCOMPARE(u.blatt, 1);
        QVERIFY(!u.fest);
        // Text holding a number is converted ('3' gives 3) and a fraction is cut off (4.7 gives
        // 4). Text that is no number ('x') and null both keep their key but have no column.
        const ImportZuordnung erwartet{{QStringLiteral("a"), 3}, {QStringLiteral("b"), std::nullopt},
                                       {QStringLiteral("c"), std::nullopt}, {QStringLiteral("d"), 4}};
        QVERIFY(u.zuordnung == erwartet);
        QCOMPARE(u.zuordnung.spalte(QStringLiteral("a")), std::optional<qint64>(3));
        // An empty result from spalte doesn't tell whether the key exists; enthaelt does. Here b
        // is present without a column, while z is absent.
        QVERIFY(!u.zuordnung.spalte(QStringLiteral("b")));
        QVERIFY(u.zuordnung.enthaelt(QStringLiteral("b")));
        QVERIFY(!u.zuordnung.enthaelt(QStringLiteral("z")));

        // The entry 7 is kept as a field of its own, not dropped, so positions still match those
        // in the answer.
        QCOMPARE(u.felder.size(), 2);
        QCOMPARE(u.felder[0].feld, QStringLiteral("name"));
        QVERIFY(u.felder[0].pflicht);
        QCOMPARE(u.felder[0].hilfe, std::optional<QString>(QStringLiteral("Pflicht")));
        QCOMPARE(u.felder[1].feld, QString()); // not an object: an empty field
        QVERIFY(!u.felder[1].hilfe);

        // Each entry yields one row, whatever its type: an object gives its values ({'k':'b'}
        // becomes one cell "b"), a plain text gives a row without cells, and numbers and booleans
        // become text.
        const QList<QStringList> beispiel{{QStringLiteral("a"), QString()},
                                          {QStringLiteral("b")},
                                          {},
                                          {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("2.5")}};
        QCOMPARE(u.beispiel, beispiel);
        const ImportTextMap modi{{QStringLiteral("neu"), QStringLiteral("Nur neue")},
                                 {QStringLiteral("alle"), QStringLiteral("Neue und vorhandene")}};
        QCOMPARE(u.modi, modi);
        QCOMPARE(u.hinweise, QStringList{QStringLiteral("Leerzeilen übersprungen")});
    }

    void textMapBehaeltDieReihenfolge()
    {
        const ImportStart start = ImportStart::fromJson(
            importJson("{'ziele':{'material':'Technik','kunden':'Kunden und Lieferanten','crew':'Freelancer',"
                       "'leer':null,'zahl':5},'modi':{'neu':'Nur neue','alle':'Neue und vorhandene'}}"));
        // Neither these keys nor the modi are in alphabetical order, so a container that sorts
        // would fail: it would put alle before neu. The values show that null becomes an empty
        // text and 5 becomes "5".
        const ImportTextMap ziele{{QStringLiteral("material"), QStringLiteral("Technik")},
                                  {QStringLiteral("kunden"), QStringLiteral("Kunden und Lieferanten")},
                                  {QStringLiteral("crew"), QStringLiteral("Freelancer")},
                                  {QStringLiteral("leer"), QString()},
                                  {QStringLiteral("zahl"), QStringLiteral("5")}};
        QCOMPARE(start.ziele, ziele);
        QCOMPARE(start.modi.first().first, QStringLiteral("neu"));
        QCOMPARE(start.modi.last().first, QStringLiteral("alle"));
    }

    void zuordnungAlsJson()
    {
        // A key without a column must be written as null and not left out.
        ImportZuordnung z{{QStringLiteral("name"), 0}, {QStringLiteral("nummer"), std::nullopt}};
        QCOMPARE(z.alsJson(), importJson("{'name':0,'nummer':null}"));
        // A changed key keeps its place.
        z.setze(QStringLiteral("name"), std::nullopt);
        z.setze(QStringLiteral("preis"), 4);
        // nummer is set after preis was added, yet stays second because it already existed; only
        // the new key preis goes to the end.
        z.setze(QStringLiteral("nummer"), 2);
        QCOMPARE(z.alsJson(), importJson("{'name':null,'nummer':2,'preis':4}"));
    }

    // Column 1 of [['x','  '],['y','z']] gives "z", because a cell of blanks counts as empty and
    // the search moves to the next row. Rows too short for the column are passed over, and if
    // nothing is found the result is empty. Trimming only decides whether a cell is empty: " a "
    // comes back with its blanks.
    void beispielWert_data()
    {
        QTest::addColumn<QByteArray>("beispiel");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("wert");
        QTest::newRow("erste nicht leere zelle") << QByteArray("[['x','  '],['y','z']]") << 1 << "z";
        QTest::newRow("nur eine zelle je zeile") << QByteArray("[['x'],['y']]") << 1 << "";
        QTest::newRow("ungetrimmt") << QByteArray("[['x',' a ']]") << 1 << " a ";
        QTest::newRow("keine spalte") << QByteArray("[['x','a']]") << -1 << "";
        QTest::newRow("null ist leer") << QByteArray("[[null],['b']]") << 0 << "b";
    }

    void beispielWert()
    {
        QFETCH(QByteArray, beispiel);
        QFETCH(int, spalte);
        QFETCH(QString, wert);
        const JsonWert json = JsonWert::objekt({{QStringLiteral("beispiel"), importJson(beispiel.constData())}});
        const ImportUebersicht u = ImportUebersicht::fromJson(json);
        // The rows use -1 for "no column", which is turned into an empty optional here, so the
        // model itself never receives a negative index.
        QCOMPARE(u.beispielWert(spalte < 0 ? std::nullopt : std::optional<qint64>(spalte)), wert);
    }

    void laufLiestSeineFelder()
    {
        const ImportStart start = ImportStart::fromJson(importJson(
            "{'laeufe':[{'id':'4','ziel':'crew','name':'Rentman','angelegt':3,'geaendert':'1',"
            "'created_at':'2025-03-14 09:30:00','zuruecknehmbar':true,'bilder_offen':8,'benutzer':'Jana'},"
            "{'id':5,'ziel':'kunden','ziel_label':'Kunden','undone_at':'2025-03-15','undo_note':'2 blieben'}]}"));
        QCOMPARE(start.laeufe.size(), 2);
        const ImportLauf &a = start.laeufe[0];
        QCOMPARE(a.id, 4);
        // The first run has no ziel_label, so its label falls back to ziel, "crew". The second run
        // has both and keeps "Kunden".
        QCOMPARE(a.zielLabel, QStringLiteral("crew"));
        QCOMPARE(a.angelegt, 3);
        QCOMPARE(a.geaendert, 1);
        // Timestamps stay text exactly as sent, which is why a date with a time and a date alone
        // both work.
        QCOMPARE(a.createdAt, QStringLiteral("2025-03-14 09:30:00"));
        QVERIFY(!a.undoneAt);
        QVERIFY(a.zuruecknehmbar);
        QCOMPARE(a.bilderOffen, 8);
        QCOMPARE(a.benutzer, std::optional<QString>(QStringLiteral("Jana")));
        const ImportLauf &b = start.laeufe[1];
        QCOMPARE(b.zielLabel, QStringLiteral("Kunden"));
        QCOMPARE(b.undoneAt, std::optional<QString>(QStringLiteral("2025-03-15")));
        QCOMPARE(b.undoNote, std::optional<QString>(QStringLiteral("2 blieben")));
        QVERIFY(!b.zuruecknehmbar);
        QVERIFY(!b.benutzer);
    }

    // The id is the one value a run can't do without. The message ends with the offending value:
    // null for a missing id, x1 for unreadable text. A run that is just 7 also reports null,
    // because it has no id to quote.
    void laufOhneIdLaesstDieAntwortScheitern_data()
    {
        QTest::addColumn<QByteArray>("lauf");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("ohne id") << QByteArray("{'name':'x'}") << "Feld \"id\" fehlt oder ist keine Zahl: null";
        QTest::newRow("id kein zahl") << QByteArray("{'id':'x1'}") << "Feld \"id\" fehlt oder ist keine Zahl: x1";
        QTest::newRow("kein objekt") << QByteArray("7") << "Feld \"id\" fehlt oder ist keine Zahl: null";
    }

    void laufOhneIdLaesstDieAntwortScheitern()
    {
        QFETCH(QByteArray, lauf);
        QFETCH(QString, fehler);
        // A valid run comes first, so the test shows that a single bad entry rejects the whole
        // list. Both models that carry laeufe must report the same text.
        const QByteArray json = "{'laeufe':[{'id':1}," + lauf + "]}";
        QCOMPARE(importFormatFehler([&] { ImportStart::fromJson(importJson(json.constData())); }), fehler);
        QCOMPARE(importFormatFehler([&] { ImportRuecknahme::fromJson(importJson(json.constData())); }), fehler);
    }

    void ergebnis()
    {
        const ImportErgebnis e = ImportErgebnis::fromJson(importJson(
            "{'ok':true,'meldung':'','angelegt':0,'geaendert':1,'gleich':'2','uebersprungen':3,'fehler_gesamt':4,"
            "'kategorien_neu':['A','B','A'],'zeilen':[{'zeile':2,'aktion':'neu','titel':'Box','details':['a','b'],"
            "'hinweise':['alt']},null],'zeilen_gesamt':900,'lauf':'3','bilder':8}"));
        QVERIFY(e.ok);
        QVERIFY(!e.meldung); // an empty text is none
        QCOMPARE(e.gleich, 2);
        QCOMPARE(e.fehlerGesamt, 4);
        // Repeated categories collapse to their first occurrence and the order is kept: A, B, A
        // gives A, B.
        QCOMPARE(e.kategorienNeu, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        // The null entry remains as an empty row, whereas a run without an id throws.
        QCOMPARE(e.zeilen.size(), 2);
        QCOMPARE(e.zeilen[0].zeile, 2);
        QCOMPARE(e.zeilen[0].aktion, QStringLiteral("neu"));
        QCOMPARE(e.zeilen[0].details, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(e.zeilen[0].hinweise, QStringList{QStringLiteral("alt")});
        QCOMPARE(e.zeilen[1].titel, QString());
        // The total comes from the answer and isn't counted from the list, which holds only two
        // rows here.
        QCOMPARE(e.zeilenGesamt, 900);
        QCOMPARE(e.lauf, std::optional<qint64>(3));
        QCOMPARE(e.bilder, 8);
    }

    // The result is true only if ok is set and at least one record was created or changed; five
    // created records count for nothing when ok is false. The last row shows that the text 'ja'
    // reads as true and '2' as a number.
    void lohnt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("lohnt");
        QTest::newRow("ok, nur geändert") << QByteArray("{'ok':true,'angelegt':0,'geaendert':1}") << true;
        QTest::newRow("ok, nichts") << QByteArray("{'ok':true,'angelegt':0,'geaendert':0}") << false;
        QTest::newRow("nicht ok") << QByteArray("{'ok':false,'angelegt':5}") << false;
        QTest::newRow("ok als text") << QByteArray("{'ok':'ja','angelegt':'2'}") << true;
    }

    void lohnt()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, lohnt);
        QCOMPARE(ImportErgebnis::fromJson(importJson(json.constData())).lohnt(), lohnt);
    }

    void ruecknahmeUndPortion()
    {
        // The message is a plain text here but optional in BilderPortion below, hence the
        // different comparisons.
        const ImportRuecknahme r = ImportRuecknahme::fromJson(
            importJson("{'meldung':'Zurückgenommen.','geblieben':['Box 1','Box 2'],'laeufe':[{'id':1}]}"));
        QCOMPARE(r.meldung, QStringLiteral("Zurückgenommen."));
        QCOMPARE(r.geblieben, QStringList({QStringLiteral("Box 1"), QStringLiteral("Box 2")}));
        QCOMPARE(r.laeufe.size(), 1);
        const BilderPortion p = BilderPortion::fromJson(
            importJson("{'geladen':4,'offen':'6','gesamt':10,'fehler':['Box: 404'],'meldung':'Weiter.'}"));
        QCOMPARE(p.geladen, 4);
        QCOMPARE(p.offen, 6);
        QCOMPARE(p.gesamt, 10);
        QCOMPARE(p.fehler, QStringList{QStringLiteral("Box: 404")});
        QCOMPARE(p.meldung, std::optional<QString>(QStringLiteral("Weiter.")));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below, after
// the class definition it depends on.
QUORVEL_TEST(ImportModellTest)
#include "test_import_modelle.moc"
