/*
 * Shows the project tab next to the card with the totals and checks both against prepared server
 * answers. A test hands the JSON for the change orders to ReiterUmgebung, which logs in, registers
 * the routes for project 42, puts both widgets into one window and waits until the tab has
 * appeared. The checks then find widgets by key and read table cells by column, where 1 is the
 * offer, 2 the invoice and 5 the status. Clicks are judged by the navigation target and by the
 * requests the server received. The load error test sets up its own environment, because it needs
 * a failing route.
 */
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilentext.h"
#include "features/nachtraege/presentation/nachberechnen_inhalt.h"
#include "features/nachtraege/presentation/nachtrag_teile.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QHBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The same user serves the tests with and without permission to create a change order, so that
// button follows "darf" in the answer and not this list of rights.
const QByteArray reiterNutzer = R"({"id":1,"role":"buero","rechte":["projects.view","projects.edit","nachtraege.view"]})";
// Written with single quotes to stay readable in C++; ausHochkomma() has to convert it before it
// is served as JSON. Number and name come back in the subtitle of the dialog.
const QByteArray projektJson = "{'projekt':{'id':42,'number':'P-2026-014','name':'Stadtfest'},'nachberechnen':{'sichtbar':true}}";

// The totals are fixed and do not follow the list passed in: 1000 + 200 net is 1200, 190 + 38 tax
// is 228, and 1190 + 238 gross is 1428. Anything in mehr is placed right behind the last array, so
// it must start with a comma.
QByteArray uebersicht(const char *nachtraege, const char *mehr = "")
{
    return ausHochkomma((QByteArray("{'original':{'angebot':{'id':3,'number':'AN-2026-014','status':'angenommen'},"
                                    "'rechnung':{'id':31,'number':'RE-2026-031','status':'final'}},"
                                    "'nachtraege':[")
                         + nachtraege
                         + "],'ueberblick':{'original':{'netto':1000,'brutto':1190},'nachtraege':{'netto':200,'ust':38,"
                           "'brutto':238},'gesamt':{'netto':1200,'ust':228,'brutto':1428}},"
                           "'gesamt':{'bezahlt':1190,'offen_in_rechnung':0,'noch_nicht_berechnet':238},"
                           "'darf':{'anlegen':true},'bezug_wahl':[{'id':31,'text':'RE-2026-031 vom 03.02.2026'},"
                           "{'id':35,'text':'RE-2026-035 vom 10.02.2026'}]"
                         + mehr + "}")
                            .constData());
}

// Rejected, and its 140 net are not part of the totals in uebersicht(). Its offer is final and
// must remain reachable as a link.
const char *verworfen = "{'id':8,'nr':3,'title':'Mikrofone','status':'verworfen','netto':140,'brutto':166.6,"
                        "'belege':[{'id':90,'art':'angebot','nummer':'NA-9','status':'final'}]}";
// Active, but its only invoice is cancelled, so the invoice column has to look as if there were
// none. "stufe" decides the kind of the status badge.
const char *aktiv = "{'id':7,'nr':2,'title':'Aufbau','netto':200,'brutto':238,'stand_label':'Entwurf','stufe':'warn',"
                    "'belege':[{'id':91,'art':'rechnung','nummer':'NR-1','status':'storniert'}]}";

struct ReiterUmgebung : SeitenUmgebung
{
    explicit ReiterUmgebung(const QByteArray &antwort)
    {
        QVERIFY(meldeAn(reiterNutzer));
        // The routes come before the widgets, so that whatever these request on being built or
        // shown already finds its answer.
        server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma(projektJson.constData())));
        server.route("GET", "/api/v1/projekte/42/belege", Antwort::json("{}"));
        server.route("GET", "/api/v1/projekte/42/nachtraege", Antwort::json(antwort));
        auto *seite = new QWidget;
        auto *reihe = new QHBoxLayout(seite);
        // The stretch of 1 gives the tab all the width that the card, fixed at 280, leaves over.
        reihe->addWidget(new NachberechnenInhalt(42, nullptr, container), 1);
        mit = new MitNachtraegen(42, false, nullptr, container);
        mit->setFixedWidth(280);
        reihe->addWidget(mit, 0, Qt::AlignTop);
        zeige(seite, {1200, 700});
        // Waits for the tab alone. The totals card may still be on its way, so a test that needs
        // it has to wait for it separately.
        if (!warteBis([&] { return finde(QStringLiteral("nachberechnen"), fenster.get()); }))
            haengt("Reiter Nachberechnen");
        ruhe();
    }
    // Yields null when no widget has the key; tests also use this to prove that something is not
    // shown.
    QWidget *w(const char *schluessel) const { return finde(QString::fromLatin1(schluessel), fenster.get()); }

    MitNachtraegen *mit = nullptr;
};

