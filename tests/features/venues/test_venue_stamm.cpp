/*
 * Tests the controller behind the venue form and the place-search block that fills it. The
 * controller tests set fields directly and read back error sentences, the JSON payload and a mark
 * used to detect changes. The block tests place a VenueSucheBlock over such a controller in a
 * window with a fake server and an adjustable clock, which init() builds anew for each test. There
 * a search runs from the click through the request to the hit rows; choosing a hit opens a
 * question, and its answer writes into the controller's fields.
 */
#include "venuetest.h"

#include "core/storage/storage_providers.h"
#include "core/ui/feld.h"
#include "features/venues/presentation/venue_marke.h"
#include "features/venues/presentation/venue_providers.h"
#include "features/venues/presentation/venue_stamm_steuerung.h"
#include "features/venues/presentation/venue_suche_block.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/widgets.h"
#include "support/zugang.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The expected sentences, word for word. pruefe() returns them in the order latitude, longitude,
// pair, and the lists in the table below depend on that order.
const QString breiteFalsch = QStringLiteral("Die Breite ist keine Zahl zwischen -90 und 90 (Beispiel: 53,5436).");
const QString laengeFalsch = QStringLiteral("Die Länge ist keine Zahl zwischen -180 und 180 (Beispiel: 9,9937).");
const QString paarFehlt = QStringLiteral("Breite und Länge gehören zusammen: beide eintragen oder beide leer lassen.");

} // namespace

class VenueStammSteuerungTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Numbers from the JSON turn into text with a decimal comma and at least one decimal place:
    // 53.5436 becomes "53,5436" and the integer 9 becomes "9,0". A geo_auto of 0 reads as false,
    // while a controller without a venue starts with it on.
    void ausVenue()
    {
        const Venue v = Venue::fromJson(hochkommaJson("{'id':1,'name':'Halle','country':'AT','lat':53.5436,'lng':9,'geo_auto':0}"));
        VenueStammSteuerung s(v);
        QCOMPARE(s.name()->text(), "Halle");
        QCOMPARE(s.lat()->text(), "53,5436");
        QCOMPARE(s.lng()->text(), "9,0");
        QCOMPARE(s.country(), "AT");
        QVERIFY(!s.geoAuto());
        // Matches the seven text fields used in these tests: name, street, zip, city, phone, lat
        // and lng. The country is a plain value set through setzeCountry().
        QCOMPARE(s.felder().size(), 7);
        VenueStammSteuerung leer;
        QVERIFY(leer.geoAuto());
        // While geoAuto is on, the payload leaves out lat and lng altogether instead of sending
        // them empty.
        QCOMPARE(leer.nutzlast().alsJson(),
                 R"({"name":"","street":"","zip":"","city":"","country":"","phone":"","geo_auto":true})");
    }

    void koordinaten_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QStringList>("saetze");
        // Comma and point both count as decimal separator, even mixed within one pair.
        QTest::newRow("Komma") << "53,5436" << "9.9937" << QStringList{};
        // The limits themselves are still valid.
        QTest::newRow("Grenzen") << "-90" << "180" << QStringList{};
        // Blanks are dropped inside the number too: " 53, 5436 " reads as 53,5436 and "9,99 37" as
        // 9,9937.
        QTest::newRow("Blanks innen") << " 53, 5436 " << "9,99 37" << QStringList{};
        QTest::newRow("Plus") << "+53" << "9" << QStringList{breiteFalsch};
        QTest::newRow("Exponent") << "1e5" << "9" << QStringList{breiteFalsch};
        QTest::newRow("Komma ohne Ziffer") << "53," << "9" << QStringList{breiteFalsch};
        QTest::newRow("vier Stellen") << "1234" << "9" << QStringList{breiteFalsch};
        // The value lies well within the range, so it is the nine decimal places alone that get it
        // refused.
        QTest::newRow("neun Nachkommastellen") << "53,123456789" << "9" << QStringList{breiteFalsch};
        // Over the limit by 0,00000001 and 0,0000001. A comparison that rounds to fewer places
        // first would let these through.
        QTest::newRow("knapp darüber") << "90,00000001" << "-180,0000001" << QStringList{breiteFalsch, laengeFalsch};
        // A longitude of blanks only counts as empty, so the latitude stands alone.
        QTest::newRow("nur Breite") << "53" << " " << QStringList{paarFehlt};
        // The two checks are independent: an unreadable latitude still counts as filled in, so the
        // missing partner is reported as well.
        QTest::newRow("falsch und allein") << "x" << "" << QStringList{breiteFalsch, paarFehlt};
        QTest::newRow("beide leer") << "" << "" << QStringList{};
    }
    void koordinaten()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lng);
        QFETCH(QStringList, saetze);
        VenueStammSteuerung s;
        // Without a name pruefe() would add its own sentence and the comparisons with the table
        // would fail.
        s.name()->setzeText(QStringLiteral("Halle"));
        s.lat()->setzeText(lat);
        s.lng()->setzeText(lng);
        // geoAuto is still on here, so even the faulty rows pass: typed coordinates are checked
        // only once it is off.
        QCOMPARE(s.pruefe(), QStringList{});
        s.setzeGeoAuto(false);
        QCOMPARE(s.pruefe(), saetze);
        // With false as argument the coordinates are left out of the check although geoAuto is
        // off.
        QCOMPARE(s.pruefe(false), QStringList{});
    }

    void laengen()
    {
        VenueStammSteuerung s;
        QCOMPARE(s.pruefe(), QStringList{"Bitte den Namen angeben."});
        // Blanks at the end do not count: 192 characters are typed, 190 remain, and that is
        // exactly the limit.
        s.name()->setzeText(QString(190, u'x') + QStringLiteral("  "));
        QCOMPARE(s.pruefe(), QStringList{});
        // From here on each field is one character over its limit (191, 191, 11, 121 and 61), so a
        // limit that is off by one shows up. The sentences come in the order of the form.
        s.name()->setzeText(QString(191, u'x'));
        s.street()->setzeText(QString(191, u's'));
        s.zip()->setzeText(QString(11, u'1'));
        s.city()->setzeText(QString(121, u'c'));
        s.phone()->setzeText(QString(61, u'0'));
        QCOMPARE(s.pruefe(), (QStringList{"Der Name ist zu lang (höchstens 190 Zeichen).",
                                          "Die Straße ist zu lang (höchstens 190 Zeichen).",
                                          "Die Postleitzahl ist zu lang (höchstens 10 Zeichen).",
                                          "Der Ort ist zu lang (höchstens 120 Zeichen).",
                                          "Das Telefon ist zu lang (höchstens 60 Zeichen)."}));
        // UTF-16 code units: an emoji counts twice.
        s.name()->setzeText(QString(189, u'x') + QStringLiteral("😀"));
        // 189 plus 2 makes 191, one too many. Only the first sentence is compared, because the
        // other fields are still too long from the step before.
        QCOMPARE(s.pruefe().first(), "Der Name ist zu lang (höchstens 190 Zeichen).");
    }

    void merkzeichen()
    {
        VenueStammSteuerung s(Venue::fromJson(hochkommaJson("{'id':1,'name':'Halle','lat':53.5,'lng':9.9}")));
        // The reference for the comparisons below. The mark depends on the content that would be
        // sent and not on the history: a blank after the name leaves it equal, switching geoAuto
        // off changes it, and switching it back on restores it.
        const QByteArray vorher = s.merkzeichen();
        int aenderungen = 0;
        connect(&s, &VenueStammSteuerung::aenderungen, [&] { ++aenderungen; });
        s.name()->setzeText(QStringLiteral("Halle "));
        QCOMPARE(s.merkzeichen(), vorher);
        s.setzeGeoAuto(false);
        QVERIFY(s.merkzeichen() != vorher);
        s.setzeGeoAuto(true);
        QCOMPARE(s.merkzeichen(), vorher);
        QCOMPARE(aenderungen, 1);

        s.setzeGeoAuto(false);
        // With geoAuto off both coordinates go into the payload as text. The blanks are removed,
        // the comma stays, and an emptied field is sent as "" rather than left out.
        s.lat()->setzeText(QStringLiteral(" 53, 5436 "));
        s.lng()->setzeText(QString());
        QCOMPARE(s.nutzlast().alsJson(), R"({"name":"Halle","street":"","zip":"","city":"","country":"","phone":"","geo_auto":false,"lat":"53,5436","lng":""})");
    }

    void uebernimm()
    {
        VenueStammSteuerung s;
        s.name()->setzeText(QStringLiteral("Oper"));
        s.setzeCountry(QStringLiteral("DE"));
        // Only half a position. Although the position group is chosen, the latitude is not taken
        // and geoAuto stays on, as a single coordinate would be an invalid pair.
        const SuchTreffer ohnePosition = SuchTreffer::fromJson(hochkommaJson("{'name':'Alte Oper','street':'Opernplatz 1','lat':50.1}"));
        s.uebernimm(ohnePosition, {SuchGruppe::position, SuchGruppe::anschrift});
        QVERIFY(s.geoAuto());
        QCOMPARE(s.lat()->text(), QString());
        QCOMPARE(s.street()->text(), "Opernplatz 1");
        // The hit has no country, so the one already set stays, even though the address group was
        // chosen. The name stays too, because its group was not chosen.
        QCOMPARE(s.country(), "DE");
        QCOMPARE(s.name()->text(), "Oper");
        const SuchTreffer mit = SuchTreffer::fromJson(hochkommaJson("{'name':'Staatsoper','country':'AT','lat':48.2031,'lng':16.3691,'phone':'+43 1'}"));
        s.uebernimm(mit, {SuchGruppe::name, SuchGruppe::anschrift, SuchGruppe::telefon, SuchGruppe::position});
        // Taking over a complete position switches geoAuto off, so that the payload carries these
        // coordinates.
        QVERIFY(!s.geoAuto());
        QCOMPARE(s.lat()->text(), "48,2031");
        QCOMPARE(s.lng()->text(), "16,3691");
        QCOMPARE(s.country(), "AT");
        // This hit has no street, and the address group empties the old "Opernplatz 1" instead of
        // mixing two addresses. A missing country, by contrast, kept its value above.
        QCOMPARE(s.street()->text(), QString());
        QCOMPARE(s.name()->text(), "Staatsoper");
        QCOMPARE(s.phone()->text(), "+43 1");
    }
};

