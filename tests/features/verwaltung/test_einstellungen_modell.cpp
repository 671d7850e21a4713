/*
 * Checks how the settings model reads a server answer, including missing, mistyped and malformed
 * parts. Most tests parse a short JSON text straight into the model and compare its accessors and
 * lists, with neither window nor server. The choice helper is checked against the option lists for
 * mail method and encryption. One last test goes through the repository and a fake server to cover
 * the request path and the failure case.
 */
#include "core/api/apiexception.h"
#include "features/verwaltung/data/verwaltung_repository.h"
#include "features/verwaltung/models/einstellungen.h"
#include "support/jsontest.h"
#include "support/repoumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Lets the tests write JSON with single quotes. The table-driven tests hold a QByteArray and call
// fromJson themselves.
Einstellungen liesModell(const char *json)
{
    return Einstellungen::fromJson(hochkommaJson(json));
}

} // namespace

class EinstellungenModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void werteUndSchalter()
    {
        const Einstellungen e = liesModell("{'werte':{'firma_name':null,'plz':'','mwst':19,'ort':'Kassel','faktor':2.5},"
                                     "'schalter':{'netz':'1','pdf_archiv':'nein','crew':0,'ampel':true},"
                                     "'hat_smtp_pass':1,'hat_photo_sync_token':'0'}");
        // w() gives text whatever the JSON kind: null and a missing key become empty, 19 becomes
        // "19" and 2.5 becomes "2.5" with a point.
        QCOMPARE(e.w(QStringLiteral("firma_name")), QString());
        QCOMPARE(e.w(QStringLiteral("plz")), QString());
        QCOMPARE(e.w(QStringLiteral("mwst")), QStringLiteral("19"));
        QCOMPARE(e.w(QStringLiteral("faktor")), QStringLiteral("2.5"));
        QCOMPARE(e.w(QStringLiteral("ort")), QStringLiteral("Kassel"));
        QCOMPARE(e.w(QStringLiteral("fehlt")), QString());
        // Switches accept several spellings: the text '1' and true are on, while 'nein', 0 and an
        // unknown key are off. The two hat_ flags read 1 as true and '0' as false in the same way.
        QVERIFY(e.s(QStringLiteral("netz")));
        QVERIFY(e.s(QStringLiteral("ampel")));
        QVERIFY(!e.s(QStringLiteral("pdf_archiv")));
        QVERIFY(!e.s(QStringLiteral("crew")));
        QVERIFY(!e.s(QStringLiteral("x")));
        QVERIFY(e.hatSmtpPass);
        QVERIFY(!e.hatPhotoSyncToken);
    }

    void nummern()
    {
        const Einstellungen e = liesModell("{'nummern':{'number_quote':{'name':'Angebote'},'x':5,"
                                     "'number_invoice':{'name':'Rechnungen','status':'ohne_zaehler',"
                                     "'gespeichert':'RE-{YYYY}','vorgabe':'{YYYY}-{NNNN}'}}}");
        // Three entries go in and two come out: 'x' holds a number instead of an object and is
        // dropped. The others keep the order of the answer, which the checks by index depend on.
        QCOMPARE(e.nummern.size(), 2);
        QCOMPARE(e.nummern.at(0).first, QStringLiteral("number_quote"));
        // Naming just one member compares the rest with their defaults: a range without a status
        // counts as "ok" and its other texts are empty.
        QCOMPARE(e.nummern.at(0).second, (NummernLage{.name = QStringLiteral("Angebote")}));
        QCOMPARE(e.nummern.at(0).second.status, QStringLiteral("ok"));
        QCOMPARE(e.nummern.at(0).second.gespeichert, QString());
        QCOMPARE(e.nummern.at(1).first, QStringLiteral("number_invoice"));
        QCOMPARE(e.nummer(QStringLiteral("number_invoice"))->status, QStringLiteral("ohne_zaehler"));
        QCOMPARE(e.nummer(QStringLiteral("number_invoice"))->gespeichert, QStringLiteral("RE-{YYYY}"));
        QCOMPARE(e.nummer(QStringLiteral("number_invoice"))->vorgabe, QStringLiteral("{YYYY}-{NNNN}"));
        // An unknown key gives an empty result instead of a default entry, so callers have to test
        // it before they dereference it.
        QVERIFY(!e.nummer(QStringLiteral("x")));
    }

    void staffel_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("faktor");
        QTest::addColumn<qint64>("tage");
        // The rows cover the tolerated spellings and the fallbacks. A comma counts as the decimal
        // sign and blanks around the number are ignored, so ' 3,3 ' gives 3.3; days may arrive as
        // text. Text that is no number gives 0, and true gives 0 and not 1.
        QTest::newRow("Komma im Text") << QByteArray("{'tage':3,'faktor':'2,25'}") << 2.25 << qint64(3);
        QTest::newRow("kein Zahltext") << QByteArray("{'tage':2,'faktor':'abc'}") << 0.0 << qint64(2);
        QTest::newRow("keine Liste") << QByteArray("7") << 0.0 << qint64(0);
        QTest::newRow("Zahl") << QByteArray("{'tage':'5','faktor':1.5}") << 1.5 << qint64(5);
        QTest::newRow("Text mit Leerzeichen") << QByteArray("{'tage':7,'faktor':' 3,3 '}") << 3.3 << qint64(7);
        QTest::newRow("fehlt alles") << QByteArray("{}") << 0.0 << qint64(0);
        QTest::newRow("Wahrheitswert") << QByteArray("{'tage':1,'faktor':true}") << 0.0 << qint64(1);
    }
    void staffel()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, faktor);
        QFETCH(qint64, tage);
        const Einstellungen e = Einstellungen::fromJson(hochkommaJson("{'staffel_vorschau':[" + json + "]}"));
        // The list keeps one point per entry even when the entry is unusable: a bare 7 becomes
        // factor 0 and 0 days. Number ranges behave differently, since a wrong entry is dropped
        // there.
        QCOMPARE(e.staffelVorschau.size(), 1);
        QCOMPARE(e.staffelVorschau.first().faktor, faktor);
        QCOMPARE(e.staffelVorschau.first().tage, tage);
    }

    void staffelInSeinerFolge()
    {
        const Einstellungen e =
            liesModell("{'staffel_vorschau':[{'tage':3,'faktor':'2,25'},{'tage':2,'faktor':'abc'},7]}");
        // StaffelPunkt lists the factor before the days, the reverse of the JSON above: {2.25, 3}
        // is factor 2.25 for 3 days. The unusable entries keep their places.
        QCOMPARE(e.staffelVorschau, (QList<StaffelPunkt>{{2.25, 3}, {0, 2}, {0, 0}}));
    }

    void adressenServerUndFotos()
    {
        const Einstellungen e = liesModell("{'adressen':{'ampel':'https://a.example/ampel','crew':null,'datei':''},"
                                     "'server':{'max_dateien':20,'gd':true},'fotos':{'letzte':'2025-04-18 09:41:00'}}");
        QCOMPARE(e.adressen.value(QStringLiteral("ampel")), QStringLiteral("https://a.example/ampel"));
        // A null address keeps its key and reads as empty, so contains() alone does not tell
        // whether there is an address to show.
        QVERIFY(e.adressen.contains(QStringLiteral("crew")));
        QCOMPARE(e.adressen.value(QStringLiteral("crew")), QString());
        QCOMPARE(e.adressen.value(QStringLiteral("datei")), QString());
        // The server and photo parts stay JSON objects with their value kinds intact: 20 is still
        // a number and true still a boolean.
        QCOMPARE(JsonWert(e.server), hochkommaJson("{'max_dateien':20,'gd':true}"));
        QCOMPARE(JsonWert(e.fotos), hochkommaJson("{'letzte':'2025-04-18 09:41:00'}"));
    }

    // Whatever the answer is when it is no object, or an object with values of the wrong kind:
    // the settings read as none at all, and nothing throws.
    void falscheArten_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("Liste") << QByteArray("[1,2]");
        QTest::newRow("Text") << QByteArray("'ok'");
        QTest::newRow("null") << QByteArray("null");
        // Each part has a kind the reader does not accept for it. The list under 'nummern' holds a
        // well-formed entry, yet it is ignored because the ranges are expected as an object keyed
        // by name.
        QTest::newRow("falsche Arten") << QByteArray("{'werte':[1],'schalter':'x','staffel_vorschau':{},"
                                                     "'adressen':3,'server':[1],'fotos':'f','nummern':[{'name':'A'}]}");
    }
    void falscheArten()
    {
        QFETCH(QByteArray, json);
        const Einstellungen e = Einstellungen::fromJson(hochkommaJson(json));
        QVERIFY(e.werte.isEmpty());
        QVERIFY(e.schalter.isEmpty());
        QVERIFY(!e.hatSmtpPass);
        QVERIFY(!e.hatPhotoSyncToken);
        QVERIFY(e.staffelVorschau.isEmpty());
        QVERIFY(e.adressen.isEmpty());
        QVERIFY(e.server.isEmpty());
        QVERIFY(e.fotos.isEmpty());
        QVERIFY(e.nummern.isEmpty());
    }

    // Copies are the same reading; every reading is a new one, even of the same answer.
    void kennung()
    {
        const Einstellungen a = liesModell("{'werte':{'a':'1'}}");
        const Einstellungen kopie = a;
        // The JSON is the same as for `a`, so a differing mark can come only from the separate
        // reading and not from the content.
        const Einstellungen b = liesModell("{'werte':{'a':'1'}}");
        QCOMPARE(kopie.kennung(), a.kennung());
        QVERIFY(b.kennung() != a.kennung());
    }

    // A stored choice stays when an option has it; nothing stored gives the first option; a
    // stored value no option has is kept, so that a save does not overwrite it unseen.
    void auswahl_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("erwartet");
        // An empty value has two meanings here. For mail_method no option is empty, so it falls
        // back to the first one, "mail"; for smtp_secure "" is itself the option "keine" and
        // stays. The stored value starttls is not the same as the option tls, although that
        // option's label says STARTTLS, so it is kept as it is.
        QTest::newRow("smtp") << "mail_method" << "smtp" << "smtp";
        QTest::newRow("mail") << "mail_method" << "mail" << "mail";
        QTest::newRow("Versandweg fehlt") << "mail_method" << "" << "mail";
        QTest::newRow("Versandweg unbekannt") << "mail_method" << "sendmail" << "sendmail";
        QTest::newRow("ssl") << "smtp_secure" << "ssl" << "ssl";
        QTest::newRow("tls") << "smtp_secure" << "tls" << "tls";
        QTest::newRow("keine") << "smtp_secure" << "" << "";
        QTest::newRow("starttls") << "smtp_secure" << "starttls" << "starttls";
    }
    void auswahl()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, wert);
        QFETCH(QString, erwartet);
        // A key other than mail_method selects the encryption list.
        const TextPaare &optionen = schluessel == QLatin1String("mail_method") ? versandwegOptionen : verschluesselungOptionen;
        QCOMPARE(_auswahl(wert, optionen), erwartet);
    }

    void optionen()
    {
        // Order is part of the contract: the first pair is the fallback for a missing value, so
        // moving "smtp" to the front would change what unset settings select.
        QCOMPARE(versandwegOptionen, (TextPaare{{"mail", "PHP mail() – einfach"}, {"smtp", "SMTP – empfohlen"}}));
        QCOMPARE(verschluesselungOptionen,
                 (TextPaare{{"tls", "STARTTLS (Port 587)"}, {"ssl", "SSL (Port 465)"}, {"", "keine"}}));
    }

    void ueberDenServer()
    {
        RepoUmgebung<VerwaltungRepository> u;
        u.server.route("GET", "/api/v1/einstellungen",
                       FakeServer::Antwort::json(ausHochkomma("{'werte':{'firma_name':'Nordlicht'},'schalter':{'netz':1}}")));
        const Einstellungen e = warteAuf(u.repo.einstellungen());
        QCOMPARE(u.server.letzteAnfrage().methode, QByteArray("GET"));
        QCOMPARE(u.server.letzteAnfrage().pfad, QStringLiteral("/api/v1/einstellungen"));
        QCOMPARE(e.w(QStringLiteral("firma_name")), QStringLiteral("Nordlicht"));
        QVERIFY(e.s(QStringLiteral("netz")));

        // Registering the route again replaces its answer. A list instead of an object is a
        // successful request that yields empty settings, not an exception.
        u.server.route("GET", "/api/v1/einstellungen", FakeServer::Antwort::json("[]"));
        QVERIFY(warteAuf(u.repo.einstellungen()).werte.isEmpty());

        u.server.route("GET", "/api/v1/einstellungen", FakeServer::Antwort::fehler(500, QStringLiteral("server")));
        // A failing status must reach the caller as an exception that carries the status; QFAIL is
        // reached only if the await returns normally.
        try {
            warteAuf(u.repo.einstellungen());
            QFAIL("kein Fehler");
        } catch (const ApiException &e) {
            QCOMPARE(e.statusCode(), qint64(500));
        }
    }
};

QUORVEL_TEST(EinstellungenModellTest)

#include "test_einstellungen_modell.moc"
