/*
 * Checks the page that lists the articles released to the network, with its table, notices,
 * footer, paging and the button that starts a transfer. zeige() sets the answer of the list route
 * and shows the page; tests that need a failing or paged route set it themselves and call
 * zeigeSeite(). After that the tests read widgets by key, click, and count the requests in the log
 * of the fake server, which init() empties after signing in. A transfer that succeeds must load
 * the list again, a failed one must leave it alone.
 */
#include "netztest.h"

#include "core/ui/blaetterleiste.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/tabellenzeile.h"
#include "features/netz/presentation/netz_freigaben_inhalt.h"
#include "features/material/presentation/artikel_nahtstellen.h"
#include "features/netz/presentation/netz_freigaben_providers.h"
#include "navigation/navigationcontroller.h"
#include "support/testmain.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Row objects joined by commas without the enclosing brackets, as freigabenJson() takes them. Row
// 12 is complete; 13 and 14 leave fields out, so that the fallbacks of the table show.
const QByteArray zeilen =
    R"({"id":12,"name":"K2","kategorie":"Line-Array","wirksam":"alle","preis":"152,00","reserve":2,"heute":"gruen","heute_frei":8,"tage_gelb":4,"stand":{"art":"ok","text":"übertragen"}},)"
    R"({"id":13,"name":"<b>SQ-6</b>","kategorie":"","wirksam":"partner","herkunft":"kategorie","heute":"gelb","tage_rot":3,"stand":{"art":"err","text":"Fehler beim Partner"}},)"
    R"({"id":14,"name":"Y8","kategorie":"Line-Array","wirksam":"eigen","preis":"","stand":{"text":"neu"}})";

} // namespace

class NetzFreigabenInhaltTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;

    NetzFreigabenInhalt *zeige(const QByteArray &json)
    {
        m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::json(json));
        return zeigeSeite();
    }

    // The route must be set before the call. The wait ends with the list or the error card,
    // whichever comes, and its result is dropped, so the callers have to check for the one they
    // expect.
    NetzFreigabenInhalt *zeigeSeite()
    {
        auto *inhalt = m_u->zeige(new NetzFreigabenInhalt(nullptr, m_u->container));
        warteBis([&] {
            return finde(QStringLiteral("netz-freigaben-liste"), inhalt) || finde(QStringLiteral("netz-freigaben-meldung"), inhalt);
        });
        NetzUmgebung::ruhe();
        return inhalt;
    }

    // Empty when there is no error card, which lets a test check for the card's absence with
    // isEmpty().
    static QString karteText(QWidget *inhalt)
    {
        auto *text = finde<QLabel>(QStringLiteral("netz-freigaben-meldung"), inhalt);
        return text ? text->text() : QString();
    }

    // Whether the card `schluessel` is titled `titel` (the title is painted, and named for
    // assistive technology).
    static bool titel(QWidget *inhalt, const char *schluessel, const QString &titel)
    {
        return netzHatTitel(finde(QString::fromLatin1(schluessel), inhalt), titel);
    }

    // Needs the footer label to exist. The test function of the same name below takes no
    // arguments, so the call with a widget always means this helper.
    static QString fuss(QWidget *inhalt) { return finde<QLabel>(QStringLiteral("netz-freigaben-fuss-text"), inhalt)->text(); }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<NetzUmgebung>();
        QVERIFY(m_u->meldeAn());
        m_u->server.leereLog();
    }
    void cleanup() { m_u.reset(); }

    void tabelle()
    {
        // The total of 45 is independent of the three rows sent; the heading must show the total
        // over all pages.
        auto *inhalt = zeige(freigabenJson(zeilen, R"(,"wahlen":{"aus":"Aus","partner":"Partner","alle":"Alle"})", 45));
        // The first page is asked for without a query; blaettern() shows that page 2 sends
        // "seite=2".
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/freigaben")).at(0).abfrage(), "");
        QVERIFY(finde(QStringLiteral("netz-freigaben-tabelle"), inhalt));
        QVERIFY(titel(inhalt, "netz-freigaben-artikel", "45 Artikel im Netz"));
        QCOMPARE(netzTexte(finde(QStringLiteral("freigabe-12"), inhalt)),
                 QStringList({"K2", "Line-Array", "Alle", "152,00 €", "2", "grün, 8 frei", "in 180 Tagen: 0 rot, 4 gelb", "übertragen"}));
        // Row 13 names neither price, reserve, free count nor yellow days: the price reads "kein
        // Preis" and the numbers become 0. Its `herkunft` adds the entry "von der Kategorie", and
        // the tags in the name stay plain characters.
        QCOMPARE(netzTexte(finde(QStringLiteral("freigabe-13"), inhalt)),
                 QStringList({"<b>SQ-6</b>", "ohne Kategorie", "Partner", "von der Kategorie", "kein Preis", "0", "gelb, 0 frei",
                              "in 180 Tagen: 3 rot, 0 gelb", "Fehler beim Partner"}));
        // "eigen" is not among the `wahlen`, so the raw value is shown. Without `heute` the cell
        // holds only a dash, and the line on the next 180 days is left out.
        QCOMPARE(netzTexte(finde(QStringLiteral("freigabe-14"), inhalt)),
                 QStringList({"Y8", "Line-Array", "eigen", "kein Preis", "0", "–", "neu"}));
        // Returns the badges of a row: first the one for today, if there is one, then the one for
        // the transfer. Row 14 has no level for today, so its first badge is already the
        // transfer's, and without an `art` it gets the neutral look.
        auto pille = [&](const char *zeile) {
            return finde<QWidget>(QString::fromLatin1(zeile), inhalt)->findChildren<StatusMarke *>();
        };
        QCOMPARE(pille("freigabe-13").at(0)->art(), MarkenArt::warn);
        QCOMPARE(pille("freigabe-13").at(1)->art(), MarkenArt::fehler);
        QCOMPARE(pille("freigabe-14").at(0)->art(), MarkenArt::info);
        speichereBild(m_u->fenster.get(), QStringLiteral("netz-freigaben"));
        QVERIFY(netzTexte(inhalt).contains("Meier sieht die Ampel."));
        QVERIFY(finde(QStringLiteral("netz-freigaben-sichtstufe"), inhalt));
        QVERIFY(!finde(QStringLiteral("netz-freigaben-hinweis"), inhalt));
        speichereBild(m_u->fenster.get(), QStringLiteral("netz-freigaben"));
    }

    void leer()
    {
        auto *inhalt = zeige(freigabenJson({}, {}, 0));
        const QStringList texte = netzTexte(inhalt);
        QVERIFY(titel(inhalt, "netz-freigaben-artikel", "0 Artikel im Netz"));
        QVERIFY(texte.contains("Noch nichts freigegeben."));
        QVERIFY(!finde(QStringLiteral("netz-freigaben-tabelle"), inhalt));
        speichereBild(m_u->fenster.get(), QStringLiteral("netz-freigaben-leer"));
        auto *knopf = finde<Knopf>(QStringLiteral("netz-freigaben-zur-technik"), inhalt);
        QCOMPARE(knopf->text(), "Zur Technik ›");
        klicke(knopf);
        QVERIFY(warteBis([&] {
            // The target is copied into a local first, because get_if() gives a pointer into the
            // object it is handed. It is null while the navigation still points elsewhere, so the
            // wait goes on.
            const Ziel ziel = m_u->container.read(navigationProvider).aktuell;
            const auto *bereich = std::get_if<BereichZiel>(&ziel);
            return bereich && bereich->bereich == Bereich::material;
        }));
    }

    void ladeFehler_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("text");
        // A 404 gets a fixed text, whatever the body says. For other failures the message of the
        // server comes first, and the general text is left for answers without one.
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"not_found"})") << "Dieser Server kennt die Freigaben noch nicht.";
        QTest::newRow("Meldung des Servers") << 500 << QByteArray(R"({"error":"netz_aus","messages":["Das Netz schläft."]})")
                                             << "Das Netz schläft.";
        // The status is 200, but one row without an id makes the whole answer unusable. The page
        // reports a failed load rather than dropping the row silently.
        QTest::newRow("Zeile ohne id") << 200 << freigabenJson(R"({"name":"ohne"})") << "Die Freigaben liessen sich nicht laden.";
    }

    void ladeFehler()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        QFETCH(QString, text);
        m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::json(antwort, status));
        auto *inhalt = zeigeSeite();
        QVERIFY(warteBis([&] { return karteText(inhalt) == text; }));
        QVERIFY(!finde(QStringLiteral("netz-freigaben-tabelle"), inhalt));
    }

    void gescheitertesNeuladenBehaeltDieListe()
    {
        auto *inhalt = zeige(freigabenJson(zeilen));
        // The first load has succeeded by now, so the failure meets a page with content. Old rows
        // are worth more to the user than an error card in their place.
        m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::fehler(500, QStringLiteral("kaputt")));
        m_u->container.invalidateAll(netzFreigabenProvider);
        // Request 1 is the first load, request 2 the reload. The pause after it gives the page
        // time to handle the failure; without it the checks could pass simply because the 500 had
        // not arrived yet.
        m_u->server.warteAufAnfragen(2);
        NetzUmgebung::ruhe(100);
        QVERIFY(finde(QStringLiteral("freigabe-12"), inhalt));
        QVERIFY(karteText(inhalt).isEmpty());
    }

    void fuss_data()
    {
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("knopf");
        // The empty rest leaves the run that freigabenJson() fills in by itself, with 3 waiting
        // and 2 failed.
        QTest::newRow("Lauf mit Fehlern") << QByteArray() << "Letzter Durchgang: 30.06.2026 08:05 Uhr. 3 warten auf die Übertragung, 2 mit Fehler. Änderungen gehen innerhalb weniger Minuten hinaus, die Ampel wird täglich aufgefrischt." << true;
        // With no failures the part about them is dropped, rather than reading "0 mit Fehler".
        QTest::newRow("ohne Fehler") << QByteArray(R"(,"lauf":{"letzter_lauf":"2026-06-30 08:05:00","offen":1,"fehler":0})")
                                     << "Letzter Durchgang: 30.06.2026 08:05 Uhr. 1 warten auf die Übertragung. Änderungen gehen innerhalb weniger Minuten hinaus, die Ampel wird täglich aufgefrischt." << true;
        // A time that can't be parsed is shown as it came, and the missing `offen` counts as 0.
        QTest::newRow("keine Zeit") << QByteArray(R"(,"lauf":{"letzter_lauf":"gestern","fehler":1})")
                                    << "Letzter Durchgang: gestern. 0 warten auf die Übertragung, 1 mit Fehler. Änderungen gehen innerhalb weniger Minuten hinaus, die Ampel wird täglich aufgefrischt." << true;
        QTest::newRow("noch keiner") << QByteArray(R"(,"lauf":{})")
                                     << "Letzter Durchgang: noch keiner. 0 warten auf die Übertragung. Änderungen gehen innerhalb weniger Minuten hinaus, die Ampel wird täglich aufgefrischt." << true;
        // Not joined either, but the demo text wins. Where nothing can be transferred, the button
        // is missing too.
        QTest::newRow("Vorführung, nicht beigetreten") << QByteArray(R"(,"demo":true,"beigetreten":false)")
                                                       << "Vorführung: Es wird nichts an das Netz übertragen." << false;
        QTest::newRow("nicht beigetreten") << QByteArray(R"(,"beigetreten":false)")
                                           << "Es wird nichts übertragen, solange das Unternehmen nicht beigetreten ist." << false;
        // The empty text means that the wording is not compared; this row only checks that the
        // button is gone.
        QTest::newRow("ohne Recht") << QByteArray(R"(,"darf_manage":false)") << QString() << false;
    }

    void fuss()
    {
        QFETCH(QByteArray, rest);
        QFETCH(QString, text);
        QFETCH(bool, knopf);
        auto *inhalt = zeige(freigabenJson(zeilen, rest));
        if (!text.isEmpty())
            QCOMPARE(fuss(inhalt), text);
        QCOMPARE(finde(QStringLiteral("netz-freigaben-uebertragen"), inhalt) != nullptr, knopf);
    }

    void hinweiskasten_data()
    {
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<QString>("kasten");
        QTest::addColumn<bool>("sichtstufe");
        QTest::newRow("Vorführung") << QByteArray(R"(,"demo":true,"beigetreten":false)")
                                    << "Vorführung: Freigaben lassen sich hier ausprobieren, es wird aber nichts an das Netz übertragen." << true;
        // The last sentence points to the settings and appears only with the right to manage; the
        // next row lacks both the sentence and the card on visibility.
        QTest::newRow("nicht beigetreten") << QByteArray(R"(,"beigetreten":false)")
                                           << "Dieses Unternehmen nimmt am Netz noch nicht teil. Freigaben lassen sich schon vorbereiten; übertragen wird ab dem Beitritt. Der Beitritt steht in den Einstellungen unter «Netz»." << true;
        QTest::newRow("nicht beigetreten, ohne Recht") << QByteArray(R"(,"beigetreten":false,"darf_manage":false)")
                                                       << "Dieses Unternehmen nimmt am Netz noch nicht teil. Freigaben lassen sich schon vorbereiten; übertragen wird ab dem Beitritt." << false;
        QTest::newRow("ohne Partner") << QByteArray(R"(,"partner":{"gesamt":0})") << QString() << false;
    }

    void hinweiskasten()
    {
        QFETCH(QByteArray, rest);
        QFETCH(QString, kasten);
        QFETCH(bool, sichtstufe);
        auto *inhalt = zeige(freigabenJson(zeilen, rest));
        auto *box = finde<Meldung>(QStringLiteral("netz-freigaben-hinweis"), inhalt);
        // A missing box counts as an empty text, so a row with an empty `kasten` requires that
        // there is none.
        QCOMPARE(box ? box->text() : QString(), kasten);
        QCOMPARE(finde(QStringLiteral("netz-freigaben-sichtstufe"), inhalt) != nullptr, sichtstufe);
        // The tag is a plain char pointer; wrapping it in QByteArray compares the characters
        // instead of the addresses.
        if (QByteArray(QTest::currentDataTag()) == "Vorführung")
            speichereBild(m_u->fenster.get(), QStringLiteral("netz-freigaben-vorfuehrung"));
    }

    void uebertragen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("mit Meldung") << QByteArray(R"({"meldung":"3 Artikel gehen hinaus."})") << "3 Artikel gehen hinaus.";
        QTest::newRow("ohne Meldung") << QByteArray("{}") << "Erledigt.";
    }

    void uebertragen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        auto *inhalt = zeige(freigabenJson(zeilen));
        // The delay of 150 ms keeps the request open, so the busy state can be checked right after
        // the click.
        m_u->server.route("POST", "/api/v1/netz/freigaben/uebertragen", Antwort::json(antwort).verzoegert(150));
        auto *knopf = finde<Knopf>(QStringLiteral("netz-freigaben-uebertragen"), inhalt);
        klicke(knopf);
        QVERIFY(inhalt->beschaeftigt());
        QVERIFY(!knopf->isEnabled());
        // A second click during the transfer must have no effect; the count of one POST further
        // down proves it.
        klicke(knopf);
        QVERIFY(warteBis([&] { return netzMeldung() == meldung; }));
        // The first GET came from showing the page, the second is the reload after the transfer,
        // which brings the new states of the rows.
        QVERIFY(warteBis([&] { return m_u->anfragenNach(QStringLiteral("/api/v1/netz/freigaben")).size() == 2; }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/freigaben/uebertragen")).size(), 1);
        QVERIFY(!inhalt->beschaeftigt());
        QVERIFY(knopf->isEnabled());
    }

    void uebertragenScheitert()
    {
        auto *inhalt = zeige(freigabenJson(zeilen));
        m_u->server.route("POST", "/api/v1/netz/freigaben/uebertragen",
                          Antwort::fehler(409, QStringLiteral("laeuft"), {"Ein Durchgang läuft schon."}));
        klicke(finde(QStringLiteral("netz-freigaben-uebertragen"), inhalt));
        QVERIFY(warteBis([&] { return netzMeldung() == "Ein Durchgang läuft schon."; }));
        // The pause gives an unwanted reload the chance to show up before the GETs are counted.
        NetzUmgebung::ruhe();
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/freigaben")).size(), 1);
        QVERIFY(finde(QStringLiteral("freigabe-12"), inhalt));
    }

    void zeileOeffnetArtikelImReiterNetz()
    {
        auto *inhalt = zeige(freigabenJson(zeilen));
        klicke(finde(QStringLiteral("freigabe-13"), inhalt));
        // The click leaves the tab to open in a provider of its own, since the navigation target
        // carries the article's id and is checked separately.
        QCOMPARE(m_u->container.read(artikelStartReiterProvider), std::optional<QString>(QStringLiteral("netz")));
        const Ziel ziel = m_u->container.read(navigationProvider).aktuell;
        // Checked before std::get, which throws if the target is of another kind.
        QVERIFY(std::holds_alternative<ArtikelZiel>(ziel));
        QCOMPARE(std::get<ArtikelZiel>(ziel).id, 13);
    }

    void blaettern()
    {
        // The route answers by the `seite` in the query: "2" brings the second page, anything
        // else, including no value at all, the first.
        m_u->server.route("GET", "/api/v1/netz/freigaben", [](const FakeServer::Anfrage &a) {
            const QByteArray seite = a.query.queryItemValue(QStringLiteral("seite")).toUtf8();
            if (seite == "2")
                return Antwort::json(freigabenJson(R"({"id":31,"name":"Zweite Seite"})", R"(,"seite":2,"seiten":3)", 31));
            return Antwort::json(freigabenJson(zeilen, R"(,"seite":1,"seiten":3)", 31));
        });
        auto *inhalt = zeigeSeite();
        auto *leiste = finde<Blaetterleiste>(QStringLiteral("netz-freigaben-blaettern"), inhalt);
        QCOMPARE(leiste->text(), "Seite 1 von 3");
        klicke(leiste->weiter());
        QVERIFY(warteBis([&] { return finde(QStringLiteral("freigabe-31"), inhalt) != nullptr; }));
        QCOMPARE(m_u->server.letzteAnfrage(QStringLiteral("/api/v1/netz/freigaben")).abfrage(), "seite=2");
        QCOMPARE(inhalt->seite(), 2);
        // The bar found before the click is still the one in use, so changing the page must update
        // it rather than build a new one.
        QCOMPARE(leiste->text(), "Seite 2 von 3");
    }

    void laufZeit_data()
    {
        QTest::addColumn<QString>("lauf");
        QTest::addColumn<QString>("text");
        // Seconds may be sent or missing, but they are not displayed: both forms of 14:07 give the
        // same text. Anything that is no date passes through unchanged and without "Uhr".
        QTest::newRow("Datum und Zeit") << "2025-03-05 14:07:00" << "05.03.2025 14:07 Uhr";
        QTest::newRow("ohne Sekunden") << "2025-03-05 14:07" << "05.03.2025 14:07 Uhr";
        QTest::newRow("kein Datum") << "vor einer Stunde" << "vor einer Stunde";
    }

    void laufZeit()
    {
        QFETCH(QString, lauf);
        QFETCH(QString, text);
        QCOMPARE(NetzFreigabenInhalt::laufZeit(lauf), text);
    }
};

QUORVEL_TEST(NetzFreigabenInhaltTest)
#include "test_netz_freigaben_inhalt.moc"