// The card's header as assistive technology reads it: title and subtitle.
QString kartenKopf(QWidget *karte)
{
    // Searches all levels below the card and takes the first match. Without one the result is an
    // empty string, which makes the comparison in the test fail with a readable message.
    for (QWidget *w : karte->findChildren<QWidget *>()) {
        if (w->accessibleName().startsWith(QStringLiteral("Abrechnung")))
            return w->accessibleName();
    }
    return {};
}

} // namespace

// The project tab "Nachberechnen" and the totals with the change orders.
class NachberechnenInhaltTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nurVerworfener()
    {
        ReiterUmgebung u(uebersicht(verworfen));
        // The rejected change order keeps its row but is not counted, hence 0 although the list
        // has one entry.
        QCOMPARE(kartenKopf(u.w("abrechnung")), "Abrechnung Original und 0 Nachträge");
        auto *zeile = finde<TabellenZeile>(QStringLiteral("abrechnung-nachtrag-8"), u.fenster.get());
        QVERIFY(zeile->gedimmt());
        auto *name = qobject_cast<ZeilenText *>(zeile->zelle(0));
        QVERIFY(name);
        QCOMPARE(name->text(), "Nachtrag 3 · Mikrofone");
        // Dimming alone is not enough: the name has to be struck through as well.
        QVERIFY(name->font().strikeOut());
        auto *link = qobject_cast<BelegLink *>(zeile->zelle(1));
        QVERIFY(link->istLink());
        QCOMPARE(qobject_cast<StatusMarke *>(zeile->zelle(5))->text(), "verworfen");
        // With nothing but a rejected change order there is nothing to add up, so the totals card
        // stays hidden.
        QVERIFY(u.mit->isHidden());
        speichereBild(u.fenster.get(), QStringLiteral("nachberechnen-verworfen"));
    }

    void einAktiver()
    {
        // The extra part starts with a comma because it is appended to a finished array.
        ReiterUmgebung u(uebersicht(aktiv, ",'lage':{'satz':'Ein Nachtrag ist noch nicht berechnet.'}"));
        QCOMPARE(kartenKopf(u.w("abrechnung")), "Abrechnung Original und 1 Nachtrag");
        QCOMPARE(qobject_cast<Meldung *>(u.w("nachberechnen-lage"))->text(), "Ein Nachtrag ist noch nicht berechnet.");
        auto *zeile = finde<TabellenZeile>(QStringLiteral("abrechnung-nachtrag-7"), u.fenster.get());
        QVERIFY(!zeile->gedimmt());
        QCOMPARE(qobject_cast<BelegLink *>(zeile->zelle(2))->text(), "–"); // only a cancelled invoice
        QCOMPARE(qobject_cast<Zelle *>(zeile->zelle(3))->text(), "200,00 €");
        QCOMPARE(qobject_cast<StatusMarke *>(zeile->zelle(5))->art(), MarkenArt::warn);
        // The card shows itself only once its data is there, which can be later than the tab the
        // constructor waited for.
        QVERIFY(warteBis([&] { return !u.mit->isHidden(); }));
        QCOMPARE(texteIn(u.w("mn-nachtraege")).value(0), "1 Nachtrag netto");
        QCOMPARE(angezeigterText(u.w("mn-gesamt-wert")), "1.428,00 €");
        auto *original = finde<TabellenZeile>(QStringLiteral("abrechnung-original"), u.fenster.get());
        QCOMPARE(qobject_cast<Zelle *>(original->zelle(0))->text(), "Original");
        // The wording comes from the original invoice, whose status is "final".
        QCOMPARE(qobject_cast<Zelle *>(original->zelle(5))->text(), "Rechnung festgeschrieben");
        speichereBild(u.fenster.get(), QStringLiteral("nachberechnen"));

        klicke(zeile);
        QVERIFY(warteBis([&] {
            // Keeps the target in a local variable, because get_if() returns a pointer into it;
            // the pointer must not outlive the value it points to.
            const Ziel ziel = u.container.read(navigationProvider).aktuell;
            const auto *n = std::get_if<NachtragZiel>(&ziel);
            return n && n->nachtragId == 7 && n->projektId == 42;
        }));
    }

    void ohneOriginalUndOhneRecht()
    {
        // There is neither an original nor a list here, and the sentence consists only of spaces.
        // It has to be treated like a missing one, so no message box may appear.
        ReiterUmgebung u(ausHochkomma("{'darf':{'anlegen':false,'grund':'Erst die Rechnung festschreiben.'},"
                                      "'lage':{'satz':'   '}}"));
        QVERIFY(u.w("nachtrag-leer"));
        QVERIFY(!u.w("nachberechnen-lage"));
        auto *knopf = finde<Knopf>(QStringLiteral("nachtrag-neu"), u.fenster.get());
        QVERIFY(!knopf->isEnabled());
        // The reason appears twice, as tooltip and as visible text, so it can be read without
        // pointing at the disabled button.
        QCOMPARE(knopf->toolTip(), "Erst die Rechnung festschreiben.");
        QCOMPARE(angezeigterText(u.w("nachtrag-anlegen-grund")), "Erst die Rechnung festschreiben.");
        speichereBild(u.fenster.get(), QStringLiteral("nachberechnen-leer"));
    }

    void originalOhneBelege()
    {
        // The smallest answer that still has rows: a change order with nothing but its id and an
        // empty original. Missing documents become a dash without a link, and the status stays
        // empty instead of being made up.
        ReiterUmgebung u(ausHochkomma("{'nachtraege':[{'id':7}],'original':{}}"));
        auto *zeile = finde<TabellenZeile>(QStringLiteral("abrechnung-original"), u.fenster.get());
        QCOMPARE(qobject_cast<BelegLink *>(zeile->zelle(1))->text(), "–");
        QVERIFY(!qobject_cast<BelegLink *>(zeile->zelle(2))->istLink());
        QCOMPARE(qobject_cast<Zelle *>(zeile->zelle(5))->text(), QString());
    }

    void anlegenOeffnetDenNeuen()
    {
        ReiterUmgebung u(uebersicht(aktiv));
        u.server.route("POST", "/api/v1/projekte/42/nachtraege", Antwort::json(ausHochkomma("{'nachtrag':{'id':9,'nr':3}}")));
        // Taken before the click, so that the last check can tell new requests to this path from
        // the ones made while opening.
        const int vorher = u.anfragenAn(QStringLiteral("/api/v1/projekte/42/nachtraege"));
        klicke(u.w("nachtrag-neu"));
        QDialog *d = findeDialog(QStringLiteral("nachtrag-anlegen"));
        QVERIFY(d);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-untertitel"), d)), "P-2026-014 · Stadtfest");
        // Both numbers come from "original" in the answer, so the dialog names exactly the
        // documents that stay untouched.
        QCOMPARE(angezeigterText(finde(QStringLiteral("nachtrag-unveraendert"), d)),
                 "Die Rechnung RE-2026-031 und das Angebot AN-2026-014 bleiben unverändert.");
        klicke(finde(QStringLiteral("nachtrag-anlegen-ok"), d));
        QVERIFY(warteBis([&] {
            const Ziel ziel = u.container.read(navigationProvider).aktuell;
            const auto *n = std::get_if<NachtragZiel>(&ziel);
            // The id 9 exists only in the answer to the POST, so reaching it proves that the new
            // change order is opened and not the listed one with id 7.
            return n && n->nachtragId == 9;
        }));
        QByteArray koerper;
        for (const FakeServer::Anfrage &a : u.server.anfragen()) {
            // Keeps the body of the last POST, so an earlier one, if there was any, does not
            // disturb the comparison.
            if (a.methode == "POST")
                koerper = a.body;
        }
        // Confirmed without a choice, the dialog sends 31, which is the original invoice and also
        // the first entry of "bezug_wahl"; 35 would have to be picked.
        QCOMPARE(koerper, QByteArray(R"({"ref_doc_id":31})"));
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/projekte/42/nachtraege")) > vorher; }));
    }

    void ladefehler()
    {
        // Uses the plain environment, since ReiterUmgebung registers a successful answer for this
        // path and waits for the loaded tab.
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(reiterNutzer));
        u.server.route("GET", "/api/v1/projekte/42/nachtraege", Antwort::fehler(500, QStringLiteral("kaputt")));
        auto *seite = u.zeige(new NachberechnenInhalt(42, nullptr, u.container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("ladefehler"), seite) != nullptr; }));
        // The error has to come with a way to try again, not just a text.
        QVERIFY(finde(QStringLiteral("erneut-versuchen"), seite));
    }
};

QUORVEL_TEST(NachberechnenInhaltTest)
#include "test_nachberechnen_inhalt.moc"
