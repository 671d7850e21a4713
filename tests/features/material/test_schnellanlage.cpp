/*
 * Drives the manufacturer picker and the quick-creation dialog through their widgets, as a user
 * would, and checks both what the fake server receives and what the caller gets back. The picker
 * tests stand alone and watch the shared text it writes into. The dialog tests go through one
 * environment: set the answers, open the dialog, fill in fields by object name, press the create
 * button, then read the error box or wait for the coroutine's result. Answers have to be set
 * before the first press, and the run returned by opening is kept until its result has been
 * awaited.
 */
#include "artikeltest.h"
#include "materialtest.h"

#include "core/api/einmalig.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "features/material/presentation/hersteller_auswahl.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/schnellanlage_dialog.h"
#include "support/einmalroute.h"
#include "support/schreibregel.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QPointer>

using namespace quorvel;
using namespace quorvel::test;
using material::Artikel;
using material::Eingabetext;
using material::HerstellerAuswahl;
namespace schnellanlage = material::schnellanlage_dialog;

namespace {

using Antwort = FakeServer::Antwort;
using Ergebnis = std::optional<Artikel>;

// The options of the article forms: categories to depth 2 and manufacturers with repeats.
const QByteArray formularJson = R"({"kategorien":[{"id":2,"name":"Licht","depth":0},)"
                                R"({"id":21,"name":"Scheinwerfer","depth":1,"parent_id":2},)"
                                R"({"id":211,"name":"Moving Heads","depth":2,"parent_id":21}],)"
                                R"("hersteller":["Robe","Sennheiser","Sony"," Sony","sony"]})";

// The quick creation against the fake server: the form's options, the price-mode probe (a
// server that knows price modes unless `ohnePreisarten`) and "/technik/schnell", which answers
// `antworten` in turn (the last one again and again).
struct SchnellUmgebung : KatalogUmgebung
{
    // The routes are set before signing in and showing a window, so that the requests that follow
    // find an answer. The dialog needs `kontext` to open on, which is why that is made here and
    // not in each test.
    explicit SchnellUmgebung(bool ohnePreisarten = false)
    {
        server.route("GET", "/api/v1/technik/formular", Antwort::json(formularJson));
        // The two answers differ in one key: with "price_mode" in the article the server counts as
        // knowing price modes, without it as not knowing them.
        server.route("GET", "/api/v1/material",
                     Antwort::json(ohnePreisarten ? artikelSeiteJson({R"({"id":1,"name":"Pult"})"})
                                                  : artikelSeiteJson({R"({"id":1,"name":"Pult","price_mode":"day"})"})));
        // With two answers, the first three requests take index 0, 1 and 1. `antworten` must hold
        // at least one entry, since an empty list would give index -1. The handler reads the list
        // at each request, so a test may replace it after construction; it captures `this`, so the
        // environment has to stay where it was built.
        server.route("POST", "/api/v1/technik/schnell", [this](const FakeServer::Anfrage &) {
            const Antwort a = antworten.at(std::min<qsizetype>(gesendet, antworten.size() - 1));
            ++gesendet;
            return a;
        });
        // A failed QVERIFY here leaves the constructor, not the test: the failure is recorded, but
        // the test body goes on with `kontext` still null.
        QVERIFY(meldeAn());
        kontext = zeige(new QWidget);
    }

    // Opens the dialog and waits until its options are there.
    Lauf<Ergebnis> oeffne(bool dienst, schnellanlage::Vorgaben vorgaben = {})
    {
        // The coroutine is started but not awaited, because its result comes when the dialog
        // closes and waiting here would block the test. The dialog is looked up afterwards, and
        // the tests check `dialog` for null before they use it.
        Lauf<Ergebnis> lauf = starte(schnellanlage::zeigeSchnellanlage(kontext, dienst, vorgaben, container));
        dialog = findeDialog(QStringLiteral("schnellanlage"));
        // The options and the price-mode answer are in (the dialog shows them as they come).
        (void)zustand(material::formularOptionenProvider(material::FormularSchluessel{}));
        (void)zustand(material::preisartKenntProvider);
        // The caller hands this to warteAuf() to get the article, or an empty result after
        // cancelling.
        return lauf;
    }

