/*
 * Drives the search tab of the Netz area through its real widgets and compares what it shows and
 * sends with expected values. Requests go to a FakeServer inside NetzUmgebung, whose search route
 * hands out whatever m_antwort and m_antwortStatus hold at that moment. A test therefore sets the
 * answer first, then opens the tab with zeigeTab(), searches with sucheNach() and reads widgets by
 * key below m_seite. State that outlives a tab, such as the last search or a preset, sits in the
 * container of the environment and is read there directly. init() builds a new environment with a
 * fixed clock for every run, so nothing carries over between data rows.
 */
#include "netztest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "features/netz/presentation/netz_anfragen_providers.h"
#include "features/netz/presentation/netz_partner_inhalt.h"
#include "features/netz/presentation/netz_partner_providers.h"
#include "features/netz/presentation/netz_suche_inhalt.h"
#include "features/netz/presentation/netz_suche_providers.h"
#include "features/netz/presentation/netz_suche_treffer.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Written with single quotes to spare the escaping; it has to go through ausHochkomma before it is
// served as JSON.
const char *const tabBeigetretenJson = "{'beigetreten':true,'darf_manage':true,'listen':{}}";

// A partner at "preis" with a price, two hits of firm 31 that is no partner, a firm that invited
// us; two days of light each.
const char *const tabTrefferJson =
    "[{'kennung':'n-17-1','name':'Sony FX30','hersteller':'Sony','kategorie':'Kamera','firma_id':17,'firma_name':'Nord',"
    "'ort':'Kiel','entfernung':'40 km','partner':true,'beziehung':'verbunden','sichtstufe':'preis','preis':'45,00 €',"
    "'tage':[{'tag':'2026-04-17','stufe':'gruen','frei':3},{'tag':'2026-04-18','stufe':'rot'}],"
    "'deckung':{'farbe':'ok','text':'an allen Tagen frei'},'sichtsatz':'Nord zeigt Menge und Preis.'},"
    "{'kennung':'n-31-1','name':'FX30 Body','firma_id':31,'firma_name':'Süd','beziehung':'keine',"
    "'tage':[{'tag':'2026-04-17','stufe':'gelb'}]},"
    "{'kennung':'n-31-2','name':'FX30 Set','kombination':true,'inhalt_text':'Body, Akku','firma_id':31,'firma_name':'Süd',"
    "'beziehung':'keine'},"
    "{'kennung':'n-40-1','name':'FX30','firma_id':40,'firma_name':'West','beziehung':'einladung_an_uns'}]";

// Builds a complete search answer that starts on 2026-04-15 and covers `tage` days in a row.
// `treffer` is pasted in as it stands, so it must already be a valid JSON array, and `rest` must
// begin with a comma because it follows directly after it.
QByteArray tabAntwortJson(const QByteArray &treffer = ausHochkomma(tabTrefferJson), int tage = 14,
                       const QByteArray &rest = R"(,"darf_manage":true,"darf_anfragen":true)")
{
    // `tage` must be at least 1, since last() below needs an entry. With 14 the loop adds 0 to 13
    // days, so the list runs from 2026-04-15 to 2026-04-28; with 1, `von` and `bis` are the same
    // day.
    QStringList liste;
    for (int i = 0; i < tage; ++i)
        liste << QDate(2026, 4, 15).addDays(i).toString(Qt::ISODate);
    QByteArray tageJson;
    // The first day gets only an opening quote, each later one a comma before it, which gives
    // \"2026-04-15\",\"2026-04-16\" and so on without a trailing comma.
    for (const QString &tag : liste)
        tageJson += (tageJson.isEmpty() ? "\"" : ",\"") + tag.toUtf8() + '"';
    return "{\"ok\":true,\"von\":\"2026-04-15\",\"bis\":\"" + liste.last().toUtf8() + "\",\"tage\":[" + tageJson +
           "],\"hinweise\":[\"Gesucht wird bei Partnern.\"],\"treffer\":" + treffer + rest + '}';
}

