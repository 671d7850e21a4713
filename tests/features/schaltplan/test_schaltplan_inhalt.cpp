// The patch-plan area: the list, the chosen plan, the sheets with their formats, and the
// hand-over into the portal.
#include "features/schaltplan/presentation/patch_block.h"
#include "features/schaltplan/presentation/pdf_zeile.h"
#include "features/schaltplan/presentation/plan_eintrag.h"
#include "features/schaltplan/presentation/schaltplan_inhalt.h"
#include "features/schaltplan/presentation/schaltplan_providers.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/querroller.h"
#include "core/ui/schalterchip.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "core/ui/zeilentext.h"
#include "core/ui/farben.h"
#include "schaltplantest.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Two list entries for the two kinds of plan. Plan 5 has a project, a user and a timestamp. Plan 6
// has a null project and neither user nor date, so its entry must read "Vorlage", show its numbers
// without a name behind them, and put a dash in place of the date.
const char *const bereichListe =
    "{'schaltplaene':[{'plan':5,'name':'Halle 3 Süd','geraete':4,'kabel':3,'benutzer':'Mara Lindner',"
    "'geaendert':'2026-03-12T09:30:00','projekt':1043,'projekt_name':'Gala Nordlicht'},"
    "{'plan':6,'name':'Standard-Stagebox','geraete':2,'kabel':1,'projekt':null}]}";

// Four devices, each a different case: Stagebox has a full row and one with little more than a
// port, FOH-Pult has plain rows, Monitor has an empty row list, and Nebel is marked "offen" and
// has no rows. Only Nebel counts as "1 ohne Verbindung" in the header, and it alone gets no table,
// which is why schmaleSpalte expects three tables for four blocks.
const char *const bereichPlan5 =
    "{'plan':5,'name':'Halle 3 Süd','geaendert':'2026-03-12','projekt':1043,'projekt_name':'Gala Nordlicht','patchplan':["
    "{'name':'Stagebox','modell':'SB 32/8','zeilen':[{'port':'In 1','richtung':'ein','gegen':'Mikro 1','signal':'Mic',"
    "'stecker':'XLR','kabel':'K12','laenge':'10','hinweis':'Phantom fehlt','schwere':'no'},{'port':'In 2','hinweis':'ok so'}]},"
    "{'name':'FOH-Pult','modell':'X32','zeilen':[{'port':'A'},{'port':'B'},{'port':'C'},{'port':'D'}]},"
    "{'name':'Monitor','zeilen':[]},{'name':'Nebel','offen':true}]}";

// Each test builds its own instance, so recorded requests, opened files and messages start empty.
// Tests that need another list or a failing answer change it after construction and before the
// page sends the request concerned.
struct BereichTest : SchaltplanUmgebung
{
    explicit BereichTest(const QByteArray &nutzer = schaltplanLeser) : SchaltplanUmgebung(nutzer)
    {
        setzeListe(bereichListe);
        // The flag is read on each request, not when the route is set up, so a test can let one
        // load fail and the next one succeed. The handler keeps a pointer to this object, which
        // therefore must not be copied or moved.
        server.route("GET", "/api/v1/schaltplan/5", [this](const FakeServer::Anfrage &) {
            return detailFehlt ? Antwort::fehler(500, QStringLiteral("kaputt"), {"Plan kaputt."}) : Antwort::json(ausHochkomma(bereichPlan5));
        });
        server.route("GET", "/api/v1/schaltplan/6", Antwort::json(ausHochkomma("{'plan':6,'name':'Standard-Stagebox'}")));
        // The two sheet routes answer every plan with the same bytes. Tests tell plans apart by
        // the requested path, and the two sheets by path or by content, as when ansehenUndSichern
        // reads the saved file back.
        server.route("GET", "/api/v1/schaltplan/{id}/blatt.pdf", Antwort::daten("%PDF-zeichnung", "application/pdf"));
        server.route("GET", "/api/v1/schaltplan/{id}/patchplan.pdf", Antwort::daten("%PDF-patchplan", "application/pdf"));
        server.route("POST", "/api/v1/uebergang", Antwort::json(ausHochkomma("{'url':'https://portal.demo.example/x'}")));
    }

    // Returns once the list has arrived, whether it holds plan 5 or is empty. A failed list or a
    // missing right shows neither widget, so listeScheitert and ohneRecht put the page up
    // themselves instead of waiting here for nothing. The result of the wait is dropped; a page
    // that never loads shows up in the caller's next check. A list set by a test must contain plan
    // 5 or be empty.
    SchaltplanInhalt *zeigeBereich(QSize groesse = {1200, 760})
    {
        auto *seite = zeige(new SchaltplanInhalt(nullptr, container), groesse);
        warteBis([&] { return w(QStringLiteral("plan-5")) || w(QStringLiteral("schaltplan-leer")); });
        return seite;
    }
    SchaltplanSeite *seite() { return finde<SchaltplanSeite>(QStringLiteral("schaltplan-seite"), fenster.get()); }

