/*
 * Shows the page of a change order in a test window, fed by canned server answers, and checks what
 * a user sees and where clicks lead. SeitenTest logs in and sets the routes, oeffne then shows the
 * page and waits until it has loaded or failed, and after that the tests look widgets up by object
 * name. Extra JSON for the detail answer selects the state under test, such as rights, lock, next
 * step or linked documents. Further tests cover the step bar without a page, the switch between
 * one and two columns, and a refresh that must leave the widgets alone.
 */
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/meldungsleiste.h"
#include "features/nachtraege/presentation/nachtrag_karten.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/nachtraege/presentation/nachtrag_screen.h"
#include "features/projekte/models/projekt.h"
#include "features/projekte/presentation/positionen_inhalt.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/menue.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/tick.h"
#include "support/widgets.h"

#include <QDialog>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// These are the rights of the account. What may be done with the change order itself comes from
// 'rechte' in its detail answer, so a test can withdraw that without another login.
const QByteArray seitenNutzer = R"({"id":1,"role":"buero","rechte":["projects.view","projects.edit","nachtraege.view"]})";
const QString detailPfad = QStringLiteral("/api/v1/nachtraege/7");

// The extra text goes in just before the closing brace, so it is either empty or starts with a
// comma. It may repeat a key of the base: with ",'rechte':{}" the object holds 'rechte' twice, and
// the tests count on the later one winning.
QByteArray detailJson(const char *mehr)
{
    return ausHochkomma((QByteArray("{'id':7,'projekt_id':42,'nr':2,'titel':'Aufbau','stand':'entwurf','stand_label':'Entwurf',"
                                    "'stufe':'warn','anzahl_positionen':1,"
                                    "'rechte':{'bearbeiten':true,'festschreiben':true,'senden':true},"
                                    "'summen':{'netto':200,'vat_rate':19,'steuer':38,'brutto':238}")
                         + mehr + "}")
                            .constData());
}

struct SeitenTest : SeitenUmgebung
{
    // The detail must already be real JSON, as detailJson returns it, while the positions are
    // passed in single quotes and converted here.
    explicit SeitenTest(const QByteArray &detail, const QByteArray &positionen = "{'positionen':[]}")
    {
        QVERIFY(meldeAn(seitenNutzer));
        server.route("GET", detailPfad, Antwort::json(detail));
        server.route("GET", detailPfad + QStringLiteral("/positionen"), Antwort::json(ausHochkomma(positionen.constData())));
        server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma("{'projekt':{'id':42,'number':'P-2026-014',"
                                                                              "'name':'Stadtfest'}}")));
        // Empty objects answer the project's list of change orders and its documents, for tests to
        // which their content does not matter.
        server.route("GET", "/api/v1/projekte/42/nachtraege", Antwort::json("{}"));
        server.route("GET", "/api/v1/projekte/42/belege", Antwort::json("{}"));
    }
    NachtragScreen *oeffne(int breite = 1200)
    {
        auto *seite = zeige(new NachtragScreen(42, 7, nullptr, container), {breite, 800});
        // Either outcome ends the wait, because ohneId expects the load error and not the header.
        // If neither appears, the hang is reported under the page's name.
        if (!warteBis([&] { return finde(QStringLiteral("nachtrag-kopf"), seite) || finde(QStringLiteral("ladefehler"), seite); }))
            haengt("Nachtragsseite");
        ruhe();
        return seite;
    }
    QWidget *w(const QString &schluessel) const { return finde(schluessel, fenster.get()); }
    // Reads the navigation state at the moment of the call, so a waiting loop that calls it again
    // sees a later change. The result is a copy.
    Ziel ziel() { return container.read(navigationProvider).aktuell; }
};

// Puts text and open state into one string, so that a single list comparison covers the order,
// wording and state of the steps.
QStringList schrittTexte(QWidget *leiste)
{
    QStringList texte;
    for (auto *m : leiste->findChildren<SchrittMarke *>())
        texte.append(m->text() + (m->offen() ? QStringLiteral(" (offen)") : QString()));
    return texte;
}

} // namespace

