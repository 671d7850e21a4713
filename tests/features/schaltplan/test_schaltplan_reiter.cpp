// The project tab "Schaltpläne": the project's plans with their sheets in the default formats,
// and the hand-over into the portal.
#include "features/schaltplan/presentation/schaltplan_providers.h"
#include "features/schaltplan/presentation/schaltplan_reiter_inhalt.h"
#include "core/ui/knopf.h"
#include "schaltplantest.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QFile>
#include <QFileInfo>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Plans 5 and 7 belong to project 1043, plan 6 to none and plan 8 to another. The server sends all
// four, so picking out the project's own is the tab's work, and only 5 and 7 may appear. Plan 7
// has no date, which covers the dash in its line.
const char *const reiterListe =
    "{'schaltplaene':[{'plan':5,'name':'Bühne Süd','geraete':12,'kabel':18,'geaendert':'2026-03-12','projekt':1043},"
    "{'plan':6,'name':'Standard-Stagebox','geraete':2,'kabel':1},"
    "{'plan':7,'name':'FOH Halle 3','geraete':6,'kabel':9,'projekt':1043},"
    "{'plan':8,'name':'Anderes Projekt','projekt':1044}]}";

// Holds the list, both sheets and the hand-over, but no detail route: the tab manages with what
// the list says about each plan.
struct ReiterTest : SchaltplanUmgebung
{
    ReiterTest()
    {
        setzeListe(reiterListe);
        server.route("GET", "/api/v1/schaltplan/{id}/blatt.pdf", Antwort::daten("%PDF-zeichnung", "application/pdf"));
        server.route("GET", "/api/v1/schaltplan/{id}/patchplan.pdf", Antwort::daten("%PDF-patchplan", "application/pdf"));
        server.route("POST", "/api/v1/uebergang", Antwort::json(ausHochkomma("{'url':'https://portal.demo.example/x'}")));
    }

    // Waits for either outcome: the portal button stands once the list is loaded, even without
    // plans, and the retry button stands after a failure. Tests for both can therefore use it,
    // provided listeFehlt or another list is set first.
    SchaltplanReiterInhalt *zeigeReiter()
    {
        auto *reiter = zeige(new SchaltplanReiterInhalt(1043, nullptr, container), QSize(1000, 600));
        warteBis([&] { return w(QStringLiteral("schaltplaene-portal")) || w(QStringLiteral("schaltplaene-nochmal")); });
        return reiter;
    }

    // Collects the names of the plan rows on screen, recognised by object names such as
    // "schaltplaene-plan-5". Hidden rows are left out, so the result is what the user sees. Names
    // come in the order in which the widgets are found, and plaeneDesProjekts compares that order
    // too.
    QStringList plaene()
    {
        QStringList namen;
        for (QWidget *zeile : fenster->findChildren<QWidget *>()) {
            if (zeile->objectName().startsWith(u"schaltplaene-plan-") && zeile->isVisible())
                namen << angezeigterText(finde(QStringLiteral("plan-name"), zeile));
        }
        return namen;
    }
};

} // namespace

class SchaltplanReiterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plaeneDesProjekts()
    {
        ReiterTest u;
        u.zeigeReiter();
        QVERIFY(texteIn(u.w(QStringLiteral("schaltplaene-karte"))).contains(u"Signalfluss und Patchplan zu diesem Auftrag"));
        QCOMPARE(u.plaene(), (QStringList{"Bühne Süd", "FOH Halle 3"}));
        QWidget *zeile = u.w(QStringLiteral("schaltplaene-plan-5"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("plan-zeile"), zeile)), "12 Geräte, 18 Kabel · zuletzt geändert 12.03.2026");
        QCOMPARE(angezeigterText(finde(QStringLiteral("plan-zeile"), u.w(QStringLiteral("schaltplaene-plan-7")))),
                 "6 Geräte, 9 Kabel · zuletzt geändert –");
        QCOMPARE(angezeigterText(u.w(QStringLiteral("schaltplaene-portal"))), "Im Portal zeichnen");
        QVERIFY(!u.w(QStringLiteral("schaltplaene-keiner")));
        speichereBild(u.fenster.get(), QStringLiteral("schaltplaene-reiter"));

        // Every row uses the same object names for its buttons, so they are searched within the
        // row of plan 5 and not in the whole window.
        klicke(finde(QStringLiteral("plan-zeichnung"), zeile));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        // The tab has no format controls in play here: the drawing goes out as A1 landscape and
        // the patch plan as A4 upright, the same defaults the patch-plan area starts with.
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/schaltplan/5/blatt.pdf")).abfrage(), "format=A1&hoch=0");
        // "Bühne Süd" becomes "Buehne-Sued". The test does not set the clock, so it compares the
        // date only as far as the year.
        QVERIFY(QFileInfo(u.oeffner.geoeffnet.at(0).toLocalFile()).fileName().contains(u"-Buehne-Sued-signalfluss-2026"));
        klicke(finde(QStringLiteral("plan-patchplan"), zeile));
        // The opener's list keeps growing, so the expected size counts every click so far:
        // drawing, patch plan, then portal.
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 2; }));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/schaltplan/5/patchplan.pdf")).abfrage(), "format=A4&hoch=1");
        klicke(finde(QStringLiteral("plan-portal"), zeile));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 3; }));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/uebergang")).body, R"({"ziel":"schaltplan-plan","id":"5"})");
        // Only the first two entries are files on disk. The third is the portal's address and has
        // nothing to remove.
        for (int i = 0; i < 2; ++i)
            QFile::remove(u.oeffner.geoeffnet.at(i).toLocalFile());
    }

    // Only templates (and another project's plan): the no-plan text, and the portal's patch-plan
    // area to create one.
    void keinPlan()
    {
        ReiterTest u;
        // Plan 6 has no project and plan 8 belongs to 1044, so the list is not empty but holds
        // nothing for 1043. The tab has to decide by its own plans, not by the length of the
        // answer.
        u.setzeListe("{'schaltplaene':[{'plan':6,'name':'Standard-Stagebox'},{'plan':8,'projekt':1044}]}");
        u.zeigeReiter();
        QCOMPARE(u.plaene(), QStringList());
        QCOMPARE(angezeigterText(u.w(QStringLiteral("schaltplaene-keiner"))),
                 "Für dieses Projekt gibt es noch keinen Schaltplan. Gezeichnet wird im Portal – der Knopf öffnet es angemeldet "
                 "im Browser.");
        QCOMPARE(angezeigterText(u.w(QStringLiteral("schaltplaene-portal"))), "Im Portal anlegen");
        QCOMPARE(finde<Knopf>(QStringLiteral("schaltplaene-portal"), u.fenster.get())->art(), KnopfArt::tonal);
        speichereBild(u.fenster.get(), QStringLiteral("schaltplaene-reiter-leer"));
        klicke(u.w(QStringLiteral("schaltplaene-portal")));
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        // There is no plan to point at, so the target goes out without an id.
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/uebergang")).body, R"({"ziel":"schaltplan"})");
    }

    void fehlerUndNochmal()
    {
        ReiterTest u;
        // Must be set before the tab is shown, because showing it sends the first request.
        u.listeFehlt = true;
        u.zeigeReiter();
        QCOMPARE(angezeigterText(u.w(QStringLiteral("schaltplaene-fehler"))), "Die Schaltpläne konnten nicht geladen werden.");
        QVERIFY(!u.w(QStringLiteral("schaltplaene-portal")));
        u.listeFehlt = false;
        klicke(u.w(QStringLiteral("schaltplaene-nochmal")));
        QVERIFY(warteBis([&] { return u.plaene().size() == 2; }));
        // One failed request and one from the button: the tab does not try again by itself.
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/schaltplan")), 2);
    }

    void ohneRecht()
    {
        // Uses the plain environment, since no list, sheet or hand-over should be needed. The
        // notice has to stand at once, and after a pause the server must not have seen a single
        // request for the list.
        SchaltplanUmgebung u(ohneSchaltplan);
        u.zeige(new SchaltplanReiterInhalt(1043, nullptr, u.container));
        QVERIFY(u.w(QStringLiteral("recht-fehlt")));
        SeitenUmgebung::ruhe();
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/schaltplan")), 0);
    }
};

// As the class with Q_OBJECT lives in this .cpp, the .moc include has to follow it.
QUORVEL_TEST(SchaltplanReiterTest)
#include "test_schaltplan_reiter.moc"
