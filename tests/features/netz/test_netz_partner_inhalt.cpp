/*
 * Drives the partner page against a fake server and checks both what it shows and what it sends.
 * init() builds a fresh environment, logs in and clears the request log; zeige() routes the
 * partner state, puts the page up and waits for its first content. The tests then click, type or
 * pick menu entries, wait for a message or a widget, and compare the logged requests. Routes that
 * the first load needs have to be set before zeige(), and the lookup helpers work on m_seite, so
 * the page has to exist before they are used.
 */
#include "netztest.h"

#include "core/api/apiexception.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/menueknopf.h"
#include "core/ui/reiterleiste.h"
#include "features/netz/presentation/netz_anfragen_providers.h"
#include "features/netz/presentation/netz_partner_inhalt.h"
#include "features/netz/presentation/netz_partner_providers.h"
#include "features/netz/presentation/netz_suche_providers.h"
#include "support/jsontest.h"
#include "support/logmitschnitt.h"
#include "support/menue.h"
#include "support/testmain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Two connected partners (17 with a suggested record, 18 blocked with a record and a level the
// server does not offer), an invitation to us, one of ours and a blocked firm.
const char *const standJson =
    "{'beigetreten':true,'darf_manage':true,"
    "'sichtstufen':{'ampel':'Nur Ampel','preis':'Ampel und Preis'},"
    "'karten':{'5':[{'id':88,'company':'Bühnenbau Nord'},{'id':89,'company':'Licht & Ton'}]},"
    "'listen':{"
    "'verbunden':[{'id':5,'netz_firma_id':17,'name':'Nord','ust_id':'DE123','status':'verbunden','sichtstufe':'ampel'},"
    "{'id':6,'netz_firma_id':18,'name':'<b>Süd</b>','status':'verbunden','sichtstufe':'geheim','gesperrt':true,"
    "'customer_id':9,'kunde_nummer':'K-1042','kunde_name':'Bühnenbau Nord'}],"
    "'an_uns':[{'id':7,'netz_firma_id':19,'name':'West','ort':'Köln'}],"
    "'von_uns':[{'id':8,'netz_firma_id':20,'name':'Ost','ort':'Dresden'}],"
    "'gesperrt':[{'id':9,'netz_firma_id':21,'name':'Billig','ort':'Hagen','plz':'58095','status':'abgelehnt','gesperrt':true}]}}";

// The replacement runs on the converted JSON, so both fragments are written with double quotes. It
// changes every occurrence and does nothing when the fragment is not found, so a fragment has to
// match the converted text exactly, spaces included.
QByteArray standMit(const char *ersetzen, const char *durch)
{
    return ausHochkomma(standJson).replace(ersetzen, durch);
}

} // namespace

class NetzPartnerInhaltTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;
    // Points at the page shown last. It is set by zeige(), or by a test that builds the page
    // itself, and is usable until cleanup().
    NetzPartnerInhalt *m_seite = nullptr;

    // The page with the partner state `stand`; the releases and the requests say 404 unless a
    // test routes them.
    NetzPartnerInhalt *zeige(const QByteArray &stand = ausHochkomma(standJson))
    {
        // The route has to stand before the page is built, because the page loads the partner
        // state without being asked.
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::json(stand));
        m_seite = m_u->zeige(new NetzPartnerInhalt(nullptr, m_u->container));
        // Three outcomes end the wait: the list, a message in its place, or the card for a firm
        // that has not joined. A caller can therefore pass any of these states and check
        // afterwards which one came.
        warteBis([&] {
            return finde(QStringLiteral("netz-partner-liste"), m_seite) || finde(QStringLiteral("netz-partner-meldung"), m_seite)
                || finde(QStringLiteral("netz-partner-nicht-beigetreten"), m_seite);
        });
        NetzUmgebung::ruhe();
        return m_seite;
    }

    // Searches below the current page only and gives null when nothing is found; the "is not
    // shown" checks rely on that null.
    QWidget *w(const QString &schluessel) { return finde(schluessel, m_seite); }

    // The action controls that are shown.
    QList<QWidget *> aktionen()
    {
        // Controls are recognised by the "netzAktion" property and not by name, so a new control
        // is covered as soon as it carries the property. isVisibleTo() judges visibility relative
        // to the page, whether or not the window itself is on screen. Fetch the list again after a
        // reload instead of keeping it.
        QList<QWidget *> liste;
        for (QWidget *k : m_seite->findChildren<QWidget *>()) {
            if (k->property("netzAktion").toBool() && k->isVisibleTo(m_seite))
                liste << k;
        }
        return liste;
    }

    static bool roteMeldung()
    {
        // Searched without the page as root, unlike w(). A missing bar counts as not red, so a
        // test that expects no error should first wait for the message text.
        QWidget *leiste = finde(QStringLiteral("meldungsleiste"));
        return leiste && leiste->property("quorvelFlaeche").value<QColor>() == farbe::c(farbe::fehler);
    }

    QList<FakeServer::Anfrage> posts(const char *aktion)
    {
        // Matches the one action path only: posts("suche") looks for /api/v1/netz/partner/suche
        // and does not pick up loads of /api/v1/netz/partner.
        return m_u->anfragenNach(QStringLiteral("/api/v1/netz/partner/") + QLatin1String(aktion));
    }

    void sucheNach(const QString &wort)
    {
        auto *zeile = w(QStringLiteral("netz-partner-suchfeld"))->findChild<QLineEdit *>();
        zeile->setFocus();
        // Selecting the old text makes the typing replace it. Without this a second search in the
        // same test would add its word to the first one.
        zeile->selectAll();
        tippe(zeile, wort);
        QTest::keyClick(zeile, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        // A new environment for each test keeps routes, log entries and provider state from
        // leaking into the next one.
        m_u = std::make_unique<NetzUmgebung>();
        QVERIFY(m_u->meldeAn());
        m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::fehler(404, QStringLiteral("not_found")));
        m_u->server.route("GET", "/api/v1/netz/anfragen", Antwort::fehler(404, QStringLiteral("not_found")));
        // Drops whatever was logged up to here, so the request counts and write paths in the tests
        // start with the page's own traffic.
        m_u->server.leereLog();
    }
    void cleanup()
    {
        // Cleared together with the environment so that no helper can follow a stale pointer into
        // the next test.
        m_seite = nullptr;
        m_u.reset();
    }

    // ---------------------------------------------------------------- tabs

    void nurPartnerOhneReiterleiste()
    {
        zeige();
        QVERIFY(w(QStringLiteral("netz-partner-liste")));
        // With a single tab on offer the bar is left out altogether; the two 404 answers from
        // init() are what keep the other tabs away.
        QVERIFY(!w(QStringLiteral("netz-reiter")));
        QCOMPARE(m_seite->angeboten(), QStringList{"partner"});
    }

    void reiterMitPlaketten()
    {
        // The 45 comes back as the badge of the releases tab, and "offen":2 as the badge of the
        // requests tab.
        m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::json(freigabenJson({}, {}, 45)));
        m_u->server.route("GET", "/api/v1/netz/anfragen", Antwort::json(R"({"rein":[],"raus":[],"offen":2})"));
        zeige();
        // zeige() waits for the partner part only. The other tabs depend on answers of their own
        // and can turn up later.
        QVERIFY(warteBis([&] { return m_seite->angeboten().size() == 3; }));
        QCOMPARE(m_seite->angeboten(), (QStringList{"partner", "freigaben", "anfragen"}));
        // The tabs' widgets show once the event loop turns.
        QVERIFY(warteBis([&] { return w(QStringLiteral("reiter-zahl-freigaben")) && w(QStringLiteral("reiter-zahl-anfragen")); }));
        QVERIFY(w(QStringLiteral("reiter-partner")));
        QCOMPARE(w(QStringLiteral("reiter-zahl-freigaben"))->accessibleName(), "45");
        QWidget *offen = w(QStringLiteral("reiter-zahl-anfragen"));
        QCOMPARE(offen->accessibleName(), "2");
        // Samples the middle column in the second pixel row, near the top edge and above the
        // digits, so the colour read is the badge's fill and not its text.
        QCOMPARE(offen->grab().toImage().pixelColor(offen->width() / 2, 1).rgba(), farbe::fehlerContainer);
        // The partner tab has no badge, even though the state holds an invitation to us.
        QVERIFY(!w(QStringLiteral("reiter-zahl-partner")));
        speichereBild(m_u->fenster.get(), QStringLiteral("netz-partner"));

        klicke(w(QStringLiteral("reiter-freigaben")));
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-freigaben")) != nullptr; }));
        QCOMPARE(m_seite->reiter(), "freigaben");
        // Index 1 follows the order partner, freigaben, anfragen checked above.
        QCOMPARE(finde<ReiterLeiste>(QStringLiteral("netz-reiter"), m_seite)->aktiv(), 1);
        QVERIFY(!w(QStringLiteral("netz-partner-liste")));
    }

    void reiterWunsch()
    {
        m_u->server.route("GET", "/api/v1/netz/anfragen", Antwort::json(R"({"rein":[],"raus":[],"offen":0})"));
        zeige();
        QVERIFY(warteBis([&] { return m_seite->angeboten().contains("anfragen") && w(QStringLiteral("reiter-anfragen")); }));
        // A count of 0 shows no badge; the tab itself is still there.
        QVERIFY(!w(QStringLiteral("reiter-zahl-anfragen")));
        m_u->container.read(netzReiterWunschProvider.notifier()).setze(QStringLiteral("anfragen"));
        // The page clears the wish once it has followed it, so an empty provider is the sign that
        // the switch has happened. A wish left standing would pull the user back to that tab.
        QVERIFY(warteBis([&] { return !m_u->container.read(netzReiterWunschProvider).has_value(); }));
        QCOMPARE(m_seite->reiter(), "anfragen");
        // The routed answer carries no "beigetreten", and the tab ends on its not-joined view.
        QVERIFY(m_u->warteAuf(QStringLiteral("netz-anfragen-nicht-beigetreten")));
    }

    // The pre-fill asks for the search; while the server does not offer it, "Partner" is shown
    // and the wish is kept.
    void sucheNichtAngeboten()
    {
        m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::json(freigabenJson({})));
        zeige();
        QVERIFY(warteBis([&] { return m_seite->angeboten().size() == 2; }));
        m_u->container.read(netzSucheVorgabeProvider.notifier()).setze(NetzSucheVorgabe{.worte = QStringLiteral("FX30")});
        // reiter() gives the wished tab and aktiv() the one the bar marks. They differ here:
        // "suche" against index 0, since only partner and freigaben are on offer.
        QCOMPARE(m_seite->reiter(), "suche");
        QCOMPARE(finde<ReiterLeiste>(QStringLiteral("netz-reiter"), m_seite)->aktiv(), 0);
        QVERIFY(w(QStringLiteral("netz-partner-liste")));
    }

    // ---------------------------------------------------------------- states

    void zustaende_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("text");
        // A 404 gets a fixed text of its own. Other failures show the server's messages joined
        // with a space, so "Netz" and "schläft." become "Netz schläft.", and without messages the
        // text comes from ApiException, which the last row asks directly so that no wording is
        // copied here.
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"not_found"})") << "Dieser Server kennt das Quorvel-Netz noch nicht.";
        QTest::newRow("Meldungen") << 500 << QByteArray(R"({"error":"x","messages":["Netz","schläft."]})") << "Netz schläft.";
        QTest::newRow("ohne Meldungen") << 503 << QByteArray(R"({"error":"server_error"})")
                                        << ApiException(503, QStringLiteral("server_error"), {}).displayMessage();
    }

    void zustaende()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, antwort);
        QFETCH(QString, text);
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::json(antwort, status));
        // Built by hand because zeige() would route the partner path again and replace the failing
        // answer set just above.
        m_seite = m_u->zeige(new NetzPartnerInhalt(nullptr, m_u->container));
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-partner-meldung")) != nullptr; }));
        // The text is polled as well and not read once, so a label that appears first and gets its
        // final text later still passes.
        QVERIFY(warteBis([&] { return finde<QLabel>(QStringLiteral("netz-partner-meldung"), m_seite)->text() == text; }));
        QVERIFY(!w(QStringLiteral("netz-partner-liste")));
    }

    void nichtBeigetreten()
    {
        // Only the flag changes and the lists stay in the answer, so the checks below show that
        // the flag alone decides whether they appear.
        zeige(standMit("\"beigetreten\":true", "\"beigetreten\":false"));
        QWidget *karte = w(QStringLiteral("netz-partner-nicht-beigetreten"));
        QVERIFY(karte);
        QVERIFY(netzHatTitel(karte, "Noch nicht im Netz"));
        QCOMPARE(netzTexte(karte),
                 (QStringList{"Im Quorvel-Netz verbinden sich Unternehmen als Partner und geben einzelne Technik füreinander frei.",
                              "Fehlt euch an einer Position ein Gerät, seht ihr, welcher Partner es frei hat, und fragt mit zwei "
                              "Klicks an. Gebucht wird erst, wenn ihr den Zuschlag erteilt und die Zusage in die Position "
                              "übernehmt – nie von selbst.",
                              "Der Beitritt steht in den Einstellungen unter «Netz»."}));
        QVERIFY(!w(QStringLiteral("netz-partner-liste")));
        QVERIFY(!w(QStringLiteral("netz-partner-meldung")));
        speichereBild(m_u->fenster.get(), QStringLiteral("netz-partner-nicht-beigetreten"));
    }

    void gruppen()
    {
        // Puts an extra key in front of "listen". The page wraps the server's text in a sentence
        // of its own and still shows the lists below it.
        zeige(standMit("\"listen\"", "\"spiegel_fehler\":\"Spiegel von gestern.\",\"listen\""));
        QCOMPARE(finde<Meldung>(QStringLiteral("netz-partner-spiegel"), m_seite)->text(),
                 "Die Liste ist womöglich nicht aktuell: Spiegel von gestern.");
        QCOMPARE(finde<Meldung>(QStringLiteral("netz-partner-spiegel"), m_seite)->art(), MarkenArt::fehler);
        QWidget *verbunden = w(QStringLiteral("netz-partner-verbunden"));
        // Firm 17 has no customer record, hence "keine"; the suggested records do not show in the
        // row. The level key "ampel" is translated to its label.
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-17"), verbunden)), (QStringList{"Nord", "DE123", "keine", "Nur Ampel"}));
        // The tags in the name have to appear as typed and not as bold text. The level "geheim"
        // has no label in "sichtstufen", so the key itself is shown instead of an empty cell.
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-18"), verbunden)),
                 (QStringList{"<b>Süd</b>", "gesperrt", "Bühnenbau Nord (Nr. K-1042)", "geheim"}));
        QCOMPARE(netzTexte(w(QStringLiteral("netz-partner-an-uns"))), (QStringList{"West", "Köln", "Annehmen", "Ablehnen"}));
        QCOMPARE(netzTexte(w(QStringLiteral("netz-partner-von-uns"))), (QStringList{"Ost", "Dresden", "Zurücknehmen"}));
        // With a postcode the town reads "58095 Hagen"; the invitations above have none and show
        // the town alone.
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-21"), w(QStringLiteral("netz-partner-gesperrt")))),
                 (QStringList{"Billig", "58095 Hagen", "Abgelehnt", "Sperre zurücknehmen"}));
        QVERIFY(w(QStringLiteral("netz-partner-eigene")));
        QVERIFY(!w(QStringLiteral("netz-partner-leer")));
        // The row texts above contain nothing for the menu button, so its purpose has to reach the
        // user through the accessible name and the tooltip. Masking with Qt::TabFocus checks just
        // the tab bit and leaves other focus flags open.
        QCOMPARE(finde<MenueKnopf>(QStringLiteral("netz-partner-menue-17"), m_seite)->accessibleName(), "Weitere Aktionen");
        QCOMPARE(finde<MenueKnopf>(QStringLiteral("netz-partner-menue-17"), m_seite)->toolTip(), "Weitere Aktionen");
        QCOMPARE(finde<MenueKnopf>(QStringLiteral("netz-partner-menue-17"), m_seite)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        speichereBild(m_u->fenster.get(), QStringLiteral("netz-partner-gruppen"));
    }

    void ohneRecht()
    {
        m_u->server.route("POST", "/api/v1/netz/partner/suche",
                          Antwort::json(ausHochkomma("{'treffer':[{'firma_id':31,'name':'Neu'}]}")));
        zeige(standMit("\"darf_manage\":true", "\"darf_manage\":false"));
        QVERIFY(!w(QStringLiteral("netz-partner-menue-17")));
        QVERIFY(!w(QStringLiteral("netz-partner-annehmen-19")));
        // Without the right a dash takes the place of the controls, in each of the four groups
        // checked here.
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-17"), w(QStringLiteral("netz-partner-verbunden")))).last(), "—");
        QCOMPARE(netzTexte(w(QStringLiteral("netz-partner-an-uns"))).last(), "—");
        QCOMPARE(netzTexte(w(QStringLiteral("netz-partner-von-uns"))).last(), "—");
        QCOMPARE(netzTexte(w(QStringLiteral("netz-partner-gesperrt"))).last(), "—");
        sucheNach(QStringLiteral("Neu"));
        // Search hits behave differently from the groups: the invite button appears even with
        // "darf_manage" false.
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-partner-einladen-31")) != nullptr; }));
    }

    void leer()
    {
        // The answer also lacks "darf_manage", "sichtstufen" and "karten"; their absence must not
        // keep the page from loading.
        zeige(ausHochkomma("{'beigetreten':true,'listen':{}}"));
        QWidget *leer = w(QStringLiteral("netz-partner-leer"));
        QVERIFY(leer);
        QVERIFY(netzTexte(leer).contains(
            "Noch keine Partner. Sucht oben nach einem Unternehmen, das am Netz teilnimmt, und ladet es ein."));
    }

    // ---------------------------------------------------------------- menu

    void menue_data()
    {
        QTest::addColumn<QByteArray>("stand");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QStringList>("eintraege");
        // Entries are written as "value|text" with "-" for a separator, and the tick marks the
        // current level. The suggestions 88 and 89 hang on key "5", the id of the partner entry,
        // not on the firm id 17 that names the button.
        QTest::newRow("mit Vorschlag") << ausHochkomma(standJson) << "netz-partner-menue-17"
                                       << QStringList{"sichtstufe:ampel|Nur Ampel ✓", "sichtstufe:preis|Ampel und Preis", "-",
                                                      "karte-verknuepfen:88|Mit Kundenkarte «Bühnenbau Nord» verknüpfen",
                                                      "karte-verknuepfen:89|Mit Kundenkarte «Licht & Ton» verknüpfen",
                                                      "karte-anlegen|Kundenkarte anlegen …", "-", "sperren|Sperren …",
                                                      "loesen|Partnerschaft lösen …"};
        // No entry is ticked, because the current level "geheim" is not among those offered. An
        // existing customer record leaves only the entry that detaches it, and a blocked partner
        // gets the unblock entry in place of the block entry.
        QTest::newRow("gesperrt mit Kundenkarte") << ausHochkomma(standJson) << "netz-partner-menue-18"
                                                  << QStringList{"sichtstufe:ampel|Nur Ampel", "sichtstufe:preis|Ampel und Preis",
                                                                 "-", "karte-loesen|Kundenkarte lösen", "-",
                                                                 "entsperren|Sperre zurücknehmen", "loesen|Partnerschaft lösen …"};
        // With no levels on offer the separator that follows them stays, so the menu begins with
        // "-".
        QTest::newRow("ohne Sichtstufen") << standMit("\"sichtstufen\":{\"ampel\":\"Nur Ampel\",\"preis\":\"Ampel und Preis\"}",
                                                      "\"sichtstufen\":{}")
                                          << "netz-partner-menue-17"
                                          << QStringList{"-", "karte-verknuepfen:88|Mit Kundenkarte «Bühnenbau Nord» verknüpfen",
                                                      "karte-verknuepfen:89|Mit Kundenkarte «Licht & Ton» verknüpfen",
                                                         "karte-anlegen|Kundenkarte anlegen …", "-", "sperren|Sperren …",
                                                         "loesen|Partnerschaft lösen …"};
    }

    void menue()
    {
        QFETCH(QByteArray, stand);
        QFETCH(QString, knopf);
        QFETCH(QStringList, eintraege);
        zeige(stand);
        // Whole lists are compared, so the order and the separators count as well as the entries.
        QCOMPARE(menueEintraege(w(knopf)), eintraege);
    }

    void menueAktionen_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("weg");
        // Path and body form one string, without the /api/v1 prefix. Mind the two ids: level,
        // blocking and dissolving send the firm id (17, 18), while the customer record actions
        // send the partner entry's id (5, 6).
        QTest::newRow("Sichtstufe") << "netz-partner-menue-17" << "sichtstufe:preis"
                                    << R"(/netz/partner/sichtstufe {"firma_id":17,"sichtstufe":"preis"})";
        QTest::newRow("Vorschlag") << "netz-partner-menue-17" << "karte-verknuepfen:88"
                                   << R"(/netz/partner/karte-verknuepfen {"partner_id":5,"kunde_id":88})";
        QTest::newRow("Karte anlegen") << "netz-partner-menue-17" << "karte-anlegen" << R"(/netz/partner/karte-anlegen {"partner_id":5})";
        QTest::newRow("Karte lösen") << "netz-partner-menue-18" << "karte-loesen" << R"(/netz/partner/karte-loesen {"partner_id":6})";
        QTest::newRow("sperren") << "netz-partner-menue-17" << "sperren" << R"(/netz/partner/sperren {"firma_id":17})";
        QTest::newRow("entsperren") << "netz-partner-menue-18" << "entsperren" << R"(/netz/partner/entsperren {"firma_id":18})";
        QTest::newRow("lösen") << "netz-partner-menue-18" << "loesen" << R"(/netz/partner/loesen {"firma_id":18})";
    }

    void menueAktionen()
    {
        QFETCH(QString, knopf);
        QFETCH(QString, wert);
        QFETCH(QString, weg);
        // The part before the colon names the action, so "sichtstufe:preis" is routed as
        // "sichtstufe"; a value without a colon is used whole.
        m_u->server.route("POST", "/api/v1/netz/partner/" + wert.section(u':', 0, 0), Antwort::json(R"({"meldung":"Gemacht."})"));
        zeige();
        QVERIFY(waehleImMenue(w(knopf), wert));
        QVERIFY(warteBis([&] { return netzMeldung() == "Gemacht."; }));
        QCOMPARE(schreibwege(m_u->server), QStringList{weg});
        // Two requests to the bare path are the first load and the reload after the action. The
        // post itself goes to a longer path and does not count.
        QVERIFY(warteBis([&] { return m_u->anfragenNach(QStringLiteral("/api/v1/netz/partner")).size() == 2; }));
    }

    // ---------------------------------------------------------------- actions

    void knoepfe_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("weg");
        QTest::newRow("annehmen") << "netz-partner-annehmen-19" << R"(/netz/partner/annehmen {"firma_id":19})";
        QTest::newRow("ablehnen") << "netz-partner-ablehnen-19" << R"(/netz/partner/ablehnen {"firma_id":19})";
        // Withdrawing our own invitation goes to the same path as dissolving a partnership; there
        // is no "zuruecknehmen" on the server side.
        QTest::newRow("zurücknehmen") << "netz-partner-zuruecknehmen-20" << R"(/netz/partner/loesen {"firma_id":20})";
        QTest::newRow("entsperren") << "netz-partner-entsperren-21" << R"(/netz/partner/entsperren {"firma_id":21})";
    }

    void knoepfe()
    {
        QFETCH(QString, knopf);
        QFETCH(QString, weg);
        // Takes the route from the expected path, not from the button name, because the two can
        // differ: "/netz/partner/loesen {...}" is cut at the space and then at the last slash,
        // which leaves "loesen".
        const QString aktion = weg.section(u' ', 0, 0).section(u'/', -1);
        // An empty message would leave the user without feedback, so the page is expected to say
        // "Erledigt." instead.
        m_u->server.route("POST", "/api/v1/netz/partner/" + aktion, Antwort::json(R"({"meldung":""})"));
        zeige();
        klicke(w(knopf));
        QVERIFY(warteBis([&] { return netzMeldung() == "Erledigt."; }));
        QVERIFY(!roteMeldung());
        QCOMPARE(schreibwege(m_u->server), QStringList{weg});
    }

    void ablehnungRot_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("422") << QByteArray(R"({"error":"validation","messages":["A","B"]})") << 422 << "A B";
        // Without messages the failure would pass unseen: the German text of the status shows.
        QTest::newRow("403 ohne Meldungen") << QByteArray(R"({"error":"forbidden"})") << 403
                                            << ApiException(403, QStringLiteral("forbidden"), {}).displayMessage();
    }

    void ablehnungRot()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, text);
        m_u->server.route("POST", "/api/v1/netz/partner/annehmen", Antwort::json(antwort, status));
        zeige();
        klicke(w(QStringLiteral("netz-partner-annehmen-19")));
        // Waits for any message and compares afterwards, so a wrong text fails with both strings
        // shown and not as a bare timeout.
        QVERIFY(warteBis([&] { return !netzMeldung().isEmpty(); }));
        QCOMPARE(netzMeldung(), text);
        QVERIFY(roteMeldung());
        NetzUmgebung::ruhe();
        // One request is the first load alone: a refused action must not reload. A request that
        // should not come cannot be waited for, hence the pause before counting.
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/netz/partner")).size(), 1);
        // The refusal has to release the controls again, or the user could not retry.
        QVERIFY(w(QStringLiteral("netz-partner-annehmen-19"))->isEnabled());
        if (status == 422)
            speichereBild(m_u->fenster.get(), QStringLiteral("netz-partner-abgelehnt"));
    }

    void beschaeftigtSperrtAlles()
    {
        // The delayed answer keeps the action running while the checks below look at the locked
        // page.
        m_u->server.route("POST", "/api/v1/netz/partner/annehmen", Antwort::json(R"({"meldung":"Ja."})").verzoegert(2000));
        zeige();
        // Makes sure the loop below has something to check; over an empty list it would pass
        // without testing anything.
        QVERIFY(aktionen().size() >= 8);
        auto *menue = finde<MenueKnopf>(QStringLiteral("netz-partner-menue-17"), m_seite);
        klicke(w(QStringLiteral("netz-partner-annehmen-19")));
        for (QWidget *k : aktionen())
            QVERIFY2(!k->isEnabled(), qPrintable(k->objectName()));
        // A click on a locked button must not send anything; the comparison at the end would show
        // a second path.
        klicke(w(QStringLiteral("netz-partner-ablehnen-19")));
        // A menu that was open when the action began: its entry does nothing.
        menue->oeffne();
        QVERIFY(warteBis([&] { return menue->menue() != nullptr; }));
        menue->menue()->findChild<QAction *>(QStringLiteral("sperren"))->trigger();
        QVERIFY(warteBis([&] { return netzMeldung() == "Ja."; }));
        // The list is fetched anew on each poll, because a reload may rebuild the controls.
        // Waiting for the unlock also gives a wrongly queued post time to reach the log.
        QVERIFY(warteBis([&] { return !aktionen().isEmpty() && aktionen().first()->isEnabled(); }));
        QCOMPARE(schreibwege(m_u->server), QStringList{R"(/netz/partner/annehmen {"firma_id":19})"});
    }

    // The action is done: a reload that fails leaves the last state and reports the action.
    void neuladenScheitert()
    {
        m_u->server.route("POST", "/api/v1/netz/partner/annehmen", Antwort::json(R"({"meldung":"Angenommen."})"));
        zeige();
        // Changed only after zeige(), so the first load succeeds and the reload after the action
        // is the one that fails.
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::fehler(500, QStringLiteral("kaputt"), {"Kaputt."}));
        LogMitschnitt log;
        klicke(w(QStringLiteral("netz-partner-annehmen-19")));
        QVERIFY(warteBis([&] { return netzMeldung() == "Angenommen."; }));
        QVERIFY(!roteMeldung());
        // The user sees only the success of the action, so the failed reload has to leave exactly
        // one trace in the log.
        QCOMPARE(log.anzahl(QStringLiteral("Partnerstand nach der Aktion nicht geladen: ")), 1);
        QVERIFY(w(QStringLiteral("netz-partner-annehmen-19")));
        // The lock must be lifted on the failing path too, not only after a successful reload.
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-partner-annehmen-19"))->isEnabled(); }));
    }

    // ---------------------------------------------------------------- search

    void suche()
    {
        // One handler serves both searches of this test: a body containing "Leer" gets no hits,
        // anything else gets the five firms.
        m_u->server.route("POST", "/api/v1/netz/partner/suche", [](const FakeServer::Anfrage &a) {
            if (a.body.contains("Leer"))
                return Antwort::json(R"({"treffer":[]})");
            return Antwort::json(ausHochkomma("{'treffer':[{'firma_id':31,'name':'Neu'},{'firma_id':32,'status':'verbunden'},"
                                              "{'firma_id':33,'status':'eingeladen_von_uns'},{'firma_id':34,'status':'eingeladen_von_ihnen'},"
                                              "{'firma_id':35,'status':'verbunden','gesperrt':true}],'mehr':true}"));
        });
        m_u->server.route("POST", "/api/v1/netz/partner/einladen", Antwort::json(R"({"meldung":"Eingeladen."})"));
        zeige();
        sucheNach(QStringLiteral("Licht"));
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-partner-treffer")) != nullptr; }));
        QCOMPARE(schreibwege(m_u->server), QStringList{R"(/netz/partner/suche {"wort":"Licht"})"});
        QWidget *treffer = w(QStringLiteral("netz-partner-treffer"));
        // Only the hit without a status can be invited; the others show their state as text. Firms
        // 32 to 35 come without a name, so that state is their only text.
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-31"), treffer)), (QStringList{"Neu", "Einladen"}));
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-32"), treffer)), QStringList{"verbunden"});
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-33"), treffer)), QStringList{"eingeladen"});
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-34"), treffer)), QStringList{"Einladung an uns"});
        // Blocked wins over connected: the entry has the status "verbunden" and the blocked flag.
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-35"), treffer)), QStringList{"gesperrt"});
        QCOMPARE(finde<QLabel>(QStringLiteral("netz-partner-mehr"), m_seite)->text(),
                 "Es gibt möglicherweise weitere Treffer. Das Verzeichnis gibt höchstens zwanzig auf einmal heraus – bitte "
                 "den Namen genauer eingeben.");
        // The hits take the place of our own partners' block until the search is cleared.
        QVERIFY(!w(QStringLiteral("netz-partner-eigene")));
        speichereBild(m_u->fenster.get(), QStringLiteral("netz-partner-suche"));

        // Inviting reloads the lists; the hit keeps its button until the next search.
        klicke(w(QStringLiteral("netz-partner-einladen-31")));
        QVERIFY(warteBis([&] { return netzMeldung() == "Eingeladen."; }));
        // The first load and the reload after inviting make two; the search posts have a path of
        // their own.
        QVERIFY(warteBis([&] { return m_u->anfragenNach(QStringLiteral("/api/v1/netz/partner")).size() == 2; }));
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-partner-einladen-31"))->isEnabled(); }));
        QCOMPARE(posts("einladen").at(0).body, R"({"firma_id":31})");

        sucheNach(QStringLiteral("Leer"));
        QVERIFY(warteBis([&] {
            return netzTexte(m_seite).contains("Kein Unternehmen gefunden. Das Verzeichnis zeigt nur, wer selbst am Netz teilnimmt.");
        }));
        QVERIFY(!w(QStringLiteral("netz-partner-treffer")));
        QVERIFY(!w(QStringLiteral("netz-partner-mehr")));

        // Empties the log so that the last check counts only what the blank search sends, not the
        // two searches before it.
        m_u->server.leereLog();
        // A blank word ends the search: our own lists return, no request goes out and the "nothing
        // found" text must be gone.
        sucheNach(QStringLiteral("  "));
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-partner-eigene")) != nullptr; }));
        QVERIFY(!netzTexte(m_seite).contains("Kein Unternehmen gefunden. Das Verzeichnis zeigt nur, wer selbst am Netz teilnimmt."));
        NetzUmgebung::ruhe();
        QVERIFY(posts("suche").isEmpty());
    }

    void sucheScheitert()
    {
        m_u->server.route("POST", "/api/v1/netz/partner/suche", Antwort::fehler(422, QStringLiteral("validation"), {"Zu kurz."}));
        zeige();
        sucheNach(QStringLiteral("Li"));
        QVERIFY(warteBis([&] { return netzMeldung() == "Zu kurz."; }));
        QVERIFY(roteMeldung());
        // A failed search has to free its button again, and the missing hit list below shows that
        // no empty result is put up in place of the error.
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-partner-suchen"))->isEnabled(); }));
        QVERIFY(!w(QStringLiteral("netz-partner-treffer")));
    }

    // ---------------------------------------------------------------- suppliers

    void lieferanten()
    {
        m_u->server.route("POST", "/api/v1/netz/partner/lieferanten", Antwort::json(R"({"treffer":[]})"));
        m_u->server.route("POST", "/api/v1/netz/partner/annehmen", Antwort::json(R"({"meldung":"Ja."})"));
        zeige();
        klicke(w(QStringLiteral("netz-partner-lieferanten")));
        QVERIFY(warteBis([&] { return posts("lieferanten").size() == 1; }));
        // An empty answer leaves our own lists in place, so there is no new widget to wait for;
        // the pause gives the page time to react wrongly.
        NetzUmgebung::ruhe();
        QVERIFY(w(QStringLiteral("netz-partner-eigene")));
        // The matching is asked for without any body; the page passes no names of its own.
        QCOMPARE(posts("lieferanten").at(0).body, "");

        // Replaces the empty answer, so the second click gets two hits.
        m_u->server.route("POST", "/api/v1/netz/partner/lieferanten",
                          Antwort::json(ausHochkomma("{'treffer':[{'firma_id':601,'name':'Schmidt','ort':'Bielefeld',"
                                                     "'kunde_nummer':'L-1','kunde_name':'Schmidt KG'},{'firma_id':602,'name':'Rhein'}]}")));
        klicke(w(QStringLiteral("netz-partner-lieferanten")));
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-partner-lieferanten-treffer")) != nullptr; }));
        // Only our own partners' block gives way. The invitations to us stay reachable, as the
        // accept button clicked below shows.
        QVERIFY(!w(QStringLiteral("netz-partner-eigene")));
        QVERIFY(netzHatTitel(w(QStringLiteral("netz-partner-lieferanten-treffer-karte")), "Diese Lieferanten sind im Netz"));
        QCOMPARE(netzTexte(finde(QStringLiteral("netz-firma-601"), m_seite)),
                 (QStringList{"Schmidt", "Bielefeld", "Schmidt KG (Nr. L-1)", "Einladen"}));
        // Invite buttons in this list have a name prefix of their own, "netz-lieferant-", apart
        // from those of the search hits.
        QVERIFY(w(QStringLiteral("netz-lieferant-einladen-602")));

        // After an action the suppliers are matched again, quietly.
        klicke(w(QStringLiteral("netz-partner-annehmen-19")));
        // Two clicks and the automatic repeat after the action make three.
        QVERIFY(warteBis([&] { return posts("lieferanten").size() == 3; }));
        // The message of the action must still stand: the repeated matching may not overwrite it
        // with one of its own.
        QCOMPARE(netzMeldung(), "Ja.");
    }
};

QUORVEL_TEST(NetzPartnerInhaltTest)
#include "test_netz_partner_inhalt.moc"
