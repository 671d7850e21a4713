/*
 * Checks that the shell can be used by keyboard and by assistive technology. The fixture starts
 * with two open project tabs; tabWeg() then presses Tab from the shell and records the object name
 * of each stop, and kReihenfolge holds the expected walk. Other tests use positions in that list
 * to reach a control, so a new focusable control in the shell means a new entry there. The
 * remaining tests read focus ring, accessible state, name and role directly from the widgets.
 */
#include "shelltest.h"

#include "shell/kopfleiste.h"
#include "shell/projektleiste.h"
#include "shell/seitenleiste.h"
#include "core/ui/klickflaeche.h"
#include "core/ui/tabfolge.h"
#include "core/ui/zeilentext.h"
#include "support/testmain.h"

#include <QAccessible>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Few areas, so that the walk stays short.
const QByteArray kDisposition = R"({"id":1,"name":"Jana Körner","role":"disposition",)"
                                R"("rechte":["projects.view","venues.view","netz.view"]})";

// The shell with two open project tabs, the second one shown, and one step of history.
void zweiReiter(ShellUmgebung &u)
{
    // Project 1 is opened first and project 2 second, so "back" leads to project 1. The project
    // data is handed over in the call, which spares the tests a server route.
    QVERIFY(u.meldeAn(kDisposition));
    u.zeigeShell();
    u.nav().oeffneProjekt(testProjekt(1, QStringLiteral("P-1"), QStringLiteral("Gala")));
    u.nav().oeffneProjekt(testProjekt(2, QStringLiteral("P-2"), QStringLiteral("Messe")));
}

// Presses Tab (or Shift+Tab) `n` times from the shell's own focus point and names each stop.
QStringList tabWeg(ShellUmgebung &u, int n, bool rueckwaerts = false)
{
    // Puts the focus back at the start, so a second walk in the same test does not depend on where
    // the first one ended.
    u.shell->setFocus(Qt::OtherFocusReason);
    QStringList weg;
    for (int i = 0; i < n; ++i) {
        // Read anew in each round, since the key has to go to the widget that holds the focus now.
        // If there is none, the shell gets the key.
        QWidget *fokus = QApplication::focusWidget();
        QTest::keyClick(fokus ? fokus : u.shell.get(), Qt::Key_Tab, rueckwaerts ? Qt::ShiftModifier : Qt::NoModifier);
        fokus = QApplication::focusWidget();
        // A lost focus is recorded under a name of its own, so it shows up in the comparison at
        // the step where it happened.
        weg << (fokus ? fokus->objectName() : QStringLiteral("<niemand>"));
    }
    return weg;
}

// The three rights of kDisposition give the first five stops, as projects.view alone opens
// Projekte, Dokumente and Auswertung. A tab counts twice, once for its card and once for its close
// button. Together that makes 16 stops.
const QStringList kReihenfolge{
    QStringLiteral("seitenleiste-projekte"),  QStringLiteral("seitenleiste-belege"),
    QStringLiteral("seitenleiste-auswertung"), QStringLiteral("seitenleiste-venues"),
    QStringLiteral("seitenleiste-netz"),       QStringLiteral("kopfleiste-zurueck"),
    QStringLiteral("projektleiste-1"),         QStringLiteral("projektleiste-1-schliessen"),
    QStringLiteral("projektleiste-2"),         QStringLiteral("projektleiste-2-schliessen"),
    QStringLiteral("projekt-oeffnen-knopf"),   QStringLiteral("fuss-passwort"),           QStringLiteral("fuss-geraete"),
    QStringLiteral("fuss-absender"),           QStringLiteral("fuss-abmelden"),
    QStringLiteral("changelog-version"),
};

} // namespace

class ShellTastaturTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tabGehtInLesereihenfolgeDurchDieShell()
    {
        ShellUmgebung u;
        zweiReiter(u);
        // The page (a placeholder) has no stop; after the last stop the walk starts again.
        QCOMPARE(tabWeg(u, int(kReihenfolge.size()) + 1), kReihenfolge + QStringList{kReihenfolge.constFirst()});
        // Backwards from the shell, the first stop must be the last one of the list,
        // "changelog-version".
        QStringList zurueck = kReihenfolge;
        std::reverse(zurueck.begin(), zurueck.end());
        QCOMPARE(tabWeg(u, int(zurueck.size()), true), zurueck);
        // The shell's own list must be as long as the walk, so it names no stop that Tab cannot
        // reach.
        QCOMPARE(u.shell->tabFolge().size(), kReihenfolge.size());
    }

    void einNeuerReiterKommtVorDenFuss()
    {
        ShellUmgebung u;
        zweiReiter(u);
        u.nav().oeffneProjekt(testProjekt(3, QStringLiteral("P-3"), QStringLiteral("Tour")));
        // Made after the foot, it still stands in the strip's place.
        const QStringList weg = tabWeg(u, int(kReihenfolge.size()) + 2);
        // A missing name on the left gives -1, which can never equal an index plus one, so these
        // comparisons also fail if the stop does not exist.
        QCOMPARE(weg.indexOf(QStringLiteral("projektleiste-3")), weg.indexOf(QStringLiteral("projektleiste-2-schliessen")) + 1);
        QCOMPARE(weg.indexOf(QStringLiteral("projekt-oeffnen-knopf")), weg.indexOf(QStringLiteral("projektleiste-3-schliessen")) + 1);
        QCOMPARE(weg.indexOf(QStringLiteral("fuss-passwort")), weg.indexOf(QStringLiteral("projekt-oeffnen-knopf")) + 1);
    }

    void tasteWirktWieEinKlick_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<int>("taste");
        QTest::addColumn<QString>("ziel");
        // The number of project tabs still open afterwards. Closing is the one row that lowers it,
        // from 2 to 1, and it leaves the other project shown.
        QTest::addColumn<int>("reiter");

        QTest::newRow("Bereich mit Return") << "seitenleiste-venues" << int(Qt::Key_Return) << "BereichZiel(Venues)" << 2;
        QTest::newRow("Bereich mit Leertaste") << "seitenleiste-netz" << int(Qt::Key_Space) << "BereichZiel(Netz)" << 2;
        QTest::newRow("Bereich mit Enter") << "seitenleiste-belege" << int(Qt::Key_Enter) << "BereichZiel(Dokumente)" << 2;
        QTest::newRow("Reiter") << "projektleiste-1" << int(Qt::Key_Return) << "ProjektZiel(1, positionen)" << 2;
        QTest::newRow("Reiter schliessen") << "projektleiste-1-schliessen" << int(Qt::Key_Space) << "ProjektZiel(2, positionen)" << 1;
        QTest::newRow("zurück") << "kopfleiste-zurueck" << int(Qt::Key_Return) << "ProjektZiel(1, positionen)" << 2;
    }

    void tasteWirktWieEinKlick()
    {
        QFETCH(QString, schluessel);
        QFETCH(int, taste);
        QFETCH(QString, ziel);
        QFETCH(int, reiter);
        ShellUmgebung u;
        zweiReiter(u);
        int gefragt = 0;
        auto gehen = u.schutz(gefragt, true);
        // The index counts from 0, so one more press is needed: "projektleiste-1" has index 6 and
        // is reached with the seventh Tab.
        const QStringList weg = tabWeg(u, int(kReihenfolge.indexOf(schluessel)) + 1);
        QCOMPARE(weg.constLast(), schluessel);
        // The key goes to whatever holds the focus, not to a widget looked up by name, so the walk
        // and the key are tested together.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste));
        QVERIFY(warteBis([&] { return zielText(u.stand().aktuell) == ziel; }));
        QCOMPARE(int(u.stand().offene.size()), reiter);
        // Not every row has to ask the guard, but a key that triggered its action twice could ask
        // it a second time.
        QVERIFY(gefragt <= 1);
    }

    void fokusZeigtDenRing()
    {
        ShellUmgebung u;
        zweiReiter(u);
        // A click leaves the focus where it was; only the keyboard brings the ring.
        BereichEintrag *netz = u.shell->seitenleiste()->eintrag(Bereich::netz);
        klicke(netz);
        QVERIFY(warteBis([&] { return netz->aktiv(); }));
        QVERIFY(!netz->hasFocus());
        QVERIFY(!netz->zeigtFokus());
        BereichEintrag *eintrag = u.shell->seitenleiste()->eintrag(Bereich::projekte);
        tabWeg(u, 1);
        QVERIFY(eintrag->hasFocus());
        QVERIFY(eintrag->zeigtFokus());
        // The focus is on Projekte while Netz is still the area shown: the ring and the mark are
        // independent of each other.
        QVERIFY(!eintrag->aktiv());
        auto *halo = finde(QStringLiteral("fokus-halo"), u.shell.get());
        QVERIFY(halo);
        // The halo is a widget of its own, so the entry's position is first mapped into the halo's
        // parent. It reaches 3 pixels beyond each side: an entry of 200 by 30 at (10, 40) would
        // need a halo of 206 by 36 at (7, 37).
        QCOMPARE(halo->geometry(), QRect(eintrag->mapTo(halo->parentWidget(), QPoint(0, 0)), eintrag->size()).adjusted(-3, -3, 3, 3));
        speichereBild(u.shell.get(), QStringLiteral("tastatur-bereich"));

        // The focus moves on to the first tab's card; the entry must give up its ring as the card
        // gets one.
        tabWeg(u, int(kReihenfolge.indexOf(QStringLiteral("projektleiste-1"))) + 1);
        QVERIFY(!eintrag->zeigtFokus());
        QVERIFY(u.shell->projektLeiste()->karte(1)->zeigtFokus());
        speichereBild(u.shell.get(), QStringLiteral("tastatur-reiter"));
    }

    void vorleserHoertDasAktuelle()
    {
        ShellUmgebung u;
        zweiReiter(u);
        // Venues is visited first, so that its mark has to be taken away again when the project is
        // shown.
        u.nav().geheZu(Bereich::venues);
        u.nav().zeigeProjekt(2);
        // Asks for the state afresh on each call, since the returned state is a copy that does not
        // follow later changes.
        auto zustand = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->state(); };
        auto *leiste = u.shell->seitenleiste();
        QVERIFY(zustand(leiste->eintrag(Bereich::projekte)).checked);
        QVERIFY(!zustand(leiste->eintrag(Bereich::venues)).checked);
        QVERIFY(zustand(leiste->eintrag(Bereich::venues)).checkable);
        // The back button triggers an action and has no lasting state, so it must not be announced
        // as something that can be checked. Tabs report "selected" instead.
        QVERIFY(!zustand(u.shell->kopfleiste()->findChild<QWidget *>(QStringLiteral("kopfleiste-zurueck"))).checkable);
        QVERIFY(zustand(u.shell->projektLeiste()->karte(2)).selected);
        QVERIFY(!zustand(u.shell->projektLeiste()->karte(1)).selected);
        auto *reiter = QAccessible::queryAccessibleInterface(u.shell->projektLeiste()->karte(2));
        QCOMPARE(reiter->role(), QAccessible::PageTab);
        QCOMPARE(reiter->text(QAccessible::Name), QStringLiteral("P-2 Messe"));
        // A screen reader presses it like a click.
        QVERIFY(reiter->actionInterface());
        QVERIFY(reiter->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QAccessible::queryAccessibleInterface(leiste->eintrag(Bereich::venues))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(warteBis([&] { return zielText(u.stand().aktuell) == QStringLiteral("BereichZiel(Venues)"); }));
    }

    // Right after sign-in the shell itself holds the focus; assistive technology hears its name
    // and a role, not a nameless filler.
    void startpunktHatNamenUndRolle()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"name":"Ole","role":"admin"})"));
        u.zeigeShell();
        // The test sets no focus itself; the shell must have taken it when it was shown.
        QCOMPARE(QApplication::focusWidget(), u.shell.get());
        QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(u.shell.get());
        QVERIFY(zugang);
        QCOMPARE(zugang->text(QAccessible::Name), "Quorvel");
        QCOMPARE(zugang->role(), QAccessible::Pane);
    }

    void fussZeileBleibtEineZeile()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"name":"Ole","role":"springer-fuer-lager-und-buchhaltung"})"));
        u.zeigeShell();
        // The role is unknown and therefore shown as sent, which makes the line too long for the
        // foot.
        const QString ganz = QStringLiteral("springer-fuer-lager-und-buchhaltung · Server localhost:%1").arg(u.server.port());
        auto *zeile = finde<ZeilenText>(QStringLiteral("fuss-server"), u.shell.get());
        QVERIFY(warteBis([&] { return zeile->text() == ganz; }));
        // text() keeps the whole line while sichtbar() gives the shortened one ending in an
        // ellipsis. The tooltip carries the full text, and the height of one font line proves that
        // nothing wraps.
        QVERIFY(zeile->sichtbar().endsWith(u'…'));
        QCOMPARE(zeile->toolTip(), ganz);
        QCOMPARE(zeile->height(), QFontMetrics(zeile->font()).height());
    }
};

QUORVEL_TEST(ShellTastaturTest)
#include "test_tastatur.moc"
