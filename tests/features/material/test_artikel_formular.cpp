/*
 * Drives the article form end to end against a fake server: a test opens the form for a new
 * article, a service or article 7, types and clicks in it, and compares the requests that arrived,
 * the navigation target and the message shown. What the server holds for article 7 has to be set
 * before the form opens, because opening loads it. Writes share one reply that is looked up when
 * the request comes in, so a test can change it between two presses. Results arrive through the
 * event loop, so a test waits for the target or the widget state first and reads the request log
 * after that.
 */
#include "artikeltest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/knopf.h"
#include "core/ui/schalterchip.h"
#include "features/material/presentation/artikel_formular.h"
#include "features/material/presentation/artikel_formular_screen.h"
#include "navigation/navigationcontroller.h"
#include "support/seitentest.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace quorvel;
using namespace quorvel::test;
using material::ArtikelFormular;
using material::ArtikelFormularScreen;

namespace {

using Antwort = FakeServer::Antwort;

// The options of the article form: a category tree, manufacturers, two suppliers, the firm's
// defaults and a 20 MB limit.
const QByteArray formularOptionen = R"({"kategorien":[{"id":2,"name":"Licht","depth":0},)"
                                    R"({"id":21,"name":"Scheinwerfer","depth":1,"parent_id":2},)"
                                    R"({"id":211,"name":"Moving Heads","depth":2,"parent_id":21}],)"
                                    R"("hersteller":["Robe","Sennheiser","Sony"],)"
                                    R"("lieferanten":[{"id":501,"name":"Lichtverleih Nord GmbH"},{"id":502,"name":"Tonpartner Süd KG"}],)"
                                    R"("mwst_standard":19,"faktor_3_tage":2.5,"ampel_gelb_tage":5,"max_upload_bytes":20971520})";

// The article form against the fake server: the options, the price-mode probe (a server that
// knows price modes unless `ohnePreisarten`), article 7 and every write of the form, each
// answered with `antwort` (the saved article 50 unless changed).
struct FormularUmgebung : ArtikelUmgebung
{
    // Registers the routes before signing in, so that whatever the app asks for after the sign-in
    // already finds an answer. Article 7 itself is not served here; a test that edits it calls
    // dient() before oeffne().
    explicit FormularUmgebung(bool ohnePreisarten = false)
    {
        server.route("GET", "/api/v1/technik/formular", Antwort::json(formularOptionen));
        // The two replies differ in one key: a row with "price_mode" stands for a server that
        // knows price modes, a row without it for one that does not. The form then offers or hides
        // the price-mode choice.
        server.route("GET", "/api/v1/material",
                     Antwort::json(ohnePreisarten ? artikelSeiteJson({R"({"id":1,"name":"Pult"})"})
                                                  : artikelSeiteJson({R"({"id":1,"name":"Pult","price_mode":"day"})"})));
        // The handler captures this and returns the member as it is at the time of the request,
        // not as it was when the route was set. That is why tests may assign antwort after
        // construction, even between two saves of the same form.
        for (const char *pfad : {"/api/v1/technik/neu", "/api/v1/dienstleistungen/neu", "/api/v1/material/7/bearbeiten",
                                 "/api/v1/material/7/loeschen", "/api/v1/material/7/bild-loeschen"})
            server.route("POST", pfad, [this](const FakeServer::Anfrage &) { return antwort; });
        QVERIFY(meldeAn(artikelNutzer));
    }

    // The form on its target; nullptr when it does not come.
    ArtikelFormular *oeffne(std::optional<qint64> id, bool dienst = false, std::optional<QString> preisart = std::nullopt,
                            QSize groesse = {1200, 900})
    {
        // The controller gets the target first, with the same arguments as the screen. The screen
        // is built by hand here, so without this call ziel() would report some other place and the
        // tests on leaving the form would start from the wrong target.
        nav().zeigeArtikelFormular(id, dienst, preisart);
        screen = zeige(new ArtikelFormularScreen(id, dienst, preisart, nullptr, container), groesse);
        // The form exists once the options and, when editing, the article have loaded. A load that
        // fails costs the full 5000 ms and then gives nullptr, so callers check the result before
        // they go on.
        warteBis([this] { return screen->formular() != nullptr; }, 5000);
        ruhe();
        return screen->formular();
    }

