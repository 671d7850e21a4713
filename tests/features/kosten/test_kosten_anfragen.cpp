/*
 * Tests the card with supplier requests on a project's cost page, using the real screen in a
 * window with a fake server behind it. A test opens the page from canned JSON, presses controls by
 * their string keys and then judges by the recorded requests, the texts and states on show, and
 * the message bar. A successful write reloads the page, so the number of requests to the cost path
 * marks how far things have come: 1 after opening, 2 after an action, 3 where a dialog adds
 * another step. A test's own write routes are set after opening, because opening installs the
 * general ones, and before the click that needs them.
 */
#include "core/platform/dienste.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/marke.h"
#include "core/ui/meldungsleiste.h"
#include "features/kosten/data/kosten_repository.h"
#include "features/kosten/presentation/anfrage_zeile.h"
#include "features/kosten/presentation/anfragen_karte.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "kostentest.h"
#include "navigation/navigationcontroller.h"
#include "support/merkoeffner.h"
#include "support/einmalroute.h"
#include "support/schreibregel.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Four requests in different states, which the tests address by id: 5 is open and has a day rate,
// 6 is confirmed and has an offer, a discount and an order number, 7 is withdrawn and closed, 8
// runs through the network and brings its own "netz" block. The text is a fragment without outer
// braces, since kostenJson puts it in after the project block.
const char *const anfragenJson =
    "'offene_anfragen':2,"
    "'positionen':[{'id':31,'name':'Truss F34','quantity':12}],"
    "'lieferanten':[{'id':801,'name':'Rigging Nord','kontakte':[{'id':1,'name':'Jana Roth','position':'Dispo'},"
    "{'id':2,'name':'Malte'}]},{'id':802,'name':'Bühnenbau Süd'}],"
    "'vorlagen':[{'id':1,'name':'A'},{'id':2,'name':'B','is_default':1}],"
    "'anfragen':["
    "{'id':5,'supplier':'Rigging Nord','supplier_mail':'info@rigging-nord.example','title':'Truss','quantity':5,"
    "'status':'offen','status_label':'Angefragt','day_rate':12.5,'requested_at':'2026-02-20'},"
    "{'id':6,'supplier':'Bühnenbau Süd','recipients':'huber@b.example','recipient_names':'Petra Huber',"
    "'title':'Kettenzug','quantity':5,'offered_qty':2,'status':'bestaetigt','status_label':'Bestätigt',"
    "'order_number':'B-2026-7','preis':{'prozent':3,'netto':970},'hat_angebot':1,'read_total':1000,"
    "'read_note':'Summe aus dem PDF.','reply':'Drei gehen.'},"
    "{'id':7,'title':'Podest','quantity':5,'offered_qty':5,'status':'zurueckgezogen','status_label':'Zurückgezogen',"
    "'abgeschlossen':1},"
    "{'id':8,'title':'Funk','quantity':2,'status':'netz','netz':{'id':77,'rolle':'raus','marke':'Angefragt','aktionen':[{'id':'zurueckziehen','label':'Zurückziehen'}]}}]";

// The usual answer to a write: one message for the bar and neither "nochmal" nor "auftrag", so no
// further dialog opens.
const QByteArray schreibAntwort = ausHochkomma("{'projekt':{'id':42},'meldungen':[{'text':'Gespeichert.'}]}");

// Null if the window has no such control, which the tests use to assert that something is absent.
QWidget *w(KostenSeitenTest &u, const QString &schluessel)
{
    return finde(schluessel, u.fenster.get());
}

// Clicks the control once it is shown (a row's buttons are made anew when its state changes).
void drueck(KostenSeitenTest &u, const QString &schluessel)
{
    QWidget *ziel = u.warteAuf(schluessel);
    // QVERIFY2 returns from this helper alone: the test is marked as failed, but the caller goes
    // on with its next line.
    QVERIFY2(ziel, qPrintable(schluessel));
    klicke(ziel);
}

QString text(KostenSeitenTest &u, const QString &schluessel)
{
    return angezeigterText(w(u, schluessel));
}

// Counts by exact path, whatever the method. /api/v1/projekte/42 does not include
// /api/v1/projekte/42/positionen, so the project and its positions can be waited for separately.
int anzahl(KostenSeitenTest &u, const QString &pfad)
{
    int n = 0;
    for (const FakeServer::Anfrage &a : u.server.anfragen())
        n += a.pfad == pfad;
    return n;
}

// The page's own GET; tests count it to notice reloads.
const QString seitePfad = QStringLiteral("/api/v1/projekte/42/kosten");

// The buttons a row shows, by their labels.
QStringList knoepfe(KostenSeitenTest &u, qint64 id)
{
    // An empty result covers both a row without buttons and a row without a button bar.
    QWidget *leiste = w(u, QStringLiteral("anfrage-knoepfe-%1").arg(id));
    return leiste ? texteIn(leiste) : QStringList();
}

