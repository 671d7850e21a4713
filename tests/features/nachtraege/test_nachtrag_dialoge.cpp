/*
 * Drives the change-order dialogs against a fake server and checks what they show, what they send
 * and what they return. A test registers its routes, starts a dialog without waiting for it, looks
 * it up by name, operates it and only then collects the result with warteAuf. An empty result
 * stands for a cancelled dialog, a filled one for a request the server accepted. Most checks read
 * the server's record of requests, where bodies are compared byte for byte, so the order of the
 * JSON keys counts too.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/meldungsleiste.h"
#include "features/nachtraege/presentation/nachtrag_dialoge.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/widgets.h"
#include "support/zeitzone.h"

#include <QLineEdit>
#include <QTextEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QByteArray dialogNutzer = R"({"id":1,"role":"admin"})";
// The 42 has to match the project number that DialogUmgebung::anlegen() passes to the dialog,
// otherwise the POST misses the registered route.
const QString anlegenPfad = QStringLiteral("/api/v1/projekte/42/nachtraege");

// Logs a user in, shows a parent widget for the dialogs and replaces the platform's opener by one
// that records what it is given.
struct DialogUmgebung : SeitenUmgebung
{
    DialogUmgebung()
    {
        // The opener is set through a free function and points at a member of this object, so the
        // destructor has to take it back before that member is gone.
        plattform::setzeOeffner(&oeffner);
        QVERIFY(meldeAn(dialogNutzer));
        kontext = zeige(new QWidget, {900, 700});
    }
    ~DialogUmgebung() { plattform::setzeOeffner(nullptr); }

    // Hands back the running dialog instead of its result, so that the test can fill in and click
    // the dialog before it waits. Without angebot the dialog is told of no offer.
    Lauf<std::optional<NachtragDetail>> anlegen(QList<BezugWahl> bezug, std::optional<QString> angebot = std::nullopt)
    {
        return starte(nachtrag_dialoge::zeigeNachtragAnlegen(kontext, angebot, bezug, 42, QStringLiteral("P-2026-014 · Stadtfest"),
                                                            container));
    }

    // Idempotency key of the i-th POST to anlegenPfad, counted from 0 in order of arrival. With
    // too few requests value() yields a default request instead of reading past the end, so tests
    // make sure of the number of requests first.
    QByteArray schluessel(int i) const { return anfragenNach(anlegenPfad).value(i).header("Idempotency-Key"); }

    MerkOeffner oeffner;
    QWidget *kontext = nullptr;
};

// The order matters: the dialog preselects the first entry, here 31. The texts carry a date so
// that a test can see the dialog cut it off where only the number belongs.
const QList<BezugWahl> zweiRechnungen{{31, QStringLiteral("RE-2026-031 vom 03.02.2026")},
                                      {35, QStringLiteral("RE-2026-035 vom 10.02.2026")}};

// Change order 7 of project 42 with two positions and no offer. mehr goes in just before the
// closing brace, so it must be empty or start with a comma. It may repeat a key from above: the
// callers count on the later value winning, as with 'anzahl_positionen':0 after the 2.
NachtragDetail beispielDetail(const char *mehr = "")
{
    return NachtragDetail::fromJson(hochkommaJson(
        QByteArray("{'id':7,'projekt_id':42,'nr':2,'titel':'Aufbau','anzahl_positionen':2,"
                   "'summen':{'netto':100,'steuer':19,'brutto':119},'sprachen':['de','en']")
        + mehr + "}"));
}

// schluessel is the name of a widget here, not an idempotency key. The search starts at the
// dialog, so a widget of the same name elsewhere on the page is not hit.
void klickeIn(QDialog *dialog, const char *schluessel)
{
    klicke(finde(QString::fromLatin1(schluessel), dialog));
}

} // namespace

// The dialogs that create a change order, make its offer or invoice and edit it.
class NachtragDialogeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anlegenMitZweiRechnungen()
    {
        DialogUmgebung u;
        u.server.route("POST", anlegenPfad, Antwort::json(ausHochkomma("{'nachtrag':{'id':9,'nr':3}}")));
        auto lauf = u.anlegen(zweiRechnungen, QStringLiteral("AN-2026-014"));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-anlegen"));
        QVERIFY(d);
        QCOMPARE(d->width(), 480);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-untertitel"), d)), "P-2026-014 · Stadtfest");
        auto *bezug = d->findChild<AuswahlFeld *>();
        QVERIFY(bezug);
        QCOMPARE(bezug->box()->objectName(), "nachtrag-bezug");
        // The value of the choice is the id as text, and the first invoice is chosen without a
        // click.
        QCOMPARE(bezug->wert(), "31");
        // The sentence takes only the number from "RE-2026-031 vom 03.02.2026" and adds the offer
        // that was passed in.
        QCOMPARE(angezeigterText(finde(QStringLiteral("nachtrag-unveraendert"), d)),
                 "Die Rechnung RE-2026-031 und das Angebot AN-2026-014 bleiben unverändert.");
        // The list puts "Rechnung " before the text of the entry. Choosing another invoice has to
        // update the sentence below at once.
        waehle(bezug->box(), QStringLiteral("Rechnung RE-2026-035 vom 10.02.2026"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("nachtrag-unveraendert"), d)),
                 "Die Rechnung RE-2026-035 und das Angebot AN-2026-014 bleiben unverändert.");
        speichereBild(d, QStringLiteral("nachtrag-anlegen"));
        // The blanks around the title are there to be trimmed: the body further down has "Aufbau".
        tippe(finde(QStringLiteral("nachtrag-titel"), d), QStringLiteral(" Aufbau "));
        tippe(finde(QStringLiteral("nachtrag-notiz"), d), QStringLiteral("intern"));
        klickeIn(d, "nachtrag-anlegen-ok");
        const std::optional<NachtragDetail> neu = warteAuf(lauf);
        QVERIFY(neu);
        QCOMPARE(neu->id, 9);
        // ref_doc_id is the invoice chosen last, 35, and is sent as a number although the choice
        // field holds text.
        QCOMPARE(u.letzteNach(anlegenPfad).body, QByteArray(R"({"titel":"Aufbau","notiz":"intern","ref_doc_id":35})"));
        QVERIFY(!u.schluessel(0).isEmpty());
    }

    // With no invoice to refer to, the choice and the sentence about unchanged documents are both
    // missing. Fields left empty are not sent at all, so the body is an empty object.
    void anlegenOhneBezug()
    {
        DialogUmgebung u;
        u.server.route("POST", anlegenPfad, Antwort::json(ausHochkomma("{'nachtrag':{'id':9}}")));
        auto lauf = u.anlegen({});
        QDialog *d = findeDialog(QStringLiteral("nachtrag-anlegen"));
        QVERIFY(d);
        QVERIFY(!finde(QStringLiteral("nachtrag-bezug"), d));
        QVERIFY(!finde(QStringLiteral("nachtrag-unveraendert"), d));
        klickeIn(d, "nachtrag-anlegen-ok");
        QVERIFY(warteAuf(lauf));
        QCOMPARE(u.letzteNach(anlegenPfad).body, QByteArray("{}"));
    }

    // Without an offer the sentence names the invoice alone and its verb turns singular, "bleibt"
    // instead of "bleiben". Cancelling returns nothing and must not have sent a request.
    void nurRechnungBleibt()
    {
        DialogUmgebung u;
        auto lauf = u.anlegen(zweiRechnungen);
        QDialog *d = findeDialog(QStringLiteral("nachtrag-anlegen"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("nachtrag-unveraendert"), d)), "Die Rechnung RE-2026-031 bleibt unverändert.");
        klickeIn(d, "nachtrag-anlegen-abbrechen");
        QVERIFY(!warteAuf(lauf));
        QCOMPARE(u.anfragenAn(anlegenPfad), 0);
    }

    // "Erneut versuchen" after no answer or a running request repeats with the same key.
    void erneutMitDemselbenSchluessel_data()
    {
        // true drops the connection, false answers 409 with in_arbeit. Both leave open whether the
        // change order was created.
        QTest::addColumn<bool>("netz");
        QTest::newRow("network_error") << true;
        QTest::newRow("in_arbeit") << false;
    }
    void erneutMitDemselbenSchluessel()
    {
        QFETCH(bool, netz);
        DialogUmgebung u;
        int aufrufe = 0;
        u.server.route("POST", anlegenPfad, [&](const FakeServer::Anfrage &) {
            // The count is compared before it goes up: with netz the calls 0 to 3 are dropped and
            // the fifth succeeds, without it call 0 is refused and the second succeeds.
            if (aufrufe++ < (netz ? 4 : 1))
                return netz ? Antwort::abbrechen() : Antwort::fehler(409, QStringLiteral("in_arbeit"));
            return Antwort::json(ausHochkomma("{'nachtrag':{'id':9}}"));
        });
        auto lauf = u.anlegen({});
        QDialog *d = findeDialog(QStringLiteral("nachtrag-anlegen"));
        klickeIn(d, "nachtrag-anlegen-ok");
        // Qt itself may send an aborted request once more; each question is answered "Erneut versuchen".
        int fragen = 0;
        // The condition also does the clicking, on each round in which the question is showing.
        // The visibility test keeps it from answering a question again that is closed but can
        // still be found.
        QVERIFY(warteBis([&] {
            if (QDialog *frage = finde<QDialog>(QStringLiteral("nochmal-frage")); frage && frage->isVisible()) {
                ++fragen;
                klicke(finde(QStringLiteral("nochmal-erneut"), frage));
            }
            return lauf.fertig();
        }));
        // Only a lower bound, because the number of questions depends on how many dropped requests
        // Qt repeats by itself.
        QVERIFY(fragen >= 1);
        QVERIFY(warteAuf(lauf));
        QVERIFY(u.anfragenAn(anlegenPfad) >= 2);
        QCOMPARE(u.schluessel(1), u.schluessel(0));
    }

    // The key belongs to the body it was first sent with: the same input after an unknown
    // outcome keeps it, a refusal or a changed input takes a new one, so that a corrected
    // request is not answered with the earlier one.
    void schluesselGehoertZumKoerper()
    {
        DialogUmgebung u;
        // Used up from the front, one answer for each request. Once the list is empty, from the
        // fourth request on, the server accepts.
        QList<Antwort> antworten{Antwort::fehler(409, QStringLiteral("in_arbeit")),
                                 Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Titel zu lang")}),
                                 Antwort::fehler(409, QStringLiteral("in_arbeit"))};
        u.server.route("POST", anlegenPfad, [&](const FakeServer::Anfrage &) {
            return antworten.isEmpty() ? Antwort::json(ausHochkomma("{'nachtrag':{'id':9}}")) : antworten.takeFirst();
        });
        auto lauf = u.anlegen({});
        QDialog *d = findeDialog(QStringLiteral("nachtrag-anlegen"));
        // anfragen is the total number of POSTs since the test began, not the number added by this
        // click.
        const auto druecke = [&](int anfragen) {
            klickeIn(d, "nachtrag-anlegen-ok");
            return warteBis([&] { return u.anfragenAn(anlegenPfad) == anfragen; });
        };
        // Answers the question that follows an in_arbeit, so it is called after requests 1 and 3.
        // The validation error after request 2 is handled without it.
        const auto lehneAb = [] {
            QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
            QVERIFY(frage);
            klicke(finde(QStringLiteral("nochmal-abbrechen"), frage));
        };
        QVERIFY(druecke(1)); // still at work: declined
        lehneAb();
        // A request is counted when it reaches the server, before the dialog has dealt with the
        // answer. Clicking while the button is still disabled would send nothing and the next
        // druecke() would wait in vain.
        QVERIFY(warteBis([&] { return finde<Knopf>(QStringLiteral("nachtrag-anlegen-ok"), d)->isEnabled(); }));
        QVERIFY(druecke(2)); // the same input again: the same key, refused
        QCOMPARE(u.schluessel(1), u.schluessel(0));
        QVERIFY(warteBis([&] { return finde<Knopf>(QStringLiteral("nachtrag-anlegen-ok"), d)->isEnabled(); }));
        QVERIFY(druecke(3)); // after the refusal: a new key
        QVERIFY(u.schluessel(2) != u.schluessel(1));
        lehneAb();
        QVERIFY(warteBis([&] { return finde<Knopf>(QStringLiteral("nachtrag-anlegen-ok"), d)->isEnabled(); }));
        // Request 3 ended with in_arbeit, which by itself keeps the key, as requests 1 and 2 have
        // shown. A new key on request 4 can therefore only come from the changed title.
        tippe(finde(QStringLiteral("nachtrag-titel"), d), QStringLiteral("Kürzer"));
        QVERIFY(druecke(4)); // a changed title: a new key
        QVERIFY(u.schluessel(3) != u.schluessel(2));
        QVERIFY(warteAuf(lauf));
    }

    void belegOhnePositionen()
    {
        DialogUmgebung u;
        // Overrides the two positions of the sample. The sample has no offer either, so the hint
        // about the missing offer is expected as well.
        auto lauf = starte(nachtrag_dialoge::zeigeNachtragBeleg(u.kontext, QStringLiteral("rechnung"),
                                                                 beispielDetail(",'anzahl_positionen':0"), u.container));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-beleg-rechnung"));
        QVERIFY(d);
        // Without positions the dialog still opens and explains itself, but the document cannot be
        // fixed from it.
        QVERIFY(!finde<Knopf>(QStringLiteral("nachtrag-festschreiben"), d)->isEnabled());
        QCOMPARE(finde<Meldung>(QStringLiteral("nachtrag-ohne-positionen"), d)->text(), "Dieser Nachtrag hat noch keine Positionen.");
        QVERIFY(finde(QStringLiteral("nachtrag-ohne-angebot"), d));
        klickeIn(d, "nachtrag-beleg-rechnung-abbrechen");
        QVERIFY(!warteAuf(lauf));
    }

    void belegAngebotOffen_data()
    {
        QTest::addColumn<QByteArray>("angebot");
        QTest::addColumn<QString>("bezug");
        QTest::addColumn<bool>("warnung");
        // An offer that was sent but not accepted is named without its status and brings up the
        // warning.
        QTest::newRow("versendet") << QByteArray(",'angebot':{'id':4,'number':'NA-4','status':'versendet'}")
                                   << "Bezug: Nachtragsangebot NA-4" << true;
        // Acceptance is added in brackets to the reference and the warning goes away.
        QTest::newRow("angenommen") << QByteArray(",'angebot':{'id':4,'number':'NA-4','status':'angenommen'}")
                                    << "Bezug: Nachtragsangebot NA-4 (angenommen)" << false;
    }
    void belegAngebotOffen()
    {
        QFETCH(QByteArray, angebot);
        QFETCH(QString, bezug);
        QFETCH(bool, warnung);
        DialogUmgebung u;
        auto lauf = starte(nachtrag_dialoge::zeigeNachtragBeleg(u.kontext, QStringLiteral("rechnung"),
                                                                 beispielDetail(angebot.constData()), u.container));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-beleg-rechnung"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("nachtrag-angebot-bezug"), d)), bezug);
        QCOMPARE(finde(QStringLiteral("nachtrag-angebot-offen"), d) != nullptr, warnung);
        if (warnung)
            QCOMPARE(finde<Meldung>(QStringLiteral("nachtrag-angebot-offen"), d)->text(),
                     "Das Nachtragsangebot NA-4 ist noch nicht angenommen. Ihr könnt trotzdem abrechnen.");
        // The hint about a missing offer stays away in both rows, since an offer exists whatever
        // its status.
        QVERIFY(!finde(QStringLiteral("nachtrag-ohne-angebot"), d));
        if (warnung)
            speichereBild(d, QStringLiteral("nachtrag-beleg-rechnung"));
        klickeIn(d, "nachtrag-beleg-rechnung-abbrechen");
        QVERIFY(!warteAuf(lauf));
    }

    void belegVorgabenUndFestschreiben_data()
    {
        QTest::addColumn<QByteArray>("mehr");
        QTest::addColumn<QByteArray>("koerper");
        // The languages follow one rule through all rows: German if it is offered, otherwise the
        // first of the list. So en, fr gives en, while en, de gives de although en comes first.
        QTest::newRow("Sprachen en, fr; Datum des Servers")
            << QByteArray(",'sprachen':['en','fr'],'heute':'2026-03-04'")
            << QByteArray(R"({"type":"angebot","doc_date":"2026-03-04","sprache":"en"})");
        QTest::newRow("Sprachen en, de") << QByteArray(",'sprachen':['en','de'],'heute':'2026-03-04'")
                                         << QByteArray(R"({"type":"angebot","doc_date":"2026-03-04","sprache":"de"})");
        QTest::newRow("Sprachen fr, en") << QByteArray(",'sprachen':['fr','en'],'heute':'2026-03-04'")
                                         << QByteArray(R"({"type":"angebot","doc_date":"2026-03-04","sprache":"fr"})");
        // With nothing added, the sample's own languages de and en lead to de, and the date has to
        // come from the clock.
        QTest::newRow("ohne heute: Datum der Uhr") << QByteArray("")
                                                   << QByteArray(R"({"type":"angebot","doc_date":"2026-05-17","sprache":"de"})");
    }
    // Clicks the button right after the dialog opens, so the body shows the values the dialog
    // filled in by itself.
    void belegVorgabenUndFestschreiben()
    {
        QFETCH(QByteArray, mehr);
        QFETCH(QByteArray, koerper);
        DialogUmgebung u;
        // 10:00 UTC is 17 May from UTC-10 up to just short of UTC+14, so the expected date does
        // not hinge on the zone of the machine. The rows with 'heute' must ignore this clock and
        // send 2026-03-04.
        u.uhr.stelleAuf(QDateTime(QDate(2026, 5, 17), QTime(10, 0), Qt::UTC));
        const QString pfad = QStringLiteral("/api/v1/nachtraege/7/beleg");
        u.server.route("POST", pfad, Antwort::json(ausHochkomma("{'meldung':'NA-5 ist fest.'}")));
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/7"), Antwort::json(ausHochkomma("{'id':7}")));
        auto lauf = starte(nachtrag_dialoge::zeigeNachtragBeleg(u.kontext, QStringLiteral("angebot"), beispielDetail(mehr.constData()),
                                                                 u.container));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-beleg-angebot"));
        QVERIFY(d);
        if (mehr.isEmpty())
            speichereBild(d, QStringLiteral("nachtrag-beleg-angebot"));
        klickeIn(d, "nachtrag-festschreiben");
        const std::optional<NachtragBelegErgebnis> e = warteAuf(lauf);
        QVERIFY(e);
        // The text comes from the server's answer and is passed on to the caller unchanged.
        QCOMPARE(e->meldung, "NA-5 ist fest.");
        QCOMPARE(u.letzteNach(pfad).body, koerper);
        QVERIFY(!u.letzteNach(pfad).header("Idempotency-Key").isEmpty());
    }

    // Without the server's date the document date is today where the user is.
    void belegDatumAmOrtstag_data() { ortsTageZeilen(); }
    // The rows come from ortsTageZeilen(), which has to supply the columns zone, jetzt and heute.
    // The point is a moment whose date differs between UTC and the place: 23:30 UTC on 4 March,
    // say, is already 5 March at UTC+1.
    void belegDatumAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // Declared before the environment, so it exists when the dialog works out its date and is
        // destroyed only after the environment.
        const Zeitzone ort(zone.constData());
        DialogUmgebung u;
        u.uhr.stelleAuf(jetzt);
        const QString pfad = QStringLiteral("/api/v1/nachtraege/7/beleg");
        u.server.route("POST", pfad, Antwort::json(ausHochkomma("{'meldung':'NA-5 ist fest.'}")));
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/7"), Antwort::json(ausHochkomma("{'id':7}")));
        auto lauf = starte(nachtrag_dialoge::zeigeNachtragBeleg(u.kontext, QStringLiteral("angebot"), beispielDetail(""),
                                                                 u.container));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-beleg-angebot"));
        QVERIFY(d);
        klickeIn(d, "nachtrag-festschreiben");
        QVERIFY(warteAuf(lauf));
        QCOMPARE(u.letzteNach(pfad).body,
                 R"({"type":"angebot","doc_date":")" + heute.toString(Qt::ISODate).toUtf8() + R"(","sprache":"de"})");
    }

    void vorschau()
    {
        DialogUmgebung u;
        const QString pfad = QStringLiteral("/api/v1/nachtraege/7/vorschau/rechnung");
        u.server.route("GET", pfad, Antwort::daten("%PDF-1.4", "application/pdf"));
        auto lauf = starte(nachtrag_dialoge::zeigeNachtragBeleg(u.kontext, QStringLiteral("rechnung"), beispielDetail(), u.container));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-beleg-rechnung"));
        klickeIn(d, "nachtrag-vorschau");
        QVERIFY(warteBis([&] { return !u.oeffner.geoeffnet.isEmpty(); }));
        // The file name is built from the project number 42 and the change order's running number
        // 2, not from its id 7, which appears in the request path.
        QVERIFY(u.oeffner.geoeffnet.constLast().toLocalFile().endsWith(QStringLiteral("Nachtragsrechnung-Vorschau-42-2.pdf")));
        // The preview is asked for without parameters, so the date and language set in the dialog
        // do not go along.
        QCOMPARE(u.letzteNach(pfad).query.toString(), QString());
        // The preview leaves the dialog open, so it still has to be closed before the result can
        // be collected.
        klickeIn(d, "nachtrag-beleg-rechnung-abbrechen");
        QVERIFY(!warteAuf(lauf));
    }

    void festschreibenScheitertLaedtNeu()
    {
        DialogUmgebung u;
        u.server.route("POST", QStringLiteral("/api/v1/nachtraege/7/beleg"),
                       Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Datum fehlt")}));
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/7"), Antwort::json(ausHochkomma("{'id':7}")));
        // Reads change order 7 once beforehand, so that the reload after the failure shows up as a
        // further request.
        u.zustand(nachtragDetailProvider(7));
        const int vorher = u.anfragenAn(QStringLiteral("/api/v1/nachtraege/7"));
        auto lauf = starte(nachtrag_dialoge::zeigeNachtragBeleg(u.kontext, QStringLiteral("rechnung"), beispielDetail(), u.container));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-beleg-rechnung"));
        klickeIn(d, "nachtrag-festschreiben");
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/nachtraege/7")) > vorher; }));
        // The dialog survives the failure and gives the button back, so the user can try again.
        QVERIFY(warteBis([&] { return finde<Knopf>(QStringLiteral("nachtrag-festschreiben"), d)->isEnabled(); }));
        // The server's own text appears in the message bar belonging to kontext, the widget the
        // dialog was opened from.
        QCOMPARE(Meldungsleiste::von(u.kontext)->text(), "Datum fehlt");
        klickeIn(d, "nachtrag-beleg-rechnung-abbrechen");
        QVERIFY(!warteAuf(lauf));
    }

    void bearbeitenMitLeeremTitel()
    {
        DialogUmgebung u;
        const QString pfad = QStringLiteral("/api/v1/nachtraege/7/bearbeiten");
        u.server.route("POST", pfad, Antwort::json(ausHochkomma("{'nachtrag':{'id':7,'nr':2}}")));
        auto lauf = starte(nachtrag_dialoge::zeigeNachtragBearbeiten(u.kontext, beispielDetail(), u.container));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-bearbeiten"));
        QVERIFY(d);
        auto *titel = finde<QLineEdit>(QStringLiteral("nachtrag-titel"), d);
        QCOMPARE(titel->text(), "Aufbau");
        // The sample has no note, which must show as an empty field.
        QCOMPARE(finde<QTextEdit>(QStringLiteral("nachtrag-notiz"), d)->toPlainText(), QString());
        speichereBild(d, QStringLiteral("nachtrag-bearbeiten"));
        titel->clear();
        klickeIn(d, "nachtrag-speichern");
        QVERIFY(warteAuf(lauf));
        // Unlike creating, editing sends empty fields as empty text. Leaving them out would give
        // the server no sign that the title was cleared.
        QCOMPARE(u.letzteNach(pfad).body, QByteArray(R"({"titel":"","notiz":""})"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it, or
// its meta-object is missing at link time.
QUORVEL_TEST(NachtragDialogeTest)
#include "test_nachtrag_dialoge.moc"
