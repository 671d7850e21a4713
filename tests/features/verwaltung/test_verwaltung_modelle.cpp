/*
 * Feeds small JSON texts to the user and template models and checks the values read, the defaults
 * for missing or odd input, and the payload that the form fields produce for sending. No server or
 * widget takes part: text becomes a JSON object, fromJson turns it into a model, and for the forms
 * a second type holds the editable fields and writes them back. Several tests pin down how lenient
 * the reading is, so a stricter or looser parser shows up here first.
 */
#include "features/verwaltung/models/benutzer.h"
#include "features/verwaltung/models/benutzer_felder.h"
#include "features/verwaltung/models/rollen.h"
#include "features/verwaltung/models/vorlage.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/zeitzone.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Takes JSON with single quotes in place of double ones, which spares the test strings their
// escapes.
JsonObjekt objekt(const char *json)
{
    return hochkommaJson(json).toMap();
}

} // namespace

class VerwaltungModelleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the exact text 'ich' is kept. Another case, a leading blank, a number or a missing key
    // all end up as "firma".
    void antwortAn_data()
    {
        QTest::addColumn<QByteArray>("wert");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("ich") << QByteArray("'ich'") << "ich";
        QTest::newRow("Ich") << QByteArray("'Ich'") << "firma";
        QTest::newRow("ich mit Leerzeichen") << QByteArray("' ich'") << "firma";
        QTest::newRow("firma") << QByteArray("'firma'") << "firma";
        QTest::newRow("fehlt") << QByteArray() << "firma";
        QTest::newRow("Zahl") << QByteArray("1") << "firma";
    }
    void antwortAn()
    {
        QFETCH(QByteArray, wert);
        QFETCH(QString, erwartet);
        // The value is pasted in as raw JSON, so its quotes belong to the test data: 'ich' gives
        // {'id':3,'mail_antwort':'ich'}, while 1 arrives as a number. An empty value leaves the
        // key out altogether.
        const QByteArray json = wert.isEmpty() ? QByteArray("{'id':3}") : "{'id':3,'mail_antwort':" + wert + "}";
        QCOMPARE(Benutzer::fromJson(objekt(json.constData())).mailAntwort, erwartet);
    }

    // Id and active flag arrive as strings here and must still become the number 4 and true. The
    // id is the one field shown to be required: without it reading throws, and the message ends
    // with the value found, null.
    void benutzerGelesen()
    {
        const Benutzer b = Benutzer::fromJson(objekt(
            "{'id':'4','name':'Tom','email':'tom@x.de','role':'lager','phone':'0170','is_active':'1',"
            "'last_login_at':'2024-05-03 08:05:00','mail_reply':'t@x.de'}"));
        QCOMPARE(b.id, qint64(4));
        QCOMPARE(b.name, "Tom");
        QCOMPARE(b.role, "lager");
        QVERIFY(b.isActive);
        QCOMPARE(b.mailReply, "t@x.de");
        QCOMPARE(b.zuletztText(), "03.05.2024 08:05");
        QCOMPARE(formatFehlerVon([] { Benutzer::fromJson(objekt("{'name':'ohne'}")); }),
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void zuletzt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("mit Zeit") << QByteArray("{'id':1,'last_login_at':'2024-05-03 08:05:00'}") << "03.05.2024 08:05";
        // A date without a time must not gain a made-up 00:00.
        QTest::newRow("nur Datum") << QByteArray("{'id':1,'last_login_at':'2024-05-03'}") << "03.05.2024";
        QTest::newRow("fehlt") << QByteArray("{'id':1}") << "nie";
        QTest::newRow("leer") << QByteArray("{'id':1,'last_login_at':''}") << "nie";
        QTest::newRow("Sekunden") << QByteArray("{'id':1,'last_login_at':'2025-01-15 17:30:12'}") << "15.01.2025 17:30";
        // A time with a zone is shown in local time; the text as written would read 16:30.
        QTest::newRow("UTC") << QByteArray("{'id':1,'last_login_at':'2025-01-15T16:30:00Z'}") << "15.01.2025 17:30";
        // Berlin is itself at +02:00 in July, so the clock time stays the same.
        QTest::newRow("Versatz") << QByteArray("{'id':1,'last_login_at':'2025-07-01T08:00:00+02:00'}")
                                 << "01.07.2025 08:00";
        // 08:00 at -04:00 is 12:00 UTC, which makes 14:00 in Berlin in summer.
        QTest::newRow("Versatz New York") << QByteArray("{'id':1,'last_login_at':'2025-07-01T08:00:00-04:00'}")
                                          << "01.07.2025 14:00";
    }
    void zuletzt()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        // The expected texts count on Berlin time, one hour ahead of UTC in January and two in
        // July, whatever zone the machine runs in.
        const test::Zeitzone berlin("Europe/Berlin");
        QCOMPARE(Benutzer::fromJson(objekt(json.constData())).zuletztText(), text);
    }

    // An empty role map counts as none given, and the missing descriptions are filled in as well.
    // The check at index 4 also fixes the order, with readonly last. A missing 'ich' reads as 0.
    void listeOhneRollenNimmtDieEingebauten()
    {
        const BenutzerListe liste = BenutzerListe::fromJson(objekt("{'benutzer':[{'id':1,'role':'admin'}],'rollen':{}}"));
        QCOMPARE(liste.rollen.size(), 5);
        QCOMPARE(liste.rollen.at(4), std::make_pair(QStringLiteral("readonly"), QStringLiteral("Nur Lesen")));
        QCOMPARE(liste.rollenText.size(), 5);
        QCOMPARE(textFuer(liste.rollenText, QStringLiteral("readonly")).value_or(QString()), "Alles ansehen, nichts ändern.");
        QCOMPARE(liste.ich, qint64(0));
    }

    // Roles sent by the server replace the built-in ones completely and keep the order they were
    // sent in: technik stays before admin, which a map sorted by key would swap. The descriptions
    // are not topped up either, and the number 7 is read as text.
    void listeMitRollenDesServers()
    {
        const BenutzerListe liste = BenutzerListe::fromJson(
            objekt("{'benutzer':[],'rollen':{'technik':'Technik','admin':'Chef'},'rollen_text':{'technik':7},'ich':'2'}"));
        QCOMPARE(liste.rollen, TextPaare({{"technik", "Technik"}, {"admin", "Chef"}}));
        QCOMPARE(liste.rollenText, TextPaare({{"technik", "7"}}));
        QCOMPARE(liste.ich, qint64(2));
    }

    // The string 'Tom' is read like an object without an id. One such entry fails the whole list,
    // although the first user is fine.
    void keinObjektInDerListeScheitert()
    {
        QCOMPARE(formatFehlerVon([] { BenutzerListe::fromJson(objekt("{'benutzer':[{'id':1},'Tom']}")); }),
                 "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void formDaten()
    {
        // A list where the user object should be counts as no user and raises no error; that is
        // how a form for a new user is told from one for an existing user.
        const BenutzerFormDaten neu = BenutzerFormDaten::fromJson(objekt("{'benutzer':[1],'vorschlag':'Tulpe-42'}"));
        QVERIFY(!neu.benutzer);
        QCOMPARE(neu.vorschlag, "Tulpe-42");
        QCOMPARE(neu.rollen.size(), 5);
        const BenutzerFormDaten alt = BenutzerFormDaten::fromJson(objekt("{'rollen':{'lager':'Lager'},'benutzer':{'id':3}}"));
        QCOMPARE(alt.benutzer->id, qint64(3));
        QCOMPARE(alt.vorschlag, "");
        QCOMPARE(alt.rollen, TextPaare({{"lager", "Lager"}}));
    }

    void felderUndNutzlast()
    {
        BenutzerFelder neu = BenutzerFelder::neu(QStringLiteral("Tulpe-42"));
        QCOMPARE(neu.role, "disposition");
        QCOMPARE(neu.password, "Tulpe-42");
        QVERIFY(neu.aktiv);
        QCOMPARE(neu.mailAntwort, "firma");
        neu.name = QStringLiteral("Jörg");
        // Compared as text, so the order of the keys counts too. Empty fields such as phone are
        // sent along.
        QCOMPARE(JsonWert(neu.nutzlast()).alsJson(),
                 R"({"name":"Jörg","phone":"","email":"","role":"disposition","password":"Tulpe-42","is_active":"1","mail_reply":"","mail_antwort":"firma"})");
        // An inactive user is expressed by leaving is_active out, not by sending "0".
        neu.aktiv = false;
        QVERIFY(!neu.nutzlast().enthaelt("is_active"));

        const BenutzerFelder alt = BenutzerFelder::aus(Benutzer::fromJson(
            objekt("{'id':3,'name':'Tom','role':'lager','is_active':1,'mail_antwort':'ich'}")));
        // Fields made from an existing user start with an empty password.
        QCOMPARE(alt.password, "");
        QCOMPARE(alt.mailAntwort, "ich");
        // A fresh copy must count as equal and a single changed field must not, or unsaved changes
        // could not be told from none.
        BenutzerFelder anders = alt;
        QVERIFY(anders.gleichWie(alt));
        anders.aktiv = false;
        QVERIFY(!anders.gleichWie(alt));
    }

    // Empty, missing and null all mean that the template fits every kind of document. The model
    // holds that as an empty optional, and the form fields turn it back into an empty text.
    void vorlage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("alleArten");
        QTest::newRow("leer") << QByteArray("{'id':1,'doc_type':''}") << true;
        QTest::newRow("fehlt") << QByteArray("{'id':1}") << true;
        QTest::newRow("null") << QByteArray("{'id':1,'doc_type':null}") << true;
        QTest::newRow("Angebot") << QByteArray("{'id':1,'doc_type':'angebot'}") << false;
    }
    void vorlage()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, alleArten);
        const Vorlage v = Vorlage::fromJson(objekt(json.constData()));
        QCOMPARE(!v.docType.has_value(), alleArten);
        QCOMPARE(VorlageFelder::aus(v).docType, alleArten ? "" : "angebot");
    }

    // Kinds listed under 'zumietarten' get the second set of placeholders: anfrage offers
    // {lieferant}, while angebot and a template without a kind offer {kunde}. A kind without a
    // label is shown by its key.
    void platzhalterJeArt()
    {
        const VorlagenAuswahl a = VorlagenAuswahl::fromJson(
            objekt("{'arten':{'angebot':'Angebot','anfrage':'Anfrage'},'zumietarten':['anfrage',3],"
                   "'platzhalter':{'{kunde}':'Name des Kunden'},'platzhalter_zumiete':{'{lieferant}':'Der Vermieter'}}"));
        QCOMPARE(a.zumietarten, QStringList({"anfrage", "3"}));
        QCOMPARE(a.platzhalterFuer(QStringLiteral("anfrage")), TextPaare({{"{lieferant}", "Der Vermieter"}}));
        QCOMPARE(a.platzhalterFuer(QStringLiteral("angebot")), TextPaare({{"{kunde}", "Name des Kunden"}}));
        QCOMPARE(a.platzhalterFuer(std::nullopt), TextPaare({{"{kunde}", "Name des Kunden"}}));
        QCOMPARE(a.artLabel(QStringLiteral("angebot")), "Angebot");
        QCOMPARE(a.artLabel(QStringLiteral("gutschrift")), "gutschrift");
    }

    // More lenient than the user list: the entry 'kaputt' becomes an empty template and the list
    // still loads, with two entries. A form answer without a template also yields an empty one.
    void vorlagenListeLiestAlles()
    {
        const VorlagenListe liste = VorlagenListe::fromJson(
            objekt("{'vorlagen':[{'id':3,'name':'A','is_default':'1','sort_order':'4'},'kaputt'],'arten':{'angebot':'Angebot'}}"));
        QCOMPARE(liste.vorlagen.size(), 2);
        QCOMPARE(liste.vorlagen.at(0).sortOrder, qint64(4));
        QVERIFY(liste.vorlagen.at(0).isDefault);
        QCOMPARE(liste.vorlagen.at(1), Vorlage{});
        QCOMPARE(liste.auswahl.arten.size(), 1);
        const VorlageFormDaten daten = VorlageFormDaten::fromJson(objekt("{'arten':{}}"));
        QCOMPARE(daten.vorlage, Vorlage{});
    }

    void vorlageNutzlast()
    {
        // Filled by position: name, kind, subject, text, default flag, sort order. Reordering the
        // members would shift these values.
        VorlageFelder f{QStringLiteral("Erstkontakt"), QString(), QStringLiteral("Ihr Angebot"), QStringLiteral("Hallo\n"),
                        false, QStringLiteral("2")};
        // The raw string keeps \n as two characters, which is the JSON escape for the line break
        // in the text. The default flag is false and therefore absent, whereas the empty doc_type
        // is sent.
        QCOMPARE(JsonWert(f.nutzlast()).alsJson(),
                 R"({"name":"Erstkontakt","doc_type":"","subject":"Ihr Angebot","body":"Hallo\n","sort_order":"2"})");
        f.isDefault = true;
        QCOMPARE(f.nutzlast()["is_default"], JsonWert("1"));
    }
};

QUORVEL_TEST(VerwaltungModelleTest)
#include "test_verwaltung_modelle.moc"
