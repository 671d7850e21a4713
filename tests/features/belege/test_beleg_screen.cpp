#include "core/api/apiexception.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/zweispalten.h"
#include "features/belege/presentation/beleg_screen.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QFile>
#include <QTemporaryDir>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

QByteArray belegJson(const char *mehr)
{
    return ausHochkomma((QByteArray("{'id':31,'project_id':14,'type':'rechnung','type_label':'Rechnung','number':'RE-2026-031',"
                                    "'status':'final','projekt':{'number':'P-2026-014'},"
                                    "'rechte':{'senden':true,'anlegen':true,'projekt_bearbeiten':true}")
                         + mehr + "}")
                            .constData());
}

struct SeitenTest : SeitenUmgebung
{
    explicit SeitenTest(const QByteArray &json, const QByteArray &nutzer = R"({"id":1,"role":"admin"})")
    {
        plattform::setzeOeffner(&oeffner);
        plattform::setzeSpeicherWaehler(&speicherOrt);
        QVERIFY(meldeAn(nutzer));
        server.route("GET", "/api/v1/belege/31", Antwort::json(json));
    }
    ~SeitenTest()
    {
        plattform::setzeSpeicherWaehler(nullptr);
        plattform::setzeOeffner(nullptr);
    }
    BelegScreen *oeffne(int breite = 1200)
    {
        auto *seite = zeige(new BelegScreen(31, nullptr, container), {breite, 800});
        if (!warteBis([&] { return finde(QStringLiteral("beleg-titel"), seite) || finde(QStringLiteral("ladefehler"), seite); }))
            haengt("Dokumentseite");
        return seite;
    }
    MerkOeffner oeffner;
    MerkSpeicherWaehler speicherOrt;
};

} // namespace

class BelegScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pfadZeile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("pfad");
        QTest::newRow("mit Projekt") << belegJson("") << QStringList{"Dokumente", " › ", "P-2026-014", " › ", "RE-2026-031"};
        QTest::newRow("ohne Projektnummer") << ausHochkomma("{'id':31,'type':'rechnung','number':'RE-2026-031'}")
                                            << QStringList{"Dokumente", " › ", "RE-2026-031"};
    }
    void pfadZeile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, pfad);
        SeitenTest u(json);
        auto *seite = u.oeffne();
        QCOMPARE(texteIn(seite).mid(0, pfad.size()), pfad);
        QCOMPARE(finde(QStringLiteral("beleg-pfad-projekt"), seite) != nullptr, pfad.size() == 5);
    }

    void zweiSpaltenAb900()
    {
        SeitenTest u(belegJson(",'sent_at':'2024-03-05T14:07:33','sent_to':'a@x.de','sent_cc':'b@x.de','sent_bcc':'c@x.de',"
                           "'lines':[{'line_type':'group','name':'Ton'},{'name':'Kara II','quantity':8,'net':3168}],"
                           "'e_rechnung':{'format':'zugferd'}"));
        auto *seite = u.oeffne();
        auto *spalten = finde<ZweiSpalten>(QStringLiteral("beleg-inhalt"), seite);
        const int rand = u.fenster->width() - spalten->width();
        for (const int breite : {900, 899}) {
            u.fenster->resize(breite + rand, 800);
            QVERIFY(warteBis([&] {
                spalten = finde<ZweiSpalten>(QStringLiteral("beleg-inhalt"), seite);
                return spalten && spalten->width() == breite;
            }, 2000));
            QTest::qWait(20);
            spalten = finde<ZweiSpalten>(QStringLiteral("beleg-inhalt"), seite);
            QCOMPARE(spalten->nebeneinander(), breite >= 900);
            speichereBild(u.fenster.get(), QStringLiteral("beleg-seite-%1").arg(breite));
        }
    }

    void ladefehler()
    {
        SeitenTest u(belegJson(""));
        u.server.route("GET", "/api/v1/belege/31",
                       Antwort::fehler(403, QStringLiteral("forbidden"), {QStringLiteral("Dafür fehlt euch das Recht.")}));
        auto *seite = u.oeffne();
        QCOMPARE(angezeigterText(finde(QStringLiteral("ladefehler"), seite)),
                 ApiException(403, QStringLiteral("forbidden"), {QStringLiteral("Dafür fehlt euch das Recht.")}).displayMessage());
        QVERIFY(finde(QStringLiteral("erneut-versuchen"), seite));
        QVERIFY(!finde(QStringLiteral("beleg-titel"), seite));
    }

    void loeschenNurUnversendet_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("loeschen");
        QTest::newRow("unversendet") << belegJson("") << true;
        QTest::newRow("versendet") << belegJson(",'sent_at':'2024-03-05 10:00'") << false;
        QTest::newRow("ohne Recht des Servers") << belegJson(",'rechte':{'anlegen':false}") << false;
    }
    void loeschenNurUnversendet()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, loeschen);
        SeitenTest u(json);
        auto *seite = u.oeffne();
        QCOMPARE(finde(QStringLiteral("beleg-loeschen"), seite) != nullptr, loeschen);
    }

    void abgelehntesLoeschenBleibt()
    {
        SeitenTest u(belegJson(""));
        u.server.route("POST", "/api/v1/belege/31/loeschen",
                       Antwort::fehler(422, QStringLiteral("versendet"), {QStringLiteral("Geht nicht.")}));
        auto *seite = u.oeffne();
        klicke(finde(QStringLiteral("beleg-loeschen"), seite));
        QDialog *frage = findeDialog(QStringLiteral("bestaetigen"));
        QVERIFY(angezeigterText(finde(QStringLiteral("bestaetigen-frage"), frage)).startsWith(u"Rechnung RE-2026-031 endgültig löschen?"));
        klicke(finde(QStringLiteral("bestaetigen-ja"), frage));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege/31") >= 2; }));
        QCOMPARE(Meldungsleiste::von(seite)->text(), "Geht nicht.");
    }

    void statusFestschreibenOhneFrage()
    {
        SeitenTest u(belegJson(",'status':'entwurf'"));
        u.server.route("POST", "/api/v1/belege/31/status", Antwort::json(ausHochkomma("{'meldung':'Status gesetzt.'}")));
        auto *seite = u.oeffne();
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("status-wahl"), seite)->box()->currentText(), "festgeschrieben");
        klicke(finde(QStringLiteral("status-uebernehmen"), seite));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege/31/status") == 1; }));
        QCOMPARE(u.anfragenNach("/api/v1/belege/31/status").first().body, R"({"status":"final"})");
        QVERIFY(!finde(QStringLiteral("bestaetigen")));
        QVERIFY(warteBis([&] { return Meldungsleiste::von(seite)->text() == u"Status gesetzt."; }));
    }

    void stornoFragtZuerst()
    {
        SeitenTest u(belegJson(""));
        auto *seite = u.oeffne();
        waehle(finde<AuswahlFeld>(QStringLiteral("status-wahl"), seite)->box(), QStringLiteral("storniert"));
        klicke(finde(QStringLiteral("status-uebernehmen"), seite));
        QDialog *frage = findeDialog(QStringLiteral("bestaetigen"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("bestaetigen-frage"), frage)),
                 "Dokument auf «storniert» setzen? Das PDF wird als storniert gekennzeichnet und neu erzeugt.");
        klicke(finde(QStringLiteral("bestaetigen-abbrechen"), frage));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege/31") >= 2; }));
        QCOMPARE(u.anfragenAn("/api/v1/belege/31/status"), 0);
    }

    void gesperrterLink()
    {
        SeitenTest u(belegJson(",'type':'angebot','link':{'vorhanden':true,'gesperrt':true,'adresse':'https://x.de/a'}"));
        auto *seite = u.oeffne();
        QWidget *karte = finde(QStringLiteral("beleg-link"), seite);
        const QStringList texte = gezeigteTexte(karte);
        QVERIFY(texte.contains(u"gesperrt"));
        QVERIFY(texte.contains(u"Wer den Link aufruft, sieht nur noch einen Hinweis."));
        QVERIFY(finde(QStringLiteral("link-neu"), karte));
        QVERIFY(!finde(QStringLiteral("link-sperren"), karte));
        QVERIFY(!finde(QStringLiteral("link-ansehen"), karte));
    }

    // "Seite ansehen" opens only web pages.
    void seiteAnsehenNurWeb_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("aktiv");
        QTest::newRow("https") << "https://x.de/a" << true;
        QTest::newRow("Datei") << "file:///etc/passwd" << false;
        QTest::newRow("leer") << "" << false;
    }
    void seiteAnsehenNurWeb()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, aktiv);
        SeitenTest u(belegJson(QByteArray(",'type':'angebot','link':{'vorhanden':true,'adresse':'" + adresse.toUtf8() + "'}").constData()));
        auto *seite = u.oeffne();
        QCOMPARE(finde(QStringLiteral("link-ansehen"), seite)->isEnabled(), aktiv);
    }

    void sendeKnoepfe_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<bool>("senden");
        QTest::addColumn<bool>("storno");
        const QByteArray admin = R"({"id":1,"role":"admin"})";
        QTest::newRow("Rechnung") << belegJson("") << admin << true << false;
        QTest::newRow("stornierte Rechnung") << belegJson(",'status':'storniert'") << admin << true << true;
        QTest::newRow("storniertes Angebot") << belegJson(",'type':'angebot','status':'storniert'") << admin << true << false;
        QTest::newRow("ohne Recht")
            << belegJson(",'status':'storniert'") << QByteArray(R"({"id":1,"role":"buero","rechte":["documents.create"]})")
            << false << false;
    }
    // "Per E-Mail senden" and "Stornorechnung senden" by the server's and the user's rights; the
    // latter opens the cancellation's send form.
    void sendeKnoepfe()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, nutzer);
        QFETCH(bool, senden);
        QFETCH(bool, storno);
        SeitenTest u(json, nutzer);
        auto *seite = u.oeffne();
        QCOMPARE(finde(QStringLiteral("beleg-senden"), seite) != nullptr, senden);
        QCOMPARE(finde(QStringLiteral("beleg-storno-senden"), seite) != nullptr, storno);
        if (!storno)
            return;
        u.server.route("GET", "/api/v1/belege/31/storno-senden",
                       Antwort::json(ausHochkomma("{'beleg':{'id':31},'headline':'Stornorechnung RE-2026-031 versenden'}")));
        klicke(finde(QStringLiteral("beleg-storno-senden"), seite));
        QDialog *d = findeDialog(QStringLiteral("beleg-versand"));
        QVERIFY(d);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("versand-abbrechen"), d) != nullptr; }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), d)), "Stornorechnung RE-2026-031 versenden");
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/belege/31/senden")), 0);
        klicke(finde(QStringLiteral("versand-abbrechen"), d));
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("beleg-versand")); }));
    }

    void ohneSendeRechtKeinLink()
    {
        SeitenTest u(belegJson(",'type':'angebot','link':{'vorhanden':true}"),
                     R"({"id":1,"role":"buero","rechte":["projects.view","documents.create"]})");
        auto *seite = u.oeffne();
        QVERIFY(!finde(QStringLiteral("beleg-link"), seite));
    }

    void eRechnung_data()
    {
        QTest::addColumn<QByteArray>("e");
        QTest::addColumn<QString>("marke");
        QTest::addColumn<bool>("knopf");
        QTest::newRow("ZUGFeRD") << QByteArray("{'format':'zugferd'}") << "ZUGFeRD" << true;
        QTest::newRow("XRechnung") << QByteArray("{'format':'xrechnung'}") << "XRechnung" << true;
        QTest::newRow("es fehlt") << QByteArray("{'fehlt':['Leitweg-ID']}") << "" << false;
        QTest::newRow("reicht") << QByteArray("{}") << "" << true;
    }
    void eRechnung()
    {
        QFETCH(QByteArray, e);
        QFETCH(QString, marke);
        QFETCH(bool, knopf);
        SeitenTest u(belegJson((",'e_rechnung':" + e).constData()));
        auto *seite = u.oeffne();
        QWidget *karte = finde(QStringLiteral("beleg-erechnung"), seite);
        QCOMPARE(angezeigterText(finde(QStringLiteral("erechnung-format"), karte)), marke);
        QCOMPARE(finde(QStringLiteral("xml-herunterladen"), karte) != nullptr, knopf);
        if (!knopf)
            QCOMPARE(angezeigterText(finde(QStringLiteral("erechnung-fehlt"), karte)), "• Leitweg-ID");
    }

    void xmlSpeichern()
    {
        SeitenTest u(belegJson(",'e_rechnung':{'format':'zugferd'}"));
        QTemporaryDir ordner;
        u.speicherOrt.antwort = ordner.filePath(QStringLiteral("x.xml"));
        u.server.route("GET", "/api/v1/belege/31/xml", Antwort::daten("<xml/>", "application/xml"));
        auto *seite = u.oeffne();
        klicke(finde(QStringLiteral("xml-herunterladen"), seite));
        QVERIFY(warteBis([&] { return QFile::exists(*u.speicherOrt.antwort); }));
        QCOMPARE(u.speicherOrt.vorgeschlagen, QStringList{"rechnung_RE-2026-031.xml"});
    }

    void positionenZurueckholen()
    {
        SeitenTest u(belegJson(",'type':'angebot'"));
        u.server.route("POST", "/api/v1/belege/31/positionen-zurueck",
                       Antwort::json(ausHochkomma("{'meldung':'Zurückgeholt.','projekt_id':14}")));
        auto *seite = u.oeffne();
        klicke(finde(QStringLiteral("grundlage-zurueck"), seite));
        QDialog *frage = findeDialog(QStringLiteral("bestaetigen"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("bestaetigen-frage"), frage)),
                 "Die Positionen dieses Dokuments ersetzen alle Positionen im Projekt. Fortfahren?");
        klicke(finde(QStringLiteral("bestaetigen-ja"), frage));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege/31/positionen-zurueck") == 1; }));
        QVERIFY(warteBis([&] { return zielText(u.container.read(navigationProvider).aktuell).contains(u"14"); }));
    }

    void bezugBehaeltDieHerkunft()
    {
        SeitenTest u(belegJson(",'reference':'Angebot AN-7','ref_doc_id':7"));
        u.container.read(navigationProvider.notifier()).zeigeBeleg(31, 14);
        auto *seite = u.oeffne();
        klicke(finde(QStringLiteral("beleg-bezug-oeffnen"), seite));
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(BelegZiel{7, 14}));
    }
};

QUORVEL_TEST(BelegScreenTest)
#include "test_beleg_screen.moc"