// The answer to a search request that carries no `technik` parameter. It is fixed, so changing
// m_antwort in a test does not affect such requests.
const QByteArray tabProbe422 = R"({"ok":false,"art":"eingabe","fehler":"Bitte ein Suchwort eingeben."})";

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each data row.
// A slot whose name ends in _data supplies the rows for the slot of the same name without that
// ending.
class NetzSucheInhaltTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;
    // Root below which w() looks up widgets. It has to be set before the first lookup and is not
    // owned here.
    QWidget *m_seite = nullptr;
    // Read by the search route when a request arrives, not when the route is registered. A test
    // can therefore replace body and status after init() and needs no new route.
    QByteArray m_antwort;
    int m_antwortStatus = 200;

    QWidget *w(const QString &schluessel) { return finde(schluessel, m_seite); }
    // The cast is unchecked: the key must belong to a widget that exists and is a Feld, otherwise
    // the caller works on a wrong or null pointer.
    Feld *feld(const char *schluessel) { return static_cast<Feld *>(w(QString::fromLatin1(schluessel))); }
    // The tab, shown alone or inside the partner page.
    NetzSucheInhalt *tab() const
    {
        // zeigeTab() makes the tab itself the root, so the cast succeeds. anfrageGestellt() makes
        // the partner page the root, and the tab has to be looked for among its children; the
        // result is null while there is none.
        if (auto *t = qobject_cast<NetzSucheInhalt *>(m_seite))
            return t;
        return m_seite->findChild<NetzSucheInhalt *>();
    }

    // Shows a new tab and waits until it has settled in one of its three forms: the search form,
    // the demo notice or the notice that the company has not joined. The wait itself is not
    // asserted, so a tab that never settles shows up in the checks of the caller.
    NetzSucheInhalt *zeigeTab()
    {
        auto *tab = m_u->zeige(new NetzSucheInhalt(nullptr, m_u->container), {1300, 900});
        // Must come before the wait, because w() in the condition searches below m_seite.
        m_seite = tab;
        warteBis([&] { return w(QStringLiteral("netz-suche-formular")) || w(QStringLiteral("netz-suche-demo"))
                              || w(QStringLiteral("netz-suche-nicht-beigetreten")); });
        NetzUmgebung::ruhe();
        return tab;
    }

    QList<FakeServer::Anfrage> suchen() { return m_u->anfragenNach(QStringLiteral("/api/v1/netz/suche")); }

    // Replaces the content of a field the way a user would: focus, select everything, type over
    // it. Empty text leaves nothing to type, so the old content has to be removed with clear().
    void gibEin(const char *schluessel, const QString &text)
    {
        QLineEdit *zeile = feld(schluessel)->einzeilig();
        zeile->setFocus();
        zeile->selectAll();
        if (text.isEmpty())
            zeile->clear();
        else
            tippe(zeile, text);
    }

    // Searches with `worte` and waits for the result.
    bool sucheNach(const QString &worte)
    {
        // The count before the click tells a new search from an old one. On a second search the
        // earlier result may still be on screen, and without the count the wait could end before
        // the new request was sent.
        const qsizetype vorher = suchen().size();
        gibEin("netz-suche-wort", worte);
        klicke(w(QStringLiteral("netz-suche-los")));
        // Three things must hold together: a further request has arrived, the result area exists
        // and the tab is no longer busy. The tab is looked up again on each poll instead of being
        // held in a pointer. Refusals and empty results end this wait too, so absage() can use it
        // as well.
        return warteBis([&] { return suchen().size() > vorher && w(QStringLiteral("netz-suche-ergebnis"))
                                     && tab() && !tab()->beschaeftigt(); });
    }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<NetzUmgebung>();
        // The default period depends on today's date. With the clock at 15 April 2026 the form
        // proposes 2026-04-15 to 2026-04-28, the dates that the expected queries and texts rely
        // on.
        m_u->uhr.stelleAuf(QDateTime(QDate(2026, 4, 15), QTime(10, 0)));
        QVERIFY(m_u->meldeAn());
        m_antwort = tabAntwortJson();
        m_antwortStatus = 200;
        // The normal case answers both of these routes with 404. Tests that need the demo mode or
        // a list of requests register their own answer over it before the page is shown.
        m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::fehler(404, QStringLiteral("not_found")));
        m_u->server.route("GET", "/api/v1/netz/anfragen", Antwort::fehler(404, QStringLiteral("not_found")));
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::json(ausHochkomma(tabBeigetretenJson)));
        // Captures `this` and reads the members on each call, which is what lets a test change the
        // answer later.
        m_u->server.route("GET", "/api/v1/netz/suche", [this](const FakeServer::Anfrage &a) {
            if (!a.query.hasQueryItem(QStringLiteral("technik")))
                return Antwort::json(tabProbe422, 422);
            return Antwort::json(m_antwort, m_antwortStatus);
        });
    }
    void cleanup()
    {
        // Cleared before the environment goes, so that no pointer to a widget of the finished run
        // is left behind.
        m_seite = nullptr;
        m_u.reset();
    }

    // Checks the untouched form: 14 days counting both ends (15 + 13 = 28), no radius, empty
    // fields and no button for starting over.
    void frischerReiter()
    {
        auto *tab = zeigeTab();
        QCOMPARE(tab->von(), "2026-04-15");
        QCOMPARE(tab->bis(), "2026-04-28");
        QCOMPARE(static_cast<DatumFeld *>(w(QStringLiteral("netz-suche-von")))->anzeige(), "15.04.2026");
        QCOMPARE(static_cast<DatumFeld *>(w(QStringLiteral("netz-suche-bis")))->anzeige(), "28.04.2026");
        auto *umkreis = static_cast<AuswahlFeld *>(w(QStringLiteral("netz-suche-umkreis")));
        // An empty value stands for no limit, although the box shows a text for it. That is why
        // the query has no `umkreis` unless one is chosen.
        QCOMPARE(umkreis->wert(), "");
        QCOMPARE(umkreis->box()->currentText(), "ohne Begrenzung");
        QCOMPARE(eintraege(umkreis->box()),
                 (QStringList{"ohne Begrenzung", "25 km", "50 km", "100 km", "250 km", "500 km"}));
        QCOMPARE(feld("netz-suche-wort")->text(), "");
        QCOMPARE(feld("netz-suche-menge")->text(), "");
        QVERIFY(!w(QStringLiteral("netz-suche-neu")));
        QVERIFY(netzTexte(tab).contains(
            "Gefunden wird, was andere Unternehmen für das Netz freigegeben haben – Partner zuerst, dann nach Entfernung, "
            "höchstens 20 Treffer. Die Menge bleibt auf diesem Server: Sie wird nicht an das Netz geschickt und dient nur "
            "dem Vergleich mit der Ampel."));
        // Opening the tab must not search by itself; only a preset does that, see vorgabe().
        QVERIFY(suchen().isEmpty());
        // A radius outside the fixed choices gets its own entry at its place in the order: after
        // no limit, 25 and 50 km, 75 km stands at index 3.
        QCOMPARE(NetzSucheInhalt::umkreisOptionen(QStringLiteral("75")).at(3).second, "75 km");
        speichereBild(tab, QStringLiteral("netz-suche-leer"));
    }

    // Each row holds the input, the error expected at each of the two fields and the exact query.
    // Either the errors are filled or the query is, never both.
    void pruefungen_data()
    {
        QTest::addColumn<QString>("worte");
        QTest::addColumn<QString>("menge");
        QTest::addColumn<QString>("umkreis");
        QTest::addColumn<QString>("wortFehler");
        QTest::addColumn<QString>("mengeFehler");
        QTest::addColumn<QString>("abfrage"); // empty: nothing sent
        const QString wort = QStringLiteral("Bitte ein Suchwort eingeben.");
        const QString zahl = QStringLiteral("Bitte eine ganze Zahl ab 1.");
        // Both fields are wrong at once, and both errors must appear together instead of one after
        // the other.
        QTest::newRow("beides falsch") << "" << "abc" << "" << wort << zahl << "";
        QTest::newRow("nur Blanks") << "   " << "" << "" << wort << "" << "";
        QTest::newRow("null") << "FX30" << "0" << "" << "" << zahl << "";
        QTest::newRow("negativ") << "FX30" << "-3" << "" << "" << zahl << "";
        QTest::newRow("Komma") << "FX30" << "1,5" << "" << "" << zahl << "";
        // Spaces around both inputs are removed: \" FX30 \" is sent as FX30 and \" 12 \" counts as
        // the whole number 12.
        QTest::newRow("Blanks um die Zahl") << " FX30 " << " 12 " << "" << "" << ""
                                             << "technik=FX30&von=2026-04-15&bis=2026-04-28&menge=12";
        // Too large an amount is no error. It is cut to the upper limit, so 25000 goes out as
        // 9999.
        QTest::newRow("über 9999") << "FX30" << "25000" << "" << "" << ""
                                   << "technik=FX30&von=2026-04-15&bis=2026-04-28&menge=9999";
        // The chosen entry \"50 km\" is sent as the bare number 50. The amount is empty here, and
        // `menge` is then missing from the query instead of being sent empty.
        QTest::newRow("Umkreis") << "FX30" << "" << "50 km" << "" << ""
                                 << "technik=FX30&von=2026-04-15&bis=2026-04-28&umkreis=50";
    }

    void pruefungen()
    {
        QFETCH(QString, worte);
        QFETCH(QString, menge);
        QFETCH(QString, umkreis);
        QFETCH(QString, wortFehler);
        QFETCH(QString, mengeFehler);
        QFETCH(QString, abfrage);
        zeigeTab();
        // The word is entered last because Return is pressed in its field; amount and radius have
        // to be in place by then.
        gibEin("netz-suche-menge", menge);
        if (!umkreis.isEmpty())
            waehle(static_cast<AuswahlFeld *>(w(QStringLiteral("netz-suche-umkreis")))->box(), umkreis);
        gibEin("netz-suche-wort", worte);
        QTest::keyClick(feld("netz-suche-wort")->einzeilig(), Qt::Key_Return);
        if (abfrage.isEmpty()) {
            // Nothing visible marks a request that is not sent. The pause gives a wrongly sent one
            // time to reach the server before the list is checked.
            NetzUmgebung::ruhe();
            QVERIFY(suchen().isEmpty());
        } else {
            QVERIFY(warteBis([&] { return !suchen().isEmpty(); }));
            QCOMPARE(suchen().at(0).abfrage(), abfrage);
        }
        // Checked in both branches: rows that send a query expect empty errors, so a valid input
        // must not leave a message at a field.
        QCOMPARE(feld("netz-suche-wort")->fehler(), wortFehler);
        QCOMPARE(feld("netz-suche-menge")->fehler(), mengeFehler);
    }

    // The second row is there for the singular, \"1 Tag\" instead of \"14 Tage\".
    void ergebnis_data()
    {
        QTest::addColumn<int>("tage");
        QTest::addColumn<QString>("untertitel");
        QTest::newRow("vierzehn") << 14 << "15. Apr. bis 28. Apr. (14 Tage)";
        QTest::newRow("einer") << 1 << "15. Apr. bis 15. Apr. (1 Tag)";
    }

    void ergebnis()
    {
        QFETCH(int, tage);
        QFETCH(QString, untertitel);
        // The form still asks for its 14 default days in both rows; only the answer differs. The
        // title must therefore take its period from the answer, which for one day gives 15. Apr.
        // bis 15. Apr.
        m_antwort = tabAntwortJson(ausHochkomma(tabTrefferJson), tage);
        auto *tab = zeigeTab();
        QVERIFY(sucheNach(QStringLiteral("FX30")));
        QVERIFY(netzHatTitel(w(QStringLiteral("netz-suche-karte")), QStringLiteral("Suche nach «FX30» ") + untertitel));
        auto *hinweis = finde<Meldung>(QStringLiteral("netz-suche-hinweis"), tab);
        QVERIFY(hinweis);
        QCOMPARE(hinweis->art(), MarkenArt::info);
        QCOMPARE(hinweis->text(), "Gesucht wird bei Partnern.");
        QVERIFY(w(QStringLiteral("netz-suche-legende")));
        // Keys count from 0, so number 3 is the last of the four hits in tabTrefferJson.
        QVERIFY(w(QStringLiteral("netz-suche-treffer-3")));
        QVERIFY(w(QStringLiteral("netz-suche-neu")));
        // The hits are the same in both rows, so their details are checked and the picture is
        // saved only once.
        if (tage == 14) {
            QWidget *erster = w(QStringLiteral("netz-suche-treffer-0"));
            QVERIFY(netzTexte(erster).contains("Partner"));
            // The price arrives as finished text, and the accessible name wraps it: \"45,00 €\"
            // becomes \"Netz-Preis: 45,00 € je Tag (netto)\".
            QCOMPARE(finde(QStringLiteral("netz-suche-preis"), erster)->accessibleName(),
                     "Netz-Preis: 45,00 € je Tag (netto)");
            QCOMPARE(finde<FlaechenMarke>(QStringLiteral("netz-suche-deckung"), erster)->text(), "an allen Tagen frei");
            QCOMPARE(finde<QLabel>(QStringLiteral("netz-suche-sichtsatz"), erster)->text(), "Nord zeigt Menge und Preis.");
            // Number 2 is the combination n-31-2, whose inhalt_text must follow the word
            // \"Enthält:\".
            QVERIFY(netzTexte(w(QStringLiteral("netz-suche-treffer-2"))).contains("Enthält: Body, Akku"));
            speichereBild(tab, QStringLiteral("netz-suche-ergebnis"));
        }
    }

    void absage_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("art"); // -1: no refusal, the empty card
        // Here the sentence of the server is shown unchanged, as a warning.
        QTest::newRow("bremse") << QByteArray(R"({"ok":false,"art":"bremse","fehler":"Zu viele Suchen."})") << 422
                                << "Zu viele Suchen." << int(MarkenArt::warn);
        // A 404 brings no sentence fit for users, so the tab puts its own text there and marks it
        // as an error.
        QTest::newRow("index_alt") << QByteArray(R"({"error":"not_found"})") << 404
                                   << "Dieser Server kennt die Suche im Netz noch nicht." << int(MarkenArt::fehler);
        // A successful search without hits is not a refusal: the result card stays and carries the
        // advice.
        QTest::newRow("nichts") << tabAntwortJson("[]") << 200
                                << "Nichts gefunden. Andere Unternehmen nennen dieselbe Technik oft anders. Versucht "
                                   "weniger oder andere Wörter (etwa nur den Typ, «FX30» statt «Sony FX30 Body»), einen "
                                   "größeren Umkreis oder einen anderen Zeitraum. Gefunden wird nur, was für das Netz "
                                   "freigegeben ist."
                                << -1;
    }

    void absage()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, art);
        m_antwort = antwort;
        m_antwortStatus = status;
        auto *tab = zeigeTab();
        QVERIFY(sucheNach(QStringLiteral("Wind")));
        auto *box = finde<Meldung>(QStringLiteral("netz-suche-absage"), tab);
        // For the empty result the box must be absent and the card present; for refusals below it
        // is the other way round.
        if (art < 0) {
            QVERIFY(!box);
            QVERIFY(netzTexte(w(QStringLiteral("netz-suche-karte"))).contains(text));
            return;
        }
        QVERIFY(box);
        QCOMPARE(box->text(), text);
        QCOMPARE(int(box->art()), art);
        QVERIFY(!w(QStringLiteral("netz-suche-karte")));
        if (status == 422)
            speichereBild(tab, QStringLiteral("netz-suche-absage"));
    }

    // The rows pair the light of a day with how much the firm lets others see. 17 April 2026 is a
    // Friday, hence \"Fr\" wherever no number may stand below the day.
    void tage_data()
    {
        QTest::addColumn<QString>("stufe");
        QTest::addColumn<QString>("sicht");
        QTest::addColumn<QString>("unten");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("hinweiszeile");
        QTest::newRow("preis") << "gruen" << "preis" << "3" << "Fr 17.04.: frei, 3 frei" << true;
        QTest::newRow("ampel") << "gruen" << "ampel" << "Fr" << "Fr 17.04.: frei" << false;
        QTest::newRow("dazwischen") << "gelb" << "menge" << "3" << "Fr 17.04.: vorläufig reserviert, 3 frei" << true;
        QTest::newRow("ohne Angabe") << "" << "ampel" << "Fr" << "Fr 17.04.: keine Angabe" << false;
    }

    void tage()
    {
        QFETCH(QString, stufe);
        QFETCH(QString, sicht);
        QFETCH(QString, unten);
        QFETCH(QString, tooltip);
        QFETCH(bool, hinweiszeile);
        // The view level fills %1 and the light %2, the reverse of the column order. The answer
        // holds \"frei\":3 in every row, so the two \"ampel\" rows show that the tab leaves the
        // number out even when it was sent.
        m_antwort = tabAntwortJson(QStringLiteral(R"([{"kennung":"k","name":"Kamera","firma_id":17,"beziehung":"verbunden",)"
                                               R"("sichtstufe":"%1","tage":[{"tag":"2026-04-17","stufe":"%2","frei":3}]}])")
                                    .arg(sicht, stufe)
                                    .toUtf8());
        auto *tab = zeigeTab();
        QVERIFY(sucheNach(QStringLiteral("Kamera")));
        auto *tag = finde<NetzSucheKaestchen>(QStringLiteral("netz-suche-tag-2026-04-17"), tab);
        QVERIFY(tag);
        QCOMPARE(tag->oben(), "17.");
        QCOMPARE(tag->unten(), unten);
        QCOMPARE(tag->toolTip(), tooltip);
        // The tooltip is repeated as accessible name, so that the meaning of the colour is also
        // available without seeing it.
        QCOMPARE(tag->accessibleName(), tooltip);
        // The line explaining the numbers may appear only when numbers are shown below the days.
        QCOMPARE(netzTexte(tab).contains("Unter dem Tag steht die Zahl der freien Stück."), hinweiszeile);
        // The hit has no `preis`, so no price appears, not even at the view level \"preis\".
        QVERIFY(!w(QStringLiteral("netz-suche-preis")));
    }

    // The rows combine the relation to the firm with the two rights of the user. `darf_anfragen`
    // decides about the request button for partners, `darf_manage` about the invitation for firms
    // without any relation.
    void anfrageTeil_data()
    {
        QTest::addColumn<QByteArray>("treffer");
        QTest::addColumn<bool>("darfManage");
        QTest::addColumn<bool>("darfAnfragen");
        QTest::addColumn<QString>("text"); // empty: none of the sentences
        QTest::addColumn<QString>("knopf"); // empty: no button
        QTest::addColumn<QString>("marke");
        const QByteArray partner = R"({"kennung":"k","name":"Kamera","firma_id":17,"beziehung":"verbunden","partner":true})";
        QTest::newRow("Partner darf anfragen") << partner << false << true << "" << "netz-suche-anfragen-17" << "Partner";
        QTest::newRow("Partner ohne Recht") << partner << true << false
                                            << "Anfragen stellen darf, wer das Recht «Netz-Anfragen» hat (Administration "
                                               "und Disposition)."
                                            << "" << "Partner";
        // Both rights are given, but without a `kennung` the hit offers no request button, and no
        // sentence takes its place.
        QTest::newRow("Partner ohne Kennung")
            << QByteArray(R"({"name":"Kamera","firma_id":17,"beziehung":"verbunden","partner":true})") << true << true << ""
            << "" << "Partner";
        QTest::newRow("hat eingeladen")
            << QByteArray(R"({"kennung":"k","name":"Kamera","firma_id":40,"beziehung":"einladung_an_uns"})") << true << true
            << "Anfragen gehen nur an Partner." << "" << "hat euch eingeladen";
        // Of the relations tried here, only \"keine\" together with `darf_manage` leads to an
        // invitation button; a firm already invited or one that invited us gets none.
        QTest::newRow("keine, darf verwalten")
            << QByteArray(R"({"kennung":"k","name":"Kamera","firma_id":31,"beziehung":"keine"})") << true << true
            << "Anfragen gehen nur an Partner – ladet das Unternehmen zuerst ein." << "netz-suche-einladen-31"
            << "kein Partner";
        QTest::newRow("keine, darf nicht verwalten")
            << QByteArray(R"({"kennung":"k","name":"Kamera","firma_id":31,"beziehung":"keine"})") << false << true
            << "Anfragen gehen nur an Partner." << "" << "kein Partner";
        QTest::newRow("von uns eingeladen")
            << QByteArray(R"({"kennung":"k","name":"Kamera","firma_id":32,"beziehung":"eingeladen"})") << true << true
            << "Anfragen gehen nur an Partner." << "" << "eingeladen";
    }

    void anfrageTeil()
    {
        QFETCH(QByteArray, treffer);
        QFETCH(bool, darfManage);
        QFETCH(bool, darfAnfragen);
        QFETCH(QString, text);
        QFETCH(QString, knopf);
        QFETCH(QString, marke);
        // Replaces the default ending of the answer, in which both rights are true.
        const QByteArray rest = QByteArrayLiteral(",\"darf_manage\":") + (darfManage ? "true" : "false") +
                                ",\"darf_anfragen\":" + (darfAnfragen ? "true" : "false");
        m_antwort = tabAntwortJson('[' + treffer + ']', 14, rest);
        zeigeTab();
        QVERIFY(sucheNach(QStringLiteral("Kamera")));
        QWidget *zeile = w(QStringLiteral("netz-suche-treffer-0"));
        const QStringList texte = netzTexte(zeile);
        const QStringList saetze{"Anfragen gehen nur an Partner.", "Anfragen gehen nur an Partner – ladet das Unternehmen zuerst ein.",
                                 "Anfragen stellen darf, wer das Recht «Netz-Anfragen» hat (Administration und Disposition)."};
        // The list is compared by whole entries, so the short sentence does not match inside the
        // longer one. Each sentence is checked in both directions: the expected one must be there,
        // the others must not.
        for (const QString &satz : saetze)
            QCOMPARE(texte.contains(satz), satz == text);
        QVERIFY(texte.contains(marke));
        QList<Knopf *> knoepfe;
        for (Knopf *k : zeile->findChildren<Knopf *>()) {
            // Hidden buttons may exist in the row, so only those that show along with it are
            // counted.
            if (k->isVisibleTo(zeile))
                knoepfe << k;
        }
        QCOMPARE(knoepfe.size(), knopf.isEmpty() ? 0 : 1);
        if (!knopf.isEmpty()) {
            QCOMPARE(knoepfe.at(0)->objectName(), knopf);
            // Only two keys occur in the rows: one with \"anfragen\" for the request, one with
            // \"einladen\" for the invitation.
            QCOMPARE(knoepfe.at(0)->text(), knopf.contains(u"anfragen") ? "Anfragen ›" : "Als Partner einladen");
        }
    }

    void einladen()
    {
        m_u->server.route("POST", "/api/v1/netz/partner/einladen", Antwort::json(R"({"meldung":"Süd ist eingeladen."})"));
        auto *tab = zeigeTab();
        QVERIFY(sucheNach(QStringLiteral("FX30")));
        klicke(w(QStringLiteral("netz-suche-einladen-31")));
        QVERIFY(warteBis([&] { return netzMeldung() == "Süd ist eingeladen."; }));
        // Exactly one write request with the firm's number, although two hits belong to firm 31.
        QCOMPARE(schreibwege(m_u->server), QStringList{R"(/netz/partner/einladen {"firma_id":31})"});
        QVERIFY(warteBis([&] { return !w(QStringLiteral("netz-suche-einladen-31")); }));
        // Both hits of the firm change. The search answer still says \"keine\", so the mark comes
        // from the invitation remembered with the search and not from new data.
        for (const char *zeile : {"netz-suche-treffer-1", "netz-suche-treffer-2"})
            QVERIFY(netzTexte(w(QString::fromLatin1(zeile))).contains("eingeladen"));
        QVERIFY(!tab->beschaeftigt());

        // A new search forgets the invitation: the hits show what the server reports.
        QVERIFY(sucheNach(QStringLiteral("FX30")));
        // The answer of the server was never changed and still reports \"keine\", so button and
        // mark return to their first state.
        QVERIFY(w(QStringLiteral("netz-suche-einladen-31")));
        QVERIFY(netzTexte(w(QStringLiteral("netz-suche-treffer-1"))).contains("kein Partner"));
    }

    void einladenScheitert()
    {
        // The message shown to the user must be the sentence, not the error code before it.
        m_u->server.route("POST", "/api/v1/netz/partner/einladen",
                          Antwort::fehler(409, QStringLiteral("netz_einladung"), {QStringLiteral("Süd nimmt keine Einladungen an.")}));
        auto *tab = zeigeTab();
        QVERIFY(sucheNach(QStringLiteral("FX30")));
        klicke(w(QStringLiteral("netz-suche-einladen-31")));
        QVERIFY2(warteBis([&] { return netzMeldung() == "Süd nimmt keine Einladungen an."; }), qPrintable(netzMeldung()));
        QVERIFY(warteBis([&] { return !tab->beschaeftigt(); }));
        // After a failure the button has to stay so that the user can try again, and the firm must
        // not be remembered as invited.
        QVERIFY(w(QStringLiteral("netz-suche-einladen-31")));
        QVERIFY(m_u->container.read(netzSucheVerlaufProvider)->eingeladen.isEmpty());
    }

    void beschaeftigt()
    {
        // Takes the place of the route from init() and delays the hits by 400 ms, long enough to
        // look at the tab while the search is running.
        m_u->server.route("GET", "/api/v1/netz/suche", [this](const FakeServer::Anfrage &a) {
            if (!a.query.hasQueryItem(QStringLiteral("technik")))
                return Antwort::json(tabProbe422, 422);
            return Antwort::json(m_antwort).verzoegert(400);
        });
        auto *tab = zeigeTab();
        // sucheNach() would wait for the end of the search, so the steps are done by hand here.
        gibEin("netz-suche-wort", QStringLiteral("FX30"));
        QTest::keyClick(feld("netz-suche-wort")->einzeilig(), Qt::Key_Return);
        // There is no wait before this check: the tab has to be busy as soon as the key press
        // returns, otherwise a second Return could slip through.
        QVERIFY(tab->beschaeftigt());
        QVERIFY(!w(QStringLiteral("netz-suche-los"))->isEnabled());
        QVERIFY(w(QStringLiteral("netz-suche-laedt")));
        // A second Return during the search must be ignored; the count of 1 below proves it.
        QTest::keyClick(feld("netz-suche-wort")->einzeilig(), Qt::Key_Return);
        QVERIFY(warteBis([&] { return !tab->beschaeftigt(); }));
        QCOMPARE(suchen().size(), 1);
        QVERIFY(w(QStringLiteral("netz-suche-los"))->isEnabled());
        QVERIFY(w(QStringLiteral("netz-suche-anfragen-17"))->isEnabled());
    }

    void verlaufUndNeuBeginnen()
    {
        zeigeTab();
        gibEin("netz-suche-menge", QStringLiteral("2"));
        waehle(static_cast<AuswahlFeld *>(w(QStringLiteral("netz-suche-umkreis")))->box(), QStringLiteral("100 km"));
        QVERIFY(sucheNach(QStringLiteral("FX30")));

        // Leaving the area and coming back: the same search.
        m_u->fenster.reset();
        // The container outlives the window, and with it the last search. m_seite is set anew
        // inside zeigeTab(), so no lookup may stand between dropping the window and this call.
        auto *tab = zeigeTab();
        QCOMPARE(feld("netz-suche-wort")->text(), "FX30");
        QCOMPARE(feld("netz-suche-menge")->text(), "2");
        QCOMPARE(tab->umkreis(), "100");
        QVERIFY(w(QStringLiteral("netz-suche-treffer-0")));
        // Still the one request from before: the hits on screen come from the kept search and are
        // not fetched again.
        QCOMPARE(suchen().size(), 1);

        klicke(w(QStringLiteral("netz-suche-neu")));
        QCOMPARE(feld("netz-suche-wort")->text(), "");
        QCOMPARE(feld("netz-suche-menge")->text(), "");
        QCOMPARE(tab->umkreis(), "");
        // The period goes back to the default of the fixed clock instead of becoming empty like
        // the other fields.
        QCOMPARE(tab->von(), "2026-04-15");
        QCOMPARE(tab->bis(), "2026-04-28");
        QVERIFY(warteBis([&] { return !w(QStringLiteral("netz-suche-ergebnis")); }));
        QVERIFY(!w(QStringLiteral("netz-suche-neu")));
        // The kept search must be gone too, or the next visit would bring it back.
        QVERIFY(!m_u->container.read(netzSucheVerlaufProvider));
    }

    void vorfuehrungUndBeitritt_data()
    {
        QTest::addColumn<QByteArray>("partner");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("text");
        // The partner state says joined here, so the row shows that the demo notice comes before
        // the search form.
        QTest::newRow("Vorführung") << QByteArray(tabBeigetretenJson) << true
                                    << "Vorführung: Die Suche im Netz ist hier nicht verbunden. Im eigenen Portal sucht man "
                                       "darin die freigegebene Technik anderer Unternehmen – mit Ampel für den gewünschten "
                                       "Zeitraum.";
        // The two rows differ only in `darf_manage`: whoever may manage is told where to join,
        // everyone else who can do it.
        QTest::newRow("nicht beigetreten") << QByteArray("{'beigetreten':false,'darf_manage':false}") << false
                                           << "Den Beitritt erklärt ein Benutzer mit Administratorrechten in den "
                                              "Einstellungen unter «Netz».";
        QTest::newRow("nicht beigetreten, verwaltet") << QByteArray("{'beigetreten':false,'darf_manage':true}") << false
                                                      << "Der Beitritt steht in den Einstellungen unter «Netz».";
    }

    void vorfuehrungUndBeitritt()
    {
        QFETCH(QByteArray, partner);
        QFETCH(bool, demo);
        QFETCH(QString, text);
        // The routes have to be in place before the tab is shown, because it loads the partner
        // state on opening.
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::json(ausHochkomma(partner)));
        if (demo)
            m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::json(freigabenJson({}, R"(,"demo":true)")));
        auto *tab = zeigeTab();
        // zeigeTab() is content with any of the three forms; this waits for the one the row
        // expects.
        QVERIFY(warteBis([&] { return w(demo ? QStringLiteral("netz-suche-demo") : QStringLiteral("netz-suche-nicht-beigetreten")); }));
        const QStringList texte = netzTexte(tab);
        QVERIFY2(texte.contains(text), qPrintable(texte.join(u'|')));
        QVERIFY(!w(QStringLiteral("netz-suche-formular")));
        QCOMPARE(bool(w(QStringLiteral("netz-suche-nicht-beigetreten"))), !demo);
        QCOMPARE(bool(w(QStringLiteral("netz-suche-demo"))), demo);
        if (!demo)
            QVERIFY(texte.contains("Im Quorvel-Netz sucht ihr Technik, die andere Unternehmen freigegeben haben – mit "
                                   "Ampel für euren Zeitraum, Partner zuerst."));
    }

    void vorgabe()
    {
        // The partner state arrives 200 ms late, so the preset is already there while the tab does
        // not yet know whether the company has joined. It must not get lost in that time.
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::json(ausHochkomma(tabBeigetretenJson)).verzoegert(200));
        m_u->container.read(netzSucheVorgabeProvider.notifier())
            .setze(NetzSucheVorgabe{.worte = QStringLiteral("Truss 3 m Alu Quadro"),
                                    .von = QStringLiteral("2026-04-20"),
                                    .bis = QStringLiteral("2026-04-24"),
                                    .menge = 2,
                                    .projektId = 42,
                                    .positionId = 7});
        auto *tab = zeigeTab();
        QCOMPARE(feld("netz-suche-wort")->text(), "Truss 3 m Alu Quadro");
        QCOMPARE(feld("netz-suche-menge")->text(), "2");
        QCOMPARE(tab->umkreis(), "");
        // The preset is used up once: the provider is emptied, so that a later visit does not
        // start the same search again.
        QVERIFY(warteBis([&] { return !m_u->container.read(netzSucheVorgabeProvider); }));
        QVERIFY(warteBis([&] { return w(QStringLiteral("netz-suche-ergebnis")) && !tab->beschaeftigt(); }));
        // No click was made. The preset alone starts the search, and exactly once.
        QCOMPARE(suchen().size(), 1);
        QCOMPARE(suchen().at(0).abfrage(), "technik=Truss 3 m Alu Quadro&von=2026-04-20&bis=2026-04-24&menge=2");
        // Project and position are missing from the query above, because they are not sent with
        // the search. They stay with the kept search instead.
        const NetzSucheAnfrage anfrage = m_u->container.read(netzSucheVerlaufProvider)->anfrage;
        QCOMPARE(anfrage.projektId, 42);
        QCOMPARE(anfrage.positionId, 7);

        // A new partner state builds the tab again: no second search.
        m_u->container.invalidate(netzPartnerProvider);
        // Twice the 200 ms delay of the partner route, so the renewed state has time to arrive
        // before the requests are counted.
        NetzUmgebung::ruhe(400);
        QCOMPARE(suchen().size(), 1);
    }

    void anfrageGestellt()
    {
        // Replaces the 404 from init(), as the page switches to the list of requests at the end.
        m_u->server.route("GET", "/api/v1/netz/anfragen",
                          Antwort::json(R"({"beigetreten":true,"darf":true,"rein":[],"raus":[],"offen":0})"));
        m_u->server.route("GET", "/api/v1/netz/anfragen/neu",
                          Antwort::json(ausHochkomma("{'kann':true,'partner':{'firma_id':17,'name':'Nord'},'technik':"
                                                     "{'kennung':'n-17-1','name':'Sony FX30'},'vorgaben':{'von':'2026-04-15',"
                                                     "'bis':'2026-04-28','menge':1},'projekt':{'id':42,'nummer':'P-42',"
                                                     "'name':'Gala'}}")));
        m_u->server.route("POST", "/api/v1/netz/anfragen", Antwort::json(R"({"meldung":"Gestellt.","raus":[]})"));
        // Shows the whole partner page instead of the tab alone, since switching between its tabs
        // is what is checked here. tab() then finds the search tab among the children.
        auto *seite = m_u->zeige(new NetzPartnerInhalt(nullptr, m_u->container), {1300, 900});
        m_seite = seite;
        QVERIFY(m_u->warteAuf(QStringLiteral("reiter-suche")));
        klicke(w(QStringLiteral("reiter-suche")));
        QVERIFY(m_u->warteAuf(QStringLiteral("netz-suche-formular")));
        QVERIFY(sucheNach(QStringLiteral("FX30")));
        klicke(w(QStringLiteral("netz-suche-anfragen-17")));
        QDialog *dialog = findeDialog(QStringLiteral("netz-anfrage-neu"));
        QVERIFY(dialog);
        // The dialog fills in its content after opening. The button must exist and have a width
        // before it is clicked, otherwise the click could miss it.
        QVERIFY(warteBis([&] {
            QWidget *stellen = finde(QStringLiteral("netz-neu-stellen"), dialog);
            return stellen && stellen->width() > 0;
        }));
        klicke(finde(QStringLiteral("netz-neu-stellen"), dialog));
        // After sending, the page moves on to the requests by itself.
        QVERIFY(warteBis([&] { return seite->reiter() == u"anfragen"; }));
        QCOMPARE(netzMeldung(), "Gestellt.");
        // The wish to change tabs must be cleared once it is met, or it could move the user again
        // later.
        QVERIFY(warteBis([&] { return !m_u->container.read(netzReiterWunschProvider); }));
    }
};

// The class uses Q_OBJECT inside a .cpp, so its moc file has to be included below the class.
QUORVEL_TEST(NetzSucheInhaltTest)
#include "test_netz_suche_inhalt.moc"