    // Gives null for a field that is not there, which anfrage() uses to show that the stock field
    // has gone.
    QLineEdit *feld(const QString &schluessel) const { return finde<QLineEdit>(schluessel, dialog); }
    void tippeIn(const QString &schluessel, const QString &text)
    {
        // Selecting all first makes the text replace a preset: "480" typed into a service's price
        // of "0,00" leaves "480". With an empty text there is nothing to type, so Backspace
        // deletes the selection; without it the preset would remain.
        QLineEdit *f = feld(schluessel);
        QVERIFY2(f, qPrintable(schluessel));
        f->setFocus();
        f->selectAll();
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Backspace);
        else
            tippe(f, text);
    }
    // Does not wait for an answer. Tests that expect a request go on with warteAuf() or
    // warteBis(); where the client's own checks stop the write, the error box can be read at once.
    void anlegen() { klicke(finde(QStringLiteral("schnellanlage-anlegen"), dialog)); }
    // Goes through `dialog` without a check, so it may be called only while the dialog exists, as
    // in the tests where a refusal keeps it open.
    QStringList fehler() const { return dialog->findChild<Fehlerkasten *>()->fehler(); }
    // One parsed body for each logged creation; an empty list means that nothing was sent.
    QList<JsonWert> koerper() const
    {
        QList<JsonWert> liste;
        for (const FakeServer::Anfrage &a : anfragenNach(QStringLiteral("/api/v1/technik/schnell")))
            liste.append(JsonWert::ausJson(a.body));
        return liste;
    }

    // Carries an id and a category but no name, kind or price, so those parts of a returned
    // article must come from the client's side.
    QList<Antwort> antworten{Antwort::json(R"({"id":77,"kategorie":"Moving Heads"})")};
    // Counts the answered creations and thereby chooses the next entry of `antworten`.
    qsizetype gesendet = 0;
    QWidget *kontext = nullptr;
    QDialog *dialog = nullptr;
};

// Takes the entries as shown and in their order, so that one comparison covers wording, sorting
// and the fixed first and last entries.
QStringList eintraegeVon(Auswahlbox *box)
{
    QStringList liste;
    for (int i = 0; i < box->count(); ++i)
        liste.append(box->itemText(i));
    return liste;
}

} // namespace

