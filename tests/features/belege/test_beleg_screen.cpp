/*
 * Drives the document page as a user would, against a fake server, and checks what it shows, which
 * buttons it offers and which requests a click sends. A test describes the document as JSON, opens
 * the page through the shared fixture, which returns once the title or a load error is there, and
 * then finds widgets by their object names. Where a click sets off a request, a dialog or a
 * rebuild, the test waits for a visible result or a request count before it checks further.
 * Replies that differ from the fixture's have to be registered before the page is opened.
 */
#include "core/api/apiexception.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/querroller.h"
#include "core/ui/zeilenstapel.h"
#include "core/ui/zweispalten.h"
#include "features/belege/presentation/beleg_karten.h"
#include "features/belege/presentation/beleg_screen.h"
#include "features/belege/presentation/beleg_teile.h"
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

// Builds invoice 31 and puts the extra text before the closing brace, so it must be empty or start
// with a comma. A key may be repeated: with ",'status':'storniert'" the object holds "status"
// twice, and the tests rely on the later value winning. A repeated object such as "rechte"
// replaces the earlier one as a whole.
QByteArray belegJson(const char *mehr)
{
    // The joined QByteArray is a temporary; its pointer stays valid because the conversion
    // finishes within the same full expression.
    return ausHochkomma((QByteArray("{'id':31,'project_id':14,'type':'rechnung','type_label':'Rechnung','number':'RE-2026-031',"
                                    "'status':'final','projekt':{'number':'P-2026-014'},"
                                    "'rechte':{'senden':true,'anlegen':true,'projekt_bearbeiten':true}")
                         + mehr + "}")
                            .constData());
}