    // Navigation goes through the same container as the screen, so a target set by a test and one
    // set by the form end up in the same state.
    NavigationController &nav() { return container.read(navigationProvider.notifier()); }
    QString ziel() { return zielText(container.read(navigationProvider).aktuell); }
    QWidget *w(const QString &schluessel) const { return finde(schluessel, fenster.get()); }
    QComboBox *box(const QString &schluessel) const { return finde<QComboBox>(schluessel, fenster.get()); }
    void tippe(const QString &schluessel, const QString &text) { tippeIn(fenster.get(), schluessel, text); }
    void speichern() { klicke(w(QStringLiteral("formular-speichern"))); }
    // Reads the box from the open window without a null check, so the form has to be open. An
    // empty list means that the box shows no errors.
    QStringList fehler() const { return fenster->findChild<Fehlerkasten *>()->fehler(); }
    // The writes in the order they arrived. POSTs below /api/v1/auth are left out, because signing
    // in would otherwise count as a write and the tests for "nothing was sent" could not hold.
    QList<FakeServer::Anfrage> schreiben() const
    {
        QList<FakeServer::Anfrage> liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.methode == "POST" && !a.pfad.startsWith(QStringLiteral("/api/v1/auth")))
                liste.append(a);
        }
        return liste;
    }
    // False for a widget that is missing as well as for one that is hidden. A test that wants to
    // know whether a field was built at all checks w() for nullptr instead. isVisibleTo() asks
    // relative to the window, so the result does not depend on the window itself being on screen.
    bool gezeigt(const QString &schluessel) const
    {
        QWidget *x = w(schluessel);
        return x && x->isVisibleTo(fenster.get());
    }

    // The id 50 differs from the edited article 7 on purpose of the checks: reaching
    // ArtikelZiel(50) proves that the form follows the id in the reply and not the one it was
    // opened with.
    Antwort antwort = Antwort::json(artikelVoll(R"("id":50,"name":"Neu")", R"(,"meldung":"Angelegt vom Server.")"));
    ArtikelFormularScreen *screen = nullptr;
};

// Turns a multipart request into "name=value" strings in sending order. Parts whose short form
// holds an '@' are skipped, which keeps uploads out of the list; a text value with an '@' in it
// would be skipped as well, so test inputs avoid that character.
QStringList felderAus(const FakeServer::Anfrage &a)
{
    QStringList felder;
    for (const QString &teil : a.teileKurz()) {
        if (!teil.contains(u'@'))
            felder << teil;
    }
    return felder;
}

} // namespace