// The manufacturer picker on its own.
class HerstellerAuswahlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Trimmed, once each (case counts), sorted ignoring case.
    void bereinigt()
    {
        // The blank names drop out and " Sony" falls together with "Sony" after trimming. "sony"
        // and "Sony" are equal for the sorting, and here they stand in the order in which they
        // first came.
        QCOMPARE(HerstellerAuswahl::bereinigt({"sony", " Sony", "", "Robe", "Sony", "  "}),
                 (QStringList{"Robe", "sony", "Sony"}));
    }

    // A stored name outside the list stays chosen; "– ohne –" empties; the marker switches to
    // typing and the list button without a text brings the old name back.
    void liste()
    {
        QWidget fenster;
        Eingabetext text(QStringLiteral("Acme"));
        // The picker gets the text by pointer and writes each choice into it, which is what the
        // checks below read. The window owns the picker as its parent.
        auto *auswahl = new HerstellerAuswahl(&text, {"Sony", "Robe"}, &fenster);
        fenster.resize(400, 200);
        fenster.show();
        auto *box = finde<Auswahlbox>(QStringLiteral("hersteller-auswahl"), &fenster);
        QVERIFY(box);
        // The stored "Acme" is sorted in among the known names rather than put at the end, and the
        // two fixed entries frame the list.
        QCOMPARE(eintraegeVon(box), (QStringList{"– ohne –", "Acme", "Robe", "Sony", "Neuer Hersteller …"}));
        QCOMPARE(box->currentText(), "Acme");
        waehle(box, QStringLiteral("– ohne –"));
        QCOMPARE(text.text(), "");
        waehle(box, QStringLiteral("Robe"));
        QCOMPARE(text.text(), "Robe");
        waehle(box, QStringLiteral("Neuer Hersteller …"));
        // Switching to typing empties the text, but the picker remembers the last name. That is
        // "Robe", chosen just before, and not the "Acme" it began with.
        QVERIFY(auswahl->frei());
        QCOMPARE(text.text(), "");
        auto *zeile = finde<QLineEdit>(QStringLiteral("hersteller-text"), &fenster);
        QVERIFY(zeile);
        klicke(finde(QStringLiteral("hersteller-liste"), &fenster));
        QVERIFY(!auswahl->frei());
        QCOMPARE(text.text(), "Robe");
    }

    // Typed in another case, the list button takes the known name as the list writes it.
    void bekannterNameInAndererSchreibung()
    {
        QWidget fenster;
        Eingabetext text;
        auto *auswahl = new HerstellerAuswahl(&text, {"Sony"}, &fenster);
        fenster.resize(400, 200);
        fenster.show();
        waehle(finde<Auswahlbox>(QStringLiteral("hersteller-auswahl"), &fenster), QStringLiteral("Neuer Hersteller …"));
        tippe(finde<QLineEdit>(QStringLiteral("hersteller-text"), &fenster), QStringLiteral("SONY"));
        // While typing, the text follows the user's spelling; going back to the list is what turns
        // "SONY" into "Sony".
        QCOMPARE(text.text(), "SONY");
        klicke(finde(QStringLiteral("hersteller-liste"), &fenster));
        QCOMPARE(text.text(), "Sony");
        QVERIFY(!auswahl->frei());
    }

    // Without names a plain field without the list button; names arriving while it is empty
    // and unfocused make it the dropdown, not while something is typed.
    void namenKommenSpaeter_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<bool>("frei");
        QTest::newRow("leer") << "" << false;
        QTest::newRow("getippt") << "Acme" << true;
    }
    // The rows differ in what is typed before the names arrive. In both the focus is elsewhere by
    // then, so the text alone decides: empty gives the dropdown, "Acme" keeps the typing field.
    void namenKommenSpaeter()
    {
        QFETCH(QString, getippt);
        QFETCH(bool, frei);
        QWidget fenster;
        // Exists to take the focus away from the name field before the names arrive.
        auto *anderes = new QLineEdit(&fenster);
        Eingabetext text;
        auto *auswahl = new HerstellerAuswahl(&text, {}, &fenster);
        auswahl->move(0, 40);
        fenster.resize(400, 200);
        fenster.show();
        QVERIFY(auswahl->frei());
        QVERIFY(finde(QStringLiteral("hersteller-text"), &fenster));
        QVERIFY(!finde(QStringLiteral("hersteller-liste"), &fenster));
        if (!getippt.isEmpty())
            tippe(finde<QLineEdit>(QStringLiteral("hersteller-text"), &fenster), getippt);
        anderes->setFocus();
        auswahl->setzeEingabe(&text, {"Sony"});
        QCOMPARE(auswahl->frei(), frei);
        // The list button belongs to typing while names are known: there after "Acme", gone with
        // the dropdown, and missing above as long as there was no list to go back to.
        QCOMPARE(finde(QStringLiteral("hersteller-liste"), &fenster) != nullptr, frei);
    }
};

