/*
 * Checks how the position models turn server JSON into typed values and which texts and flags they
 * derive from them. No window or server takes part: each test parses a short text and compares the
 * result directly. Most cases are tables, in which "-" stands for a value that is not set. Many
 * rows use numbers sent as text, null, entries of the wrong type or absent fields, because the
 * readers tolerate most of these and fall back to defaults. A position without an id is the
 * exception and makes the whole list fail.
 */
#include "core/formatfehler.h"
#include "features/projekte/models/einfuegeergebnis.h"
#include "features/projekte/models/positionenquelle.h"
#include "features/projekte/models/positionenstand.h"
#include "features/projekte/models/speicherergebnis.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;

namespace {

// The JSON in these tests is written with single quotes, which spares the escaping inside C++
// strings; the helper turns it into a real JSON value first.
Position posLinie(const QByteArray &json)
{
    return Position::fromJson(test::hochkommaJson(json));
}

// A list with one line and the availability of its article 7.
PositionenStand mitVerfuegbarkeit(const QByteArray &zeile, const QByteArray &verfuegbarkeit)
{
    // The availability is always filed under article 7, so a line has to carry item_id 7 for it to
    // apply.
    return PositionenStand::fromJson(test::hochkommaJson("{'positionen':[" + zeile + "],'verfuegbarkeit':{'7':" + verfuegbarkeit + "}}"));
}

// Packs source and missing amount into one word pair, such as "eigen 1" or "zumietung 2", so that
// one column covers both fields and the case without a shortage.
QString engpassText(const std::optional<Engpass> &e)
{
    if (!e)
        return QStringLiteral("-");
    return QStringLiteral("%1 %2").arg(e->ausZumietung ? QStringLiteral("zumietung") : QStringLiteral("eigen")).arg(e->fehlt);
}

} // namespace

class PositionenModellTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Three views of one quantity: the whole number, the exact value, which is set only when it
    // differs from the whole one, and the two display texts.
    void mengen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("genau");
        QTest::addColumn<QString>("mengeZahlText");
        QTest::addColumn<QString>("mengeText");
        // A service may have fractions. 2.5 gives 2 as the whole number, keeps 2.5 as the exact
        // value and shows "2,5" in both texts.
        QTest::newRow("Dienst 2.5") << QByteArray("{'id':1,'kind':'service','quantity':2.5}") << qint64(2) << "2.5"
                                    << "2,5" << "2,5";
        // For a service a quantity of 1 goes without saying: mengeText() is empty while
        // mengeZahlText() still gives "1". For an article, further down, the 1 is shown.
        QTest::newRow("Dienst 1") << QByteArray("{'id':1,'kind':'service','quantity':1}") << qint64(1) << "-" << "1"
                                  << "";
        // The text is read with a comma as 1.004, which is close enough to 1 to count as whole: no
        // exact value, and the same texts as for 1.
        QTest::newRow("Dienst 1,004 als Text") << QByteArray("{'id':1,'kind':'service','quantity':'1,004'}") << qint64(1)
                                               << "-" << "1" << "";
        QTest::newRow("Dienst 2.0") << QByteArray("{'id':1,'kind':'service','quantity':2.0}") << qint64(2) << "-" << "2"
                                    << "2";
        // An article is counted in whole pieces, so both texts show "2". The exact 2.5 is still
        // kept in the model and not lost.
        QTest::newRow("Artikel 2.5 abgeschnitten") << QByteArray("{'id':1,'quantity':2.5}") << qint64(2) << "2.5" << "2"
                                                  << "2";
        QTest::newRow("Artikel 1") << QByteArray("{'id':1,'quantity':1}") << qint64(1) << "-" << "1" << "1";
        QTest::newRow("ohne Menge") << QByteArray("{'id':1}") << qint64(0) << "-" << "0" << "0";
    }
    void mengen()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, quantity);
        QFETCH(QString, genau);
        QFETCH(QString, mengeZahlText);
        QFETCH(QString, mengeText);
        const Position p = posLinie(json);
        QCOMPARE(p.quantity, quantity);
        // The exact value is compared in QString::number() form, with a point, whereas the display
        // texts use a comma.
        QCOMPARE(p.mengeGenau ? QString::number(*p.mengeGenau) : QStringLiteral("-"), genau);
        QCOMPARE(p.mengeZahlText(), mengeZahlText);
        QCOMPARE(p.mengeText(), mengeText);
    }

    // Each row lists all flags that must be true; whatever is not named must be false. That way an
    // extra flag fails the test as much as a lacking one.
    void arten_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("art"); // istArtikel, istSet, istFreitext, istDienstleistung, istVerkauf, istPauschal, ohneTage, buchtBestand
        // Without line_type the line counts as an article, and with an article id it also books
        // stock.
        QTest::newRow("ohne line_type") << QByteArray("{'id':1,'item_id':4}") << "Artikel bucht";
        QTest::newRow("Artikel ohne Artikel-Id") << QByteArray("{'id':1,'line_type':'item'}") << "Artikel";
        // An id of 0 is treated like no id: still an article line, but nothing to book.
        QTest::newRow("Artikel-Id 0") << QByteArray("{'id':1,'item_id':0}") << "Artikel";
        // A set counts as an article line but does not book stock itself, even though it has an
        // article id.
        QTest::newRow("Set") << QByteArray("{'id':1,'line_type':'set','item_id':4}") << "Artikel Set";
        QTest::newRow("Dienst") << QByteArray("{'id':1,'kind':'service','item_id':4}") << "Artikel Dienst";
        QTest::newRow("Verkauf") << QByteArray("{'id':1,'item_id':4,'price_mode':'sale'}") << "Artikel Verkauf ohneTage";
        // Flat price and sale both drop the days, but only the flat price still books stock; the
        // sale above does not.
        QTest::newRow("Pauschal") << QByteArray("{'id':1,'item_id':4,'price_mode':'flat'}")
                                  << "Artikel Pauschal ohneTage bucht";
        // Kind and price mode apply to article lines only. A heading with "sale" has no flag at
        // all, and free text with "service" stays mere free text.
        QTest::newRow("Überschrift mit Verkauf") << QByteArray("{'id':1,'line_type':'group','price_mode':'sale'}") << "";
        QTest::newRow("Freitext") << QByteArray("{'id':1,'line_type':'text','kind':'service'}") << "Freitext";
    }
    void arten()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, art);
        const Position p = posLinie(json);
        QStringList ist;
        // The expected texts are joined in the order of this table, so a new flag or another order
        // here means changing the rows above as well.
        const std::pair<const char *, bool> werte[] = {
            {"Artikel", p.istArtikel()},   {"Set", p.istSet()},          {"Freitext", p.istFreitext()},
            {"Dienst", p.istDienstleistung()}, {"Verkauf", p.istVerkauf()}, {"Pauschal", p.istPauschal()},
            {"ohneTage", p.ohneTage()},    {"bucht", p.buchtBestand()},
        };
        for (const auto &[name, wert] : werte) {
            if (wert)
                ist.append(QString::fromLatin1(name));
        }
        QCOMPARE(ist.join(u' '), art);
    }

    void vorgabenUndRohdaten()
    {
        // The id is sent as text and must still be read as a number; line type, factor and option
        // state are left out to show their defaults.
        const Position p = posLinie("{'id':'5','name':'Funkstrecke','stand':'2026-03-01 10:00:00.1','x':1}");
        QCOMPARE(p.id, 5);
        QCOMPARE(p.lineType, "item");
        QCOMPARE(p.factor, 1.0);
        QCOMPARE(p.optionState, "offen");
        QVERIFY(!p.isOption);
        QVERIFY(!p.parentId);
        QVERIFY(!p.chargeDays);
        // The time stamp stays the server's text, including its fraction. Turning it into a date
        // and back could change it.
        QCOMPARE(p.stand, QStringLiteral("2026-03-01 10:00:00.1"));
        // The raw data keep fields that the model does not know, here "x".
        QCOMPARE(p.roh["x"], JsonWert(1));
        QVERIFY(!p.preisart());
    }

    void dienstAltzeile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("alt");
        // Tiny deviations from 1 are taken as rounding. 1.0004 and 0.9996 still count as 1,
        // whereas 1.001 below already makes the line an old one, so the limit lies between 0.0004
        // and 0.001.
        QTest::newRow("Faktor 1.0004") << QByteArray("{'id':1,'kind':'service','factor':1.0004}") << false;
        QTest::newRow("Faktor 0.9996") << QByteArray("{'id':1,'kind':'service','factor':0.9996}") << false;
        QTest::newRow("Faktor 1.5") << QByteArray("{'id':1,'kind':'service','factor':1.5}") << true;
        QTest::newRow("Faktor 1,001 als Text") << QByteArray("{'id':1,'kind':'service','factor':'1,001'}") << true;
        // The factor only marks services; for an article 1.5 is an ordinary value.
        QTest::newRow("Artikel mit Faktor 1.5") << QByteArray("{'id':1,'factor':1.5}") << false;
    }
    void dienstAltzeile()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, alt);
        QCOMPARE(posLinie(json).istDienstAltzeile(), alt);
    }

    void schieben_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hoch");
        QTest::addColumn<bool>("runter");
        // An absent field allows the move, but a field sent as null forbids it. The model
        // therefore has to tell the two apart and may not simply read both as "no value".
        QTest::newRow("fehlt") << QByteArray("{'id':1}") << true << true;
        QTest::newRow("null") << QByteArray("{'id':1,'kann_hoch':null,'kann_runter':null}") << false << false;
        // Other types are read by truth value: 0 is no, the text "ja" is yes.
        QTest::newRow("0 und 'ja'") << QByteArray("{'id':1,'kann_hoch':0,'kann_runter':'ja'}") << false << true;
    }
    void schieben()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, hoch);
        QFETCH(bool, runter);
        const Position p = posLinie(json);
        QCOMPARE(p.kannHoch(), hoch);
        QCOMPARE(p.kannRunter(), runter);
    }

    void ohneIdScheitertDieListe()
    {
        // One line without an id rejects the whole list, although the first line is valid.
        try {
            PositionenStand::fromJson(test::hochkommaJson("{'positionen':[{'id':1},{'name':'ohne'}]}"));
            // Reached only if nothing was thrown. QFAIL records the failure and returns, so it
            // does not end up in the catch below.
            QFAIL("kein Fehler");
        } catch (const FormatFehler &f) {
            // The message names the field and the value found; an absent field appears as null.
            QCOMPARE(f.text, "Feld \"id\" fehlt oder ist keine Zahl: null");
        }
    }

    void engpassUndKnapp_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QByteArray>("verfuegbarkeit");
        QTest::addColumn<QString>("engpass");
        QTest::addColumn<bool>("knapp");
        // Left open on purpose: each row adds its remaining fields and the closing brace.
        const QByteArray artikel = "{'id':1,'item_id':7,";
        // Subhired pieces do not burden the own stock. 10 needed less 4 subhired leaves 6, and
        // with 5 free 1 is lacking.
        QTest::newRow("eigener Bestand fehlt 1") << artikel + "'quantity':10,'subhire_qty':4}" << QByteArray("{'free':5}")
                                                 << "eigen 1" << false;
        // The same need of 6 meets exactly 6 free. Nothing is lacking, so there is no shortage,
        // but the line counts as "knapp". One more free piece, in the next row, clears that too.
        QTest::newRow("genau aufgebraucht") << artikel + "'quantity':10,'subhire_qty':4}" << QByteArray("{'free':6}") << "-"
                                            << true;
        QTest::newRow("reicht") << artikel + "'quantity':10,'subhire_qty':4}" << QByteArray("{'free':7}") << "-" << false;
        // The subhired amount is capped at the quantity: of 5 only 3 count, and with 1 free at the
        // supplier 2 are lacking. Without the cap it would be 4. The own stock has nothing to
        // supply, so its 0 free does no harm.
        QTest::newRow("nur Zumietung zählt") << artikel + "'quantity':3,'subhire_qty':5}"
                                             << QByteArray("{'free':0,'subhire_stock':10,'subhire_free':1}")
                                             << "zumietung 2" << false;
        QTest::newRow("Zumietung genau") << artikel + "'quantity':3,'subhire_qty':5}"
                                         << QByteArray("{'free':0,'subhire_stock':10,'subhire_free':3}") << "-" << true;
        // A subhire stock without a free figure gives nothing to compare with, so it causes no
        // warning; the own need of 1 is covered by 9.
        QTest::newRow("Zumietung ohne subhire_free") << artikel + "'quantity':3,'subhire_qty':2}"
                                                     << QByteArray("{'free':9,'subhire_stock':10}") << "-" << false;
        // A negative subhire counts as 0. The need stays 6, not 9, and with 4 free 2 are lacking.
        QTest::newRow("negative Zumietung zählt 0") << artikel + "'quantity':6,'subhire_qty':-3}" << QByteArray("{'free':4}")
                                                   << "eigen 2" << false;
        QTest::newRow("6 bei 6 frei") << artikel + "'quantity':6,'subhire_qty':0}" << QByteArray("{'free':6}") << "-"
                                      << true;
        // The unlimited flag outweighs the free figure, even when that is 0.
        QTest::newRow("unbegrenzt") << artikel + "'quantity':6}" << QByteArray("{'unlimited':true,'free':0}") << "-"
                                    << false;
        // Without "free" nothing is claimed about the line. The stock of 2 is not used in its
        // place, although 6 are needed.
        QTest::newRow("ohne free") << artikel + "'quantity':6}" << QByteArray("{'stock':2}") << "-" << false;
        QTest::newRow("Dienst zählt nicht") << artikel + "'quantity':6,'kind':'service'}" << QByteArray("{'free':0}")
                                            << "-" << false;
        QTest::newRow("Set zählt nicht") << QByteArray("{'id':1,'line_type':'set','item_id':7,'quantity':6}")
                                         << QByteArray("{'free':0}") << "-" << false;
        // The line is for article 8 while the figures belong to 7, so it finds no entry and stays
        // without a warning.
        QTest::newRow("anderer Artikel") << QByteArray("{'id':1,'item_id':8,'quantity':6}") << QByteArray("{'free':0}")
                                         << "-" << false;
    }
    void engpassUndKnapp()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QByteArray, verfuegbarkeit);
        QFETCH(QString, engpass);
        QFETCH(bool, knapp);
        // Shortage and "knapp" exclude each other: no row above expects both, because "knapp"
        // means used up exactly.
        const PositionenStand s = mitVerfuegbarkeit(zeile, verfuegbarkeit);
        QCOMPARE(engpassText(s.engpass(s.positionen.first())), engpass);
        QCOMPARE(s.knapp(s.positionen.first()), knapp);
    }

    void verfuegbarkeitLesen()
    {
        // Of the four entries two survive. "abc" is no article number and 13 has no object as its
        // value, so both are skipped without an error; the blanks around 14 are trimmed.
        const PositionenStand s = PositionenStand::fromJson(
            test::hochkommaJson("{'verfuegbarkeit':{'abc':{'free':1},'12':{'free':'3','subhire_stock':2,'worst_day':'2026-03-04',"
                    "'days':{'2026-03-04':{'free':3}}},'13':5,' 14 ':{'unlimited':'ja'}}}"));
        QCOMPARE(s.verfuegbarkeit.size(), 2);
        const material::Verfuegbarkeit v = s.verfuegbarkeit.value(12);
        QCOMPARE(v.free, std::optional<qint64>(3));
        QCOMPARE(v.subhireStock, std::optional<qint64>(2));
        // An absent figure stays unset and does not become 0, since 0 would mean that nothing is
        // free.
        QVERIFY(!v.subhireFree);
        QVERIFY(!v.unlimited);
        QCOMPARE(v.worstDay, QStringLiteral("2026-03-04"));
        QCOMPARE(v.days.size(), 1);
        QVERIFY(s.verfuegbarkeit.value(14).unlimited);
    }

    void sperre_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("gesperrt");
        QTest::addColumn<QString>("grund");
        // Two places can report the lock. Here the plain flag says false, but the nested object is
        // active, so the list is locked and takes the reason from the object.
        QTest::newRow("Map aktiv 1") << QByteArray("{'positionen_gesperrt':false,'gesperrt':{'aktiv':1,'grund':'G'}}")
                                     << true << "G";
        // When both places give a reason, the outer "A" comes before the nested "B".
        QTest::newRow("eigener Grund zuerst") << QByteArray("{'positionen_gesperrt':true,'grund':'A','gesperrt':{'grund':'B'}}")
                                              << true << "A";
        // A bare true in place of the object is not accepted as a lock, and an empty reason counts
        // as none.
        QTest::newRow("gesperrt keine Map") << QByteArray("{'gesperrt':true,'grund':''}") << false << "-";
        QTest::newRow("nichts") << QByteArray("{}") << false << "-";
    }
    void sperre()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, gesperrt);
        QFETCH(QString, grund);
        const PositionenStand s = PositionenStand::fromJson(test::hochkommaJson(json));
        QCOMPARE(s.gesperrt, gesperrt);
        QCOMPARE(s.grund.value_or(QStringLiteral("-")), grund);
        // None of the rows has a "positionen" field, and the stand still loads, as an empty list.
        QVERIFY(s.istLeer());
    }

    void nummern()
    {
        const PositionenStand s = PositionenStand::fromJson(
            test::hochkommaJson("{'positionen':[{'id':1},{'id':2,'line_type':'group'},{'id':3,'line_type':'set'},"
                    "{'id':4,'parent_id':3},{'id':5,'line_type':'text'},{'id':6,'parent_id':0}]}"));
        const QHash<qint64, int> nummern = s.nummern();
        // The size is checked as well, because value() gives 0 for an unknown id and would not
        // show a superfluous entry.
        QCOMPARE(nummern.size(), 3);
        QCOMPARE(nummern.value(1), 1);
        QCOMPARE(nummern.value(3), 2);
        QCOMPARE(nummern.value(6), 3);
        QVERIFY(!s.istLeer());
    }

    void summen()
    {
        const Summen s = Summen::fromJson(
            test::hochkommaJson("{'project_days':'2,5','net':1000,'vat_rate':19,'gross':'1.190,00','tax_note':'',"
                    "'netto_technik':800,'wirtschaft':{'db':'300','prozent':30}}"));
        // A decimal comma in text is accepted, so "2,5" becomes 2.5.
        QCOMPARE(s.projectDays, 2.5);
        QCOMPARE(s.net, 1000.0);
        QCOMPARE(s.gross, 0.0); // a grouped number is no number
        // The plain sums default to 0 when absent. The optional ones below stay unset, so that
        // "not sent" and "zero" remain distinct.
        QCOMPARE(s.subtotal, 0.0);
        // The note was sent, but as an empty text, which counts as no note.
        QVERIFY(!s.taxNote);
        QCOMPARE(s.nettoTechnik, std::optional<double>(800));
        QVERIFY(!s.nettoDienstleistung);
        // The figures nested under "wirtschaft" end up as separate fields, each of which can be
        // unset by itself.
        QCOMPARE(s.wirtschaftDb, std::optional<double>(300));
        QCOMPARE(s.wirtschaftProzent, std::optional<double>(30));
        QVERIFY(!s.wirtschaftKosten);
    }

    void einfuegeMeldung_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("einfach") << QByteArray("{'position':{'id':4}}") << "Position eingefügt";
        // The message is built from parts joined by " · ", and a number of parts turns "Position"
        // into "Kombination".
        QTest::newRow("Kombination") << QByteArray("{'teile':4,'zumietung':2,'lieferant_fehlt':true}")
                                     << "Kombination eingefügt, 4 Teile aufgelöst · 2 zugemietet · noch ohne Lieferanten";
        // The hint about the supplier belongs to subhired pieces. With 0 subhired it is dropped
        // even though the flag is set.
        QTest::newRow("Lieferant ohne Zumietung") << QByteArray("{'zumietung':0,'lieferant_fehlt':true}")
                                                  << "Position eingefügt";
        // The "%1" inside the name must come out unchanged; filling in the name and then further
        // values with chained arg() calls would replace it. The stray "x" is skipped, and Stativ,
        // sent without figures, shows 0 for both.
        QTest::newRow("knappe Teile und Ende")
            << QByteArray("{'knapp':[{'name':'Kabel %1','frei':2,'menge':5},'x',{'name':'Stativ'}],'platz':'ende_unbekannt'}")
            << "Position eingefügt · Kabel %1: 2 frei bei 5 gebraucht · Stativ: 0 frei bei 0 gebraucht · die markierte "
               "Zeile gab es nicht mehr – die neue steht am Ende";
    }
    void einfuegeMeldung()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, meldung);
        QCOMPARE(EinfuegeErgebnis::fromJson(test::hochkommaJson(json)).meldung(), meldung);
    }

    void einfuegeErgebnisLesen()
    {
        EinfuegeErgebnis e = EinfuegeErgebnis::fromJson(
            test::hochkommaJson("{'position':{},'zubehoer':[{'id':9,'name':'Stativ'},{'name':'Kabel','menge':'2','frei':0}]}"));
        // An empty object counts as no position. It does not raise the error that a position
        // without an id causes in a list.
        QVERIFY(!e.position);
        QVERIFY(!e.teile);
        QCOMPARE(e.zubehoer.size(), 2);
        // An accessory without an amount counts as one piece, whereas the scarce parts in the
        // message test default to 0.
        QCOMPARE(e.zubehoer.at(0).menge, 1);
        // Unset means that nothing is known about the stock; the second accessory explicitly has 0
        // free, and the two must stay apart.
        QVERIFY(!e.zubehoer.at(0).frei);
        QCOMPARE(e.zubehoer.at(1).id, 0);
        QCOMPARE(e.zubehoer.at(1).menge, 2);
        QCOMPARE(e.zubehoer.at(1).frei, std::optional<qint64>(0));
        QVERIFY(!EinfuegeErgebnis::fromJson(test::hochkommaJson("{'position':[1]}")).position);
        QCOMPARE(EinfuegeErgebnis::fromJson(test::hochkommaJson("{'position':{'id':'8'}}")).position->id, 8);
        // A message set by the caller replaces the built one completely. An empty one brings the
        // built text back, as the last check shows.
        e.gesetzteMeldung = QStringLiteral("Position im Nachtrag angelegt.");
        QCOMPARE(e.meldung(), "Position im Nachtrag angelegt.");
        e.gesetzteMeldung = QString();
        QCOMPARE(e.meldung(), "Position eingefügt");
    }

    void speicherErgebnis_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("gespeichert");
        QTest::addColumn<QStringList>("konflikte"); // "<id> <name> <geloescht>"
        // The number 5 in the conflict list is skipped. The conflict has no name, hence the two
        // blanks in a row in the expected text.
        QTest::newRow("Texte und ein Fremdkörper")
            << QByteArray("{'gespeichert':'3','konflikte':[{'id':'17','grund':'geloescht'},5]}") << qint64(3)
            << QStringList({"17  geloescht"});
        // The id 4.9 is cut to 4, not rounded, and the name sent as a number is taken over as
        // text.
        QTest::newRow("geändert, Name als Zahl") << QByteArray("{'gespeichert':2,'konflikte':[{'id':4.9,'name':12,'grund':'geaendert'}]}")
                                                 << qint64(2) << QStringList({"4 12 geaendert"});
        // Unreadable values lead to 0 saved lines and no conflicts rather than to an error; a
        // single object in place of the list is not taken for one conflict.
        QTest::newRow("keine Liste") << QByteArray("{'gespeichert':'x','konflikte':{'id':1}}") << qint64(0)
                                     << QStringList();
    }
    void speicherErgebnis()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, gespeichert);
        QFETCH(QStringList, konflikte);
        const SpeicherErgebnis e = SpeicherErgebnis::fromJson(test::hochkommaJson(json));
        QCOMPARE(e.gespeichert, gespeichert);
        QStringList gelesen;
        // The three values go into one arg() call, so a "%1" in a name would not be filled by the
        // next value.
        for (const SpeicherKonflikt &k : e.konflikte)
            gelesen.append(QStringLiteral("%1 %2 %3").arg(QString::number(k.id), k.name,
                                                          k.geloescht ? QStringLiteral("geloescht") : QStringLiteral("geaendert")));
        QCOMPARE(gelesen, konflikte);
    }

    void faktorenErgebnis_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("geaendert");
        QTest::addColumn<double>("tage");
        QTest::addColumn<double>("faktor");
        // Both decimal signs are accepted in text: "3,5" here and "1.8" in the next row. A null
        // gives 0.
        QTest::newRow("Text mit Komma und null") << QByteArray("{'geaendert':5,'tage':'3,5','faktor':null}") << qint64(5)
                                                 << 3.5 << 0.0;
        QTest::newRow("Zahlen") << QByteArray("{'geaendert':'4','tage':2.5,'faktor':'1.8'}") << qint64(4) << 2.5 << 1.8;
        QTest::newRow("leer") << QByteArray("{}") << qint64(0) << 0.0 << 0.0;
    }
    void faktorenErgebnis()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, geaendert);
        QFETCH(double, tage);
        QFETCH(double, faktor);
        const FaktorenErgebnis e = FaktorenErgebnis::fromJson(test::hochkommaJson(json));
        QCOMPARE(e.geaendert, geaendert);
        QCOMPARE(e.tage, tage);
        QCOMPARE(e.faktor, faktor);
        // No row sends a message, so it has to be unset and not an empty text.
        QVERIFY(!e.meldung);
    }

    void quelle()
    {
        // Without a second number the source is the project's own list; with one it is that of a
        // change order within the project.
        const PositionenQuelle projekt{12, std::nullopt};
        const PositionenQuelle nachtrag{12, 3};
        QCOMPARE(projekt.alsText(), "PositionenQuelle(Projekt 12)");
        QCOMPARE(nachtrag.alsText(), "PositionenQuelle(Projekt 12, Nachtrag 3)");
        QVERIFY(projekt == (PositionenQuelle{12, std::nullopt}));
        QVERIFY(!(projekt == nachtrag));
        // Both numbers count: the same change order 3 under another project is another source.
        QVERIFY(!(nachtrag == (PositionenQuelle{13, 3})));
        // Equal sources must have equal hashes, otherwise the QSet below would keep the duplicate.
        QCOMPARE(qHash(projekt), qHash(PositionenQuelle{12, std::nullopt}));
        // Four entries, three of them different: the second (12, none) is dropped, while (12, 0)
        // stays, because 0 is a value and not the same as none.
        QSet<PositionenQuelle> menge{projekt, nachtrag, PositionenQuelle{12, std::nullopt}, PositionenQuelle{12, 0}};
        QCOMPARE(menge.size(), 3);
    }
};

QUORVEL_TEST(PositionenModellTest)
#include "test_positionen_modelle.moc"