// The page of one change order.
class NachtragScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schritte_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("marken");
        // A passed step has a tick, the current one has none and a step still to come is open.
        // Linked document numbers follow the step text after a dot.
        QTest::newRow("Rechnung raus mit Angebot")
            << QByteArray("{'id':1,'stand':'rechnung_raus','stand_label':'Rechnung raus','angebot':{'id':4,'number':'NA-4'},"
                          "'rechnung':{'id':5,'number':'NR-5'}}")
            << QStringList{"✓ Entwurf", "✓ Angebot raus · NA-4", "Rechnung raus · NR-5", "bezahlt (offen)"};
        // Being paid without an offer must not tick the second step; it stays in the bar as open,
        // under a different text.
        QTest::newRow("bezahlt ohne Angebot")
            << QByteArray("{'id':1,'stand':'bezahlt','stand_label':'Bezahlt','rechnung':{'id':5,'number':'NR-5'}}")
            << QStringList{"✓ Entwurf", "ohne Angebot (offen)", "✓ Rechnung raus · NR-5", "Bezahlt"};
        QTest::newRow("Entwurf") << QByteArray("{'id':1}")
                                 << QStringList{"Entwurf", "Angebot raus (offen)", "Rechnung raus (offen)", "bezahlt (offen)"};
        // An unknown stand falls back to the first step, just like the row before it with no stand
        // at all, and an offer without a number adds nothing to the step text.
        QTest::newRow("unbekannter Stand, Angebot ohne Nummer")
            << QByteArray("{'id':1,'stand':'irgendwas','angebot':{'id':4}}")
            << QStringList{"Entwurf", "Angebot raus (offen)", "Rechnung raus (offen)", "bezahlt (offen)"};
    }
    void schritte()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, marken);
        // The step bar is made without a parent, so the pointer owns it and deletes it at the end
        // of the row.
        std::unique_ptr<QWidget> leiste(nachtrag_karten::schrittleiste(NachtragDetail::fromJson(hochkommaJson(json))));
        QCOMPARE(leiste->objectName(), "nachtrag-schritte");
        QCOMPARE(schrittTexte(leiste.get()), marken);
        // The object name has to follow the text: the special mark exists exactly when the list
        // expects the step without an offer.
        QCOMPARE(leiste->findChild<SchrittMarke *>(QStringLiteral("schritt-ohne-angebot")) != nullptr,
                 marken.contains("ohne Angebot (offen)"));
    }

    void naechsterSchritt_data()
    {
        QTest::addColumn<QByteArray>("mehr");
        QTest::addColumn<bool>("gezeigt");
        QTest::addColumn<bool>("aktiv");
        // Where the button is not shown, the third column has no effect, since the test then skips
        // the enabled check.
        QTest::newRow("positionen") << QByteArray(",'naechster_schritt':{'art':'positionen','label':'Positionen erfassen'}")
                                    << false << false;
        QTest::newRow("angebot bei Rechnung")
            << QByteArray(",'naechster_schritt':{'art':'angebot'},'rechnung':{'id':5,'number':'NR-5'}") << false << false;
        // The 'rechte' here replace those of the base and leave out 'festschreiben'. The button
        // stays visible but cannot be pressed, unlike the rows in which the step does not apply
        // and it is gone.
        QTest::newRow("angebot ohne Recht")
            << QByteArray(",'naechster_schritt':{'art':'angebot','label':'Nachtragsangebot erstellen'},'rechte':{'bearbeiten':true}")
            << true << false;
        QTest::newRow("angebot") << QByteArray(",'naechster_schritt':{'art':'angebot','label':'Nachtragsangebot erstellen'}")
                                 << true << true;
        // Payment needs an invoice to go to; without one the button is shown but disabled.
        QTest::newRow("zahlung ohne Rechnung") << QByteArray(",'naechster_schritt':{'art':'zahlung','label':'Zahlung'}") << true
                                               << false;
        QTest::newRow("verworfen") << QByteArray(",'kopf':{'status':'verworfen'},'naechster_schritt':{'art':'angebot'}") << false
                                   << false;
    }
    void naechsterSchritt()
    {
        QFETCH(QByteArray, mehr);
        QFETCH(bool, gezeigt);
        QFETCH(bool, aktiv);
        SeitenTest u(detailJson(mehr.constData()));
        u.oeffne();
        auto *knopf = finde<Knopf>(QStringLiteral("nachtrag-naechster-schritt"), u.fenster.get());
        // A button that does not exist and one that is hidden count the same here.
        QCOMPARE(knopf != nullptr && knopf->isVisible(), gezeigt);
        if (gezeigt)
            QCOMPARE(knopf->isEnabled(), aktiv);
        // The page adds the ellipsis to the server's label. The payment row has another label and
        // is kept out by this condition.
        if (gezeigt && mehr.contains("angebot"))
            QCOMPARE(knopf->text(), "Nachtragsangebot erstellen …");
    }

    void sendenFuehrtZumAngebot()
    {
        SeitenTest u(detailJson(",'naechster_schritt':{'art':'senden','label':'Angebot senden'},'angebot':{'id':40,'number':'NA-4'}"));
        u.oeffne();
        klicke(u.w(QStringLiteral("nachtrag-naechster-schritt")));
        // Held in a local because std::get_if returns a pointer into it. The target is the offer's
        // own page, id 40, and not the change order 7.
        const Ziel ziel = u.ziel();
        const auto *b = std::get_if<BelegZiel>(&ziel);
        QVERIFY(b);
        QCOMPARE(b->id, 40);
        QCOMPARE(b->projektId, std::optional<qint64>(42));
    }

    void menue_data()
    {
        QTest::addColumn<QByteArray>("mehr");
        QTest::addColumn<QStringList>("eintraege");
        // Entries are written as key|text and joined by commas, so a menu text with a comma in it
        // would be split in two.
        const QString vorschauen = QStringLiteral("vorschau-angebot|Vorschau Nachtragsangebot,vorschau-rechnung|Vorschau Nachtragsrechnung");
        QTest::newRow("ohne Recht zu bearbeiten") << QByteArray(",'rechte':{}") << vorschauen.split(u',');
        QTest::newRow("offen ohne Dokumente")
            << QByteArray("") << (vorschauen + QStringLiteral(",bearbeiten|Nachtrag bearbeiten …,verwerfen|Nachtrag verwerfen,"
                                                              "loeschen|Nachtrag löschen"))
                                     .split(u',');
        // A discarded change order can be reopened but offers neither discarding nor deleting. Its
        // cancelled document does not stand in the way of editing or reopening.
        QTest::newRow("verworfen mit storniertem Dokument")
            << QByteArray(",'kopf':{'status':'verworfen'},'belege':[{'id':9,'art':'angebot','nummer':'NA-9','status':'storniert'}]")
            << (vorschauen + QStringLiteral(",bearbeiten|Nachtrag bearbeiten …,oeffnen|Wieder öffnen")).split(u',');
    }
    void menue()
    {
        QFETCH(QByteArray, mehr);
        QFETCH(QStringList, eintraege);
        SeitenTest u(detailJson(mehr.constData()));
        u.oeffne();
        QCOMPARE(menueEintraege(u.w(QStringLiteral("nachtrag-mehr"))), eintraege);
        // The status in 'kopf' takes precedence over the label 'Entwurf', which the base JSON
        // still sends.
        if (mehr.contains("verworfen"))
            QCOMPARE(finde<StatusMarke>(QStringLiteral("nachtrag-stand"), u.fenster.get())->text(), "verworfen");
    }

    void loeschenFuehrtZumReiter()
    {
        SeitenTest u(detailJson(""));
        u.server.route("POST", detailPfad + QStringLiteral("/loeschen"), Antwort::json("{}"));
        u.oeffne();
        QVERIFY(waehleImMenue(u.w(QStringLiteral("nachtrag-mehr")), QStringLiteral("loeschen")));
        // Choosing the entry just opens the question; the request goes out once it is confirmed
        // below. The text names the change order by number, although it has the title 'Aufbau'.
        QDialog *frage = findeDialog(QStringLiteral("bestaetigen"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains("Den Nachtrag 2 löschen? Das lässt sich nicht rückgängig machen."));
        klicke(finde(QStringLiteral("bestaetigen-ja"), frage));
        // Leaving the page depends on the server's answer, so the target is read again on each try
        // until it is the project's tab for later charges.
        QVERIFY(warteBis([&] {
            const Ziel ziel = u.ziel();
            const auto *p = std::get_if<ProjektZiel>(&ziel);
            return p && p->projektId == 42 && p->reiter == Reiter::nachberechnen;
        }));
        QCOMPARE(u.letzteNach(detailPfad + QStringLiteral("/loeschen")).body, QByteArray());
    }

    void verwerfenUndWiederOeffnen()
    {
        SeitenTest u(detailJson(""));
        u.server.route("POST", detailPfad + QStringLiteral("/verwerfen"), Antwort::json(ausHochkomma("{'meldung':''}")));
        u.oeffne();
        // Counted after the page has loaded and before the action, so that a higher count later
        // can be put down to the reload that follows discarding.
        const int vorher = u.anfragenAn(detailPfad);
        QVERIFY(waehleImMenue(u.w(QStringLiteral("nachtrag-mehr")), QStringLiteral("verwerfen")));
        QDialog *frage = findeDialog(QStringLiteral("bestaetigen"));
        QVERIFY(texteIn(frage).contains("Den Nachtrag 2 verwerfen? Er zählt dann nicht mehr in die Abrechnung; gelöscht wird nichts."));
        klicke(finde(QStringLiteral("bestaetigen-ja"), frage));
        QVERIFY(warteBis([&] { return u.anfragenAn(detailPfad + QStringLiteral("/verwerfen")) == 1; }));
        QVERIFY(warteBis([&] { return u.anfragenAn(detailPfad) > vorher; }));
    }

    void bearbeitenMeldetGespeichert()
    {
        SeitenTest u(detailJson(""));
        // The answer carries nothing but the id, which is enough for the save to count as done.
        u.server.route("POST", detailPfad + QStringLiteral("/bearbeiten"), Antwort::json(ausHochkomma("{'nachtrag':{'id':7}}")));
        u.oeffne();
        QVERIFY(waehleImMenue(u.w(QStringLiteral("nachtrag-mehr")), QStringLiteral("bearbeiten")));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-bearbeiten"));
        QVERIFY(d);
        klicke(finde(QStringLiteral("nachtrag-speichern"), d));
        QVERIFY(warteBis([&] { return Meldungsleiste::von(u.fenster.get())->text() == u"Der Nachtrag ist gespeichert."; }));
        // Saving without touching a field sends the dialog's prefilled values: the title from the
        // detail answer and an empty note, since that answer had none.
        QCOMPARE(u.letzteNach(detailPfad + QStringLiteral("/bearbeiten")).body, QByteArray(R"({"titel":"Aufbau","notiz":""})"));
    }

    void brotkrumen_data()
    {
        QTest::addColumn<bool>("offen");
        QTest::addColumn<QString>("projekt");
        // The project's number in the crumbs comes from its open tab. Without a tab the general
        // word stands there, even though the project route would answer with the same number.
        QTest::newRow("mit offenem Reiter") << true << "P-2026-014";
        QTest::newRow("ohne") << false << "Projekt";
    }
    void brotkrumen()
    {
        QFETCH(bool, offen);
        QFETCH(QString, projekt);
        SeitenTest u(detailJson(""));
        // The tab has to exist before the page is opened, as the crumbs are compared right after
        // loading.
        if (offen)
            u.container.read(navigationProvider.notifier())
                .stelleReiterSicher(Projekt::fromJson(hochkommaJson("{'id':42,'number':'P-2026-014','name':'Stadtfest'}")));
        u.oeffne();
        QCOMPARE(texteIn(u.w(QStringLiteral("nachtrag-krumen"))),
                 (QStringList{"Projekte", " › ", projekt, " › ", "Nachberechnen", " › ", "Nachtrag 2"}));
        klicke(u.w(QStringLiteral("krume-nachberechnen")));
        const Ziel ziel = u.ziel();
        const auto *p = std::get_if<ProjektZiel>(&ziel);
        QVERIFY(p && p->reiter == Reiter::nachberechnen);
    }

    void ohneId()
    {
        // An answer without an id counts as a failed load. The number 2 it does carry must not
        // reach the crumbs, which end in the plain word.
        SeitenTest u(ausHochkomma("{'nr':2}"));
        u.oeffne();
        QCOMPARE(angezeigterText(u.w(QStringLiteral("ladefehler"))), "Der Nachtrag konnte nicht geladen werden.");
        QVERIFY(u.w(QStringLiteral("erneut-versuchen")));
        QCOMPARE(texteIn(u.w(QStringLiteral("nachtrag-krumen"))).constLast(), "Nachtrag");
    }

    void hinweise()
    {
        SeitenTest u(detailJson(",'hinweise':['Es gibt kein Nachtragsangebot.','Rechnung noch nicht versendet.']"));
        u.oeffne();
        // The note about the absent offer has its own object name and a neutral look. The other
        // one is found under its place in the list, counted from 0, and is a warning.
        QCOMPARE(finde<Meldung>(QStringLiteral("hinweis-ohne-angebot"), u.fenster.get())->art(), MarkenArt::neutral);
        QCOMPARE(finde<Meldung>(QStringLiteral("hinweis-1"), u.fenster.get())->art(), MarkenArt::warn);
    }

    void gesperrt()
    {
        // The lock comes from two answers. The detail has no reason, so the page shows its general
        // sentence, while the positions bring their own reason for the notice in the editor.
        SeitenTest u(detailJson(",'gesperrt':{'aktiv':true},'rechnung':{'id':5,'number':'NR-5'},'stand':'rechnung_raus'"),
                     "{'positionen':[{'id':1,'name':'LED-Wand','quantity':1}],'gesperrt':{'aktiv':1,'grund':'NR-5 ist fest.'}}");
        u.oeffne();
        QCOMPARE(finde<Meldung>(QStringLiteral("nachtrag-gesperrt"), u.fenster.get())->text(),
                 "Dieser Nachtrag ist festgeschrieben; seine Positionen sind gesperrt.");
        // Positions have a request of their own and may arrive after the header, hence the wait;
        // the first half of the condition guards against a widget that is not there yet.
        QVERIFY(warteBis([&] { return u.w(QStringLiteral("positionen-gesperrt")) && u.w(QStringLiteral("positionen-gesperrt"))->isVisible(); }));
        QCOMPARE(angezeigterText(u.w(QStringLiteral("positionen-gesperrt-text"))), "NR-5 ist fest.");
        // In a locked change order the notice has no button to the later charges, and the quick
        // search is gone as nothing may be added.
        QVERIFY(!u.w(QStringLiteral("positionen-gesperrt-nachberechnen")));
        QVERIFY(!u.w(QStringLiteral("schnell-suche")));
    }

    void zweiSpaltenAb1000()
    {
        SeitenTest u(detailJson(",'belege':[{'id':40,'art':'angebot','nummer':'NA-4','status':'final'}],'angebot':{'id':40,'number':'NA-4'},"
                                "'stand':'angebot_fertig','stand_label':'Angebot fertig','stufe':'info','notiz':'Intern',"
                                "'bezug':{'number':'RE-2026-031'},'summen':{'netto':200,'vat_rate':19,'steuer':38,'brutto':238,"
                                "'tax_note':'Steuerfrei nach § 4'}"),
                     "{'positionen':[{'id':1,'line_type':'group','name':'Bühne'},{'id':2,'name':'Podest','quantity':4,"
                     "'unit_price':50,'net':200}]}");
        auto *seite = u.oeffne();
        // The limit belongs to the two-column layout: 1000 still has two columns, 999 has one. The
        // page opens at 1200, so both passes really resize it.
        for (const int breite : {1000, 999}) {
            u.fenster->resize(breite, 800);
            auto *inhalt = finde<NachtragInhalt>(QStringLiteral("nachtrag-inhalt"), seite);
            // The content fills the window's width, so an equal width shows that the resize has
            // reached it; the layout is read after a further pause.
            QVERIFY(warteBis([&] { return inhalt->width() == breite; }));
            SeitenUmgebung::ruhe(100);
            QCOMPARE(inhalt->zweiSpaltig(), breite >= 1000);
            auto *editor = finde(QStringLiteral("nachtrag-positionen-7"), seite);
            QVERIFY(editor);
            // In one column the editor gets a fixed height of 640; with two columns its height is
            // not checked.
            if (breite < 1000)
                QCOMPARE(editor->height(), 640);
            speichereBild(u.fenster.get(), QStringLiteral("nachtrag-seite-%1").arg(breite));
        }
        QCOMPARE(angezeigterText(u.w(QStringLiteral("nachtrag-steuerhinweis"))), "Steuerfrei nach § 4");
        // The rate is part of the label, so 'vat_rate' 19 reads as "Umsatzsteuer 19 %". The checks
        // after it expect the prefix "Rechnung" before the reference number and a German word for
        // the status 'final'.
        QVERIFY(texteIn(u.w(QStringLiteral("nachtrag-summen"))).contains("Umsatzsteuer 19 %"));
        QVERIFY(texteIn(u.w(QStringLiteral("nachtrag-eckdaten"))).contains("Rechnung RE-2026-031"));
        QVERIFY(texteIn(u.w(QStringLiteral("nachtrag-dokumente"))).contains("festgeschrieben"));
    }

    // A tick that brings the same change order, positions and overview makes no widget.
    void tickBautNichts()
    {
        SeitenTest u(detailJson(",'belege':[{'id':4,'art':'angebot','number':'NA-4','status':'final'}]"),
                     "{'positionen':[{'id':3,'name':'Traverse','quantity':2,'net':80}],'summen':{'net':80}}");
        auto *seite = u.oeffne();
        QVERIFY(seite);
        // The three sources load independently. One still under way could build widgets after
        // counting starts and spoil the result, so the condition is used before the tick and again
        // for it.
        const auto geladen = [&] {
            return !u.container.read(nachtragDetailProvider(7)).isLoading()
                   && !u.container.read(nachtragPositionenProvider(7)).isLoading()
                   && !u.container.read(nachtraegeListeProvider(42)).isLoading();
        };
        QVERIFY(warteBis(geladen));
        // Delivers events that are already queued, so that widgets they create appear before the
        // counter below is made and are not blamed on the tick.
        QCoreApplication::sendPostedEvents();
        NeueWidgets neu;
        QVERIFY(tickAbwarten(u.uhr, u.server, 25'000, {detailPfad, detailPfad + QStringLiteral("/positionen")}, geladen));
        // On failure the message lists the names of the new widgets, which points to the part that
        // was rebuilt.
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
    }
};

QUORVEL_TEST(NachtragScreenTest)
#include "test_nachtrag_screen.moc"