// The place-search block in a window of its own, over a form's controller (its hosts come later).
class VenueSucheBlockTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;
    // Not owned here: controller and block are created with the page as parent and must not be
    // used once the page is gone.
    VenueStammSteuerung *m_steuerung = nullptr;
    VenueSucheBlock *m_block = nullptr;
    // Counts the calls of the block's callback. Qt Test runs all test functions on the same
    // object, so init() has to set it back to zero.
    int m_uebernahmen = 0;

    QWidget *fenster() const { return u->fenster.get(); }
    // A missing label yields "(nicht da)", which keeps it apart from an empty one and lets a table
    // row expect that no message is shown.
    QString text(const QString &schluessel) const
    {
        QLabel *l = finde<QLabel>(schluessel, fenster());
        return l ? l->text() : QStringLiteral("(nicht da)");
    }
    // Clears the field first, as typing would otherwise add to the words of an earlier search in
    // the same test.
    void sucheNach(const QString &worte)
    {
        QLineEdit *eingabe = m_block->suchfeld()->einzeilig();
        eingabe->clear();
        eingabe->setFocus();
        tippe(eingabe, worte);
        klicke(finde(QStringLiteral("venue-suche-knopf"), fenster()));
    }
    int suchen() const { return u->anfragenAn("/api/v1/venues/suche"); }
    // Also true before a search has started, so a wait for an answer has to check suchen() as
    // well.
    bool fertig() const { return !finde(QStringLiteral("venue-suche-laeuft"), fenster()); }