// A cost page with the requests; writes answer `schreibAntwort` unless a test routes them.
bool zeigeAnfragen(KostenSeitenTest &u, bool darf = true)
{
    QByteArray seite = kostenJson(nullptr, anfragenJson);
    // kostenJson writes the right to edit as true, so it is taken away in the finished text. The
    // single quotes are double ones by then, and the search text has to match exactly: replace
    // changes nothing, and says nothing, if it finds no match.
    if (!darf)
        seite.replace("\"darf_bearbeiten\":true", "\"darf_bearbeiten\":false");
    // Writes end one or two segments below zumiete: zumiete/5 saves prices, zumiete/5/entscheiden
    // decides. Each depth has its own route.
    u.server.route("POST", "/api/v1/projekte/42/zumiete/*", Antwort::json(schreibAntwort));
    u.server.route("POST", "/api/v1/projekte/42/zumiete/*/*", Antwort::json(schreibAntwort));
    // Some tests watch the project and its positions as well, and these two answer their loads and
    // reloads.
    u.server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma("{'projekt':{'id':42}}")));
    u.server.route("GET", "/api/v1/projekte/42/positionen", Antwort::json(ausHochkomma("{'positionen':[]}")));
    return u.zeigeKosten(seite, {1100, 1400});
}

} // namespace