// Page environment with a signed-in user, the reply for document 31, and recorders in place of the
// system's opener and save dialog. The two recorders are registered globally, so two of these
// fixtures must not overlap.
struct SeitenTest : SeitenUmgebung
{
    explicit SeitenTest(const QByteArray &json, const QByteArray &nutzer = R"({"id":1,"role":"admin"})")
    {
        plattform::setzeOeffner(&oeffner);
        plattform::setzeSpeicherWaehler(&speicherOrt);
        QVERIFY(meldeAn(nutzer));
        // Tests may register this path again before opening the page to replace the reply, as the
        // load error test does.
        server.route("GET", "/api/v1/belege/31", Antwort::json(json));
    }
    // The global pointers refer to members of this object, so they are cleared before those
    // members are destroyed.
    ~SeitenTest()
    {
        plattform::setzeSpeicherWaehler(nullptr);
        plattform::setzeOeffner(nullptr);
    }
    // Opens the page at the given window width and returns once loading has ended, well or badly.
    // Accepting the error widget too lets the load error test use the same way in; callers that
    // need the title must not take it for granted.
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
        // With a project the path has five texts including the separators, without one it has
        // three.
        QTest::newRow("mit Projekt") << belegJson("") << QStringList{"Dokumente", " › ", "P-2026-014", " › ", "RE-2026-031"};
        // Written out in full instead of using belegJson, which always includes a project and can
        // only add keys, not remove them.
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
        // The project entry must exist as its own widget exactly when the path has all five parts.
        QCOMPARE(finde(QStringLiteral("beleg-pfad-projekt"), seite) != nullptr, pfad.size() == 5);
    }

    void zweiSpaltenAb900()
    {
        // Fills the dispatch note, the lines and the e-invoice card so that the saved pictures
        // show a full page; the checks here look only at the columns.
        SeitenTest u(belegJson(",'sent_at':'2024-03-05T14:07:33','sent_to':'a@x.de','sent_cc':'b@x.de','sent_bcc':'c@x.de',"
                           "'lines':[{'line_type':'group','name':'Ton'},{'name':'Kara II','quantity':8,'net':3168}],"
                           "'e_rechnung':{'format':'zugferd'}"));
        auto *seite = u.oeffne();
        auto *spalten = finde<ZweiSpalten>(QStringLiteral("beleg-inhalt"), seite);
        // The switch depends on the width of the content, not of the window, so the difference
        // between the two is added when resizing. With a difference of 60, for example, the window
        // becomes 960 and then 959 wide.
        const int rand = u.fenster->width() - spalten->width();
        // Tests both sides of the limit: 900 still places the columns side by side, 899 stacks
        // them.
        for (const int breite : {900, 899}) {
            u.fenster->resize(breite + rand, 800);
            QVERIFY(warteBis([&] {
                // Looked up anew on each try, since the pointer from before the resize may no
                // longer be the current widget.
                spalten = finde<ZweiSpalten>(QStringLiteral("beleg-inhalt"), seite);
                return spalten && spalten->width() == breite;
            }, 2000));
            // The width can be right before the layout has settled, so events run a little longer
            // and the widget is fetched once more.
            QTest::qWait(20);
            spalten = finde<ZweiSpalten>(QStringLiteral("beleg-inhalt"), seite);
            QCOMPARE(spalten->nebeneinander(), breite >= 900);
            speichereBild(u.fenster.get(), QStringLiteral("beleg-seite-%1").arg(breite));
        }
    }

    void ladefehler()
    {
        SeitenTest u(belegJson(""));
        // Replaces the good reply from the constructor; this has to happen before the page sends
        // its request.
        u.server.route("GET", "/api/v1/belege/31",
                       Antwort::fehler(403, QStringLiteral("forbidden"), {QStringLiteral("Dafür fehlt euch das Recht.")}));
        auto *seite = u.oeffne();
        // The expected text comes from an exception with the same status, code and messages, so
        // the page must show exactly what that class formats.
        QCOMPARE(angezeigterText(finde(QStringLiteral("ladefehler"), seite)),
                 ApiException(403, QStringLiteral("forbidden"), {QStringLiteral("Dafür fehlt euch das Recht.")}).displayMessage());
        QVERIFY(finde(QStringLiteral("erneut-versuchen"), seite));
        QVERIFY(!finde(QStringLiteral("beleg-titel"), seite));
    }

    // The delete button needs both a document that has not been sent and the right granted by the
    // server. The signed-in user is an admin throughout, so the last row shows that the role alone
    // is not enough.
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

    // PDF, download, sending, the cancellation, and the delete last, filled in the error colour.
    void aktionsReihe()
    {
        // The cancelled status is needed for the complete row, because the button for sending the
        // cancellation is missing otherwise.
        SeitenTest u(belegJson(",'status':'storniert'"));
        auto *seite = u.oeffne();
        // Goes through the layout rather than the child widgets, as the layout gives the order on
        // screen.
        QLayout *reihe = finde(QStringLiteral("beleg-aktionen"), seite)->layout();
        QStringList schluessel;
        QList<KnopfArt> arten;
        for (int i = 0; i < reihe->count(); ++i) {
            auto *knopf = qobject_cast<Knopf *>(reihe->itemAt(i)->widget());
            // A spacer or another kind of widget in the row gives null here and fails the test.
            QVERIFY(knopf);
            schluessel << knopf->objectName();
            arten << knopf->art();
        }
        QCOMPARE(schluessel, QStringList({"beleg-pdf-ansehen", "beleg-herunterladen", "beleg-senden", "beleg-storno-senden",
                                          "beleg-loeschen"}));
        QCOMPARE(arten, QList<KnopfArt>({KnopfArt::standard, KnopfArt::standard, KnopfArt::primaer, KnopfArt::gefahrGefuellt,
                                         KnopfArt::gefahrGefuellt}));
        speichereBild(finde(QStringLiteral("beleg-aktionen"), seite), QStringLiteral("beleg-aktionen"));
    }

    // A refused deletion must leave the page in place, show the server's message and load the
    // document again.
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
        // The first request came from opening the page, so a second one shows the reload after the
        // refusal.
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege/31") >= 2; }));
        QCOMPARE(Meldungsleiste::von(seite)->text(), "Geht nicht.");
    }

    // For a draft the next step is already chosen, so one click on the button commits it, with no
    // question in between.
    void statusFestschreibenOhneFrage()
    {
        SeitenTest u(belegJson(",'status':'entwurf'"));
        u.server.route("POST", "/api/v1/belege/31/status", Antwort::json(ausHochkomma("{'meldung':'Status gesetzt.'}")));
        auto *seite = u.oeffne();
        // The box shows the label "festgeschrieben", while the request below must carry the value
        // "final".
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("status-wahl"), seite)->box()->currentText(), "festgeschrieben");
        klicke(finde(QStringLiteral("status-uebernehmen"), seite));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege/31/status") == 1; }));
        QCOMPARE(u.anfragenNach("/api/v1/belege/31/status").first().body, R"({"status":"final"})");
        QVERIFY(!finde(QStringLiteral("bestaetigen")));
        // The request is counted before its reply has been handled, so the message needs a wait of
        // its own.
        QVERIFY(warteBis([&] { return Meldungsleiste::von(seite)->text() == u"Status gesetzt."; }));
    }

    // Cancelling a document is asked about first, and declining must not send a status request.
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
        // The page reloads even after declining. Waiting for that gives a fixed point after which
        // a missing status request means something; checked right after the click, zero would
        // prove little.
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege/31") >= 2; }));
        QCOMPARE(u.anfragenAn("/api/v1/belege/31/status"), 0);
    }

    // A blocked link can only be made anew: neither blocking nor viewing is offered, although the
    // document still carries a web address.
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

    // Without a link the card's sentence carries the whole word "Versenden" as its link, also
    // in the narrow side column of the two columns.
    void versendenImSatzGanz_data()
    {
        QTest::addColumn<int>("breite");
        QTest::newRow("zwei Spalten") << 900;
        QTest::newRow("eine Spalte") << 899;
    }
    void versendenImSatzGanz()
    {
        QFETCH(int, breite);
        SeitenTest u(belegJson(",'type':'angebot','link':{'vorhanden':false}"));
        auto *seite = u.oeffne();
        auto *spalten = finde<ZweiSpalten>(QStringLiteral("beleg-inhalt"), seite);
        // Same calculation as in the width test: the content, not the window, has to reach the
        // row's width.
        const int rand = u.fenster->width() - spalten->width();
        u.fenster->resize(breite + rand, 800);
        QVERIFY(warteBis([&] {
            spalten = finde<ZweiSpalten>(QStringLiteral("beleg-inhalt"), seite);
            return spalten && spalten->width() == breite;
        }, 2000));
        QCoreApplication::processEvents();
        // Makes sure the row really got the arrangement it is meant to test.
        QCOMPARE(spalten->nebeneinander(), breite >= 900);
        QWidget *karte = finde(QStringLiteral("beleg-link"), seite);
        auto *versenden = finde<TextKnopf>(QStringLiteral("link-versenden"), karte);
        QVERIFY(versenden);
        speichereBild(karte, QStringLiteral("beleg-link-ohne-%1").arg(breite));
        // Exactly the preferred size means the word is neither cut off nor stretched.
        QCOMPARE(versenden->size(), versenden->sizeHint());
        // The button may sit several widgets deep, so its position is converted to the card's
        // coordinates before checking that it lies fully inside.
        const QRect ort(versenden->mapTo(karte, QPoint(0, 0)), versenden->size());
        QVERIFY(karte->rect().contains(ort));
        QVERIFY(versenden->isEnabled());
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
        // For an address that cannot be opened the button stays and is merely disabled, unlike
        // with a blocked link, where it is missing.
        QCOMPARE(finde(QStringLiteral("link-ansehen"), seite)->isEnabled(), aktiv);
    }

    // Sending needs the right from the user as well as from the server. The cancellation
    // additionally needs an invoice with the status "storniert"; a cancelled offer can be sent but
    // has no cancellation invoice.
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
        // The document grants sending here, but the user holds only "documents.create", so both
        // buttons disappear.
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
        // The rest concerns the form behind the button and applies only to the row that has it.
        if (!storno)
            return;
        u.server.route("GET", "/api/v1/belege/31/storno-senden",
                       Antwort::json(ausHochkomma("{'beleg':{'id':31},'headline':'Stornorechnung RE-2026-031 versenden'}")));
        klicke(finde(QStringLiteral("beleg-storno-senden"), seite));
        QDialog *d = findeDialog(QStringLiteral("beleg-versand"));
        QVERIFY(d);
        // The dialog opens before its content is loaded, so the cancel button serves as the sign
        // that the form is there.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("versand-abbrechen"), d) != nullptr; }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), d)), "Stornorechnung RE-2026-031 versenden");
        // The ordinary send form must not have been requested, which would mean the wrong document
        // was about to go out.
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/belege/31/senden")), 0);
        klicke(finde(QStringLiteral("versand-abbrechen"), d));
        // Waits until the dialog is gone, so that it does not outlive the fixture it works with.
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("beleg-versand")); }));
    }

    // The document has a link and the server allows sending, but the user lacks the right to send,
    // and so the whole link card is left out.
    void ohneSendeRechtKeinLink()
    {
        SeitenTest u(belegJson(",'type':'angebot','link':{'vorhanden':true}"),
                     R"({"id":1,"role":"buero","rechte":["projects.view","documents.create"]})");
        auto *seite = u.oeffne();
        QVERIFY(!finde(QStringLiteral("beleg-link"), seite));
    }

    // Missing details hide the download button and are listed instead. An empty object means that
    // nothing is missing: the download is offered, just without a format label.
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
        // The path the save dialog will answer with. It is set before the click, because the page
        // asks for it during the download.
        u.speicherOrt.antwort = ordner.filePath(QStringLiteral("x.xml"));
        u.server.route("GET", "/api/v1/belege/31/xml", Antwort::daten("<xml/>", "application/xml"));
        auto *seite = u.oeffne();
        klicke(finde(QStringLiteral("xml-herunterladen"), seite));
        QVERIFY(warteBis([&] { return QFile::exists(*u.speicherOrt.antwort); }));
        // The suggestion is built from type and number and does not depend on the name chosen in
        // the end.
        QCOMPARE(u.speicherOrt.vorgeschlagen, QStringList{"rechnung_RE-2026-031.xml"});
    }

    // Taking the lines back overwrites those in the project, so it is confirmed first; afterwards
    // the navigation leads to project 14.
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
        // Sets the origin: document 31 was reached from project 14. Opening the referenced
        // document must change only the document number to 7 and keep the 14.
        u.container.read(navigationProvider.notifier()).zeigeBeleg(31, 14);
        auto *seite = u.oeffne();
        klicke(finde(QStringLiteral("beleg-bezug-oeffnen"), seite));
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(BelegZiel{7, 14}));
    }

    void positionen_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QString>("texte");
        // The cells are name, quantity, unit, days, factor, unit price, discount and amount. A
        // service shows a dash for the factor even if one is sent.
        QTest::newRow("Dienst mit Tagen")
            << QByteArray("{'name':'Technik','quantity':2,'unit':'Tag','days':5,'factor':1,'dienst':true,'unit_price':450,"
                          "'net':4500,'price_mode':'day'}")
            << "Technik|2|Tag|5,00|–|450,00 €|–|4.500,00 €";
        // For a service with a quantity of one the quantity cell stays empty; missing prices
        // appear as 0,00 €.
        QTest::newRow("Dienst, eine Person")
            << QByteArray("{'name':'Meister','quantity':1,'days':3,'dienst':true}") << "Meister|||3,00|–|0,00 €|–|0,00 €";
        // A sale ignores the four days that were sent and shows dashes for days and factor. A
        // description follows the name as a text of its own.
        QTest::newRow("Verkauf mit Tagen")
            << QByteArray("{'name':'Tape','description':'schwarz','quantity':12,'days':4,'price_mode':'sale','discount_percent':7.5}")
            << "Tape|schwarz|12||–|–|0,00 €|7,50 %|0,00 €";
        QTest::newRow("Pauschal, Faktor 1")
            << QByteArray("{'name':'Transport','quantity':1,'price_mode':'flat'}") << "Transport|1||–|–|0,00 €|–|0,00 €";
        // Rental does show its factor, and a missing one counts as 1,00.
        QTest::newRow("Miete, Faktor 1")
            << QByteArray("{'name':'Kara','quantity':8,'days':3,'price_mode':'day'}") << "Kara|8||3,00|1,00|0,00 €|–|0,00 €";
        // A discount of 0 is shown as a dash, the same as none, and without a price mode the line
        // is displayed like a rental.
        QTest::newRow("Miete, Faktor 2")
            << QByteArray("{'name':'Kara','quantity':8,'days':3,'factor':2,'discount_percent':0}")
            << "Kara|8||3,00|2,00|0,00 €|–|0,00 €";
        // A part of a set gets a bullet, and one remark takes the place of days, factor, prices
        // and discount.
        QTest::newRow("Setteil") << QByteArray("{'name':'Kabelsatz','quantity':4,'unit':'Stk.','is_part':true}")
                                 << "• Kabelsatz|4|Stk.|im Set enthalten";
        QTest::newRow("Freitext") << QByteArray("{'line_type':'text','name':'Hinweis','description':'Aufbau am Vortag'}")
                                  << "Hinweis|Aufbau am Vortag|Freitext";
        QTest::newRow("Überschrift") << QByteArray("{'line_type':'group','name':'Ton'}") << "Ton";
    }
    // One line of the positions card, cell by cell.
    void positionen()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QString, texte);
        SeitenTest u(belegJson((",'lines':[" + zeile + "]").constData()));
        auto *seite = u.oeffne();
        auto *tabelle = finde<KartenTabelle>(QStringLiteral("positionen-tabelle"), seite);
        QVERIFY(tabelle);
        // Rows are built after the page has appeared, so the first one is read only once it
        // exists.
        QVERIFY(warteBis([&] { return tabelle->zeilen()->gebauteZeilen().size() == 1; }));
        QCOMPARE(gezeigteTexte(tabelle->zeilen()->gebauteZeilen().first()).join(u'|'), texte);
    }

    // Without lines only the header; narrower than its columns need the table keeps its width
    // and scrolls sideways.
    void positionenRollenQuer()
    {
        SeitenTest u(belegJson(",'lines':[]"));
        auto *seite = u.oeffne(600);
        auto *tabelle = finde<KartenTabelle>(QStringLiteral("positionen-tabelle"), seite);
        QVERIFY(tabelle);
        // The columns need 686, more than the window width of 600, so the header must keep 686
        // while the table scrolls.
        QCOMPARE(tabelle->mindestBreite(), 686.0);
        QVERIFY(tabelle->zeilen()->gebauteZeilen().isEmpty());
        QVERIFY(tabelle->kopf()->isVisible());
        QVERIFY(warteBis([&] { return tabelle->roller()->rolltQuer(); }));
        QCOMPARE(tabelle->kopf()->width(), 686);
    }

    void vermerk_data()
    {
        QTest::addColumn<QByteArray>("gesendet");
        QTest::addColumn<QStringList>("zeilen"); // key=text
        // With no copies the addresses stand alone; the word "An" is put in front only when CC or
        // BCC follows.
        QTest::newRow("nur An") << QByteArray("'sent_to':'a@x.de, z@x.de'") << QStringList{"beleg-versand-an=a@x.de, z@x.de"};
        // The empty entry between the two commas is dropped, leaving four addresses: two are shown
        // and the other two are counted.
        QTest::newRow("vier CC")
            << QByteArray("'sent_to':'a@x.de','sent_cc':'b@x.de, c@x.de,, d@x.de, e@x.de'")
            << QStringList{"beleg-versand-an=An a@x.de", "beleg-versand-cc=CC b@x.de, c@x.de + 2 weitere"};
        // Three addresses are still shown in full, so folding starts at four. The missing spaces
        // after the commas are added.
        QTest::newRow("drei CC") << QByteArray("'sent_to':'a@x.de','sent_cc':'b@x.de,c@x.de,d@x.de'")
                                 << QStringList{"beleg-versand-an=An a@x.de", "beleg-versand-cc=CC b@x.de, c@x.de, d@x.de"};
        QTest::newRow("BCC") << QByteArray("'sent_to':'a@x.de','sent_bcc':'geheim@x.de'")
                             << QStringList{"beleg-versand-an=An a@x.de",
                                            "beleg-versand-bcc=BCC geheim@x.de (nur intern sichtbar)"};
    }
    // The dispatch note under "Versendet".
    void vermerk()
    {
        QFETCH(QByteArray, gesendet);
        QFETCH(QStringList, zeilen);
        SeitenTest u(belegJson((",'sent_at':'2024-03-05T14:07:33'," + gesendet).constData()));
        auto *seite = u.oeffne();
        for (const QString &z : zeilen) {
            const QString schluessel = z.section(u'=', 0, 0);
            // Everything after the first equals sign is the expected text, even if it contained
            // another one.
            QCOMPARE(angezeigterText(finde(schluessel, seite)), z.section(u'=', 1));
        }
        if (QWidget *bcc = finde(QStringLiteral("beleg-versand-bcc"), seite))
            QCOMPARE(bcc->toolTip(), "Für die anderen Empfänger unsichtbar");
    }

    // " + 2 weitere" shows all addresses for good; a new page starts folded again.
    void vermerkAufklappen()
    {
        SeitenTest u(belegJson(",'sent_at':'2024-03-05T14:07:33','sent_to':'a@x.de','sent_cc':'b@x.de, c@x.de, d@x.de, e@x.de'"));
        auto *seite = u.oeffne();
        klicke(finde(QStringLiteral("beleg-versand-cc-mehr"), seite));
        QVERIFY(warteBis([&] {
            return angezeigterText(finde(QStringLiteral("beleg-versand-cc"), seite)) == u"CC b@x.de, c@x.de, d@x.de, e@x.de";
        }));
        // Either is fine after unfolding: the button may be removed or just hidden.
        QVERIFY(!finde(QStringLiteral("beleg-versand-cc-mehr"), seite) || !finde(QStringLiteral("beleg-versand-cc-mehr"), seite)->isVisible());
        // The second page shares the container with the first, so this also shows that the
        // unfolded state belongs to the page and is not kept in a provider.
        auto *neu = u.zeige(new BelegScreen(31, nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-versand-cc"), neu) != nullptr; }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("beleg-versand-cc"), neu)), "CC b@x.de, c@x.de + 2 weitere");
    }

    // Highlighting changes the fill for "versendet" only where it is asked for; without it the
    // label gets the same neutral colour as "angenommen".
    void statusMarke_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("hervorheben");
        QTest::addColumn<QRgb>("fuellung");
        QTest::newRow("angenommen in der Liste") << "angenommen" << true << QRgb(0xFFEDF0F5);
        QTest::newRow("versendet in der Liste") << "versendet" << true << QRgb(0xFFE1ECFA);
        QTest::newRow("versendet im Kopf") << "versendet" << false << QRgb(0xFFEDF0F5);
        QTest::newRow("bezahlt") << "bezahlt" << false << QRgb(0xFFDFF3E4);
        QTest::newRow("storniert") << "storniert" << false << QRgb(0xFFFBE2E2);
    }
    void statusMarke()
    {
        QFETCH(QString, status);
        QFETCH(bool, hervorheben);
        QFETCH(QRgb, fuellung);
        belege::StatusMarke marke(status, {}, hervorheben);
        QCOMPARE(marke.fuellung().rgba(), fuellung);
        // No label was given, so the status itself has to serve as the text.
        QCOMPARE(marke.text(), status);
    }

    void statusKarteStart_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("wahl");
        QTest::newRow("versendet") << "versendet" << "versendet";
        QTest::newRow("angenommen") << "angenommen" << "angenommen";
        // A draft starts with the next step "final" selected; the other two start with their own
        // status.
        QTest::newRow("entwurf") << "entwurf" << "final";
    }
    void statusKarteStart()
    {
        QFETCH(QString, status);
        QFETCH(QString, wahl);
        QByteArray json = belegJson("");
        // Edits the finished JSON, where the quotes are already double. The search text must match
        // belegJson exactly, otherwise nothing is replaced and the page silently opens with
        // "final".
        json.replace("\"status\":\"final\"", "\"status\":\"" + status.toLatin1() + "\"");
        SeitenTest u(json);
        auto *seite = u.oeffne();
        auto *feld = finde<AuswahlFeld>(QStringLiteral("status-wahl"), seite);
        QVERIFY(feld);
        QCOMPARE(feld->wert(), wahl);
    }
};

// As in the other tests with classes declared in the source file, the moc output can only be
// included after the class is complete.
QUORVEL_TEST(BelegScreenTest)
#include "test_beleg_screen.moc"