private Q_SLOTS:
    void init()
    {
        u = std::make_unique<VenueUmgebung>();
        QVERIFY(u->angemeldet);
        // Drops the requests made while signing in, so each test looks only at its own.
        u->server.leereLog();
        m_uebernahmen = 0;
        // The standard answer; a test that needs another one registers it over this. Hit 0 is
        // complete, hit 1 lacks street, postal code, phone and coordinates and lies in another
        // country. The cache flag brings up the note "(aus dem Zwischenspeicher)".
        u->server.route("POST", "/api/v1/venues/suche",
                        Antwort::json(R"({"treffer":[{"name":"Alte Oper","street":"Opernplatz 1","zip":"60313","city":"Frankfurt am Main","country":"DE","country_name":"Deutschland","phone":"069 13400","lat":50.11603,"lng":8.67238,"art":"Konzerthaus","zeile":"Opernplatz 1, 60313 Frankfurt am Main"},{"name":"Alte Oper Wien","city":"Wien","country":"AT","country_name":"Österreich","art":"Theater","zeile":"Opernring 2, 1010 Wien"}],"cache":true})"));
        auto *seite = new QWidget;
        auto *spalte = new QVBoxLayout(seite);
        spalte->setContentsMargins(20, 20, 20, 20);
        m_steuerung = new VenueStammSteuerung(std::nullopt, seite);
        m_block = new VenueSucheBlock(m_steuerung, [this] { ++m_uebernahmen; }, seite, u->container);
        spalte->addWidget(m_block);
        spalte->addStretch(1);
        u->zeige(seite, {700, 560});
        QVERIFY(seite);
    }
    void cleanup()
    {
        u.reset();
        m_block = nullptr;
    }

    // Two characters are one short of the minimum. The block must answer by itself; the brief wait
    // gives a request sent by mistake the chance to reach the server before the count.
    void zuKurz()
    {
        sucheNach(QStringLiteral("ab"));
        QCOMPARE(text("venue-suche-meldung"), "Bitte mindestens 3 Zeichen eingeben, zum Beispiel «Uber Arena Berlin».");
        QTest::qWait(30);
        QCOMPARE(suchen(), 0);
    }

    // With the search field left empty, the button searches for the name in the form. The second
    // half moves the clock by hand to test the pause between two searches.
    void nameAusDemFormularUndPause()
    {
        m_steuerung->name()->setzeText(QStringLiteral("Alte Oper"));
        klicke(finde(QStringLiteral("venue-suche-knopf"), fenster()));
        QVERIFY(warteBis([&] { return suchen() == 1; }));
        QCOMPARE(u->letzteNach(QStringLiteral("/api/v1/venues/suche")).body, R"({"q":"Alte Oper"})");
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-treffer-1"), fenster()) != nullptr; }));
        const QStringList texte = gezeigteTexte(fenster());
        // The country is appended for the hit in Austria but not for the one in Germany, as the
        // next check shows.
        QVERIFY(texte.contains("Theater · Opernring 2, 1010 Wien, Österreich"));
        QVERIFY(texte.contains("Konzerthaus · Opernplatz 1, 60313 Frankfurt am Main"));
        QVERIFY(texte.contains("(aus dem Zwischenspeicher)"));
        QVERIFY(texte.contains("Treffer: © OpenStreetMap-Mitwirkende"));
        QCOMPARE(stummeStopps(fenster()), QStringList{});

        // At 1400 the search is still refused, at 1400 + 100 = 1500 it goes out. The refused
        // attempt therefore must not restart the pause.
        u->uhr.vorspulen(1400);
        sucheNach(QStringLiteral("Alte Oper Wien"));
        QCOMPARE(text("venue-suche-meldung"), "Einen Moment: zwischen zwei Suchen liegt mindestens eine Sekunde.");
        // A refused search leaves the earlier hits in place.
        QVERIFY(finde(QStringLiteral("venue-treffer-1"), fenster()));
        QTest::qWait(30);
        QCOMPARE(suchen(), 1);
        u->uhr.vorspulen(100);
        klicke(finde(QStringLiteral("venue-suche-knopf"), fenster()));
        QVERIFY(warteBis([&] { return suchen() == 2; }));
        QCOMPARE(u->letzteNach(QStringLiteral("/api/v1/venues/suche")).body, R"({"q":"Alte Oper Wien"})");
    }

    void antworten_data()
    {
        // Selects the answer that antworten() builds; the value 4 is also used there to expect the
        // row for an empty result.
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("ok false") << 0 << "Die Suche ging nicht.";
        // A sentence sent by the server is shown as it is, whereas a broken connection and a 500
        // share one general sentence.
        QTest::newRow("429") << 1 << "X";
        QTest::newRow("abgebrochen") << 2 << "Die Suche ging nicht. Bitte später noch einmal versuchen.";
        QTest::newRow("500") << 3 << "Die Suche ging nicht. Bitte später noch einmal versuchen.";
        QTest::newRow("nichts") << 4 << "(nicht da)";
    }
    void antworten()
    {
        QFETCH(int, art);
        QFETCH(QString, meldung);
        const Antwort antwort = art == 0   ? Antwort::json(R"({"ok":false})")
                                : art == 1 ? Antwort::json(R"({"fehler":["X"]})", 429)
                                : art == 2 ? Antwort::abbrechen()
                                : art == 3 ? Antwort::fehler(500, "server_error")
                                           : Antwort::json(R"({"treffer":[]})");
        u->server.route("POST", "/api/v1/venues/suche", antwort);
        sucheNach(QStringLiteral("Alte Oper"));
        // A row added to the shown list appears one turn of the event loop after the answer.
        const auto leer = [&] { return finde(QStringLiteral("venue-suche-leer"), fenster()) != nullptr; };
        // The count guards against fertig() being true before the request has gone out. Only for
        // the empty list does the wait include its row, which would never come for the other
        // answers.
        QVERIFY(warteBis([&] { return fertig() && suchen() > 0 && (art != 4 || leer()); }));
        QCOMPARE(text("venue-suche-meldung"), meldung);
        QCOMPARE(leer(), art == 4);
        // Whatever the answer was, the button must be usable again for another attempt.
        QVERIFY(finde(QStringLiteral("venue-suche-knopf"), fenster())->isEnabled());
    }

    // A 404 means that this server offers no search: a notice takes the place of the whole block,
    // and no error message appears. A new session lifts that again, so the finding must not
    // outlive the session.
    void serverOhneSuche()
    {
        u->server.route("POST", "/api/v1/venues/suche", Antwort::fehler(404, "not_found"));
        sucheNach(QStringLiteral("Alte Oper"));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-suche-fehlt"), fenster()) != nullptr; }));
        QVERIFY(!finde(QStringLiteral("venue-suche"), fenster()));
        QVERIFY(!finde(QStringLiteral("venue-suche-meldung"), fenster()));
        u->container.read(sitzungProvider.notifier()).neu();
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-suche"), fenster()) != nullptr; }));
        QVERIFY(!finde(QStringLiteral("venue-suche-fehlt"), fenster()));
    }

    // Name and phone already match the hit, address and position are empty. Only the two empty
    // groups may therefore be filled by the button for empty ones.
    void nurLeereFuellen()
    {
        m_steuerung->name()->setzeText(QStringLiteral("Alte Oper"));
        m_steuerung->phone()->setzeText(QStringLiteral("069 13400"));
        sucheNach(QStringLiteral("Alte Oper Frankfurt"));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-treffer-0"), fenster()) != nullptr; }));
        klicke(finde(QStringLiteral("venue-treffer-0"), fenster()));
        // Checked right after the click: the question replaces the hit list without another
        // request. Its texts may follow later, hence the wait below.
        QVERIFY(finde(QStringLiteral("venue-suche-frage"), fenster()));
        QVERIFY(!finde(QStringLiteral("venue-treffer-0"), fenster()));
        QVERIFY(warteBis([&] { return texteIn(fenster()).contains("Übernehmen: Alte Oper"); }));
        const QStringList texte = texteIn(fenster());
        QVERIFY(texte.contains("Alte Oper (schon so)"));
        // Unlike in the hit row, the address here names the country for Germany too, as the
        // country is part of what will be taken over.
        QVERIFY(texte.contains("(leer) → Opernplatz 1, 60313 Frankfurt am Main, Deutschland"));
        QVERIFY(texte.contains("(leer) → 50,11603 / 8,67238"));
        QVERIFY(finde(QStringLiteral("venue-lage-telefon"), fenster()));
        QVERIFY(finde(QStringLiteral("venue-suche-alles"), fenster())->isEnabled());
        speichereBild(fenster(), QStringLiteral("venue-suche-frage"));
        QCOMPARE(stummeStopps(fenster()), QStringList{});

        klicke(finde(QStringLiteral("venue-suche-leere"), fenster()));
        // Name and phone are missing from the list because they were already filled. The sentence
        // also says that the form has changed but nothing is stored yet.
        QCOMPARE(text("venue-suche-uebernommen"), "Übernommen: Anschrift, Position. Zum Festhalten unten «Speichern» drücken.");
        // One call for the whole takeover, not one for each of the two groups.
        QCOMPARE(m_uebernahmen, 1);
        QVERIFY(!finde(QStringLiteral("venue-suche-frage"), fenster()));
        QVERIFY(!finde(QStringLiteral("venue-treffer-0"), fenster()));
        QCOMPARE(m_steuerung->city()->text(), "Frankfurt am Main");
        QCOMPARE(m_steuerung->country(), "DE");
        QCOMPARE(m_steuerung->lat()->text(), "50,11603");
        QVERIFY(!m_steuerung->geoAuto());
    }

    // Here the form disagrees with the hit: "Oper" against "Alte Oper", and latitude 50,1111
    // against 50,11603, while the longitude is equal. Both rows of the question must carry a
    // VenueMarke.
    void abweichungUndAbbrechen()
    {
        m_steuerung->name()->setzeText(QStringLiteral("Oper"));
        m_steuerung->lat()->setzeText(QStringLiteral("50,1111"));
        m_steuerung->lng()->setzeText(QStringLiteral("8,67238"));
        sucheNach(QStringLiteral("Alte Oper"));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-treffer-0"), fenster()) != nullptr; }));
        klicke(finde(QStringLiteral("venue-treffer-0"), fenster()));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-lage-position"), fenster()) != nullptr; }));
        QVERIFY(finde(QStringLiteral("venue-lage-position"), fenster())->findChild<VenueMarke *>());
        QVERIFY(finde(QStringLiteral("venue-lage-name"), fenster())->findChild<VenueMarke *>());
        klicke(finde(QStringLiteral("venue-suche-abbrechen"), fenster()));
        QVERIFY(!finde(QStringLiteral("venue-suche-frage"), fenster()));
        // Cancelling brings back the hits of the search already made, so the user can choose
        // another one; the callback stays uncalled.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-treffer-0"), fenster()) != nullptr; }));
        QCOMPARE(m_uebernahmen, 0);
    }
};

QUORVEL_TEST(VenueStammSteuerungTest)
QUORVEL_TEST(VenueSucheBlockTest)

#include "test_venue_stamm.moc"
