/*
 * Drives two document pages through their widgets against a fake server: the list across projects
 * and the documents tab of project 42 with its form for new documents. A test sets its routes,
 * shows the page, waits until a named widget appears, then clicks or chooses and checks the texts,
 * the navigation target and the requests the server received. The page, its providers and the
 * navigation share one container per environment, so a test can change a filter or invalidate a
 * provider from outside. Loading is asynchronous, so results that depend on an answer are awaited
 * with warteBis before they are compared.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/querroller.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenzeile.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/belege_inhalt.h"
#include "features/belege/presentation/projekt_belege_inhalt.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/zeitzone.h"
#include "support/widgets.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Document 151 has its fields filled, while 7 leaves out label, date, net total, company and
// project names, so one answer covers both the full and the sparse row. The helper turns single
// into double quotes; tickBehaeltZeilen relies on that when it replaces text in these bytes.
const QByteArray listeJson = ausHochkomma(
    "{'belege':[{'id':151,'project_id':1004,'type':'rechnung','type_label':'Rechnung','number':'RE-2026-031',"
    "'status':'versendet','doc_date':'2026-01-20','total_gross':11745.3,'total_net':9870,'company':'IHK',"
    "'project_number':'P-2026-004','project_name':'Neujahrsempfang','vermerk':'Nachtrag 1'},"
    "{'id':7,'project_id':1004,'type':'','number':'X-1','status':'entwurf','total_gross':0}],"
    "'arten':[{'wert':'rechnung','text':'Rechnung'},{'wert':'angebot','text':'Angebot'}]}");

// Gives the current navigation target as text, so targets of different types can be compared or
// searched with one string check.
QString ziel(SeitenUmgebung &u)
{
    return zielText(u.container.read(navigationProvider).aktuell);
}

// Logged-in page environment whose file opener records URLs in oeffner instead of showing them.
// The opener is registered globally by pointer, so the destructor takes it back before the member
// is destroyed; otherwise a later test could reach a dead object.
struct BelegeUmgebung : SeitenUmgebung
{
    explicit BelegeUmgebung(const QByteArray &nutzer = R"({"id":1,"role":"admin"})")
    {
        plattform::setzeOeffner(&oeffner);
        QVERIFY(meldeAn(nutzer));
    }
    ~BelegeUmgebung() { plattform::setzeOeffner(nullptr); }
    MerkOeffner oeffner;
};

} // namespace

// Tests of the list across projects. Each test builds a fresh environment, so request counts start
// at zero and the first load of the list is request 1.
class BelegeInhaltTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtZeilen()
    {
        BelegeUmgebung u;
        u.server.route("GET", "/api/v1/belege", Antwort::json(listeJson));
        auto *seite = u.zeige(new BelegeInhalt(nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-zeile-151"), seite) != nullptr; }));
        QWidget *zeile = finde(QStringLiteral("beleg-zeile-7"), seite);
        const QStringList texte = gezeigteTexte(zeile);
        // A gross total of 0 is a real amount and shows as 0,00 €, whereas a value the document
        // lacks shows as a dash.
        QVERIFY2(texte.contains(u"0,00 €"), qPrintable(texte.join(u'|')));
        QVERIFY(texte.contains(u"–"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("beleg-vermerk-151"), seite)), "Nachtrag 1");
        speichereBild(u.fenster.get(), QStringLiteral("belege-bereich"));

        // The project text opens the project, the row the document.
        klicke(finde(QStringLiteral("beleg-projekt-151"), seite));
        // The click on the project text must not also count as a click on the row around it, or
        // the target would be the document instead.
        QVERIFY(warteBis([&] { return ziel(u).contains(u"ProjektZiel"); }));
        klicke(finde(QStringLiteral("beleg-zeile-151"), seite));
        QCOMPARE(ziel(u), zielText(BelegZiel{151}));
    }

    // A tick keeps the rows by the document's id: a row whose document reads the same stays
    // untouched, with its cells; a changed one keeps its row and shows the new values.
    void tickBehaeltZeilen()
    {
        BelegeUmgebung u;
        // The route reads this variable by reference at each request, so changing the bytes later
        // changes what the next refresh receives.
        QByteArray antwort = listeJson;
        u.server.route("GET", "/api/v1/belege", [&antwort](const FakeServer::Anfrage &) { return Antwort::json(antwort); });
        auto *seite = u.zeige(new BelegeInhalt(nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-zeile-7"), seite) != nullptr; }));
        QWidget *zeile151 = finde(QStringLiteral("beleg-zeile-151"), seite);
        // QPointer turns null when its widget is deleted, so a cell that was rebuilt shows up as
        // null rather than as a dangling pointer. The rows are raw pointers because they are only
        // compared with what finde returns, or expected to live on.
        QPointer<QWidget> projekt151 = finde(QStringLiteral("beleg-projekt-151"), seite);
        QWidget *zeile7 = finde(QStringLiteral("beleg-zeile-7"), seite);
        QPointer<QWidget> projekt7 = finde(QStringLiteral("beleg-projekt-7"), seite);
        QCOMPARE(zeile7->accessibleName(), " X-1");
        // Refreshes the list and waits until the page has settled. The argument is the total
        // number of requests so far, first load included, hence 2 and then 3. Deferred deletions
        // are delivered explicitly at the end, since otherwise replaced cells could still exist
        // and the QPointer checks would pass wrongly.
        const auto tick = [&](int anfragen) {
            u.container.invalidate(belegListeProvider);
            QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege") == anfragen; }));
            QVERIFY(warteBis([&] { return !u.container.read(belegListeProvider).isLoading(); }));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };

        // The same list: rows and cells stay.
        tick(2);
        QCOMPARE(finde(QStringLiteral("beleg-zeile-151"), seite), zeile151);
        QCOMPARE(finde(QStringLiteral("beleg-zeile-7"), seite), zeile7);
        QVERIFY(projekt151 && projekt151->isVisible());
        QVERIFY(projekt7 && projekt7->isVisible());

        // Document 7 changed its number and status: its row shows them, the other stays untouched.
        antwort.replace("\"X-1\",\"status\":\"entwurf\"", "\"X-2\",\"status\":\"final\"");
        // replace() does nothing when the text is not found; this check keeps the test from
        // passing on an unchanged answer.
        QVERIFY(antwort != listeJson);
        tick(3);
        // The old row pointer is searched for the new number, which proves that the same widget
        // was updated and not replaced by a new one.
        QVERIFY(warteBis([&] { return gezeigteTexte(zeile7).contains(u"X-2"); }));
        QCOMPARE(finde(QStringLiteral("beleg-zeile-7"), seite), zeile7);
        QVERIFY(gezeigteTexte(zeile7).contains(u"final"));
        QCOMPARE(zeile7->accessibleName(), " X-2");
        QCOMPARE(finde(QStringLiteral("beleg-zeile-151"), seite), zeile151);
        QVERIFY(projekt151 && projekt151->isVisible());
    }

    void pdfKnopfOeffnetNurDasPdf_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        // The file name is built from kind and number, with 'Dokument' standing in when there is
        // no kind. Only the end is compared, because something precedes the dash.
        QTest::newRow("Rechnung") << qint64(151) << "-Rechnung_RE-2026-031.pdf";
        QTest::newRow("ohne Art") << qint64(7) << "-Dokument_X-1.pdf";
    }
    void pdfKnopfOeffnetNurDasPdf()
    {
        QFETCH(qint64, id);
        QFETCH(QString, name);
        BelegeUmgebung u;
        u.server.route("GET", "/api/v1/belege", Antwort::json(listeJson));
        u.server.route("GET", QStringLiteral("/api/v1/belege/%1/pdf").arg(id), Antwort::daten("%PDF-1.4", "application/pdf"));
        auto *seite = u.zeige(new BelegeInhalt(nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-pdf-%1").arg(id), seite) != nullptr; }));
        // The PDF button sits inside a clickable row, so the target is kept from before the click
        // to show that the row did not open as well.
        const QString vorher = ziel(u);
        klicke(finde(QStringLiteral("beleg-pdf-%1").arg(id), seite));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        QVERIFY(u.oeffner.geoeffnet.first().toLocalFile().endsWith(name));
        QCOMPARE(ziel(u), vorher);
        // The PDF was written to a real file on disk, so the test removes it again.
        QFile::remove(u.oeffner.geoeffnet.first().toLocalFile());
    }

    // While the PDF loads its button is disabled; a refusal shows the server's message and
    // the button works again.
    void pdfKnopfLaedtUndFehler()
    {
        BelegeUmgebung u;
        u.server.route("GET", "/api/v1/belege", Antwort::json(listeJson));
        // This answer stays pending, which keeps button 151 in its loading state for the whole
        // test while 7 is refused.
        u.server.route("GET", "/api/v1/belege/151/pdf", Antwort::haengen());
        u.server.route("GET", "/api/v1/belege/7/pdf",
                       Antwort::fehler(404, QStringLiteral("pdf_fehlt"), {QStringLiteral("Das PDF gibt es nicht mehr.")}));
        auto *seite = u.zeige(new BelegeInhalt(nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-pdf-7"), seite) != nullptr; }));
        QWidget *laedt = finde(QStringLiteral("beleg-pdf-151"), seite);
        klicke(laedt);
        QVERIFY(!laedt->isEnabled());
        // A second PDF can be requested while the first still loads, because the loading state
        // belongs to each document and not to the list.
        QWidget *fehlt = finde(QStringLiteral("beleg-pdf-7"), seite);
        klicke(fehlt);
        QVERIFY(warteBis([&] { return Meldungsleiste::von(u.fenster.get())->text().contains(u"Das PDF gibt es nicht mehr."); }));
        QVERIFY(warteBis([&] { return fehlt->isEnabled(); }));
        // The refusal of 7 frees only its own button; 151 is still waiting. Nothing was opened, as
        // neither request delivered a file.
        QVERIFY(!laedt->isEnabled());
        QVERIFY(u.oeffner.geoeffnet.isEmpty());
    }

    void leer()
    {
        BelegeUmgebung u;
        u.server.route("GET", "/api/v1/belege", Antwort::json("{\"belege\":[]}"));
        auto *seite = u.zeige(new BelegeInhalt(nullptr, u.container));
        // An empty list has no row to wait for, so the hint itself is the sign that loading is
        // done.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("belege-leer"), seite) != nullptr; }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("belege-leer"), seite)),
                 "Noch keine Dokumente. Dokumente entstehen im Projekt.");
    }

    // "alle" in Status keeps the kind; a value the answer does not offer shows as no choice
    // while the filter keeps it; the filter survives leaving the area.
    void filter()
    {
        BelegeUmgebung u;
        u.server.route("GET", "/api/v1/belege", Antwort::json(listeJson));
        auto *seite = u.zeige(new BelegeInhalt(nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-zeile-151"), seite) != nullptr; }));
        auto *art = finde<AuswahlFeld>(QStringLiteral("belege-filter-art"), seite);
        auto *status = finde<AuswahlFeld>(QStringLiteral("belege-filter-status"), seite);
        // The kinds come from 'arten' in the answer, in its order, with 'alle' put in front.
        QCOMPARE(eintraege(art->box()), (QStringList{"alle", "Rechnung", "Angebot"}));
        waehle(art->box(), QStringLiteral("Rechnung"));
        // Each choice loads the list anew, so the count goes from 1 to 2 here and to 3 and 4 with
        // the next choices. Waiting for the count also makes sure that last() below is the request
        // meant.
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege") == 2; }));
        waehle(status->box(), QStringLiteral("final"));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege") == 3; }));
        // The filter combines both choices: the kind is sent as its value 'rechnung', not as the
        // label 'Rechnung'.
        QCOMPARE(u.anfragenNach("/api/v1/belege").last().abfrage(), "art=rechnung&status=final");
        waehle(status->box(), QStringLiteral("alle"));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege") == 4; }));
        QCOMPARE(u.anfragenNach("/api/v1/belege").last().abfrage(), "art=rechnung");

        // Sets the filter past the dropdowns, with a kind that is not among the offered Rechnung
        // and Angebot. Both parts are replaced at once, so no status is carried over.
        u.container.read(belegFilterProvider.notifier()).setze({QStringLiteral("packliste"), QString()});
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege") == 5; }));
        // A filter the options do not hold shows itself instead of "alle".
        QVERIFY(warteBis([&] { return art->box()->currentText() == u"(gespeicherter Wert: packliste)"; }));
        QCOMPARE(u.container.read(belegFilterProvider).art, "packliste");

        // The filter lives in the container and not in the page, so a newly built page starts with
        // 'packliste' again.
        delete seite;
        auto *wieder = u.zeige(new BelegeInhalt(nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-zeile-151"), wieder) != nullptr; }));
        QCOMPARE(u.anfragenNach("/api/v1/belege").last().abfrage(), "art=packliste");
    }

    // A stored status the list no longer offers stays in force and says so; "alle" clears it.
    void gespeicherterWert()
    {
        BelegeUmgebung u;
        u.server.route("GET", "/api/v1/belege", Antwort::json(listeJson));
        // The filter is set before the page exists, so its very first request must already carry
        // it.
        u.container.read(belegFilterProvider.notifier()).setze({QString(), QStringLiteral("archiviert")});
        auto *seite = u.zeige(new BelegeInhalt(nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-zeile-151"), seite) != nullptr; }));
        QCOMPARE(u.anfragenNach("/api/v1/belege").last().abfrage(), "status=archiviert");
        auto *status = finde<AuswahlFeld>(QStringLiteral("belege-filter-status"), seite);
        QCOMPARE(status->box()->currentText(), "(gespeicherter Wert: archiviert)");
        // The first entry is left out of the comparison; 'alle' and the five statuses must follow
        // it. The list answer offers no statuses, so these come from the page itself.
        QCOMPARE(eintraege(status->box()).mid(1),
                 (QStringList{"alle", "entwurf", "final", "versendet", "bezahlt", "storniert"}));
        waehle(status->box(), QStringLiteral("alle"));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/belege") == 2; }));
        QCOMPARE(u.anfragenNach("/api/v1/belege").last().abfrage(), "");
        QCOMPARE(status->box()->currentText(), "alle");
    }

    // Before the list has come, the kinds are the five built-in ones.
    void artenVorDemLaden()
    {
        BelegeUmgebung u;
        // The list request stays unanswered, so the dropdown cannot switch to the server's kinds
        // while it is being read.
        u.server.route("GET", "/api/v1/belege", Antwort::haengen());
        auto *seite = u.zeige(new BelegeInhalt(nullptr, u.container));
        auto *art = finde<AuswahlFeld>(QStringLiteral("belege-filter-art"), seite);
        QVERIFY(art);
        QCOMPARE(eintraege(art->box()),
                 (QStringList{"alle", "Angebot", "Auftragsbestätigung", "Rechnung", "Lieferschein", "Packliste"}));
    }
};

namespace {

// One offer, which can also serve as a reference. 'heute' fixes the date at 2024-03-01, so the
// request bodies expected below do not depend on the day the tests run.
const QByteArray tabJson = ausHochkomma(
    "{'belege':[{'id':5,'type':'angebot','type_label':'Angebot','number':'AN-5','status':'versendet',"
    "'doc_date':'2024-02-01','total_gross':1190,'vermerk':'Alternative'}],"
    "'bezug':[{'id':5,'text':'Angebot AN-5'}],'heute':'2024-03-01','darf_anlegen':true,'sprachen':{'de':'','en':''}}");

// Adds the documents of project 42 to the logged-in environment. The route is set in the
// constructor and the page is created later by zeigeTab, so a test can still add routes or set the
// clock in between.
struct TabUmgebung : BelegeUmgebung
{
    explicit TabUmgebung(const QByteArray &json = tabJson, const QByteArray &nutzer = R"({"id":1,"role":"admin"})")
        : BelegeUmgebung(nutzer)
    {
        server.route("GET", "/api/v1/projekte/42/belege", Antwort::json(json));
    }

    // Shows the tab and returns once its answer is on screen, as the table or as the empty hint,
    // since a test may supply either. Tests can therefore look up form fields afterwards without
    // waiting again. If neither appears, haengt reports it by name.
    ProjektBelegeInhalt *zeigeTab(QSize groesse = {1000, 700})
    {
        auto *tab = zeige(new ProjektBelegeInhalt(42, nullptr, container), groesse);
        if (!warteBis([&] { return finde(QStringLiteral("projekt-belege-tabelle"), tab) || finde(QStringLiteral("projekt-belege-leer"), tab); }))
            haengt("Reiter Dokumente");
        return tab;
    }
};

} // namespace

// Tests of the documents tab in a project: who may see the form, its defaults and checks, issuing,
// preview, narrow widths and refresh. The first request for the documents is made by zeigeTab, so
// one reload makes the count 2.
class ProjektBelegeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The form needs both the server's darf_anlegen and the user's own right. An answer without
    // the key counts as a refusal even for an admin, and a user with only projects.view gets no
    // form even though the server allows it.
    void formNurMitRecht_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<bool>("form");
        QTest::newRow("darf") << tabJson << QByteArray(R"({"id":1,"role":"admin"})") << true;
        QTest::newRow("Server verbietet") << ausHochkomma("{'belege':[]}") << QByteArray(R"({"id":1,"role":"admin"})") << false;
        QTest::newRow("ohne Recht") << tabJson << QByteArray(R"({"id":1,"role":"buero","rechte":["projects.view"]})")
                                    << false;
    }
    void formNurMitRecht()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, nutzer);
        QFETCH(bool, form);
        TabUmgebung u(json, nutzer);
        auto *tab = u.zeigeTab();
        QCOMPARE(finde(QStringLiteral("beleg-anlegen"), tab) != nullptr, form);
    }

    // The offer's default validity: the document date plus the project's days, 14 without them.
    void leerUndStandardFrist_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("platzhalter");
        // 1 March plus the 14 days gives 15 March.
        QTest::newRow("ohne Tage") << ausHochkomma("{'belege':[],'heute':'2024-03-01','darf_anlegen':1}")
                                   << "Standard: 15.03.2024";
        // 2024 is a leap year: 31 January plus 29 days is 29 February, so 30 days reach 1 March.
        QTest::newRow("30 Tage") << ausHochkomma("{'belege':[],'heute':'2024-01-31','darf_anlegen':1,'angebot_gueltig_tage':30}")
                                 << "Standard: 01.03.2024";
        // 0 is treated like a missing value, so 14 days apply and 31 January becomes 14 February
        // instead of the document date itself.
        QTest::newRow("0 Tage") << ausHochkomma("{'belege':[],'heute':'2024-01-31','darf_anlegen':1,'angebot_gueltig_tage':0}")
                                << "Standard: 14.02.2024";
    }
    void leerUndStandardFrist()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, platzhalter);
        TabUmgebung u(json);
        auto *tab = u.zeigeTab();
        QCOMPARE(angezeigterText(finde(QStringLiteral("projekt-belege-leer"), tab)), "Noch kein Dokument erstellt.");
        auto *bis = finde<DatumFeld>(QStringLiteral("angebot-gueltig-bis"), tab);
        QVERIFY(bis);
        // The date is only shown as a hint in the empty field, it is not its value. Accordingly
        // festschreiben expects a body without valid_until.
        QCOMPARE(bis->anzeige(), platzhalter);
    }

    // Without the server's date a new document is dated today where the user is.
    void datumAmOrtstag_data() { ortsTageZeilen(); }
    void datumAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // The zone is set before the environment and holds until the end of the test, so page and
        // clock work in the same local time.
        const Zeitzone ort(zone.constData());
        TabUmgebung u(ausHochkomma("{'belege':[],'darf_anlegen':1}"));
        // The clock has to be set before the tab is shown, because the answer carries no 'heute'
        // and the form takes its date from the clock.
        u.uhr.stelleAuf(jetzt);
        auto *tab = u.zeigeTab();
        QCOMPARE(finde<DatumFeld>(QStringLiteral("beleg-datum"), tab)->wert().value_or(QString()), heute.toString(Qt::ISODate));
    }

    // The form normally starts with the offer. If the server does not offer that kind, the first
    // one offered is chosen, and the validity field, which belongs to offers, is missing.
    void ohneAngebotErsteArt()
    {
        TabUmgebung u(ausHochkomma("{'belege':[],'darf_anlegen':1,'arten':[{'wert':'rechnung','text':'Rechnung'}]}"));
        auto *tab = u.zeigeTab();
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("beleg-art"), tab)->wert(), "rechnung");
        QVERIFY(!finde(QStringLiteral("angebot-gueltig-bis"), tab));
    }

    void gueltigBisWirdGeprueft_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QDate>("bis");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QByteArray>("koerper");
        // The document date is 2024-03-01. No 29 February lies between it and 2026-03-01, so that
        // day is exactly 730 days away and still allowed, while 2 March is day 731 and refused.
        QTest::newRow("731 Tage") << "Angebot" << QDate(2026, 3, 2)
                                  << "«Gültig bis» liegt mehr als zwei Jahre nach dem Dokumentdatum." << QByteArray();
        QTest::newRow("730 Tage") << "Angebot" << QDate(2026, 3, 1) << ""
                                  << QByteArray(R"({"type":"angebot","doc_date":"2024-03-01","ref_doc_id":"auto","sprache":"de","valid_until":"2026-03-01"})");
        // The same date that is refused for an offer does not stop an invoice and is not sent with
        // it either.
        QTest::newRow("Rechnung") << "Rechnung" << QDate(2026, 3, 2) << ""
                                  << QByteArray(R"({"type":"rechnung","doc_date":"2024-03-01","ref_doc_id":"auto","sprache":"de"})");
    }
    void gueltigBisWirdGeprueft()
    {
        QFETCH(QString, art);
        QFETCH(QDate, bis);
        QFETCH(QString, meldung);
        QFETCH(QByteArray, koerper);
        TabUmgebung u;
        u.server.route("POST", "/api/v1/projekte/42/beleg", Antwort::json("{}"));
        auto *tab = u.zeigeTab();
        // The date is picked while the kind is still the offer, since the field is not there for
        // an invoice. In the 'Rechnung' row the later change of kind must then leave the picked
        // date without effect.
        waehleTag(finde(QStringLiteral("angebot-gueltig-bis"), tab), bis);
        waehle(finde<AuswahlFeld>(QStringLiteral("beleg-art"), tab)->box(), art);
        klicke(finde(QStringLiteral("beleg-festschreiben"), tab));
        // A refused date stops before the question: the tab shows the message, no dialog opens and
        // nothing is sent.
        if (!meldung.isEmpty()) {
            QVERIFY(warteBis([&] { return Meldungsleiste::von(tab)->text() == meldung; }));
            QVERIFY(!finde(QStringLiteral("bestaetigen")));
            QCOMPARE(u.anfragenAn("/api/v1/projekte/42/beleg"), 0);
            return;
        }
        klicke(finde(QStringLiteral("bestaetigen-ja"), findeDialog(QStringLiteral("bestaetigen"))));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/42/beleg") == 1; }));
        // The body is compared byte for byte, so the order of the keys and the absence of
        // valid_until count too.
        QCOMPARE(u.anfragenNach("/api/v1/projekte/42/beleg").first().body, koerper);
    }

    // Follows issuing from the button through the question to the request, then checks what the
    // answer sets off: the new document opens, the server's message shows and the list is loaded
    // again.
    void festschreiben()
    {
        TabUmgebung u;
        u.server.route("POST", "/api/v1/projekte/42/beleg",
                       Antwort::json(ausHochkomma("{'meldung':'Angebot AN-6 ist festgeschrieben.','beleg':{'id':6}}")));
        auto *tab = u.zeigeTab();
        speichereBild(u.fenster.get(), QStringLiteral("projekt-belege"));
        int geholt = 0;
        auto abo = u.container.listen(projektDetailProvider(42), [&](const auto &) { ++geholt; });
        klicke(finde(QStringLiteral("beleg-festschreiben"), tab));
        QDialog *frage = findeDialog(QStringLiteral("bestaetigen"));
        QVERIFY(frage);
        QVERIFY(angezeigterText(finde(QStringLiteral("bestaetigen-frage"), frage)).startsWith(u"Nummer vergeben?"));
        klicke(finde(QStringLiteral("bestaetigen-ja"), frage));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/42/beleg") == 1; }));
        const FakeServer::Anfrage a = u.anfragenNach("/api/v1/projekte/42/beleg").first();
        QCOMPARE(a.body, R"({"type":"angebot","doc_date":"2024-03-01","ref_doc_id":"auto","sprache":"de"})");
        // The request carries a key by which a repeated sending can be recognised as the same one;
        // only its presence is checked, as its value is not fixed.
        QVERIFY(!a.header("Idempotency-Key").isEmpty());
        // The id 6 comes from the answer, and the target also names project 42, unlike the target
        // opened from the list across projects.
        QVERIFY(warteBis([&] { return ziel(u) == zielText(BelegZiel{6, 42}); }));
        QCOMPARE(Meldungsleiste::von(tab)->text(), "Angebot AN-6 ist festgeschrieben.");
        // The first request came from showing the tab; the second one is the reload after issuing.
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/42/belege") == 2; }));
    }

    void vorschau()
    {
        TabUmgebung u;
        // The delay keeps the request running long enough for the busy label and the locked
        // buttons to be seen.
        u.server.route("GET", "/api/v1/projekte/42/vorschau/angebot",
                       Antwort::daten("%PDF-1.4", "application/pdf").verzoegert(200));
        auto *tab = u.zeigeTab();
        klicke(finde(QStringLiteral("beleg-vorschau-angebot"), tab));
        QVERIFY(warteBis([&] { return angezeigterText(finde(QStringLiteral("beleg-vorschau-angebot"), tab)) == u"Angebot …"; }));
        // Here one running preview locks the other kinds too, whereas in the list across projects
        // each PDF button waits on its own. Once the file is open, the buttons must be free again.
        QVERIFY(!finde(QStringLiteral("beleg-vorschau-rechnung"), tab)->isEnabled());
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        // A preview has no document number yet, so its file name ends with the kind and the
        // project id.
        QVERIFY(u.oeffner.geoeffnet.first().toLocalFile().endsWith(u"-Angebot-Vorschau-42.pdf"));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("beleg-vorschau-rechnung"), tab)->isEnabled(); }));
        QFile::remove(u.oeffner.geoeffnet.first().toLocalFile());
    }

    // Narrower than its columns need side by side, number and date stand under the kind and the
    // status under the amount; narrower still, the table keeps its least width and scrolls
    // sideways. No column is squeezed below its content.
    void schmalRolltQuer_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("darunter");
        QTest::addColumn<bool>("rolltQuer");
        // Three widths for three layouts: at 1000 the columns stand side by side, at 480 they fold
        // and fit, at 240 they are folded and still too wide, so the table scrolls.
        QTest::newRow("breit") << 1000 << false << false;
        QTest::newRow("schmal") << 480 << true << false;
        QTest::newRow("zu schmal") << 240 << true << true;
    }
    void schmalRolltQuer()
    {
        QFETCH(int, breite);
        QFETCH(bool, darunter);
        QFETCH(bool, rolltQuer);
        TabUmgebung u;
        auto *tab = u.zeigeTab({breite, 600});
        auto *tabelle = finde<KartenTabelle>(QStringLiteral("projekt-belege-tabelle"), tab);
        // Once the rows are measured and laid out anew.
        const auto ganz = [&] {
            const QList<Zelle *> zellen = tabelle->findChildren<Zelle *>();
            return std::all_of(zellen.begin(), zellen.end(), [](const Zelle *z) { return z->width() >= z->minimumSizeHint().width(); });
        };
        QVERIFY(warteBis(ganz));
        QCOMPARE(tabelle->roller()->rolltQuer(), rolltQuer);
        QCOMPARE(tabelle::gefaltet(tabelle->spaltenMass().wirksam(), tabelle->kopf()->width(), 12), darunter);
        // When scrolling, the content takes the table's least width rounded up to whole pixels;
        // rounding down could leave a column short of its minimum.
        if (rolltQuer)
            QCOMPARE(tabelle->roller()->inhalt()->width(), int(std::ceil(tabelle->mindestBreite())));
        // Repeats the width check cell by cell, so that a failure names the text of the cell
        // concerned.
        for (const Zelle *zelle : tabelle->findChildren<Zelle *>())
            QVERIFY2(zelle->width() >= zelle->minimumSizeHint().width(), qPrintable(zelle->text()));
    }

    // The form sends what it shows: a reference or language the refresh no longer offers falls
    // back to the dropdown's entry.
    void auffrischenFaelltZurueck()
    {
        TabUmgebung u;
        auto *tab = u.zeigeTab();
        // Chooses a reference and a language other than the defaults, so that falling back to
        // 'auto' and 'de' can be noticed in the body.
        waehle(finde<AuswahlFeld>(QStringLiteral("beleg-bezug"), tab)->box(), QStringLiteral("Angebot AN-5"));
        waehle(finde<AuswahlFeld>(QStringLiteral("beleg-sprache"), tab)->box(), QStringLiteral("English"));
        // Gives the same path a new answer for the next request: without references, and with 'fr'
        // in place of 'en', so both choices lose their entry.
        u.server.route("GET", "/api/v1/projekte/42/belege",
                       Antwort::json(ausHochkomma("{'belege':[],'heute':'2024-03-01','darf_anlegen':true,'sprachen':{'de':'','fr':''}}")));
        u.server.route("POST", "/api/v1/projekte/42/beleg", Antwort::json("{}"));
        u.container.invalidate(projektBelegeProvider(42));
        // The tab was showing a table before, so the empty hint proves that the new answer has
        // arrived; issuing earlier could still send the old choices.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("projekt-belege-leer"), tab) != nullptr; }));
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("beleg-bezug"), tab)->box()->currentText(), "– automatisch –");
        klicke(finde(QStringLiteral("beleg-festschreiben"), tab));
        klicke(finde(QStringLiteral("bestaetigen-ja"), findeDialog(QStringLiteral("bestaetigen"))));
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/projekte/42/beleg") == 1; }));
        QCOMPARE(u.anfragenNach("/api/v1/projekte/42/beleg").first().body,
                 R"({"type":"angebot","doc_date":"2024-03-01","ref_doc_id":"auto","sprache":"de"})");
    }
};

// Both classes are declared with Q_OBJECT in this source file, so the generated moc code has to be
// included here, after their definitions.
QUORVEL_TEST(BelegeInhaltTest)
QUORVEL_TEST(ProjektBelegeTest)
#include "test_belege_inhalt.moc"
