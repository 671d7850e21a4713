/*
 * Checks without server or widgets how freelancer data is read from JSON, shown as text, compared
 * and turned back into what the form sends. Freelancer, FreelancerListe and Abwesenheit cover
 * reading; FreelancerFelder, GewerkWahlen and SkillWahlen hold the state of the form. The form's
 * path runs from the record through its stored assignments to the choices, then to a comparison
 * that decides whether a list is sent, and last to the payload. Tolerance is tested as closely as
 * the normal case: an odd value falls back or drops out, but a missing id throws.
 */
#include "core/formatfehler.h"
#include "features/freelancer/models/freelancer.h"
#include "features/freelancer/models/freelancer_felder.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;

namespace {

// Single quotes stand for double ones so that the samples stay readable; a sample can therefore
// hold no apostrophe in a text. Throws FormatFehler when the id is missing.
Freelancer freelancerAus(const char *json)
{
    return Freelancer::fromJson(JsonWert::ausJson(QByteArray(json).replace('\'', '"')));
}

// A QSet has no fixed order, so it is sorted before being compared with a list.
QStringList sortiert(const QSet<QString> &menge)
{
    QStringList liste(menge.begin(), menge.end());
    liste.sort();
    return liste;
}

} // namespace

class FreelancerModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("listenName");

        // With no name at all, the id keeps the entry recognisable.
        QTest::newRow("ohne alles") << QByteArray("{'id':12}") << "Ohne Namen (#12)" << "Ohne Namen (#12)";
        QTest::newRow("beide") << QByteArray("{'id':1,'first_name':'Max','last_name':'Muster'}") << "Max Muster"
                               << "Muster, Max";
        QTest::newRow("nur Vorname") << QByteArray("{'id':1,'first_name':' Max '}") << "Max" << "Max";
        QTest::newRow("nur Nachname") << QByteArray("{'id':1,'last_name':'Muster'}") << "Muster" << "Muster";
        // The server's "name" steps in when first and last name are both missing.
        QTest::newRow("Servername") << QByteArray("{'id':1,'name':'Bühnenbau Kraft'}") << "Bühnenbau Kraft"
                                    << "Bühnenbau Kraft";
        // The two forms differ here: name() prefers the first name, while listenName() without a
        // last name takes the server's "name" and uses the first name only when that is missing
        // too.
        QTest::newRow("Servername und Vorname") << QByteArray("{'id':1,'first_name':'Eva','name':'E. K.'}") << "Eva"
                                                << "E. K.";
    }
    void namen()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QFETCH(QString, listenName);
        const Freelancer f = freelancerAus(json.constData());
        QCOMPARE(f.name(), name);
        QCOMPARE(f.listenName(), listenName);
    }

    void gewerkMitSatz()
    {
        // Trade 3 has a rate but no name and is left out of the texts. For trade 4 the text
        // '450,5' is read as a number with a decimal comma and shown rounded as 451 €.
        const Freelancer f = freelancerAus(
            "{'id':1,'gewerke':[{'trade_id':1,'name':'Licht','day_rate':1250},{'trade_id':2,'name':'Ton'},"
            "{'trade_id':3,'day_rate':300},{'trade_id':4,'name':'Video','day_rate':'450,5'},'kaputt']}");
        QCOMPARE(f.gewerkMitSatz(), QStringList({"Licht · 1.250 €", "Ton", "Video · 451 €"}));
        // The nameless trade still counts as an assignment; it is only missing from the texts.
        QCOMPARE(f.gewerke.size(), 4); // the text entry is no trade
    }

    void optionaleFelder()
    {
        // The id may arrive as text. An empty company counts as none, and a "gewerke" that is no
        // list gives an empty one instead of an error.
        const Freelancer ohne = freelancerAus("{'id':'7','company':'','gewerke':'nichts'}");
        QCOMPARE(ohne.id, 7);
        // An absent "hat_passwort" stays unknown, which is different from false; the text '0'
        // below is a definite no.
        QVERIFY(!ohne.hatPasswort.has_value());
        QVERIFY(!ohne.company.has_value());
        QCOMPARE(ohne.status, "");
        QVERIFY(ohne.gewerke.isEmpty());

        const Freelancer mit = freelancerAus("{'id':1,'hat_passwort':'0','country':'Österreich'}");
        QCOMPARE(mit.hatPasswort, std::optional<bool>(false));
        // "roh" keeps the received object, so values can also be read from it by their key.
        QCOMPARE(mit.roh["country"].toText(), "Österreich");
        QCOMPARE(freelancerAus("{'id':1,'hat_passwort':true}").hatPasswort, std::optional<bool>(true));
    }

    void ohneIdScheitert()
    {
        QVERIFY_THROWS_EXCEPTION(FormatFehler, freelancerAus("{'first_name':'Max'}"));
    }

    void statusText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // An empty code gives a dash, and an unknown one is shown as it came, so a new status on
        // the server remains visible.
        QTest::newRow("leer") << "" << "–";
        QTest::newRow("wartet") << "wartet" << "Wartet auf Freigabe";
        QTest::newRow("aktiv") << "aktiv" << "Aktiv";
        QTest::newRow("unbekannt") << "archiv" << "archiv";
    }
    void statusText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(freelancerStatusText(code), text);
    }

    void abwesenheit_data()
    {
        // "bis" and "grund" are the expected end and reason text; "selbst" tells whether the
        // source is the freelancer.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("grund");
        QTest::addColumn<bool>("selbst");
        QTest::newRow("vollständig") << QByteArray("{'id':4,'date_from':'2026-07-01','date_to':'2026-07-03','reason':'urlaub',"
                                                   "'source':'freelancer'}")
                                     << qint64(4) << "2026-07-03" << "Urlaub" << true;
        // An absence may lack an id, unlike a freelancer: it then reads as 0, and a missing end
        // becomes an empty text.
        QTest::newRow("ohne id und Ende") << QByteArray("{'date_from':'2026-07-01','reason':'sonstiges','source':'buero'}")
                                          << qint64(0) << "" << "nicht verfügbar" << false;
        // An empty reason gives a dash, while a reason that is not known, as in the next row,
        // passes through unchanged.
        QTest::newRow("ohne Grund") << QByteArray("{'id':'5','date_from':'2026-07-01','reason':''}") << qint64(5) << ""
                                    << "–" << false;
        QTest::newRow("fremder Grund") << QByteArray("{'id':6,'reason':'kur'}") << qint64(6) << "" << "kur" << false;
    }
    void abwesenheit()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, id);
        QFETCH(QString, bis);
        QFETCH(QString, grund);
        QFETCH(bool, selbst);
        const Abwesenheit a = Abwesenheit::fromJson(JsonWert::ausJson(json.replace('\'', '"')).toMap());
        QCOMPARE(a.id, id);
        QCOMPARE(a.dateTo, bis);
        QCOMPARE(a.grundText(), grund);
        QCOMPARE(a.vomFreelancer(), selbst);
        const Freelancer f = freelancerAus("{'id':1,'abwesenheiten':[{'id':2},{'id':3}]}");
        QCOMPARE(abwesenheiten(f).size(), 2);
        QCOMPARE(abwesenheiten(f).at(1).id, 3);
    }

    void liste()
    {
        // Entries that are no objects, "x" and 3, are skipped, and the count may come as text.
        const FreelancerListe l = FreelancerListe::fromJson(JsonWert::ausJson(
            R"({"freelancer":[{"id":1},"x",{"id":2}],"gewerke":[{"id":4,"name":"Ton"},3],"wartend":"3"})"));
        QCOMPARE(l.freelancer.size(), 2);
        QCOMPARE(l.gewerke.size(), 1);
        QCOMPARE(l.wartend, 3);
        QCOMPARE(FreelancerListe::fromJson(JsonWert::objekt()).wartend, 0);
        // An empty object is not skipped like "x" above: it counts as a freelancer without an id
        // and fails the whole list.
        QVERIFY_THROWS_EXCEPTION(FormatFehler,
                                 FreelancerListe::fromJson(JsonWert::ausJson(R"({"freelancer":[{"id":1},{}]})")));
    }

    void filterMit()
    {
        const FreelancerFilter start;
        const FreelancerFilter f = start.mit({.suche = QStringLiteral("max"), .status = QStringLiteral("wartet"), .gewerk = 4});
        QCOMPARE(f.suche, "max");
        QCOMPARE(f.status, std::optional<QString>(QStringLiteral("wartet")));
        QCOMPARE(f.gewerk, std::optional<qint64>(4));
        // A field that is not given keeps its value, so no changes give an equal filter. That is
        // why clearing needs the separate flags used below.
        QVERIFY(f.mit({}) == f);
        // When a new status and the flag to clear it come together, the flag wins.
        const FreelancerFilter ohne = f.mit({.status = QStringLiteral("aktiv"), .statusLoeschen = true, .gewerkLoeschen = true});
        QVERIFY(!ohne.status);
        QVERIFY(!ohne.gewerk);
        QCOMPARE(ohne.suche, "max");
        QVERIFY(!(ohne == f));
        // A null QString still counts as a given search text and clears it. With status and trade
        // already removed, the filter equals the initial one again.
        QVERIFY(ohne.mit({.suche = QString()}) == start);
    }

    void fuehrerscheinUndFahrzeuge()
    {
        const Freelancer f = freelancerAus("{'id':1,'licence':' B , C1, X,,','vehicles':'lkw,pkw,lkw',"
                                           "'birthdate':'1990-05-15T00:00:00Z'}");
        const FreelancerFelder felder = FreelancerFelder::aus(f);
        // The blanks around the classes are trimmed; the unknown X and the empty pieces between
        // the commas drop out.
        QCOMPARE(sortiert(felder.klassen()), QStringList({"B", "C1"}));
        QCOMPARE(felder[QStringLiteral("birthdate")], "1990-05-15");
        // The form's list has a fixed order and no duplicates: "lkw,pkw,lkw" becomes pkw, lkw. The
        // display text below keeps the stored order and the repetition.
        QCOMPARE(felder.fahrzeugListe(), (JsonListe{"pkw", "lkw"}));
        QCOMPARE(fuehrerscheinText(f.licence), "B, C1");
        QCOMPARE(fahrzeugText(f.vehicles), "LKW, PKW, LKW");
        QCOMPARE(fuehrerscheinText(std::nullopt), "");
    }

    void neuUndAlles()
    {
        const FreelancerFelder neu = FreelancerFelder::neu();
        QCOMPARE(neu[QStringLiteral("country")], "Deutschland");
        // The payload of a new freelancer contains every key, also those left empty, and the test
        // fixes their order, with the two lists at the end.
        const JsonObjekt alles = neu.alles();
        QStringList schluessel;
        for (const auto &[s, w] : alles)
            schluessel.append(s);
        QCOMPARE(schluessel, QStringList({"first_name", "last_name", "company", "email", "phone", "birthdate", "street",
                                          "zip", "city", "country", "vat_id", "licence_note", "notes", "licence",
                                          "vehicles"}));
        // No licence class gives an empty list, not a missing key or an empty text.
        QCOMPARE(alles["licence"], JsonWert(JsonListe()));
    }

    void geaendertGegen()
    {
        const FreelancerFelder vorher = FreelancerFelder::aus(
            freelancerAus("{'id':1,'first_name':'Max','last_name':'Muster','licence':'B','city':'Köln'}"));
        QVERIFY(vorher.geaendertGegen(vorher).isEmpty());

        // All values are copied from the previous state first, so that the last name and the
        // licence classes are the only differences.
        QHash<QString, QString> werte;
        for (const QString &s : FreelancerFelder::schluessel())
            werte.insert(s, vorher[s]);
        werte[QStringLiteral("last_name")] = QStringLiteral("Mustermann");
        const FreelancerFelder jetzt(werte, {QStringLiteral("B"), QStringLiteral("CE")}, {});
        const JsonObjekt aenderung = jetzt.geaendertGegen(vorher);
        // The unchanged first name goes along because the last name changed. The city is the same
        // as before and stays out, and the classes go as the complete list, not as the added CE
        // alone.
        QCOMPARE(JsonWert(aenderung),
                 JsonWert::ausJson(R"({"last_name":"Mustermann","first_name":"Max","licence":["B","CE"]})"));
        // Ticking off and on again is no change.
        const FreelancerFelder gleich(werte, {QStringLiteral("B")}, {});
        QVERIFY(!gleich.geaendertGegen(vorher).enthaelt("licence"));
    }

    void gewerkWahlVergleich_data()
    {
        QTest::addColumn<QString>("satz");
        QTest::addColumn<QString>("gespeichert"); // "" : no rate stored
        QTest::addColumn<bool>("gleich");
        // Rates are compared by value, not as text: 650,5 equals 650,50. The dot separates
        // thousands, so 1.200 is twelve hundred and equals 1.200,00.
        QTest::newRow("650,5 gegen 650,50") << "650,5" << "650,50" << true;
        QTest::newRow("650,51") << "650,51" << "650,50" << false;
        QTest::newRow("1.200 gegen 1.200,00") << "1.200" << "1.200,00" << true;
        QTest::newRow("geleert") << "" << "650,50" << false;
        QTest::newRow("beide leer") << "" << "" << true;
    }
    void gewerkWahlVergleich()
    {
        QFETCH(QString, satz);
        QFETCH(QString, gespeichert);
        QFETCH(bool, gleich);
        // Blanks around the note must not count as a change, so the rate alone decides each row.
        const GewerkWahl jetzt{true, satz, QStringLiteral(" Notiz ")};
        const GewerkWahl vorher{true, gespeichert, QStringLiteral("Notiz")};
        QCOMPARE(jetzt.gleichWie(vorher), gleich);
        // Two unticked choices are equal whatever rate and note they still hold, since neither
        // would be sent.
        const GewerkWahl aus{false, satz, {}};
        QVERIFY(aus.gleichWie(GewerkWahl{false, QStringLiteral("x"), QStringLiteral("y")}));
    }

    // The form's values of a freelancer as the server sends him, and of a new one.
    void werteDesFormulars()
    {
        const FreelancerFelder aus = FreelancerFelder::aus(
            freelancerAus("{'id':1,'birthdate':'1988-11-02T00:00:00','licence':' B , BE, X,,','vehicles':'lkw,pkw'}"));
        QCOMPARE(aus[QStringLiteral("birthdate")], "1988-11-02");
        QCOMPARE(aus.klassenListe(), (JsonListe{"B", "BE"}));
        QCOMPARE(aus.fahrzeugListe(), (JsonListe{"pkw", "lkw"}));
        QCOMPARE(FreelancerFelder::aus(freelancerAus("{'id':1,'birthdate':'1988-11-02'}"))[QStringLiteral("birthdate")],
                 "1988-11-02");

        const FreelancerFelder neu = FreelancerFelder::neu();
        // Only the country has a preset; each of the other keys must give an empty text.
        for (const QString &s : FreelancerFelder::schluessel())
            QCOMPARE(neu[s], s == QLatin1String("country") ? QStringLiteral("Deutschland") : QString());
        QVERIFY(neu.klassen().isEmpty());
        QVERIFY(neu.fahrzeuge().isEmpty());
    }

    void gleichheitDerWahlen_data()
    {
        // Each row compares the stored trades with one choice for trade 3, made of tick, rate and
        // note.
        QTest::addColumn<QByteArray>("gespeichert"); // the freelancer's "gewerke"
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<QString>("satz");
        QTest::addColumn<QString>("notiz");
        QTest::addColumn<bool>("geaendert");
        const QByteArray satz = "[{'trade_id':3,'day_rate':650.5,'note':'Pult'}]";
        // The stored number 650.5 becomes the text 650,50 in the form, and typing 650,5 still
        // counts as the same rate.
        QTest::newRow("650,5") << satz << true << "650,5" << "Pult" << false;
        QTest::newRow("650,51") << satz << true << "650,51" << "Pult" << true;
        QTest::newRow("Satz geleert") << satz << true << "" << "Pult" << true;
        QTest::newRow("Notiz mit Rand") << satz << true << "650,50" << "  Pult " << false;
        QTest::newRow("abgehakt") << satz << false << "650,50" << "Pult" << true;
        // A trade that is not stored equals an unticked one, so text left in its fields is no
        // change. Ticking it is one, even without rate or note.
        QTest::newRow("fehlt, nicht angehakt") << QByteArray("[]") << false << "700" << "neu" << false;
        QTest::newRow("fehlt, angehakt") << QByteArray("[]") << true << "" << "" << true;
    }
    void gleichheitDerWahlen()
    {
        QFETCH(QByteArray, gespeichert);
        QFETCH(bool, aktiv);
        QFETCH(QString, satz);
        QFETCH(QString, notiz);
        QFETCH(bool, geaendert);
        const GewerkWahlen vorher = gewerkWahlAus(gewerkZuordnungen(freelancerAus(("{'id':1,'gewerke':" + gespeichert + "}").constData())));
        const GewerkWahlen jetzt{{3, {aktiv, satz, notiz}}};
        QCOMPARE(gewerkeGeaendert(jetzt, vorher), geaendert);
        // The comparison must give the same result in both directions, also when the trade exists
        // on one side only.
        QCOMPARE(gewerkeGeaendert(vorher, jetzt), geaendert);
    }

    void skillWahlenOhneHaken()
    {
        // For skills too, a missing entry and an unticked one are the same, and level and note
        // count only once the box is ticked.
        const SkillWahlen vorher{{2, {false, 2, QString()}}};
        QVERIFY(!skillsGeaendert({{2, {false, 4, QStringLiteral("geändert")}}}, vorher));
        QVERIFY(!skillsGeaendert({}, vorher));
        QVERIFY(skillsGeaendert({{2, {true, 2, QString()}}}, vorher));
        QVERIFY(!skillsGeaendert({{2, {true, 3, QStringLiteral(" a ")}}}, {{2, {true, 3, QStringLiteral("a")}}}));
        // With both sides ticked, a different level alone is a change, here 3 against 4.
        QVERIFY(skillsGeaendert({{2, {true, 3, QString()}}}, {{2, {true, 4, QString()}}}));
    }

    void nutzlastenDesFormulars()
    {
        const Freelancer f = freelancerAus(
            "{'id':1,'gewerke':[{'trade_id':3,'day_rate':400},{'trade_id':8,'day_rate':1450.5}],"
            "'skills':[{'skill_id':2,'level':1},{'skill_id':6,'level':4,'note':'alt'},{'skill_id':7}]}");
        const GewerkWahlen gewerke{{3, {true, QStringLiteral(" 650,5 "), QStringLiteral("Pult")}},
                                   {4, {false, QStringLiteral("abc"), QString()}}};
        // The set {3, 4} names the trades the form offers. Trade 3 is sent with its trimmed rate;
        // trade 4 is unticked and left out, so its "abc" does no harm. Trade 8 is stored but not
        // offered, so it goes along as stored, 1450.5 written as 1.450,50.
        QCOMPARE(JsonWert(gewerkeNutzlast(gewerkZuordnungen(f), {3, 4}, gewerke)),
                 JsonWert::ausJson(R"([{"trade_id":"3","satz":"650,5","note":"Pult"},)"
                                   R"({"trade_id":"8","satz":"1.450,50","note":""}])"));
        const SkillWahlen skills{{2, {true, 3, QString()}}};
        // Skill 5 is offered but has no choice and is left out. Skills 6 and 7 are not offered and
        // keep their stored values; 7 has no stored level and gets 2.
        QCOMPARE(JsonWert(skillsNutzlast(skillZuordnungen(f), {2, 5}, skills)),
                 JsonWert::ausJson(R"([{"skill_id":"2","level":"3","note":""},{"skill_id":"6","level":"4","note":"alt"},)"
                                   R"({"skill_id":"7","level":"2","note":""}])"));
    }

    void wahlenUndNutzlast()
    {
        const Freelancer f = freelancerAus(
            "{'id':1,'gewerke':[{'trade_id':1,'name':'Licht','day_rate':650.5},{'trade_id':9,'name':'Pyro','day_rate':1200,"
            "'note':'Schein'}],'skills':[{'skill_id':3,'name':'EVS','level':4},{'skill_id':8,'name':'alt'}]}");
        const GewerkWahlen vorher = gewerkWahlAus(gewerkZuordnungen(f));
        QCOMPARE(vorher.value(1).satz, "650,50");
        QCOMPARE(vorher.value(9).satz, "1.200,00");

        // The form offers trades 1 and 2; Pyro (9) is inactive and not offered.
        GewerkWahlen jetzt;
        jetzt.insert(1, {true, QStringLiteral("650,5"), {}});
        jetzt.insert(2, {false, QStringLiteral("irgendwas"), {}});
        // The comparison takes only the offered trades. With Pyro included, its absence from the
        // form's choices would look like an unticked box and report a change nobody made.
        const GewerkWahlen angeboten{{1, vorher.value(1)}};
        // Trade 1 reads 650,5 instead of 650,50, and trade 2 has text without a tick; neither is a
        // change.
        QVERIFY(!gewerkeGeaendert(jetzt, angeboten));
        jetzt.insert(2, {true, QString(), QStringLiteral("neu")});
        QVERIFY(gewerkeGeaendert(jetzt, angeboten));
        // Pyro goes along with its stored rate and note although the form never showed it. Left
        // out of the list, it would look removed.
        QCOMPARE(JsonWert(gewerkeNutzlast(gewerkZuordnungen(f), {1, 2}, jetzt)),
                 JsonWert::ausJson(R"([{"trade_id":"1","satz":"650,5","note":""},{"trade_id":"2","satz":"","note":"neu"},)"
                                   R"({"trade_id":"9","satz":"1.200,00","note":"Schein"}])"));

        SkillWahlen skills = skillWahlAus(skillZuordnungen(f));
        QCOMPARE(skills.value(8).stufe, 2);
        // Removing skill 8 from the choices does not take it off the payload, because the form
        // offers only 3 and 5.
        skills.remove(8);
        // nullopt keeps the tick as it was; only the level changes, from 4 to 3.
        skills.insert(3, skills.value(3).mit(std::nullopt, 3));
        QCOMPARE(JsonWert(skillsNutzlast(skillZuordnungen(f), {3, 5}, skills)),
                 JsonWert::ausJson(R"([{"skill_id":"3","level":"3","note":""},{"skill_id":"8","level":"2","note":""}])"));
        // A default choice is unticked and therefore equals any other unticked one, whatever its
        // level and note.
        const SkillWahl ohne;
        QVERIFY(ohne.gleichWie(SkillWahl{false, 4, QStringLiteral("x")}));
    }
};

QUORVEL_TEST(FreelancerModellTest)
#include "test_freelancer_modelle.moc"