    // Clicks the entry in the list, then waits until the detail view stands and its name has text.
    // The entry must already be on screen, so zeigeBereich comes first. A timeout comes back as
    // false, which callers turn into a test failure with QVERIFY.
    bool waehle(qint64 plan)
    {
        klicke(w(QStringLiteral("plan-%1").arg(plan)));
        return warteBis([&] { return w(QStringLiteral("schaltplan-ansicht")) != nullptr && w(QStringLiteral("plan-name"))
                                     && angezeigterText(w(QStringLiteral("plan-name"))) != QString(); });
    }

    // The sheet is "zeichnung" or "patchplan" and becomes part of the object name, for example
    // "pdf-zeichnung-format". The widget is looked up on every call, so the result is right even
    // after another plan or a new page has replaced the controls.
    KleinAuswahl *format(const char *blatt) { return finde<KleinAuswahl>(QStringLiteral("pdf-%1-format").arg(blatt), fenster.get()); }
    SchalterChip *hoch(const char *blatt) { return finde<SchalterChip>(QStringLiteral("pdf-%1-hochkant").arg(blatt), fenster.get()); }

    // While true, the detail route of plan 5 answers 500 with "Plan kaputt."; plan 6 is not
    // affected.
    bool detailFehlt = false;
};

// A ZeilenText is asked for its text directly; any other widget goes through the general helper.
// The list entries can thus be checked without knowing which kind of widget shows a value.
QString bereichText(QWidget *w)
{
    if (auto *z = qobject_cast<ZeilenText *>(w))
        return z->text();
    return angezeigterText(w);
}

// Whether a pixel of the widget is drawn in (about) this colour.
bool hatFarbe(QWidget *w, QRgb farbe)
{
    // Works on the rendered picture, so it checks what is really painted and not a palette or
    // style setting. The background is part of the picture too, so a colour close to it would
    // match everywhere.
    const QImage bild = w->grab().toImage();
    for (int x = 0; x < bild.width(); ++x) {
        for (int y = 0; y < bild.height(); ++y) {
            const QRgb p = bild.pixel(x, y);
            // Each channel may be off by up to 23: a red of 200 matches 223 but not 224. This lets
            // the blended edges of smoothed text pass, and one matching pixel is enough.
            if (qAbs(qRed(p) - qRed(farbe)) < 24 && qAbs(qGreen(p) - qGreen(farbe)) < 24 && qAbs(qBlue(p) - qBlue(farbe)) < 24)
                return true;
        }
    }
    return false;
}

} // namespace

class SchaltplanInhaltTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listeUndPlan()
    {
        BereichTest u;
        u.zeigeBereich();
        QVERIFY(u.w(QStringLiteral("schaltplan-keine-wahl")));
        QCOMPARE(angezeigterText(u.w(QStringLiteral("schaltplan-keine-wahl"))), "Links einen Plan wählen.");
        // This pointer is used again after the plan has been chosen, so the test also relies on
        // the entry widget surviving the choice.
        QWidget *eintrag = u.w(QStringLiteral("plan-5"));
        QCOMPARE(bereichText(finde(QStringLiteral("plan-eintrag-projekt"), eintrag)), "Gala Nordlicht");
        QCOMPARE(bereichText(finde(QStringLiteral("plan-eintrag-zahlen"), eintrag)), "4 Geräte, 3 Kabel · Mara Lindner");
        QCOMPARE(bereichText(finde(QStringLiteral("plan-eintrag-datum"), eintrag)), "12.03.2026");
        auto *vorlage = finde<ZeilenText>(QStringLiteral("plan-eintrag-projekt"), u.w(QStringLiteral("plan-6")));
        QCOMPARE(vorlage->text(), "Vorlage");
        QVERIFY(vorlage->font().italic());
        QVERIFY(hatFarbe(vorlage, farbe::textSekundaer));
        QVERIFY(!finde<ZeilenText>(QStringLiteral("plan-eintrag-projekt"), eintrag)->font().italic());
        QVERIFY(hatFarbe(finde(QStringLiteral("plan-eintrag-projekt"), eintrag), farbe::primaer));
        // Without a user the separator goes as well: plan 5 has " · Mara Lindner" here, plan 6
        // ends after the cables.
        QCOMPARE(bereichText(finde(QStringLiteral("plan-eintrag-zahlen"), u.w(QStringLiteral("plan-6")))), "2 Geräte, 1 Kabel");
        QCOMPARE(bereichText(finde(QStringLiteral("plan-eintrag-datum"), u.w(QStringLiteral("plan-6")))), "–");

        QVERIFY(u.waehle(5));
        QVERIFY(static_cast<PlanEintrag *>(eintrag)->gewaehlt());
        QCOMPARE(angezeigterText(u.w(QStringLiteral("plan-name"))), "Halle 3 Süd");
        QCOMPARE(angezeigterText(u.w(QStringLiteral("plan-projekt"))), "Gala Nordlicht");
        QCOMPARE(angezeigterText(u.w(QStringLiteral("plan-zahlen"))),
                 "4 Geräte, 3 Kabel · 1 ohne Verbindung · zuletzt geändert 12.03.2026");
        auto *stapel = finde<ZeilenStapel>(QStringLiteral("patch-bloecke"), u.fenster.get());
        QCOMPARE(stapel->anzahl(), 4);
        // The stack knows its number of rows at once, but the row widgets may be built later.
        // Without this wait zeile(i) could be asked for blocks that do not exist yet.
        QVERIFY(warteBis([&] { return stapel->gebauteZeilen().size() == 4; }));
        QList<PatchBlockAnsicht *> bloecke;
        for (int i = 0; i < 4; ++i)
            bloecke << qobject_cast<PatchBlockAnsicht *>(stapel->zeile(i));
        // Monitor has an empty row list but is not marked open, so it must not carry the text.
        // Only the "offen" mark of Nebel brings it up.
        QCOMPARE(gezeigteTexte(bloecke.at(2)).contains(QStringLiteral("Keine Verbindung.")), false);
        QVERIFY(gezeigteTexte(bloecke.at(3)).contains(QStringLiteral("Keine Verbindung.")));
        QVERIFY(!bloecke.at(3)->tabelle());
        // "no" is red; every other remark reads as normal text.
        auto *hinweis = static_cast<Zelle *>(bloecke.at(0)->zeilen().at(0)->zelle(7));
        // Columns count from 0, so 7 is the eighth and last of port, direction, counterpart,
        // signal, plug, cable, length and remark.
        QCOMPARE(hinweis->text(), "Phantom fehlt");
        QVERIFY(hatFarbe(hinweis, farbe::fehler));
        auto *ruhig = static_cast<Zelle *>(bloecke.at(0)->zeilen().at(1)->zelle(7));
        QCOMPARE(ruhig->text(), "ok so");
        QVERIFY(!hatFarbe(ruhig, farbe::fehler));
        QVERIFY(hatFarbe(ruhig, farbe::text));
        speichereBild(u.fenster.get(), QStringLiteral("schaltplan-bereich"));
    }

    void ohnePlaene()
    {
        BereichTest u;
        // Replaces the list set by the constructor. It has to happen before the page is shown,
        // because the page asks for the list when it is put up.
        u.setzeListe("{'schaltplaene':[]}");
        u.zeigeBereich();
        QCOMPARE(angezeigterText(u.w(QStringLiteral("schaltplan-leer"))),
                 "Noch kein Schaltplan angelegt. Im Portal unter «Schaltplan» lässt sich einer zeichnen.");
    }

    void planOhneGeraete()
    {
        BereichTest u;
        u.zeigeBereich();
        QVERIFY(u.waehle(6));
        // The detail answer for plan 6 has no patch plan, so the header says 0 and 0 although the
        // list entry gives 2 devices and 1 cable. The header's numbers do not come from the list.
        QCOMPARE(angezeigterText(u.w(QStringLiteral("plan-zahlen"))), "0 Geräte, 0 Kabel · zuletzt geändert –");
        QCOMPARE(angezeigterText(u.w(QStringLiteral("plan-leer"))), "Noch keine Geräte im Plan.");
        QCOMPARE(angezeigterText(u.w(QStringLiteral("plan-projekt"))), "Vorlage – keinem Projekt zugeordnet");
    }

    // The server's formats, or the five defaults; the page's choices stay while it stands and
    // start afresh with a new page.
    void formate()
    {
        BereichTest u;
        u.zeigeBereich();
        QVERIFY(u.waehle(5));
        // The default list names no formats, so both drop-downs must offer the five defaults. The
        // sheets start differently: the drawing at A1 landscape, the patch plan at A4 upright.
        QCOMPARE(eintraege(u.format("zeichnung")), (QStringList{"A4", "A3", "A2", "A1", "A0"}));
        QCOMPARE(eintraege(u.format("patchplan")), (QStringList{"A4", "A3", "A2", "A1", "A0"}));
        QCOMPARE(u.format("zeichnung")->currentText(), "A1");
        QVERIFY(!u.hoch("zeichnung")->an());
        QCOMPARE(u.format("patchplan")->currentText(), "A4");
        QVERIFY(u.hoch("patchplan")->an());

        // This is the support function that picks a drop-down entry, not u.waehle, which chooses a
        // plan.
        waehle(u.format("zeichnung"), QStringLiteral("A3"));
        klicke(u.hoch("zeichnung"));
        QVERIFY(u.hoch("zeichnung")->an());
        QVERIFY(u.waehle(6));
        QCOMPARE(u.format("zeichnung")->currentText(), "A3");
        QVERIFY(u.hoch("zeichnung")->an());
        klicke(u.w(QStringLiteral("pdf-zeichnung-ansehen")));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        // The path shows that the newly chosen plan 6 is asked for, and the query that the choices
        // made under plan 5 go with it.
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/schaltplan/6/blatt.pdf")).abfrage(), "format=A3&hoch=1");

        // Server and container stay the same and only the page is new, so a return to A1 landscape
        // shows that the choices belong to the page.
        u.zeigeBereich();
        QVERIFY(u.waehle(5));
        QCOMPARE(u.format("zeichnung")->currentText(), "A1");
        QVERIFY(!u.hoch("zeichnung")->an());
        // Viewing a sheet leaves a real file on disk, which nothing else in the test removes.
        for (const QUrl &datei : u.oeffner.geoeffnet)
            QFile::remove(datei.toLocalFile());
    }

    // A stored format the server does not offer: the drop-down shows the first offered one, and
    // that is what "Ansehen" asks for.
    void gezeigtesFormatGilt()
    {
        BereichTest u;
        u.setzeListe("{'schaltplaene':[{'plan':5,'name':'Halle 3 Süd','projekt':1043}],'formate':['A4','A3']}");
        u.zeigeBereich();
        QVERIFY(u.waehle(5));
        QCOMPARE(eintraege(u.format("zeichnung")), (QStringList{"A4", "A3"}));
        // The drawing's default A1 is not among A4 and A3, so the first offered format takes its
        // place.
        QCOMPARE(u.format("zeichnung")->currentText(), "A4");
        klicke(u.w(QStringLiteral("pdf-zeichnung-ansehen")));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/schaltplan/5/blatt.pdf")).abfrage(), "format=A4&hoch=0");
        // The page's stored choice must have moved to A4 as well; otherwise the display and the
        // request could drift apart.
        QCOMPARE(u.seite()->wahl().zeichnung.format, "A4");
        QFile::remove(u.oeffner.geoeffnet.first().toLocalFile());
    }

    void ansehenUndSichern()
    {
        BereichTest u;
        // Fixes the date that goes into the file names: 9 April 2026 becomes 20260409.
        u.uhr.stelleAuf(QDateTime(QDate(2026, 4, 9), QTime(12, 0), Qt::UTC));
        u.zeigeBereich();
        QVERIFY(u.waehle(5));
        klicke(u.w(QStringLiteral("pdf-patchplan-ansehen")));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        const QString pfad = u.oeffner.geoeffnet.first().toLocalFile();
        // Spaces become hyphens and "ü" becomes "ue", so "Halle 3 Süd" turns into "Halle-3-Sued".
        // Only the end is compared because the viewed file has something in front of the plan's
        // name; the name suggested for saving further down has not.
        QVERIFY2(QFileInfo(pfad).fileName().endsWith(u"-Halle-3-Sued-patchplan-20260409.pdf"), qPrintable(pfad));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/schaltplan/5/patchplan.pdf")).abfrage(), "format=A4&hoch=1");
        QFile::remove(pfad);

        // Cancelled: nothing is asked for.
        klicke(u.w(QStringLiteral("pdf-zeichnung-sichern")));
        // No answer has been set for the save dialog yet, which counts as cancelling. The
        // suggested name is still recorded.
        QVERIFY(warteBis([&] { return u.speicherOrt.vorgeschlagen.size() == 1; }));
        QCOMPARE(u.speicherOrt.vorgeschlagen.first(), "Halle-3-Sued-signalfluss-20260409.pdf");
        // Gives a wrongly sent request time to reach the server. Without the pause the count of 0
        // could hold merely because it was read too early.
        SeitenUmgebung::ruhe();
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/schaltplan/5/blatt.pdf")), 0);

        QTemporaryDir ordner;
        const QString ziel = ordner.filePath(QStringLiteral("zeichnung.pdf"));
        u.speicherOrt.antwort = ziel;
        klicke(u.w(QStringLiteral("pdf-zeichnung-sichern")));
        // The message is the sign that saving is over; only after it may the file be opened and
        // compared.
        QVERIFY(warteBis([&] { return !Meldungsleiste::von(u.fenster.get())->text().isEmpty(); }));
        QCOMPARE(u.meldungen(), QStringList{QStringLiteral("Gespeichert: ") + ziel});
        QFile datei(ziel);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), "%PDF-zeichnung");
    }

    void portal()
    {
        BereichTest u;
        u.zeigeBereich();
        klicke(u.w(QStringLiteral("schaltplan-zeichnen")));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        // Drawing without a chosen plan sends only the target. The button of a chosen plan adds
        // the plan's number, as a string.
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/uebergang")).body, R"({"ziel":"schaltplan"})");
        QVERIFY(u.waehle(5));
        klicke(u.w(QStringLiteral("plan-portal")));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 2; }));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/uebergang")).body, R"({"ziel":"schaltplan-plan","id":"5"})");
    }

    // At 700 px the detail column lays each table out at 850 px and scrolls it sideways.
    void schmaleSpalte()
    {
        BereichTest u;
        // The window is 1041 px wide; 340 + 1 px go to what stands beside the detail column,
        // leaving it exactly 700.
        u.zeigeBereich(QSize(340 + 1 + 700, 760));
        QVERIFY(u.waehle(5));
        QCOMPARE(u.w(QStringLiteral("schaltplan-detail"))->width(), 700);
        QVERIFY(warteBis([&] { return u.fenster->findChildren<QuerRoller *>(QStringLiteral("patch-tabelle")).size() == 3; }));
        for (QuerRoller *t : u.fenster->findChildren<QuerRoller *>(QStringLiteral("patch-tabelle"))) {
            // The table keeps its 850 px in a 700 px column, so about 150 px have to be reached by
            // scrolling.
            QCOMPARE(t->mindestBreite(), 850);
            QVERIFY(t->rolltQuer());
            QCOMPARE(t->inhalt()->width(), 850);
        }
        speichereBild(u.fenster.get(), QStringLiteral("schaltplan-bereich-700"));
    }

    void fehler()
    {
        BereichTest u;
        u.zeigeBereich();
        u.listeFehlt = true;
        u.container.invalidate(schaltplanListeProvider);
        // The second request is the reload that now fails. After it has settled, the entries
        // loaded before must still be there: a failed reload does not clear the list.
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/schaltplan")) == 2; }));
        SeitenUmgebung::ruhe();
        QVERIFY(u.w(QStringLiteral("plan-5")));

        u.detailFehlt = true;
        klicke(u.w(QStringLiteral("plan-5")));
        // The detail column is looked up on each pass and checked for null, since it may be
        // missing or replaced while the click takes effect.
        QVERIFY(warteBis([&] {
            QWidget *detail = u.w(QStringLiteral("schaltplan-detail"));
            return detail && texteIn(detail).contains(u"Plan kaputt.");
        }));
        // The route has to work again before the click, because the retry sends its request
        // straight away. The button is searched within the detail column so that only the plan is
        // retried.
        u.detailFehlt = false;
        klicke(finde<Knopf>(QStringLiteral("erneut-versuchen"), u.w(QStringLiteral("schaltplan-detail"))));
        QVERIFY(warteBis([&] { return u.w(QStringLiteral("plan-zahlen")) != nullptr; }));
    }

    void listeScheitert()
    {
        BereichTest u;
        u.listeFehlt = true;
        // Puts the page up directly, because zeigeBereich waits for a loaded or empty list and
        // neither comes here.
        u.zeige(new SchaltplanInhalt(nullptr, u.container));
        QVERIFY(warteBis([&] { return texteIn(u.fenster.get()).contains(u"Liste kaputt."); }));
        u.listeFehlt = false;
        klicke(finde<Knopf>(QStringLiteral("erneut-versuchen"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.w(QStringLiteral("plan-5")) != nullptr; }));
    }

    void ohneRecht()
    {
        BereichTest u(ohneSchaltplan);
        u.zeige(new SchaltplanInhalt(nullptr, u.container));
        QVERIFY(u.w(QStringLiteral("recht-fehlt")));
        // The missing right must keep the page from asking at all, so the test waits before it
        // counts the requests.
        SeitenUmgebung::ruhe();
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/schaltplan")), 0);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it, or the test does not link.
QUORVEL_TEST(SchaltplanInhaltTest)
#include "test_schaltplan_inhalt.moc"