// The test functions build their own FormularUmgebung on the stack, so server log, sign-in and
// window do not carry over from one to the next.
class ArtikelFormularTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. The expected texts and form
    // values use the decimal comma, as in "19,00", and must not depend on the locale of the
    // machine.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Follows a service from the empty form to the saved article: which fields it has, how the
    // price mode changes the label, and exactly what is sent.
    void neueDienstleistung()
    {
        FormularUmgebung u;
        ArtikelFormular *formular = u.oeffne(std::nullopt, true);
        QVERIFY(formular);
        QCOMPARE(formular->objectName(), "artikel-neu-1--");
        QCOMPARE(finde<QLabel>(QStringLiteral("formular-titel"), u.fenster.get())->text(), "Neue Dienstleistung");
        // These fields must not exist at all for a service; a hidden one would still be found by
        // w() and fail here.
        for (const char *fehlt : {"kind", "stock_qty", "track_units", "supplier_id", "weight_kg", "location", "cost_price"})
            QVERIFY2(!u.w(QString::fromLatin1(fehlt)), fehlt);
        QVERIFY(!formular->zweispaltig());
        QCOMPARE(eintraege(u.box(QStringLiteral("preisart-wahl"))),
                 QStringList({"Tagessatz – Menge × Tage × Preis", "Pauschal – Menge × Pauschalpreis, ohne Tage"}));
        // The chip is a shortcut that writes its unit into the text field, and the field's text is
        // what gets sent as "unit=Stunde" further down.
        klicke(finde<SchalterChip>(QStringLiteral("einheit-Stunde"), u.fenster.get()));
        QCOMPARE(finde<Feld>(QStringLiteral("unit"), u.fenster.get())->text(), "Stunde");
        waehle(u.box(QStringLiteral("preisart-wahl")), QStringLiteral("Pauschal – Menge × Pauschalpreis, ohne Tage"));
        // The price field keeps its key price_day in flat mode; just the label changes. The
        // comparison uses the start of the label, so text after "(netto)" does not matter.
        QCOMPARE(finde<Feld>(QStringLiteral("price_day"), u.fenster.get())->findChild<Beschriftung *>()->text().startsWith(
                     QStringLiteral("Pauschalpreis (netto)")),
                 true);
        u.tippe(QStringLiteral("name"), QStringLiteral("Technikerstunde"));
        speichereBild(u.fenster.get(), QStringLiteral("artikelformular-dienst"));

        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == QStringLiteral("ArtikelZiel(50)"); }));
        QCOMPARE(meldung(), "Angelegt vom Server.");
        const QList<FakeServer::Anfrage> gesendet = u.schreiben();
        QCOMPARE(gesendet.size(), 1);
        QCOMPARE(gesendet.first().pfad, "/api/v1/dienstleistungen/neu");
        QVERIFY(!gesendet.first().header("Idempotency-Key").isEmpty());
        // Compares the complete list, so an extra, missing or reordered field fails. The kind is
        // sent although the form has no field for it, empty inputs go out as empty values, and the
        // VAT comes from the options: mwst_standard 19 becomes "19,00".
        QCOMPARE(felderAus(gesendet.first()),
                 QStringList({"manufacturer=", "name=Technikerstunde", "sku=", "unit=Stunde", "kind=service", "short_desc=",
                              "notes=", "price_day=0,00", "vat_percent=19,00", "price_sale=", "purchase_price=",
                              "web_status=auto", "web_note=", "price_mode=flat", "is_active=1"}));
    }

    // Without a message of its own the server's answer gives the form's words.
    void meldungOhneServertext_data()
    {
        QTest::addColumn<bool>("dienst");
        QTest::addColumn<QString>("text");
        QTest::newRow("Dienstleistung") << true << "Dienstleistung angelegt.";
        QTest::newRow("Artikel") << false << "Artikel angelegt.";
    }
    // The reply has the id 51 but no "meldung", so the form has to choose the words itself, by
    // whether it was opened for a service. The same flag selects the path the new article is
    // posted to.
    void meldungOhneServertext()
    {
        QFETCH(bool, dienst);
        QFETCH(QString, text);
        FormularUmgebung u;
        u.antwort = Antwort::json(artikelVoll(R"("id":51)"));
        QVERIFY(u.oeffne(std::nullopt, dienst));
        u.tippe(QStringLiteral("name"), QStringLiteral("Neu"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == QStringLiteral("ArtikelZiel(51)"); }));
        QCOMPARE(meldung(), text);
        QCOMPARE(u.schreiben().first().pfad, dienst ? "/api/v1/dienstleistungen/neu" : "/api/v1/technik/neu");
    }

    // Walks through the dependencies between kind, price mode and the two checkboxes. The steps
    // build on each other: the later visibility checks rely on the boxes ticked before them.
    void kombinationUndVerkauf()
    {
        FormularUmgebung u;
        ArtikelFormular *formular = u.oeffne(std::nullopt, false, QStringLiteral("sale"));
        QVERIFY(formular);
        QCOMPARE(finde<QLabel>(QStringLiteral("formular-titel"), u.fenster.get())->text(), "Neue Verkaufsware");
        QVERIFY(formular->zweispaltig());
        // A new article of this kind has two price modes to choose from. Changing the kind below
        // shortens that list to one.
        QCOMPARE(u.box(QStringLiteral("preisart-wahl"))->count(), 2);
        QVERIFY(u.gezeigt(QStringLiteral("stock_qty")));
        QVERIFY(!u.gezeigt(QStringLiteral("komb-gebaut")));
        // The depth of a category becomes that many dashes before its name: 0 gives "Licht", 1
        // gives "— Scheinwerfer", 2 gives "— — Moving Heads". The entry for no category comes
        // first.
        QCOMPARE(eintraege(u.box(QStringLiteral("category_id"))),
                 QStringList({"– ohne –", "Licht", "— Scheinwerfer", "— — Moving Heads"}));

        // A combination can be rented but not sold, so the preset "sale" is no longer a valid
        // choice and the form falls back to "day".
        waehle(u.box(QStringLiteral("kind")), QStringLiteral("Kombination"));
        QCOMPARE(formular->jetzt().preisart(), "day");
        QCOMPARE(eintraege(u.box(QStringLiteral("preisart-wahl"))), QStringList({"Vermietung – Tagespreis × Mietstaffel"}));
        QVERIFY(u.gezeigt(QStringLiteral("content_on_docs")));
        QVERIFY(!u.gezeigt(QStringLiteral("track_units")));
        // Counting single units is offered for a combination once it is marked as assembled; until
        // then the checkbox stays hidden. The stock field remains until units are counted.
        klicke(u.w(QStringLiteral("komb-gebaut")));
        QVERIFY(u.gezeigt(QStringLiteral("track_units")));
        QVERIFY(u.gezeigt(QStringLiteral("stock_qty")));
        // With units counted one by one a typed stock has no place, so the field for it
        // disappears.
        klicke(u.w(QStringLiteral("track_units")));
        QVERIFY(!u.gezeigt(QStringLiteral("stock_qty")));
        speichereBild(u.fenster.get(), QStringLiteral("artikelformular-kombination"));
        // Back to a bulk article: the flags stay as they were, the payload leaves them to the kind.
        waehle(u.box(QStringLiteral("kind")), QStringLiteral("Einzelgeräte"));
        QVERIFY(!u.gezeigt(QStringLiteral("stock_qty")));
        QVERIFY(formular->jetzt().haken(QStringLiteral("track_units")));
    }

    // Edits an article whose supplier and manufacturer are not among the options, on a server
    // without price modes, and uploads a picture with it. Saving must keep the unknown values and
    // leave out the fields the form does not show.
    void bearbeiten()
    {
        // The argument true removes price_mode from the list reply, which is what hides the
        // price-mode choice below and keeps the field out of the request.
        FormularUmgebung u(true);
        QTemporaryDir ordner;
        const QString bild = ordner.filePath(QStringLiteral("pult.png"));
        QFile datei(bild);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("PNG");
        datei.close();
        // The file chooser is a fake that takes its answers from this list, so the path has to be
        // in it before the button is clicked.
        u.waehler.antworten << QStringList{bild};
        // Supplier 99 is not one of 501 and 502, and Acme is not one of the three manufacturers in
        // the options. Category 211 is known and serves as the ordinary case.
        u.dient(artikelVoll(R"("name":"Pult","manufacturer":"Acme","supplier_id":99,"image":"pult.png","category_id":211)"));
        ArtikelFormular *formular = u.oeffne(7);
        QVERIFY(formular);
        QCOMPARE(formular->objectName(), "artikel-7");
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/technik/formular")).abfrage(), "lieferant=99");
        QCOMPARE(u.box(QStringLiteral("supplier_id"))->currentText(), "(gespeicherter Wert: 99)");
        QCOMPARE(u.box(QStringLiteral("hersteller-auswahl"))->currentText(), "Acme");
        QCOMPARE(u.box(QStringLiteral("category_id"))->currentText(), "— — Moving Heads");
        QVERIFY(!u.w(QStringLiteral("preisart-wahl")));
        QVERIFY(!u.w(QStringLiteral("cost_price")));
        QCOMPARE(finde<QLabel>(QStringLiteral("formular-titel"), u.fenster.get())->text(), "Artikel bearbeiten");
        speichereBild(u.fenster.get(), QStringLiteral("artikelformular-bearbeiten"));

        klicke(u.w(QStringLiteral("bild-waehlen")));
        // The chosen name appears on the button after the dialog has answered. Saving before that
        // could send the form without the picture.
        QVERIFY(warteBis([&] { return finde<Knopf>(QStringLiteral("bild-waehlen"), u.fenster.get())->text() == u"pult.png"; }));
        QCOMPARE(u.waehler.gefragt, QStringList({"Dateien|jpg,jpeg,png,webp"}));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == QStringLiteral("ArtikelZiel(50)"); }));
        const FakeServer::Anfrage a = u.schreiben().constFirst();
        QCOMPARE(a.pfad, "/api/v1/material/7/bearbeiten");
        // The key belongs to creating an article, where a repeated request would make a second
        // one; an edit goes out without it.
        QVERIFY(!a.hatHeader("Idempotency-Key"));
        QCOMPARE(a.teileNamens(QStringLiteral("image")).size(), 1);
        const QStringList felder = felderAus(a);
        // Opening and saving must not drop a value just because the options no longer list it: the
        // stored 99 and Acme are sent back unchanged.
        QVERIFY(felder.contains(QStringLiteral("supplier_id=99")));
        QVERIFY(felder.contains(QStringLiteral("manufacturer=Acme")));
        for (const QString &f : felder)
            QVERIFY2(!f.startsWith(QStringLiteral("price_mode")) && !f.startsWith(QStringLiteral("cost_price")), qPrintable(f));
    }

    // Blanks after the name do not count as a change. The form then skips the request, says so and
    // returns to article 7; the 50 of the default reply would show that something had been sent.
    void nichtsGeaendert()
    {
        FormularUmgebung u;
        u.dient(artikelVoll(R"("name":"Pult","price_mode":"day")"));
        QVERIFY(u.oeffne(7));
        u.tippe(QStringLiteral("name"), QStringLiteral("Pult  "));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == QStringLiteral("ArtikelZiel(7)"); }));
        QCOMPARE(meldung(), "Keine Änderungen.");
        QVERIFY(u.schreiben().isEmpty());
    }

    // Input errors are caught in the form, in one pass: the missing name and the bad weight are
    // listed together. After a correction the list is built anew, so the name error is gone while
    // "-1" brings the same weight message as "1,2,3".
    void pruefungVorDemSenden()
    {
        FormularUmgebung u;
        QVERIFY(u.oeffne(std::nullopt));
        u.tippe(QStringLiteral("weight_kg"), QStringLiteral("1,2,3"));
        u.speichern();
        QCOMPARE(u.fehler(), QStringList({"Bitte einen Artikelnamen angeben.",
                                          "«Gewicht (kg)»: bitte als Zahl mit Komma eingeben, z. B. 5,5."}));
        u.tippe(QStringLiteral("name"), QStringLiteral("Pult"));
        u.tippe(QStringLiteral("weight_kg"), QStringLiteral("-1"));
        u.speichern();
        QCOMPARE(u.fehler(), QStringList({"«Gewicht (kg)»: bitte als Zahl mit Komma eingeben, z. B. 5,5."}));
        // A request sent by mistake would take a moment to reach the log, so the test waits
        // briefly before it calls the log empty.
        SeitenUmgebung::ruhe(50);
        QVERIFY(u.schreiben().isEmpty());
    }

    void serverLehntAb_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("kasten");
        QTest::addColumn<bool>("leiste"); // a snack bar instead of the error box
        QTest::newRow("Prüfung") << 422 << QStringList({"Name schon vergeben.", "Preis zu hoch."}) << false;
        QTest::newRow("Serverfehler") << 500 << QStringList() << true;
    }
    // A refused save keeps the user in the form with the typed text and a working button. The 422
    // fills the error box with the server's sentences, while the 500 leaves the box empty and
    // reports in the snack bar.
    void serverLehntAb()
    {
        QFETCH(int, status);
        QFETCH(QStringList, kasten);
        QFETCH(bool, leiste);
        FormularUmgebung u;
        u.antwort = status == 422 ? Antwort::fehler(422, QStringLiteral("validation"), kasten)
                                  : Antwort::fehler(500, QStringLiteral("server"));
        u.dient(artikelVoll(R"("name":"Pult")"));
        ArtikelFormular *formular = u.oeffne(7);
        QVERIFY(formular);
        u.tippe(QStringLiteral("name"), QStringLiteral("Pult XL"));
        u.speichern();
        // Both conditions are needed: speichert() on its own can be false before the save has
        // begun, and a logged request on its own does not mean that the form has handled the
        // reply.
        QVERIFY(warteBis([&] { return !formular->speichert() && !u.schreiben().isEmpty(); }));
        QCOMPARE(u.fehler(), kasten);
        QCOMPARE(!meldung().isEmpty(), leiste);
        QVERIFY(finde<Knopf>(QStringLiteral("formular-speichern"), u.fenster.get())->isEnabled());
        QCOMPARE(finde<Feld>(QStringLiteral("name"), u.fenster.get())->text(), "Pult XL");
        QCOMPARE(u.ziel(), QStringLiteral("ArtikelFormZiel(7, Artikel, –)"));
    }

    // One key per new article: after a 502 the next press sends the same key, a refusal frees it;
    // an answer without a readable article counts as created: the catalogue is read again and
    // the form leaves for the list, so that no second press can create it twice.
    void einSchluesselJeNeuemArtikel()
    {
        // Three presses with three outcomes. The 502 leaves open whether the article was created,
        // so the second press repeats the first key; the 422 is a clear refusal, so the third
        // press gets a new one. The keys run A, A, B.
        FormularUmgebung u;
        u.antwort = Antwort::daten("<html>Bad Gateway</html>", "text/html", 502);
        QVERIFY(u.oeffne(std::nullopt));
        u.tippe(QStringLiteral("name"), QStringLiteral("Pult"));
        u.speichern();
        QVERIFY(warteBis([&] { return meldung().startsWith(QStringLiteral("Der Server oder ein Proxy davor")); }));
        u.antwort = Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Gibt es schon.")});
        SeitenUmgebung::ruhe(50);
        u.speichern();
        QVERIFY(warteBis([&] { return u.fehler() == QStringList{QStringLiteral("Gibt es schon.")}; }));
        // Success without an id: there is no article page to go to, and staying in the form would
        // invite another press. The target checked below is therefore the material list.
        u.antwort = Antwort::json(R"({"artikel":{"name":"ohne Id"}})");
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::material}); }));
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, QStringLiteral("/api/v1/technik/neu"));
        QCOMPARE(schluessel.size(), 3);
        QCOMPARE(schluessel.at(1), schluessel.at(0));
        QVERIFY(schluessel.at(2) != schluessel.at(1));
    }

    // Opens the screen by hand instead of through oeffne(), which would wait its full five seconds
    // for a form that does not come. An article without an id counts as a failed load, with a
    // button to try again.
    void artikelOhneId()
    {
        FormularUmgebung u;
        u.dient(R"({"artikel":{"name":"kaputt"},"rechte":{"bearbeiten":1}})");
        u.nav().zeigeArtikelFormular(7);
        u.zeige(new ArtikelFormularScreen(7, false, std::nullopt, nullptr, u.container));
        QVERIFY(warteBis([&] { return u.w(QStringLiteral("erneut-versuchen")) != nullptr; }));
        QCOMPARE(finde<QLabel>(QStringLiteral("ladefehler"), u.fenster.get())->text(), "Der Artikel konnte nicht geladen werden.");
    }

    // Leaving through the breadcrumb asks only if there is something to lose. The test leaves
    // three times: with blanks typed, with real text, and after saving.
    void verlassenFragtErst()
    {
        FormularUmgebung u;
        u.dient(artikelVoll(R"("name":"Pult")"));
        QVERIFY(u.oeffne(7));
        // Blanks at the end are no change.
        u.tippe(QStringLiteral("sku"), QStringLiteral("   "));
        klicke(u.w(QStringLiteral("brotkrumen-bereich")));
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::material}); }));
        QVERIFY(!finde<QDialog>(QStringLiteral("frage")));

        // Sets the target again but goes on with the same screen, which is still in the window.
        // The text typed next is a real change, so the click that follows has to open the
        // question.
        u.nav().zeigeArtikelFormular(7);
        u.tippe(QStringLiteral("short_desc"), QStringLiteral("Kabel fehlt"));
        klicke(u.w(QStringLiteral("brotkrumen-bereich")));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), frage)->text(), "Änderungen verwerfen?");
        klicke(finde(QStringLiteral("frage-abbrechen"), frage));
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("frage")); }));
        // Cancelling must undo nothing and go nowhere: the target is still the form and the typed
        // text is still in its field.
        QCOMPARE(u.ziel(), QStringLiteral("ArtikelFormZiel(7, Artikel, –)"));
        QCOMPARE(finde<Feld>(QStringLiteral("short_desc"), u.fenster.get())->text(), "Kabel fehlt");

        // After a save nothing asks.
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == QStringLiteral("ArtikelZiel(50)"); }));
        klicke(u.w(QStringLiteral("brotkrumen-bereich")));
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::material}); }));
        QVERIFY(!finde<QDialog>(QStringLiteral("frage")));
    }

    // The server decides between two outcomes of the same request. An article that is merely
    // retired still exists, so its page is shown; a deleted one has no page left, so the list is.
    void loeschen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("stillgelegt") << QByteArray(R"({"stillgelegt":1,"meldung":"Im Einsatz – stillgelegt."})")
                                     << "ArtikelZiel(7)";
        QTest::newRow("gelöscht") << QByteArray(R"({"geloescht":1,"meldung":"Gelöscht."})")
                                  << zielText(BereichZiel{Bereich::material});
    }
    void loeschen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, ziel);
        FormularUmgebung u;
        u.antwort = Antwort::json(antwort);
        u.dient(artikelVoll(R"("name":"Pult")"));
        QVERIFY(u.oeffne(7));
        // The article has no picture, so there is nothing to remove and the button for it stays
        // hidden.
        QVERIFY(!u.gezeigt(QStringLiteral("bild-entfernen")));
        klicke(u.w(QStringLiteral("artikel-loeschen")));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains(
            QStringLiteral("Artikel wirklich löschen? Wird er in Projekten verwendet, wird er stattdessen stillgelegt.")));
        ArtikelUmgebung::beantworte(true);
        QVERIFY(warteBis([&] { return u.ziel() == ziel; }));
        QCOMPARE(u.schreiben().constFirst().pfad, "/api/v1/material/7/loeschen");
        QCOMPARE(meldung(), QString::fromUtf8(JsonWert::ausJson(antwort)["meldung"].toText().toUtf8()));
    }

    // Removing the picture is a request of its own and reloads the article while the form stays
    // open. Text typed before it and not yet saved has to survive that reload.
    void bildEntfernen()
    {
        FormularUmgebung u;
        u.antwort = Antwort::json(artikelVoll(R"("name":"Pult")", R"(,"meldung":"Bild entfernt.")"));
        // The last argument holds the rights: with "loeschen" at 0 the delete button is hidden,
        // while the picture can still be removed with the right to edit.
        u.dient(artikelVoll(R"("name":"Pult","image":"pult.png")", {}, R"({"bearbeiten":1,"loeschen":0})"));
        QVERIFY(u.oeffne(7));
        QVERIFY(!u.gezeigt(QStringLiteral("artikel-loeschen")));
        u.tippe(QStringLiteral("short_desc"), QStringLiteral("bleibt"));
        // The server's article has to lose its picture before the click, because the form reads
        // the article again afterwards; with the old reply the button would come back and the wait
        // below would run out.
        u.dient(artikelVoll(R"("name":"Pult")", {}, R"({"bearbeiten":1,"loeschen":0})"));
        klicke(u.w(QStringLiteral("bild-entfernen")));
        ArtikelUmgebung::beantworte(true);
        QVERIFY(warteBis([&] { return !u.gezeigt(QStringLiteral("bild-entfernen")); }));
        QCOMPARE(u.schreiben().constFirst().pfad, "/api/v1/material/7/bild-loeschen");
        QCOMPARE(meldung(), "Bild entfernt.");
        QCOMPARE(finde<Feld>(QStringLiteral("short_desc"), u.fenster.get())->text(), "bleibt");
        QCOMPARE(u.ziel(), QStringLiteral("ArtikelFormZiel(7, Artikel, –)"));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the generated .moc has to be included here,
// after the class is complete.
QUORVEL_TEST(ArtikelFormularTest)
#include "test_artikel_formular.moc"