// The quick creation of an article, a good for sale or a service.
class SchnellanlageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The client's three checks, each alone in the error box; nothing is sent.
    void pruefungen_data()
    {
        QTest::addColumn<bool>("dienst");
        QTest::addColumn<bool>("verkauf");
        QTest::addColumn<QString>("preisart"); // "" keeps the choice
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("einkauf");
        QTest::addColumn<QString>("meldung");
        // A service opened with a required rate starts with an empty price, so typing nothing
        // leaves it empty and the check for a missing value strikes.
        QTest::newRow("Satz fehlt") << true << false << "" << "" << "" << "«Satz» ist ein Pflichtfeld.";
        // Choosing the flat price also changes the field's name in the message, from «Satz» to
        // «Pauschalpreis».
        QTest::newRow("Pauschalpreis fehlt") << true << false << "Pauschal" << "" << "" << "«Pauschalpreis» ist ein Pflichtfeld.";
        // A point is refused as the decimal sign, yet "1.250,5" in the next row passes, where it
        // parts the thousands. That row therefore reports the purchase price alone.
        QTest::newRow("Punkt statt Komma") << false << true << "" << "5.5" << ""
                                           << "«Verkaufspreis»: bitte als Zahl mit Komma eingeben, z. B. 5,5.";
        QTest::newRow("Einkauf mit Buchstaben") << false << true << "" << "1.250,5" << "abc"
                                                << "«Einkaufspreis je Stück»: bitte als Zahl mit Komma eingeben, z. B. 5,5.";
    }
    void pruefungen()
    {
        QFETCH(bool, dienst);
        QFETCH(bool, verkauf);
        QFETCH(QString, preisart);
        QFETCH(QString, preis);
        QFETCH(QString, einkauf);
        QFETCH(QString, meldung);
        SchnellUmgebung u;
        // `satzPflicht` follows `dienst`, so the service rows test the required rate and the sale
        // rows the number format.
        auto lauf = u.oeffne(dienst, {.satzPflicht = dienst, .verkauf = verkauf});
        QVERIFY(u.dialog);
        if (!preisart.isEmpty())
            waehle(finde<Auswahlbox>(QStringLiteral("schnell-preisart"), u.dialog), preisart);
        u.tippeIn(QStringLiteral("schnellanlage-name"), QStringLiteral("Neu"));
        u.tippeIn(QStringLiteral("schnellanlage-preis"), preis);
        if (!einkauf.isEmpty())
            u.tippeIn(QStringLiteral("schnellanlage-einkauf"), einkauf);
        u.anlegen();
        // The whole list is compared, so a second message would fail the test just as a missing
        // one would. No waiting is needed, because these checks run before anything is sent.
        QCOMPARE(u.fehler(), QStringList{meldung});
        QVERIFY(u.koerper().isEmpty());
        QVERIFY(u.dialog->isVisible());
    }

    // What goes to the server and what comes back to the caller.
    void anfrage_data()
    {
        QTest::addColumn<bool>("dienst");
        QTest::addColumn<bool>("verkauf");
        QTest::addColumn<QString>("art");   // an article's kind to choose, "" keeps "bulk"
        QTest::addColumn<QString>("preis"); // typed over the preset
        // Compared byte for byte, so the order of the keys and the numbers written as text are
        // part of the expectation.
        QTest::addColumn<QByteArray>("gesendet");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("preisTag");
        // Choosing serialized devices takes the stock field out of the form, but "stock_qty" is
        // still sent, as "1".
        QTest::newRow("Einzelgeräte ohne Bestandsfeld")
            << false << false << "Einzelgeräte (Seriennummern)" << "45"
            << QByteArray(R"({"art":"material","is_active":"1","name":"Neu","sku":"","price_day":"45","manufacturer":"",)"
                          R"("category_id":"","kind":"serialized","stock_qty":"1"})")
            << "serialized" << 45.0;
        // A good for sale sends "price_sale" together with the mode "sale" and no "price_day"; the
        // returned article then has a day price of 0. The purchase price left empty does not
        // appear in the body at all.
        QTest::newRow("Verkauf ohne Einkauf") << false << true << "" << "2,50"
            << QByteArray(R"({"art":"material","is_active":"1","name":"Neu","sku":"","price_mode":"sale","price_sale":"2,50",)"
                          R"("manufacturer":"","category_id":"","kind":"bulk","stock_qty":"1"})")
            << "bulk" << 0.0;
        // A cleared price goes out as an empty text and not as "0", while the returned article has
        // it as 0.
        QTest::newRow("geleerter Preis") << false << false << "" << ""
            << QByteArray(R"({"art":"material","is_active":"1","name":"Neu","sku":"","price_day":"","manufacturer":"",)"
                          R"("category_id":"","kind":"bulk","stock_qty":"1"})")
            << "bulk" << 0.0;
        // A service sends no manufacturer, category, kind or stock, but a unit, even when that is
        // empty. The returned article still has the kind "service".
        QTest::newRow("Dienstleistung") << true << false << "" << "480"
            << QByteArray(R"({"art":"dienst","is_active":"1","name":"Neu","sku":"","price_day":"480","unit":""})")
            << "service" << 480.0;
    }
    void anfrage()
    {
        QFETCH(bool, dienst);
        QFETCH(bool, verkauf);
        QFETCH(QString, art);
        QFETCH(QString, preis);
        QFETCH(QByteArray, gesendet);
        QFETCH(QString, kind);
        QFETCH(double, preisTag);
        SchnellUmgebung u;
        auto lauf = u.oeffne(dienst, {.verkauf = verkauf});
        QVERIFY(u.dialog);
        if (!art.isEmpty()) {
            waehle(finde<Auswahlbox>(QStringLiteral("schnellanlage-art"), u.dialog), art);
            QVERIFY(!u.feld(QStringLiteral("schnellanlage-bestand")));
        }
        u.tippeIn(QStringLiteral("schnellanlage-name"), QStringLiteral("Neu"));
        u.tippeIn(QStringLiteral("schnellanlage-preis"), preis);
        u.anlegen();
        // Waiting for the result has to come before reading the log: once the article is there,
        // the request has been sent and answered.
        const Ergebnis neu = warteAuf(lauf);
        // With value(0) an empty log gives a default request, so a creation that was not sent
        // shows as a failed comparison instead of an access beyond the list.
        QCOMPARE(u.anfragenNach(QStringLiteral("/api/v1/technik/schnell")).value(0).body, gesendet);
        QVERIFY(!u.anfragenNach(QStringLiteral("/api/v1/technik/schnell")).value(0).header("Idempotency-Key").isEmpty());
        QVERIFY(neu);
        QCOMPARE(neu->id, 77);
        QCOMPARE(neu->kind, kind);
        // The -1 stands for a missing day price and keeps it apart from the 0 that the sale and
        // cleared rows expect.
        QCOMPARE(neu->priceDay.value_or(-1), preisTag);
        QCOMPARE(neu->istVerkauf(), verkauf);
    }

    // Presets of a service: name and unit; the price empty when required, else "0,00".
    void vorgaben_data()
    {
        QTest::addColumn<bool>("satzPflicht");
        QTest::addColumn<QString>("preis");
        QTest::newRow("Pflicht") << true << "";
        QTest::newRow("frei") << false << "0,00";
    }
    void vorgaben()
    {
        QFETCH(bool, satzPflicht);
        QFETCH(QString, preis);
        SchnellUmgebung u;
        auto lauf = u.oeffne(true, {.satzPflicht = satzPflicht,
                                    .vorgabeEinheit = QStringLiteral("Tage"),
                                    .vorgabeName = QStringLiteral("Aufbau")});
        QVERIFY(u.dialog);
        QCOMPARE(u.feld(QStringLiteral("schnellanlage-name"))->text(), "Aufbau");
        QCOMPARE(u.feld(QStringLiteral("schnellanlage-einheit"))->text(), "Tage");
        QCOMPARE(u.feld(QStringLiteral("schnellanlage-preis"))->text(), preis);
        // The price kind is offered because the environment's article carries a price mode by
        // default; ohnePreisarten() is the counterpart.
        QVERIFY(finde(QStringLiteral("schnell-preisart"), u.dialog));
        speichereBild(u.dialog, QStringLiteral("schnellanlage-dienst"));
    }

    // A server without price modes offers no price kind.
    void ohnePreisarten()
    {
        SchnellUmgebung u(true);
        auto lauf = u.oeffne(true);
        QVERIFY(u.dialog);
        QVERIFY(!finde(QStringLiteral("schnell-preisart"), u.dialog));
    }

    // The categories stand with their depth; the manufacturers once each.
    void artikelOptionen()
    {
        SchnellUmgebung u;
        auto lauf = u.oeffne(false);
        QVERIFY(u.dialog);
        // Each level adds one "— ": depth 0 gives "Licht", depth 2 gives "— — Moving Heads".
        QCOMPARE(eintraegeVon(finde<Auswahlbox>(QStringLiteral("schnellanlage-kategorie"), u.dialog)),
                 (QStringList{"– ohne –", "Licht", "— Scheinwerfer", "— — Moving Heads"}));
        // The three spellings in the options leave two entries: " Sony" joins "Sony" after
        // trimming, while "sony" stays a name of its own.
        QCOMPARE(eintraegeVon(finde<Auswahlbox>(QStringLiteral("hersteller-auswahl"), u.dialog)),
                 (QStringList{"– ohne –", "Robe", "Sennheiser", "Sony", "sony", "Neuer Hersteller …"}));
        waehle(finde<Auswahlbox>(QStringLiteral("hersteller-auswahl"), u.dialog), QStringLiteral("Robe"));
        waehle(finde<Auswahlbox>(QStringLiteral("schnellanlage-kategorie"), u.dialog), QStringLiteral("— — Moving Heads"));
        u.tippeIn(QStringLiteral("schnellanlage-name"), QStringLiteral("T1"));
        speichereBild(u.dialog, QStringLiteral("schnellanlage-artikel"));
        u.anlegen();
        const Ergebnis neu = warteAuf(lauf);
        QCOMPARE(u.koerper().value(0)["manufacturer"].toText(), "Robe");
        // The entry is chosen by its indented label but sent as its id, written as text.
        QCOMPARE(u.koerper().value(0)["category_id"].toText(), "211");
        // The display name puts the manufacturer before the name, although the server's answer
        // contains neither.
        QCOMPARE(neu->anzeige(), "Robe T1");
    }

    // The server's two messages stand one per line; the dialog stays open and usable, and the
    // next press is a new write with a new key.
    void abgelehnt()
    {
        SchnellUmgebung u;
        // Set before the first press, while the counter is still 0: the first press gets the 422
        // and the second the id 78.
        u.antworten = {Antwort::fehler(422, QStringLiteral("validation"), {"Name ist vergeben.", "Nummer ist vergeben."}),
                       Antwort::json(R"({"id":78})")};
        auto lauf = u.oeffne(false);
        QVERIFY(u.dialog);
        u.tippeIn(QStringLiteral("schnellanlage-name"), QStringLiteral("Neu"));
        u.anlegen();
        // The refusal comes in later, so the box is polled; read straight after the press it could
        // still be empty.
        QVERIFY(warteBis([&] { return !u.fehler().isEmpty(); }));
        QCOMPARE(u.fehler(), (QStringList{"Name ist vergeben.", "Nummer ist vergeben."}));
        QVERIFY(u.dialog->isVisible());
        // The button has to be usable again, otherwise the second press below would send nothing.
        QVERIFY(finde<Knopf>(QStringLiteral("schnellanlage-anlegen"), u.dialog)->isEnabled());
        u.anlegen();
        QCOMPARE(warteAuf(lauf)->id, 78);
        const QList<FakeServer::Anfrage> anfragen = u.anfragenNach(QStringLiteral("/api/v1/technik/schnell"));
        QCOMPARE(anfragen.size(), 2);
        // A refused write is finished, so even the unchanged name "Neu" goes out under a fresh
        // key. In inArbeitAbgelehntGleicherSchluessel() the outcome is still open, and there the
        // key stays.
        QVERIFY(anfragen[0].header("Idempotency-Key") != anfragen[1].header("Idempotency-Key"));
    }

    // An answer without a readable id still means the entry exists: the dialog closes without an
    // article to insert and says so (the catalogue is read again).
    void ohneIdIstAngelegt()
    {
        SchnellUmgebung u;
        u.antworten = {Antwort::json(R"({"ok":true})")};
        auto lauf = u.oeffne(false);
        QVERIFY(u.dialog);
        u.tippeIn(QStringLiteral("schnellanlage-name"), QStringLiteral("Neu"));
        u.anlegen();
        // The result is as empty as after cancelling; the message is what tells the two apart. The
        // single logged request shows that the write was not repeated.
        QVERIFY(!warteAuf(lauf));
        QCOMPARE(meldung(), einmalig::erledigtOhneAntwort());
        QCOMPARE(u.anfragenNach(QStringLiteral("/api/v1/technik/schnell")).size(), 1);
    }

    // The same article pressed again after "in_arbeit" and a declined repetition carries the same
    // key, so that the server creates it once.
    void inArbeitAbgelehntGleicherSchluessel()
    {
        SchnellUmgebung u;
        u.antworten = {Antwort::fehler(409, QStringLiteral("in_arbeit")), Antwort::json(R"({"id":80})")};
        auto lauf = u.oeffne(false);
        QVERIFY(u.dialog);
        u.tippeIn(QStringLiteral("schnellanlage-name"), QStringLiteral("Neu"));
        u.anlegen();
        // The 409 does not settle whether the article will exist, so a second dialog asks whether
        // to send again. It opens only after the answer has arrived, hence the waiting.
        QVERIFY(warteBis([] { return findeDialog(QStringLiteral("nochmal-frage")) != nullptr; }));
        klicke(finde(QStringLiteral("nochmal-abbrechen"), findeDialog(QStringLiteral("nochmal-frage"))));
        // Declining ends the attempt with a message in the box. Waiting for it makes sure that the
        // first press is over before the second one starts.
        QVERIFY(warteBis([&] { return !u.fehler().isEmpty(); }));
        u.anlegen();
        QCOMPARE(warteAuf(lauf)->id, 80);
        const QList<FakeServer::Anfrage> anfragen = u.anfragenNach(QStringLiteral("/api/v1/technik/schnell"));
        QCOMPARE(anfragen.size(), 2);
        QCOMPARE(anfragen[0].header("Idempotency-Key"), anfragen[1].header("Idempotency-Key"));
    }

    // "Abbrechen" sends nothing and gives nothing; a click beside the dialog leaves it open.
    void abbrechen()
    {
        SchnellUmgebung u;
        auto lauf = u.oeffne(false);
        QVERIFY(u.dialog);
        // The point (5, 5) is in the corner of the dimmed layer, away from the dialog, so the
        // click lands on the layer.
        QTest::mouseClick(finde(QStringLiteral("abdunkelung"), u.fenster.get()), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(u.dialog->isVisible());
        klicke(finde(QStringLiteral("schnellanlage-abbrechen"), u.dialog));
        QVERIFY(!warteAuf(lauf));
        QVERIFY(u.koerper().isEmpty());
    }

    // The one rule of writes: the article the user means is created once, whatever happens to
    // its answer; another name is another article.
    void schreibregel_data() { schreibregel::tabelle(); }
    void schreibregel()
    {
        SchnellUmgebung u;
        // Set after the environment's plain route for the same path, and before the dialog opens;
        // this is the route whose record the rule is checked against.
        EinmalRoute route(u.server, "POST", QStringLiteral("/api/v1/technik/schnell"),
                          Antwort::json(R"({"id":77,"kategorie":"Moving Heads"})"));
        auto lauf = u.oeffne(false);
        // A guarded pointer, because the dialog may be closed and deleted during the check.
        // `u.dialog` would keep the old address, while this one becomes null.
        const QPointer<QDialog> dialog = u.dialog;
        QVERIFY(dialog);
        u.tippeIn(QStringLiteral("schnellanlage-name"), QStringLiteral("Neu"));
        // The shared check does not know this dialog. It is told through callbacks how to press,
        // how to turn the article into another one by renaming it from "Neu" to "Neuer", and how
        // to see that the form is ready.
        schreibregel::pruefe({.route = route,
                              .server = u.server,
                              .zugang = u.sitzung.zugang,
                              .uhr = u.uhr,
                              .druecke = [&] { u.anlegen(); },
                              .aendere = [&] { u.tippeIn(QStringLiteral("schnellanlage-name"), QStringLiteral("Neuer")); },
                              .bereit =
                                  [&] {
                                      // Ready means finished, with the dialog gone or hidden, or
                                      // open with a button that can be pressed again. The null
                                      // test has to come first, since the other parts use the
                                      // dialog.
                                      return !dialog || !dialog->isVisible()
                                             || finde<Knopf>(QStringLiteral("schnellanlage-anlegen"), dialog)->isEnabled();
                                  },
                              .meldung = [] { return meldung(); }});
    }
};

// The moc line at the end supplies the meta-objects of both classes; with Q_OBJECT in a source
// file they would not link without it.
QUORVEL_TEST(HerstellerAuswahlTest)
QUORVEL_TEST(SchnellanlageTest)
#include "test_schnellanlage.moc"
