/*
 * Runs the customer and supplier areas inside the whole shell against a fake server. Both areas
 * show a KundenInhalt and read the same path; the supplier area adds `lieferant` to its query, and
 * the routes answer by that. Each test registers routes, logs in, shows the shell and then enters
 * an area through geheZu(), which returns the page once it has rows. The tests cover the
 * remembered filter, a user who may see suppliers only, the way through the page by keyboard, and
 * pictures of both areas.
 */
#include "kundentest.h"

#include "core/ui/blaetterleiste.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/zeilenstapel.h"
#include "features/kunden/presentation/kunden_inhalt.h"
#include "features/kunden/presentation/kunden_providers.h"
#include "features/verwaltung/presentation/mitrecht.h"
#include "shell/seitenleiste.h"
#include "shell/shelltest.h"
#include "support/testmain.h"
#include "support/zugang.h"

#include <QAccessible>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Holds the right for suppliers but none for customers, so the sidebar must hide one entry and
// still offer the other.
const QByteArray nurLieferanten = R"({"id":3,"name":"Ole","role":"lager","rechte":["lieferanten.view"]})";

// The customer page the shell shows, or nullptr.
KundenInhalt *kundenSeite(Shell *shell)
{
    // The shell holds the page inside a MitRecht, so two casts are needed. qobject_cast passes
    // null through, so this may be called while some other page is showing.
    auto *mitRecht = qobject_cast<MitRecht *>(shell->seite());
    return mitRecht ? qobject_cast<KundenInhalt *>(mitRecht->kind()) : nullptr;
}

// The list answered by the query: 25 records over three pages, the suppliers among them on one.
void kundenRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/kunden", [](const FakeServer::Anfrage &a) {
        if (a.query.hasQueryItem(QStringLiteral("lieferant")))
            return Antwort::json(kundenSeiteJson({kundeJson(8, "Licht & Ton Verleih Krämer", R"(,"is_supplier":1)")}));
        // A query without `seite` gives 0 from toInt() and is raised to 1. The number also serves
        // as id and name of the single record, so seite=2 answers with "Kunde 2" as page 2 of 3,
        // and the row shows which page was read.
        const int n = std::max(1, a.query.queryItemValue(QStringLiteral("seite")).toInt());
        return Antwort::json(kundenSeiteJson({kundeJson(n, "Kunde " + QByteArray::number(n))}, 25, n, 3));
    });
}

// Clicks the sidebar entry and polls until the page is there and its list has at least one row.
// The page is looked up anew in each round, because the shell may still be changing it. Callers
// have to use the returned pointer after each change of area, not an earlier one.
KundenInhalt *geheZu(ShellUmgebung &u, Bereich bereich)
{
    klicke(u.shell->seitenleiste()->eintrag(bereich));
    KundenInhalt *seite = nullptr;
    if (!warteBis([&] {
            seite = kundenSeite(u.shell.get());
            return seite && seite->tabelle()->zeilen() && seite->tabelle()->zeilen()->anzahl() > 0;
        }))
        haengt("Kundenbereich");
    return seite;
}

// The names of the Tab stops of `seite`, from its first one round to where the walk began.
QStringList tabWeg(QWidget *seite, QWidget *start)
{
    start->setFocus(Qt::TabFocusReason);
    QStringList weg;
    QWidget *fokus = start;
    // The limit of 40 ends the walk if focus never comes back to `start`. Otherwise it ends when
    // focus is lost, returns to `start` or leaves the page. Each name is noted before Tab is
    // pressed, so `start` comes first in the list and is not repeated at the end.
    for (int i = 0; i < 40; ++i) {
        // Names come from the accessibility interface, as a screen reader would get them. A widget
        // without one is listed as "<stumm>", which makes the comparison fail visibly.
        QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(fokus);
        weg << (zugang ? zugang->text(QAccessible::Name) : QStringLiteral("<stumm>"));
        QTest::keyClick(fokus, Qt::Key_Tab);
        fokus = QApplication::focusWidget();
        if (!fokus || fokus == start || !seite->isAncestorOf(fokus))
            break;
    }
    return weg;
}

} // namespace

class KundenBereichTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filterBleibtBeimZurueckkommen()
    {
        ShellUmgebung u;
        kundenRouten(u.server);
        QVERIFY(u.meldeAn(kundenNutzer));
        u.zeigeShell();
        KundenInhalt *seite = geheZu(u, Bereich::kunden);
        QLineEdit *zeile = finde(QStringLiteral("kunden-suche"), seite)->findChild<QLineEdit *>();
        tippe(zeile, QStringLiteral("Kultur"));
        // Moves the test's clock on by hand, so that the typed search can take effect without real
        // waiting.
        u.uhr.vorspulen(350);
        klicke(finde(QStringLiteral("kunden-stillgelegte"), seite));
        QVERIFY(warteBis([&] { return seite->tabelle()->blaetterleiste()->text() == u"Seite 1 von 3"; }));
        klicke(seite->tabelle()->blaetterleiste()->weiter());
        // The last request has to carry search, tick and page together. This is the state that
        // must survive the visit to the other area.
        QVERIFY(warteBis([&] { return u.server.letzteAnfrage(QStringLiteral("/api/v1/kunden")).abfrage() == u"q=Kultur&inaktiv=1&seite=2"; }));

        geheZu(u, Bereich::lieferanten);
        // The query is exactly "lieferant=1": neither search, tick nor page of the customer area
        // leaks into the supplier area.
        QCOMPARE(u.server.letzteAnfrage(QStringLiteral("/api/v1/kunden")).abfrage(), QStringLiteral("lieferant=1"));
        seite = geheZu(u, Bereich::kunden);
        QCOMPARE(finde(QStringLiteral("kunden-suche"), seite)->findChild<QLineEdit *>()->text(), "Kultur");
        QVERIFY(finde<Haken>(QStringLiteral("kunden-stillgelegte"), seite)->an());
        // The page number is remembered too, not only the search and the tick.
        QVERIFY(warteBis([&] { return seite->tabelle()->blaetterleiste()->text() == u"Seite 2 von 3"; }));
    }

    void lieferantenOhneKundenrecht()
    {
        ShellUmgebung u;
        kundenRouten(u.server);
        QVERIFY(u.meldeAn(nurLieferanten));
        u.zeigeShell();
        // The entry still exists in the sidebar and is merely hidden, so visibility is tested
        // instead of a null pointer.
        QVERIFY(!u.shell->seitenleiste()->eintrag(Bereich::kunden)->isVisibleTo(u.shell.get()));
        KundenInhalt *seite = geheZu(u, Bereich::lieferanten);
        QCOMPARE(seite->objectName(), "bereich-lieferanten");
        QVERIFY(!finde(QStringLiteral("kunden-neu"), seite));
        // mid(1, 2) skips the first text of the row and compares the next two, the company and its
        // supplier mark.
        QCOMPARE(gezeigteTexte(finde(QStringLiteral("kunde-8"), seite)).mid(1, 2),
                 QStringList({"Licht & Ton Verleih Krämer", "Lieferant"}));
        // The row leads to the customer's page although this user has no customer right. The
        // navigation does take place, and the target then shows the notice about the missing right
        // in place of the customer.
        klicke(finde(QStringLiteral("kunde-8"), seite));
        QVERIFY(warteBis([&] { return zielText(u.stand().aktuell) == u"KundeZiel(8)"; }));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("recht-fehlt"), u.shell.get()) != nullptr; }));
        QVERIFY(texteIn(finde(QStringLiteral("recht-fehlt"), u.shell.get())).contains(QStringLiteral("Dafür fehlt euch die Berechtigung.")));
    }

    void tastaturErreichtJedesBedienelement()
    {
        ShellUmgebung u;
        kundenRouten(u.server);
        QVERIFY(u.meldeAn(kundenNutzer));
        u.zeigeShell();
        KundenInhalt *seite = geheZu(u, Bereich::kunden);
        // The walk starts at the first control of the page, so the list below gives the full order
        // of Tab stops. On page 1 of 3 the only stop from the pager is "weiter".
        QWidget *neu = finde(QStringLiteral("kunden-neu"), seite);
        // The row, named by its cells, and the company link in it.
        QCOMPARE(tabWeg(seite, neu),
                 QStringList({"Neuer Kunde", "Suche", "stillgelegte zeigen", "Kunde 1 – – 0", "Kunde 1", "weiter"}));

        // Return on a company link opens the customer; Space ticks the box.
        QWidget *firma = finde(QStringLiteral("kunde-firma"), finde(QStringLiteral("kunde-1"), seite));
        firma->setFocus(Qt::TabFocusReason);
        // The ring lies in the row, not in the company cell that would cut it off.
        QWidget *ring = finde(QStringLiteral("zellen-link-ring"), seite);
        QVERIFY(ring);
        QCOMPARE(ring->parentWidget(), finde(QStringLiteral("kunde-1"), seite));
        speichereBild(u.shell.get(), QStringLiteral("kunden-fokus"));
        QTest::keyClick(firma, Qt::Key_Return);
        QVERIFY(warteBis([&] { return zielText(u.stand().aktuell) == u"KundeZiel(1)"; }));

        // Return has led away to the customer's page, so the area is entered again and the old
        // pointer replaced.
        seite = geheZu(u, Bereich::kunden);
        auto *haken = finde<Haken>(QStringLiteral("kunden-stillgelegte"), seite);
        haken->setFocus(Qt::TabFocusReason);
        QTest::keyClick(haken, Qt::Key_Space);
        // Reads the provider and not the box itself, which proves that the key press reached the
        // filter state.
        QVERIFY(warteBis([&] { return u.container.read(kundenFilterProvider).stillgelegte; }));
    }

    void bildschirme()
    {
        ShellUmgebung u;
        u.server.route("GET", "/api/v1/kunden", [](const FakeServer::Anfrage &a) {
            if (a.query.hasQueryItem(QStringLiteral("lieferant")))
                return Antwort::json(kundenSeiteJson(
                    {R"({"id":8,"number":"L-2001","company":"Licht & Ton Verleih Krämer","zip":"50667","city":"Köln","email":"miete@lt-kraemer.example","phone":"0221 445566","discount_percent":10,"project_count":14,"is_active":1,"is_supplier":1})",
                     R"({"id":9,"number":"L-2002","company":"Bühnenbau Sauer OHG","zip":"04109","city":"Leipzig","phone":"0341 778899","project_count":6,"is_active":1,"is_supplier":1})",
                     R"({"id":12,"number":"L-2005","company":"Traversen Nord GmbH","city":"Hamburg","project_count":0,"is_active":0,"is_supplier":1})"},
                    8));
            // The records vary on purpose in what they leave out: number, zip, email, phone and
            // discount are each missing somewhere. One company name is long enough to be cut off,
            // and one customer is inactive.
            return Antwort::json(kundenSeiteJson(
                {R"({"id":1,"number":"K-1001","company":"Stadtwerke Lindenau","zip":"04177","city":"Leipzig","email":"einkauf@swl.example","phone":"0341 1234","discount_percent":7.5,"project_count":12,"is_active":1})",
                 R"({"id":2,"number":"K-1002","company":"Kulturbüro Ahrweiler","zip":"53474","city":"Bad Neuenahr-Ahrweiler","email":"kultur@ahrweiler.example","project_count":3,"is_active":1})",
                 R"({"id":3,"number":"K-1003","company":"Messe Nordhafen GmbH mit einem sehr langen Firmennamen für die Auslassung","zip":"24103","city":"Kiel","phone":"0431 99","discount_percent":12.34,"project_count":27,"is_active":1})",
                 R"({"id":8,"number":"L-2001","company":"Licht & Ton Verleih Krämer","zip":"50667","city":"Köln","email":"miete@lt-kraemer.example","discount_percent":10,"project_count":14,"is_active":1,"is_supplier":1})",
                 R"({"id":4,"company":"Privatkunde ohne Nummer","project_count":0,"is_active":1})",
                 R"({"id":5,"number":"K-0999","company":"Alte Stadthalle e. V.","city":"Bonn","project_count":2,"is_active":0})"},
                57, 1, 3));
        });
        QVERIFY(u.meldeAn(kundenNutzer));
        u.zeigeShell();
        KundenInhalt *kunden = geheZu(u, Bereich::kunden);
        // Both areas have to report an empty list of mute stops.
        QCOMPARE(stummeStopps(kunden), QStringList());
        speichereBild(u.shell.get(), QStringLiteral("kunden"));
        KundenInhalt *lieferanten = geheZu(u, Bereich::lieferanten);
        // The title uses the total from the answer, 8, and not the three rows that were sent with
        // it.
        QCOMPARE(lieferanten->kopf()->titel(), "8 Lieferanten");
        QCOMPARE(stummeStopps(lieferanten), QStringList());
        speichereBild(u.shell.get(), QStringLiteral("lieferanten"));
    }
};
// The moc output is included below the class, because Q_OBJECT is used in a .cpp file.
QUORVEL_TEST(KundenBereichTest)

#include "test_kunden_bereich.moc"