// Each test creates its own page, server and session, so nothing is left over for the next one.
// The exceptions are the platform hooks for opening and choosing files, which the tests that set
// them put back to nullptr.
class KostenAnfragenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Agreement shows as ok, refusal and withdrawal as an error. A status outside these two
    // groups, or an empty one, stays neutral.
    void statusMarke_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("art");
        QTest::newRow("zugesagt") << "zugesagt" << int(MarkenArt::ok);
        QTest::newRow("bestaetigt") << "bestaetigt" << int(MarkenArt::ok);
        QTest::newRow("abgelehnt") << "abgelehnt" << int(MarkenArt::fehler);
        QTest::newRow("abgesagt") << "abgesagt" << int(MarkenArt::fehler);
        QTest::newRow("zurueckgezogen") << "zurueckgezogen" << int(MarkenArt::fehler);
        QTest::newRow("neu") << "neu" << int(MarkenArt::neutral);
        QTest::newRow("leer") << "" << int(MarkenArt::neutral);
    }
    void statusMarke()
    {
        QFETCH(QString, status);
        QFETCH(int, art);
        QCOMPARE(int(anfragen_karte::statusMarke(status)), art);
    }

    void anzeige()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        auto *karte = static_cast<Karte *>(w(u, QStringLiteral("karte-anfragen")));
        bool offen = false;
        // The heading is looked for in the accessible names of the card's children, where title
        // and number form one text. The 2 matches "offene_anfragen" in the fixture.
        for (QWidget *kind : karte->findChildren<QWidget *>())
            offen = offen || kind->accessibleName() == u"Anfragen an Lieferanten 2 offen";
        QVERIFY(offen);
        QCOMPARE(text(u, "anfrage-firma-5"), "Rigging Nord");
        QCOMPARE(text(u, "anfrage-adresse-5"), "info@rigging-nord.example");
        // Request 7 has neither an address nor a request date. Both places are kept and say so,
        // instead of staying blank.
        QCOMPARE(text(u, "anfrage-adresse-7"), "keine E-Mail");
        QCOMPARE(text(u, "anfrage-gefragt-5"), "gefragt 20.02.2026");
        QCOMPARE(text(u, "anfrage-gefragt-7"), "gefragt –");
        // The fixture gives request 6 an order number but nothing about it having been sent, and
        // the label says as much.
        QCOMPARE(text(u, "anfrage-bestellnummer-6"), "Bestellung B-2026-7 (noch nicht verschickt)");
        QCOMPARE(static_cast<KleineMarke *>(w(u, "anfrage-status-6"))->text(), "Bestätigt");
        QCOMPARE(int(static_cast<KleineMarke *>(w(u, "anfrage-status-6"))->art()), int(MarkenArt::ok));
        QCOMPARE(int(static_cast<KleineMarke *>(w(u, "anfrage-status-7"))->art()), int(MarkenArt::fehler));
        QCOMPARE(int(static_cast<KleineMarke *>(w(u, "anfrage-status-5"))->art()), int(MarkenArt::neutral));
        QCOMPARE(static_cast<KleineMarke *>(w(u, "anfrage-bietet-6"))->text(), "bietet 2");
        // The offered quantity is shown where it differs from the quantity asked for: 6 offers 2
        // of 5 and gets the mark, 7 offers 5 of 5 and gets none, and 5 has no offered quantity
        // yet.
        QVERIFY(!w(u, "anfrage-bietet-7"));
        QVERIFY(!w(u, "anfrage-bietet-5"));
        // The discount arrives as a positive 3 and is shown with a minus, the typographic sign and
        // not a hyphen, followed by the net price of 970.
        QCOMPARE(text(u, "anfrage-rabatt-6"), "−3,00 % → 970,00 €");
        QVERIFY(!w(u, "anfrage-rabatt-5"));
        QCOMPARE(text(u, "anfrage-antwort-6"), "«Drei gehen.»");
        QCOMPARE(text(u, "anfrage-gelesen-6"), "gelesen: 1.000,00 €");
        QCOMPARE(text(u, "anfrage-lesenotiz-6"), "Summe aus dem PDF.");
        // Numbers are filled in with a decimal comma and two places, so 12.5 reads 12,50. A
        // missing total leaves the field empty and does not become 0,00.
        QCOMPARE(static_cast<KleinesFeld *>(w(u, "anfrage-satz-5"))->text(), "12,50");
        QCOMPARE(static_cast<KleinesFeld *>(w(u, "anfrage-gesamt-5"))->text(), "");
        // The network request shows only its card.
        QVERIFY(w(u, "netz-anfrage"));
        QVERIFY(!w(u, "anfrage-satz-8"));
        QVERIFY(!w(u, "anfrage-knoepfe-8"));
        speichereBild(karte, QStringLiteral("kosten-anfragen"));
    }

    // Three things decide which buttons a row has: the right to edit, whether the request is
    // closed, and whether it is confirmed. The column "felder" tells whether its price fields
    // accept input.
    void knoepfeNachZustand_data()
    {
        QTest::addColumn<bool>("darf");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<bool>("felder");
        const QStringList alle{"Speichern", "Zuschlag", "Nachfassen", "×"};
        QTest::newRow("offen, andere") << true << qint64(5) << alle << true;
        // Confirmation puts the order button in front of the usual four and takes none of them
        // away.
        QTest::newRow("offen, bestätigt") << true << qint64(6) << QStringList{"Bestellung"} + alle << true;
        QTest::newRow("zu, andere") << true << qint64(7) << QStringList() << false;
        QTest::newRow("nur lesen") << false << qint64(6) << QStringList() << false;
        QTest::newRow("nur lesen, offen") << false << qint64(5) << QStringList() << false;
    }
    void knoepfeNachZustand()
    {
        QFETCH(bool, darf);
        QFETCH(qint64, id);
        QFETCH(QStringList, erwartet);
        QFETCH(bool, felder);
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u, darf));
        QCOMPARE(knoepfe(u, id), erwartet);
        // A locked row keeps its price fields; they are disabled, not removed, so the lookup finds
        // them in each case.
        QCOMPARE(static_cast<KleinesFeld *>(w(u, QStringLiteral("anfrage-satz-%1").arg(id)))->eingabe()->isEnabled(), felder);
        if (!darf && id == 6) {
            // Without the right to edit, an existing offer can still be opened, but its prices
            // cannot be taken over.
            QVERIFY(w(u, "anfrage-angebot-6"));
            QVERIFY(!w(u, "anfrage-uebernehmen-6"));
        }
        if (!darf && id == 5)
            QCOMPARE(text(u, "anfrage-kein-angebot-5"), "Angebot: –");
    }

    void geschlossenBestaetigt()
    {
        KostenSeitenTest u;
        // Needs a page of its own, as the shared fixture has no request that is both closed and
        // confirmed. Closing removes the usual four buttons, but the order stays within reach.
        QByteArray seite = kostenJson(nullptr, "'anfragen':[{'id':9,'status':'bestaetigt','abgeschlossen':1}]");
        QVERIFY(u.zeigeKosten(seite));
        QCOMPARE(knoepfe(u, 9), QStringList{"Bestellung"});
    }

    void bestellungOeffnen()
    {
        MerkOeffner oeffner;
        // The hook gets the address of a local, which is declared before the page so that it
        // outlives it, and it is set back to nullptr at the end.
        plattform::setzeOeffner(&oeffner);
        KostenSeitenTest u;
        u.server.route("GET", "/api/v1/projekte/42/zumiete/6/bestellung.pdf", Antwort::daten("%PDF", "application/pdf"));
        u.server.route("GET", "/api/v1/projekte/42/zumiete/6/angebot", Antwort::daten("%PDF", "application/pdf"));
        QVERIFY(zeigeAnfragen(u));
        drueck(u, QStringLiteral("anfrage-bestellung-6"));
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 1; }));
        // The local file name ends with the kind of document and, for an order, its number, so the
        // two files opened here can be told apart.
        QVERIFY(oeffner.geoeffnet.at(0).toLocalFile().endsWith(u"-Bestellung-B-2026-7.pdf"));
        QCOMPARE(text(u, "anfrage-angebot-6"), "ansehen");
        drueck(u, QStringLiteral("anfrage-angebot-6"));
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 2; }));
        QVERIFY(oeffner.geoeffnet.at(1).toLocalFile().endsWith(u"-Angebot.pdf"));
        plattform::setzeOeffner(nullptr);
    }

    void speichernLaedtAllesNeu()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        // Someone watches the project and its positions, as the project page does.
        const Abo detail = u.container.listen(projektDetailProvider(42), [](const auto &) {});
        const Abo positionen = u.container.listen(positionenProvider(42), [](const auto &) {});
        // The first loads have to be in before the click; only then does a count of 2 further down
        // stand for a reload.
        QVERIFY(warteBis([&] {
            return anzahl(u, QStringLiteral("/api/v1/projekte/42")) == 1
                   && anzahl(u, QStringLiteral("/api/v1/projekte/42/positionen")) == 1;
        }));
        // The delay of 200 ms keeps the first save under way while the second click arrives.
        u.server.route("POST", "/api/v1/projekte/42/zumiete/5", Antwort::json(schreibAntwort).verzoegert(200));
        ersetze(w(u, "anfrage-gesamt-5"), QStringLiteral("1.200,50"));
        drueck(u, QStringLiteral("anfrage-speichern-5"));
        // This press falls into the running save and must not write again, hence the single write
        // expected below.
        drueck(u, QStringLiteral("anfrage-speichern-5"));
        QVERIFY(warteBis([&] {
            return anzahl(u, seitePfad) == 2 && anzahl(u, QStringLiteral("/api/v1/projekte/42")) == 2
                   && anzahl(u, QStringLiteral("/api/v1/projekte/42/positionen")) == 2;
        }));
        const QStringList wege = schreibwege(u.server);
        QCOMPARE(wege.size(), 1);
        // Prices go out as the text in the fields: 1.200,50 is not converted into a number, and
        // the day rate goes along as 12,50 although nobody touched it.
        QCOMPARE(wege.at(0), R"(/projekte/42/zumiete/5 {"day_rate":"12,50","total":"1.200,50"})");
        QCOMPARE(Meldungsleiste::von(u.screen)->text(), "Gespeichert.");
    }

    // An action on the network card reloads the cost page, the project and its positions; the
    // card then shows the request as it stands now.
    void netzAktionLaedtNeu()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        const Abo detail = u.container.listen(projektDetailProvider(42), [](const auto &) {});
        const Abo positionen = u.container.listen(positionenProvider(42), [](const auto &) {});
        QVERIFY(warteBis([&] {
            return anzahl(u, QStringLiteral("/api/v1/projekte/42")) == 1
                   && anzahl(u, QStringLiteral("/api/v1/projekte/42/positionen")) == 1;
        }));
        // Network actions have a path outside the project and use the network's id 77, not the
        // request's id 8.
        u.server.route("POST", "/api/v1/netz/anfragen/77/zurueckziehen", Antwort::json(R"({"meldung":"Zurückgezogen."})"));
        QByteArray neu = kostenJson(nullptr, anfragenJson);
        // The state after the action is the same page with a new mark and without the list of
        // actions, so the button has to disappear as well.
        neu.replace("\"marke\":\"Angefragt\",\"aktionen\":[{\"id\":\"zurueckziehen\",\"label\":\"Zurückziehen\"}]",
                    "\"marke\":\"Zurückgezogen\"");
        QVERIFY(neu.contains("Zurückgezogen"));
        // Swapped in only after the first load, so that the reload is what brings the new state.
        u.server.route("GET", seitePfad, Antwort::json(neu));
        drueck(u, QStringLiteral("netz-aktion-raus-77-zurueckziehen"));
        QVERIFY(warteBis([&] {
            return anzahl(u, seitePfad) == 2 && anzahl(u, QStringLiteral("/api/v1/projekte/42")) == 2
                   && anzahl(u, QStringLiteral("/api/v1/projekte/42/positionen")) == 2;
        }));
        // An action without further data still posts an empty object as its body.
        QCOMPARE(schreibwege(u.server), QStringList{"/netz/anfragen/77/zurueckziehen {}"});
        // A counted request does not mean that its answer is on screen yet, so the test waits for
        // the button to go before it reads the mark.
        QVERIFY(warteBis([&] { return !w(u, "netz-aktion-raus-77-zurueckziehen"); }));
        QCOMPARE(static_cast<StatusMarke *>(w(u, "netz-marke-raus-77"))->text(), "Zurückgezogen");
        QCOMPARE(Meldungsleiste::von(u.screen)->text(), "Zurückgezogen.");
    }

    void zuschlagUndZurueckziehen()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        drueck(u, QStringLiteral("anfrage-zuschlag-5"));
        QVERIFY(warteBis([&] { return schreibwege(u.server).size() == 1; }));
        // Awarding and withdrawing share one path; the value of "was" in the body tells them
        // apart.
        QCOMPARE(schreibwege(u.server).at(0), R"(/projekte/42/zumiete/5/entscheiden {"was":"bestaetigt"})");
        QVERIFY(warteBis([&] { return anzahl(u, seitePfad) == 2; }));
        // The server has counted the reload, but the row may still be waiting for its answer. The
        // pause lets the page settle, so the next press meets a current button.
        QTest::qWait(50);
        drueck(u, QStringLiteral("anfrage-zurueckziehen-5"));
        // Awarding is sent at once, while withdrawing asks first and is sent after the
        // confirmation.
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), frage)), "Anfrage zurückziehen");
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-text"), frage)), "Anfrage wirklich zurückziehen?");
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-bestaetigen"), frage)), "Zurückziehen");
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return schreibwege(u.server).size() == 2; }));
        QCOMPARE(schreibwege(u.server).at(1), R"(/projekte/42/zumiete/5/entscheiden {"was":"zurueckgezogen"})");
    }

    void nachfassenMitWiederholung()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        const QString pfad = QStringLiteral("/api/v1/projekte/42/zumiete/5/nachfassen");
        // The connection breaks off without an answer, so the client cannot know whether the
        // reminder went out. That is why it asks before sending again.
        u.server.route("POST", pfad, Antwort::abbrechen());
        drueck(u, QStringLiteral("anfrage-nachfassen-5"));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-text"), frage)),
                 "Die Erinnerung an Rigging Nord geht sofort raus – an info@rigging-nord.example.");
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QDialog *nochmal = findeDialog(QStringLiteral("nochmal-frage"), 10000);
        QVERIFY(nochmal);
        // The path answers properly from here on, so the repeat chosen in the dialog succeeds and
        // reloads the page.
        u.server.route("POST", pfad, Antwort::json(schreibAntwort));
        klicke(finde(QStringLiteral("nochmal-erneut"), nochmal));
        QVERIFY(warteBis([&] { return anzahl(u, seitePfad) == 2; }));
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, pfad);
        // How many attempts are made is left open, but there must be at least the failed one and
        // the repeat. All have to carry the same key, as that is how a server recognises a repeat
        // and does not send a second mail.
        QVERIFY(schluessel.size() >= 2);
        for (const QByteArray &s : schluessel)
            QCOMPARE(s, schluessel.first());
        // Empty keys would also be equal to each other, so the comparison above needs this check
        // beside it.
        QVERIFY(!schluessel.first().isEmpty());
    }

    void nachfassenAbgelehnt()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        u.server.route("POST", "/api/v1/projekte/42/zumiete/5/nachfassen", Antwort::abbrechen());
        drueck(u, QStringLiteral("anfrage-nachfassen-5"));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QDialog *nochmal = findeDialog(QStringLiteral("nochmal-frage"), 10000);
        QVERIFY(nochmal);
        // Declining the repeat ends the action: the row is free again, the bar has a message, and
        // the page is not loaded anew.
        klicke(finde(QStringLiteral("nochmal-abbrechen"), nochmal));
        auto *zeile = static_cast<AnfrageZeile *>(w(u, "anfrage-5"));
        QVERIFY(warteBis([&] { return !zeile->beschaeftigt(); }));
        QVERIFY(!Meldungsleiste::von(u.screen)->text().isEmpty());
        // There is no event to wait for when nothing is meant to happen, so a reload gets 100 ms
        // in which it would show up.
        QTest::qWait(100);
        QCOMPARE(anzahl(u, seitePfad), 1);
    }

    void angebotAblegen_data()
    {
        QTest::addColumn<bool>("gewaehlt");
        QTest::newRow("abgebrochen") << false;
        QTest::newRow("gewählt") << true;
    }
    void angebotAblegen()
    {
        QFETCH(bool, gewaehlt);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("angebot.pdf"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("%PDF angebot");
        // Closed before the upload, so that the content has been written out when the page reads
        // the file.
        datei.close();
        // Answers in place of the platform's file dialog: with the path if one is chosen, with
        // nothing if the user cancels.
        MerkWaehler waehler;
        if (gewaehlt)
            waehler.antwort = {pfad};
        plattform::setzeDateiWaehler(&waehler);
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        QCOMPARE(text(u, "anfrage-ablegen-5"), "Ablegen & lesen …");
        // The 300 ms keep the upload running long enough for the locking dialog to be found.
        u.server.route("POST", "/api/v1/projekte/42/zumiete/5/angebot", Antwort::json(schreibAntwort).verzoegert(300));
        drueck(u, QStringLiteral("anfrage-ablegen-5"));
        if (gewaehlt) {
            QDialog *sperre = findeDialog(QStringLiteral("sperre-dialog"));
            QVERIFY(sperre);
            QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), sperre)), "Angebot wird abgelegt und gelesen …");
            QVERIFY(warteBis([&] { return anzahl(u, seitePfad) == 2; }));
            // The last request is the reload, so the upload is the one before it.
            const FakeServer::Anfrage a = u.server.anfragen().at(u.server.anfragen().size() - 2);
            QCOMPARE(a.teile.size(), 1);
            QCOMPARE(a.teile.at(0).name, "beleg");
        } else {
            // After a cancelled choice no write may follow; the pause gives one the time to
            // appear.
            QTest::qWait(100);
            QVERIFY(schreibwege(u.server).isEmpty());
        }
        plattform::setzeDateiWaehler(nullptr);
        // The recorded question has parts separated by |, and the first one is compared. The
        // dialog was asked for in both rows, so this holds for the cancelled one too.
        QCOMPARE(waehler.gefragt.value(0).section(u'|', 0, 0), "PDF oder Bild");
    }

    void ungespeichertePreise()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        auto *zeile = static_cast<AnfrageZeile *>(w(u, "anfrage-6"));
        // Request 6 has no day rate. Typing one and clearing it again leads back to the loaded
        // state, so nothing counts as unsaved.
        ersetze(w(u, "anfrage-satz-6"), QStringLiteral("12,50"));
        ersetze(w(u, "anfrage-satz-6"), QStringLiteral(""));
        QVERIFY(!zeile->ungespeichert());
        QVERIFY(!u.screen->hatUngespeichertes());
        // 12,50 is what the field shows for the loaded 12.5 anyway, so typing it again is no
        // change.
        ersetze(w(u, "anfrage-satz-5"), QStringLiteral("12,50"));
        QVERIFY(!u.screen->hatUngespeichertes());
        ersetze(w(u, "anfrage-satz-6"), QStringLiteral("13"));
        QVERIFY(zeile->ungespeichert());
        QVERIFY(u.screen->hatUngespeichertes());
        QTest::qWait(20);
        // Typed prices are saved first: only saving, the order and the offer stay usable.
        QVERIFY(w(u, "anfrage-speichern-6")->isEnabled());
        QVERIFY(w(u, "anfrage-bestellung-6")->isEnabled());
        QVERIFY(w(u, "anfrage-angebot-6")->isEnabled());
        for (const char *aus : {"anfrage-zuschlag-6", "anfrage-nachfassen-6", "anfrage-zurueckziehen-6", "anfrage-uebernehmen-6"})
            QVERIFY2(!w(u, QString::fromLatin1(aus))->isEnabled(), aus);
        // Leaving asks.
        drueck(u, QStringLiteral("kosten-krume-projekte"));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        // Cancelling stays on the page and keeps the typed 13, which is then saved below.
        klicke(finde(QStringLiteral("frage-abbrechen"), frage));
        // After saving, nothing asks any more.
        drueck(u, QStringLiteral("anfrage-speichern-6"));
        QVERIFY(warteBis([&] { return anzahl(u, seitePfad) == 2; }));
        // The routed page still has no day rate for request 6, so the flag has to fall because of
        // the save and not because the server sends 13 back.
        QVERIFY(warteBis([&] { return !u.screen->hatUngespeichertes(); }));
    }

    void nurDieRueckfrage()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        // This answer carries a message, a question about repeats and an order all at once. The
        // question takes precedence: the order dialog must not open, and the message is not shown.
        u.server.route("POST", "/api/v1/projekte/42/zumiete/5/entscheiden",
                       Antwort::json(ausHochkomma("{'meldungen':[{'text':'Gespeichert.'}],'nochmal':{'schon':[{'rid':11,"
                                                  "'firma':'Rigging Nord'}]},'auftrag':{'lieferant':{'company':'X'}}}")));
        drueck(u, QStringLiteral("anfrage-zuschlag-5"));
        QDialog *dialog = findeDialog(QStringLiteral("rueckfrage"), 5000);
        QVERIFY(dialog);
        QVERIFY(warteBis([&] { return anzahl(u, seitePfad) == 2; })); // reloaded, the dialog still open
        QVERIFY(!findeDialog(QStringLiteral("auftrag"), 50));
        klicke(finde(QStringLiteral("rueckfrage-abbrechen"), dialog));
        QTest::qWait(100);
        // Cancelling the question adds neither a reload nor a second write; the count stays at
        // opening plus the reload after the award.
        QCOMPARE(anzahl(u, seitePfad), 2);
        QCOMPARE(schreibwege(u.server).size(), 1);
        QVERIFY(Meldungsleiste::von(u.screen)->text().isEmpty());
    }

    // "wahl" holds the choice for supplier 11 and then for 12. "frage" is the text of the final
    // confirmation and is empty where none may appear.
    void rueckfrageSchickt_data()
    {
        QTest::addColumn<QStringList>("wahl");
        QTest::addColumn<QString>("frage");
        // Both "erneut" and "korrektur" send a mail and "nichts" does not, so the rows count 2, 1
        // and 0 mails, and the sentence changes between plural and singular.
        QTest::newRow("zwei") << QStringList{"erneut", "korrektur"}
                              << "2 Mails gehen sofort raus – an dieselbe Anfrage und denselben Link.";
        QTest::newRow("eine") << QStringList{"erneut", "nichts"}
                              << "1 Mail geht sofort raus – an dieselbe Anfrage und denselben Link.";
        // With no mail to send there is nothing to confirm, yet the choice is still posted: the
        // checks at the end of the test hold for this row too.
        QTest::newRow("keine") << QStringList{"nichts", "nichts"} << "";
    }
    void rueckfrageSchickt()
    {
        QFETCH(QStringList, wahl);
        QFETCH(QString, frage);
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        u.server.route("POST", "/api/v1/projekte/42/zumiete/5/entscheiden",
                       Antwort::json(ausHochkomma("{'nochmal':{'daten':{'title':'Truss','quantity':5},"
                                                  "'schon':[{'rid':11,'firma':'Rigging Nord','mails':['a@x.de']},"
                                                  "{'rid':12,'firma':'Bühnenbau Süd'}]}}")));
        u.server.route("POST", "/api/v1/projekte/42/zumiete/nochmal",
                       Antwort::json(ausHochkomma("{'meldungen':[{'text':'Verschickt.'}]}")));
        drueck(u, QStringLiteral("anfrage-zuschlag-5"));
        QDialog *dialog = findeDialog(QStringLiteral("rueckfrage"), 5000);
        QVERIFY(dialog);
        speichereBild(dialog, QStringLiteral("kosten-anfragen-rueckfrage"));
        // The key is made of the supplier's rid and the choice, for example rueckfrage-11-erneut.
        klicke(finde(QStringLiteral("rueckfrage-11-") + wahl.at(0), dialog));
        klicke(finde(QStringLiteral("rueckfrage-12-") + wahl.at(1), dialog));
        klicke(finde(QStringLiteral("rueckfrage-absenden"), dialog));
        if (!frage.isEmpty()) {
            QDialog *ja = findeDialog(QStringLiteral("frage"));
            QVERIFY(ja);
            QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), ja)), "Jetzt verschicken?");
            QCOMPARE(angezeigterText(finde(QStringLiteral("frage-text"), ja)), frage);
            klicke(finde(QStringLiteral("frage-bestaetigen"), ja));
        } else {
            QVERIFY(!findeDialog(QStringLiteral("frage"), 100));
        }
        // Three loads: the opening, the one after the award, and the one after the answers to the
        // question were posted.
        QVERIFY(warteBis([&] { return anzahl(u, seitePfad) == 3; }));
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, QStringLiteral("/api/v1/projekte/42/zumiete/nochmal"));
        // One post with a key that is not empty, even where no mail was chosen.
        QCOMPARE(schluessel.size(), 1);
        QVERIFY(!schluessel.first().isEmpty());
        QVERIFY(warteBis([&] { return Meldungsleiste::von(u.screen)->text() == u"Verschickt."; }));
    }

    void auftragLaedtNeu()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        u.server.route("POST", "/api/v1/projekte/42/zumiete/5/entscheiden",
                       Antwort::json(ausHochkomma("{'meldungen':[{'text':'Bestätigt.'}],'auftrag':{'anfrage':{'id':5,"
                                                  "'title':'Truss'},'lieferant':{'company':'Rigging Nord'},'menge':5}}")));
        drueck(u, QStringLiteral("anfrage-zuschlag-5"));
        QDialog *dialog = findeDialog(QStringLiteral("auftrag"), 5000);
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), dialog)), "Bestellung an Rigging Nord");
        speichereBild(dialog, QStringLiteral("kosten-anfragen-auftrag"));
        // The award reloads the page at once, behind the open order dialog.
        QVERIFY(warteBis([&] { return anzahl(u, seitePfad) == 2; }));
        klicke(finde(QStringLiteral("auftrag-ohne-mail"), dialog));
        // Finishing the order without a mail changes the page once more, which makes the third
        // load.
        QVERIFY(warteBis([&] { return anzahl(u, seitePfad) == 3; }));
        // The answer did contain the message "Bestätigt.", but the order dialog takes its place
        // and the bar stays empty.
        QVERIFY(Meldungsleiste::von(u.screen)->text().isEmpty());
    }

    void formular()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        auto *vorlage = static_cast<KleineAuswahl<qint64> *>(w(u, "neue-anfrage-vorlage"));
        // Template B is selected because it carries is_default, although A comes first in the
        // list.
        QCOMPARE(vorlage->feld()->box()->currentText(), "B");
        QVERIFY(w(u, "neue-anfrage-verschicken")->isEnabled());
        // The contacts are built along with the form and stay hidden until their company is
        // ticked, so visibility is checked here and not absence.
        QVERIFY(!u.fenster->findChild<QWidget *>(QStringLiteral("neue-anfrage-kontakt-1"))->isVisible());
        drueck(u, QStringLiteral("neue-anfrage-firma-801"));
        QVERIFY(u.warteAuf(QStringLiteral("neue-anfrage-kontakt-1")));
        // The number of contacts is added where there are some: 801 has two, while 802 has none
        // and shows just its name.
        QCOMPARE(text(u, "neue-anfrage-firma-801"), "Rigging Nord · 2 Kontakte");
        QCOMPARE(text(u, "neue-anfrage-kontakt-1"), "Jana Roth (Dispo)");
        QCOMPARE(text(u, "neue-anfrage-allgemein-801"), "allgemeine Adresse");
        QCOMPARE(text(u, "neue-anfrage-firma-802"), "Bühnenbau Süd");
        QVERIFY(u.screen->hatUngespeichertes());
        // The second press unticks the company and so takes the unsaved state back; the form
        // compares what is chosen and does not remember that it was touched.
        drueck(u, QStringLiteral("neue-anfrage-firma-801"));
        QVERIFY(!u.screen->hatUngespeichertes());
        auto *wofuer = static_cast<KleineAuswahl<qint64> *>(w(u, "neue-anfrage-wofuer"));
        QCOMPARE(eintraege(wofuer->feld()->box()), (QStringList{"– frei eintragen –", "Truss F34 (12)"}));
        // Choosing a position fills in its name and quantity: "Truss F34 (12)" gives "Truss F34"
        // and 12. This counts as unsaved input too.
        waehle(wofuer->feld()->box(), QStringLiteral("Truss F34 (12)"));
        QCOMPARE(static_cast<KleinesFeld *>(w(u, "neue-anfrage-bezeichnung"))->text(), "Truss F34");
        QCOMPARE(static_cast<KleinesFeld *>(w(u, "neue-anfrage-menge"))->text(), "12");
        QVERIFY(u.screen->hatUngespeichertes());
        speichereBild(w(u, "karte-anfragen"), QStringLiteral("kosten-neue-anfrage"));
    }

    void keinLieferant()
    {
        KostenSeitenTest u;
        // The plain page has no "lieferanten" and no "anfragen", so a hint stands in place of the
        // form and the list says that it is empty.
        QVERIFY(u.zeigeKosten(kostenJson()));
        QVERIFY(!w(u, "neue-anfrage"));
        // The hint's texts are joined before the comparison, so it does not matter into how many
        // labels it is split.
        QCOMPARE(texteIn(w(u, "kein-lieferant")).join(QString()),
                 "Es ist noch keine Firma als Lieferant gekennzeichnet. Bei den Kunden das Häkchen «Auch Lieferant» "
                 "setzen, dann steht sie hier zur Auswahl.");
        QCOMPARE(text(u, "anfragen-leer"), "Noch keine Anfrage verschickt.");
        drueck(u, QStringLiteral("kein-lieferant-kunden"));
        // The button has to lead to the customers area, where the hint says suppliers are marked.
        QVERIFY(warteBis([&] {
            return zielText(u.container.read(navigationProvider).aktuell) == zielText(BereichZiel{Bereich::kunden});
        }));
    }

    void zeilenBleibenBeiGleichemSchluessel()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        ersetze(w(u, "anfrage-satz-5"), QStringLiteral("14"));
        // A QPointer turns null when its widget is deleted, which makes it possible to tell a row
        // that was kept from one that was built anew.
        const QPointer<QWidget> vorher = w(u, "anfrage-5");
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        QVERIFY(warteBis([&] { return anzahl(u, seitePfad) == 2; }));
        QTest::qWait(100);
        // The same data came back, so the row is still the same widget and the typed 14 has
        // survived the reload.
        QCOMPARE(w(u, "anfrage-5"), vorher.data());
        QCOMPARE(static_cast<KleinesFeld *>(w(u, "anfrage-satz-5"))->text(), "14");
        // Now the loaded day rate itself changes from 12.5 to 14, and a row with changed data is
        // replaced.
        u.server.route("GET", seitePfad, Antwort::json(kostenJson(nullptr, anfragenJson).replace("\"day_rate\":12.5", "\"day_rate\":14")));
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        QVERIFY(warteBis([&] {
            // Widgets given to deleteLater go when their deferred delete event is handled, which
            // may not happen while a test function is still running. Sending these events by hand
            // lets the old row disappear during the wait.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return vorher.isNull();
        }));
        QVERIFY(u.warteAuf(QStringLiteral("anfrage-satz-5")));
        // 14,00 is the loaded value in its display format and not the 14 typed before. Nothing
        // typed is left, so the page has no unsaved input.
        QCOMPARE(static_cast<KleinesFeld *>(w(u, "anfrage-satz-5"))->text(), "14,00");
        QVERIFY(!u.screen->hatUngespeichertes());
    }

    // The one rule of writes: a reminder goes out once, however its answer gets lost; the row
    // may be built anew meanwhile, its key waits in the kit. A reminder sends no body.
    void schreibregel_data() { schreibregel::tabelle(true, false); }
    void schreibregel()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeAnfragen(u));
        // Set up after the page is open, so that it takes precedence over the general write routes
        // for this one path.
        EinmalRoute route(u.server, "POST", QStringLiteral("/api/v1/projekte/42/zumiete/5/nachfassen"),
                          Antwort::json(schreibAntwort));
        // Looked up again on each call, because a pointer kept from earlier would dangle once the
        // row has been rebuilt.
        const auto zeile = [&] { return static_cast<AnfrageZeile *>(w(u, "anfrage-5")); };
        // The shared check runs the cases and gets from here what is special to this page: the
        // route, the time limit for mails, how to press, when the row is ready again and where its
        // message appears.
        schreibregel::pruefe({.route = route,
                              .server = u.server,
                              .zugang = u.sitzung.zugang,
                              .uhr = u.uhr,
                              .grenzeMs = kosten::KostenRepository::mailWartezeit.count(),
                              .druecke =
                                  [&] {
                                      // A press includes the confirmation, since the reminder is
                                      // not sent without it.
                                      drueck(u, QStringLiteral("anfrage-nachfassen-5"));
                                      QDialog *frage = findeDialog(QStringLiteral("frage"));
                                      QVERIFY(frage);
                                      klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
                                  },
                              .bereit =
                                  [&] {
                                      // Ready means that the row exists, is not busy and no
                                      // locking dialog is open. The null check covers the moment
                                      // when the row is being replaced, and the limit of 0 looks
                                      // for the dialog without waiting.
                                      return zeile() && !zeile()->beschaeftigt()
                                             && !findeDialog(QStringLiteral("sperre-dialog"), 0);
                                  },
                              .meldung = [&] { return Meldungsleiste::von(u.screen)->text(); }});
    }
};

// The moc file has to be included below, as the test class with Q_OBJECT is defined in this source
// file.
QUORVEL_TEST(KostenAnfragenTest)
#include "test_kosten_anfragen.moc"
