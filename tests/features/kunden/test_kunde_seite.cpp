/*
 * Drives the page of customer 5 against a fake server and checks both what it shows and what it
 * sends. KundeSeitenTest supplies the window, the login and lookups by object name. Each test
 * registers its routes first, because oeffne() logs in, shows the page and waits for the master
 * data card, and only then clicks or types. Results are read from the texts on screen, the message
 * bar, the navigation state and the requests the fake server recorded. Each test function builds
 * its own environment, so request counts start afresh.
 */
#include "kundentest.h"

#include "core/api/einmalig.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zweispalten.h"
#include "features/kunden/presentation/ansprechpartner_karte.h"
#include "features/kunden/presentation/kunde_screen.h"
#include "features/kunden/presentation/kunden_providers.h"
#include "navigation/navigationcontroller.h"
#include "support/einmalroute.h"
#include "support/frage.h"
#include "support/jsontest.h"
#include "support/schreibregel.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Read of the whole customer. Tests take a request count of 2 on this path as proof that the page
// has read again after opening.
const QString detailPfad = QStringLiteral("/api/v1/kunden/5");
// New contacts are posted here; a count of 0 shows that the page stopped the input itself.
const QString kontaktPfad = QStringLiteral("/api/v1/kunden/5/kontakt");

// Default user of oeffne(), with view and edit rights. Tests about missing rights pass their own
// JSON instead.
const QByteArray seitenNutzer =
    R"({"id":1,"role":"buero","rechte":["customers.view","customers.edit","projects.view","projects.edit"]})";

// Customer 5 without "is_active" and without a discount, with notes of blanks; two contacts (the
// second one's landline only blanks) and `projekte`.
QByteArray kundeFuenf(const char *projekte = "[]", const char *notizen = "   ")
{
    // `notizen` and `projekte` are pasted in as they are, without escaping. `projekte` therefore
    // has to be a complete array, and a line break in the notes is written "\\n" in C++ so that
    // the JSON carries the escape \n. The joined temporary lives until the end of the full
    // expression, which keeps constData() valid during the call.
    return ausHochkomma((QByteArray(
        "{'kunde':{'id':5,'company':'Nordlicht GmbH','number':'K-10005','street':'Kai 1','zip':'24103','city':'Kiel',"
        "'country':'Deutschland','email':'info@nordlicht.example','phone':'0431 123','notes':'") + notizen + "'},"
        "'kontakte':[{'id':9,'first_name':'Mats','last_name':'Hansen','position':'Produktion','email':'mats@nordlicht.example',"
        "'phone':'040 3698-12','mobile':'0170 1234567','is_primary':1},"
        "{'id':10,'last_name':'Lund','phone':'   '}],"
        "'projekte':" + projekte + "}").constData());
}

// Lookups start at the window, so tests need no pointer to the page. karte() finds any widget by
// its object name, buttons and rows as well as cards, and a null result is a finding in itself:
// QVERIFY(!u.karte(...)) asserts absence.
struct KundeSeitenTest : SeitenUmgebung
{
    // Returns nullptr when the login fails or the card does not appear in time. Callers wrap the
    // call in QVERIFY, which leaves the test before any lookup result is dereferenced. The wait is
    // needed because the customer arrives only after the page is already showing.
    KundeScreen *oeffne(const QByteArray &rechte = seitenNutzer, QSize groesse = {1100, 760})
    {
        if (!meldeAn(rechte))
            return nullptr;
        auto *seite = zeige(new KundeScreen(5, nullptr, container), groesse);
        if (!warteBis([this] { return finde(QStringLiteral("karte-stammdaten"), fenster.get()) != nullptr; }))
            return nullptr;
        return seite;
    }

    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }
    QWidget *karte(const char *schluessel) { return finde(QString::fromLatin1(schluessel), fenster.get()); }
    // The object name sits on the inner input, not on the Feld around it, so a lookup by name
    // would not yield the Feld. The loop goes from each Feld to its input and compares there.
    // tippeIn() uses the result directly, so its key has to name a field on the page.
    Feld *feld(const char *schluessel)
    {
        for (Feld *f : fenster->findChildren<Feld *>()) {
            if (f->eingabe()->objectName() == QLatin1String(schluessel))
                return f;
        }
        return nullptr;
    }
    void tippeIn(const char *schluessel, const QString &text) { tippe(feld(schluessel)->eingabe(), text); }
    QString ziel() { return zielText(container.read(navigationProvider).aktuell); }
};

} // namespace

class KundeSeiteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The gaps in the fixture matter here: the missing discount has to show as "0,00 %", and a
    // dash has to appear among the master data. The loops check only that a text is present, not
    // its order or which label it belongs to.
    void kopfKartenUndStammdaten()
    {
        KundeSeitenTest u;
        u.server.route("GET", detailPfad, Antwort::json(kundeFuenf()));
        QVERIFY(u.oeffne());
        QCOMPARE(finde<QLabel>(QStringLiteral("kunde-titel"), u.fenster.get())->text(), "Nordlicht GmbH");
        QVERIFY(u.karte("kunde-stillgelegt")); // no "is_active": not active
        QVERIFY(u.karte("kunde-bearbeiten"));
        QVERIFY(u.karte("kunde-neues-projekt"));

        const QStringList stamm = gezeigteTexte(u.karte("karte-stammdaten"));
        // QVERIFY2 prints the text that is missing; a plain QVERIFY would not say which pass of
        // the loop failed.
        for (const char *text : {"Kundennummer", "K-10005", "Kai 1\n24103 Kiel\nDeutschland", "info@nordlicht.example",
                                 "Standardrabatt", "0,00 %", "Zahlung", "–"})
            QVERIFY2(stamm.contains(QString::fromUtf8(text)), text);
        QVERIFY(!stamm.contains(QStringLiteral("Rechnungen")));
        QVERIFY(!u.karte("kunde-notizen")); // notes of blanks

        const QStringList kontakte = gezeigteTexte(u.karte("karte-ansprechpartner"));
        for (const char *text : {"Mats Hansen", "Haupt", "Produktion", "mats@nordlicht.example", "Festnetz", "040 3698-12",
                                 "Mobil", "0170 1234567", "Lund"})
            QVERIFY2(kontakte.contains(QString::fromUtf8(text)), text);
        // Searched inside the second contact's own widget, because the card as a whole does
        // contain "Festnetz" for Mats Hansen.
        QVERIFY(!gezeigteTexte(u.karte("kontakt-10")).contains(QStringLiteral("Festnetz"))); // only blanks
        // The default `projekte` is an empty array, so the card has to end with the text for the
        // empty case.
        QCOMPARE(gezeigteTexte(u.karte("karte-projekte")).last(), "Noch keine Projekte für diesen Kunden.");
        speichereBild(u.fenster.get(), QStringLiteral("kunde-seite"));
    }

    void notizenUndProjekte()
    {
        KundeSeitenTest u;
        u.server.route("GET", detailPfad,
                       Antwort::json(kundeFuenf("[{'id':12,'number':'P-2026-014','name':'Frühjahrsgala','status':'bestaetigt',"
                                                "'reserve_start':'2026-03-18','reserve_end':'2026-03-22'},"
                                                "{'id':13,'number':'P-2026-015','name':'Ohne Zeitraum','status':'konzept'}]",
                                                "Zahlt spät.\\nNur per Mail.")));
        QVERIFY(u.oeffne());
        QVERIFY(u.karte("kunde-notizen"));
        QCOMPARE(finde<QLabel>(QStringLiteral("kunde-notizen"), u.fenster.get())->text(), "Zahlt spät.\nNur per Mail.");
        auto *zeile = finde<TabellenZeile>(QStringLiteral("kunden-projekt-12"), u.fenster.get());
        // Comparing the whole list fixes the order of the cells and rules out extra ones. The
        // period runs from 2026-03-18 to 2026-03-22; both days share month and year, so these are
        // written once: "18.–22.03.2026".
        QCOMPARE(gezeigteTexte(zeile), (QStringList{"P-2026-014", "Frühjahrsgala", "18.–22.03.2026", "Bestätigt"}));
        // The second project has no reserve dates and still has to get its row.
        QVERIFY(u.karte("kunden-projekt-13"));
    }

    // A row opens its project in a tab, or, when the detail fails, the plain project page.
    void projektOeffnen_data()
    {
        QTest::addColumn<bool>("gefunden");
        QTest::newRow("mit Reiter") << true;
        QTest::newRow("404") << false;
    }
    void projektOeffnen()
    {
        QFETCH(bool, gefunden);
        KundeSeitenTest u;
        u.server.route("GET", detailPfad, Antwort::json(kundeFuenf("[{'id':12,'number':'P-2026-014','name':'Gala','status':'konzept'}]")));
        if (gefunden)
            u.server.route("GET", "/api/v1/projekte/12",
                           Antwort::json(ausHochkomma("{'projekt':{'id':12,'number':'P-2026-014','name':'Gala'}}")));
        else
            u.server.route("GET", "/api/v1/projekte/12", Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(u.oeffne());
        klicke(u.karte("kunden-projekt-12"));
        // Only the start of the target's text is compared here. The two cases are told apart below
        // by the number of open entries: 1 when the project was read, 0 after the 404.
        QVERIFY(warteBis([&] { return u.ziel().startsWith(QStringLiteral("ProjektZiel")); }));
        const NavigationsStand stand = u.container.read(navigationProvider);
        QCOMPARE(stand.offene.size(), gefunden ? 1 : 0);
    }

    void ohneBearbeitenRecht()
    {
        KundeSeitenTest u;
        u.server.route("GET", detailPfad, Antwort::json(kundeFuenf()));
        QVERIFY(u.oeffne(R"({"id":1,"role":"lager","rechte":["customers.view"]})"));
        QVERIFY(!u.karte("kunde-bearbeiten"));
        QVERIFY(!u.karte("kunde-neues-projekt"));
        QVERIFY(!u.karte("kontakt-weg-9"));
        QVERIFY(!u.karte("kontakt-hinzufuegen"));
        // Unlike the buttons above, the input field is found even without the edit right, so the
        // check is for visibility and not for absence.
        QVERIFY(!u.feld("kontakt-nachname")->isVisible());
    }

    // The limit applies to the width of the columns, not of the window, so the test measures the
    // difference once and adds it to each target width. If the window were 1100 and the columns
    // 1060 wide, `rand` would be 40, and the window would be set to 940 and then 939.
    void zweiSpaltenAb900()
    {
        KundeSeitenTest u;
        u.server.route("GET", detailPfad, Antwort::json(kundeFuenf()));
        QVERIFY(u.oeffne());
        auto *spalten = finde<ZweiSpalten>(QStringLiteral("kunde-spalten"), u.fenster.get());
        const int rand = u.fenster->width() - spalten->width();
        for (const int breite : {900, 899}) {
            u.fenster->resize(breite + rand, 760);
            QVERIFY(warteBis([&] { return spalten->width() == breite; }, 2000));
            // Lets the event loop run a little longer, so that the arrangement inside the columns
            // can settle after their own width has been reached.
            QTest::qWait(20);
            const bool neben = breite >= 900;
            QCOMPARE(spalten->nebeneinander(), neben);
            // Side by side, the right column is 400 wide; stacked, it takes the full width of the
            // columns.
            QCOMPARE(spalten->rechts()->width(), neben ? 400 : spalten->width());
            if (!neben)
                speichereBild(u.fenster.get(), QStringLiteral("kunde-seite-schmal"));
        }
    }
};

class AnsprechpartnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A last name of blanks counts as missing, even with a first name given. The message comes
    // without any request having been sent.
    void ohneNachnamenNichts()
    {
        KundeSeitenTest u;
        u.server.route("GET", detailPfad, Antwort::json(kundeFuenf()));
        QVERIFY(u.oeffne());
        u.tippeIn("kontakt-vorname", QStringLiteral("Ida"));
        u.tippeIn("kontakt-nachname", QStringLiteral("   "));
        klicke(u.karte("kontakt-hinzufuegen"));
        QVERIFY(warteBis([&] { return !u.meldung().isEmpty(); }));
        QCOMPARE(u.meldung(), "Bitte mindestens einen Nachnamen angeben.");
        QCOMPARE(u.anfragenAn(kontaktPfad), 0);
    }

    void hinzufuegen()
    {
        KundeSeitenTest u;
        u.server.route("GET", detailPfad, Antwort::json(kundeFuenf()));
        // The delay of 300 ms keeps the first request under way long enough to see the button
        // disabled and to click it a second time.
        u.server.route("POST", kontaktPfad, Antwort::json(kundeFuenf()).verzoegert(300));
        QVERIFY(u.oeffne());
        u.tippeIn("kontakt-vorname", QStringLiteral(" Ida "));
        u.tippeIn("kontakt-nachname", QStringLiteral("Brandt "));
        u.tippeIn("kontakt-festnetz", QStringLiteral("0431 55"));
        klicke(u.karte("kontakt-haupt-haken"));
        auto *knopf = finde<Knopf>(QStringLiteral("kontakt-hinzufuegen"), u.fenster.get());
        klicke(knopf);
        QVERIFY(warteBis([&] { return !knopf->isEnabled(); }));
        klicke(knopf); // disabled while the first one runs
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Ansprechpartner hinzugefügt."); }));
        const QList<FakeServer::Anfrage> gesendet = u.anfragenNach(kontaktPfad);
        QCOMPARE(gesendet.size(), 1);
        // Names are sent trimmed, " Ida " as "Ida" and "Brandt " as "Brandt". Fields left empty go
        // out as empty strings instead of being dropped, and the ticked box is sent as the string
        // "1".
        QCOMPARE(JsonWert::ausJson(gesendet.first().body),
                 hochkommaJson("{'first_name':'Ida','last_name':'Brandt','position':'','email':'','phone':'0431 55',"
                               "'mobile':'','is_primary':'1'}"));
        // Success empties the form, including the tick, and frees the button for the next contact.
        QVERIFY(u.feld("kontakt-vorname")->text().isEmpty());
        QVERIFY(u.feld("kontakt-festnetz")->text().isEmpty());
        QVERIFY(!finde<Haken>(QStringLiteral("kontakt-haupt-haken"), u.fenster.get())->an());
        QVERIFY(knopf->isEnabled());
        QVERIFY(warteBis([&] { return u.anfragenAn(detailPfad) == 2; })); // the page reads again
    }

    // A refusal keeps the input; a reload meanwhile keeps it too.
    void fehlerBehaeltEingabe()
    {
        KundeSeitenTest u;
        u.server.route("GET", detailPfad, Antwort::json(kundeFuenf()));
        u.server.route("POST", kontaktPfad, Antwort::fehler(500, QStringLiteral("server_error"), {QStringLiteral("Kaputt.")}));
        QVERIFY(u.oeffne());
        u.tippeIn("kontakt-nachname", QStringLiteral("Brandt"));
        // Forces a second read while text stands in the form. The wait for the second request
        // makes sure that the reload has really begun before the field is compared.
        u.container.invalidate(kundeDetailProvider(5));
        QVERIFY(warteBis([&] { return u.anfragenAn(detailPfad) == 2; }));
        QCOMPARE(u.feld("kontakt-nachname")->text(), "Brandt");
        klicke(u.karte("kontakt-hinzufuegen"));
        QVERIFY(warteBis([&] { return !u.meldung().isEmpty(); }));
        // The text from the server's error answer is shown as it came. Input and button stay
        // usable, so the user can try again without typing anew.
        QCOMPARE(u.meldung(), "Kaputt.");
        QCOMPARE(u.feld("kontakt-nachname")->text(), "Brandt");
        QVERIFY(finde<Knopf>(QStringLiteral("kontakt-hinzufuegen"), u.fenster.get())->isEnabled());
    }

    void entfernen_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::addColumn<bool>("unlesbar");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("entfernt") << true << false << QStringLiteral("Ansprechpartner entfernt.");
        // The empty message is only a filler, since the cancelled case never compares it.
        QTest::newRow("abgebrochen") << false << false << QString();
        // Removed, but the answer is a proxy's page: it counts as removed, the customer is read again.
        QTest::newRow("Antwort unlesbar") << true << true << einmalig::erledigtOhneAntwort();
    }
    void entfernen()
    {
        QFETCH(bool, ja);
        QFETCH(bool, unlesbar);
        QFETCH(QString, meldung);
        KundeSeitenTest u;
        u.server.route("GET", detailPfad, Antwort::json(kundeFuenf()));
        u.server.route("POST", "/api/v1/kunden/5/kontakt/9/weg",
                       unlesbar ? Antwort::daten("<html>Portal</html>", "text/html") : Antwort::json(kundeFuenf()));
        QVERIFY(u.oeffne());
        klicke(u.karte("kontakt-weg-9"));
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        // frage() gives title and text of the open question in one string, parted by "|". The name
        // in it shows that the question is about contact 9.
        QCOMPARE(frage(), "Ansprechpartner entfernen?|Mats Hansen");
        QCOMPARE(finde<Knopf>(QStringLiteral("frage-bestaetigen"), findeDialog(QStringLiteral("frage")))->text(), "Entfernen");
        antworte(ja);
        if (ja) {
            QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
            // The second read is expected after the readable answer and the unreadable one alike,
            // so the list is brought up to date in both cases.
            QVERIFY(warteBis([&] { return u.anfragenAn(detailPfad) == 2; }));
        } else {
            // After a cancel there is no event to wait for. The pause gives a wrongly sent request
            // time to arrive before the count is checked against 0.
            SeitenUmgebung::ruhe(100);
        }
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/kunden/5/kontakt/9/weg")), ja ? 1 : 0);
    }

    // The one rule of writes: a contact person the user adds is stored once, whatever happens on
    // the way; an answer that cannot be read counts as added.
    void schreibregel_data() { schreibregel::tabelle(); }
    // The checks themselves are in schreibregel::pruefe, run once per row of the shared table.
    // This test only hands over the form as callbacks: how to submit, how to alter the input, when
    // the button is ready and what the message says.
    void schreibregel()
    {
        KundeSeitenTest u;
        u.server.route("GET", detailPfad, Antwort::json(kundeFuenf()));
        EinmalRoute route(u.server, "POST", kontaktPfad, Antwort::json(kundeFuenf()));
        QVERIFY(u.oeffne());
        auto *knopf = finde<Knopf>(QStringLiteral("kontakt-hinzufuegen"), u.fenster.get());
        schreibregel::pruefe({.route = route,
                              .server = u.server,
                              .zugang = u.sitzung.zugang,
                              .uhr = u.uhr,
                              .druecke =
                                  [&] {
                                      // The name is typed only into an empty field. After a
                                      // success the form has been cleared and needs a new name;
                                      // after a failure the input was kept and is submitted again
                                      // unchanged.
                                      if (u.feld("kontakt-nachname")->text().isEmpty())
                                          u.tippeIn("kontakt-nachname", QStringLiteral("Brandt"));
                                      klicke(knopf);
                                  },
                              .aendere = [&] { u.tippeIn("kontakt-vorname", QStringLiteral("Ida")); },
                              .bereit = [&] { return knopf->isEnabled(); },
                              .meldung = [&] { return u.meldung(); }});
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the moc output has to be included at the end of
// this same file, after their definitions.
QUORVEL_TEST(KundeSeiteTest)
QUORVEL_TEST(AnsprechpartnerTest)

#include "test_kunde_seite.moc"
