/*
 * Tests the shell's top bar (title, history arrows, moving the window) and the row of project tabs
 * below the same shell object. Each test builds its own ShellUmgebung, signs in, shows the shell
 * and then drives it through `u.nav()` or through clicks. Results are read twice where it matters:
 * from the navigation state in `u.stand()` and from the widgets that display it. A leave guard
 * from `u.schutz` counts how often it is asked and answers with the given bool, which shows which
 * actions may be refused.
 */
#include "shelltest.h"

#include "shell/kopfleiste.h"
#include "shell/projektleiste.h"
#include "navigation/seitentitel.h"
#include "core/platform/fenster.h"
#include "core/platform/kanal.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "support/testmain.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using namespace quorvel;
using namespace quorvel::test;

namespace {

QString titel(ShellUmgebung &u)
{
    return u.shell->kopfleiste()->titel();
}

// Reads the open projects from the navigation state, not from the tab widgets, so one list
// comparison covers both order and content, for example "P-1 Gala" before "P-2 Messe".
QStringList reiterTexte(ShellUmgebung &u)
{
    QStringList texte;
    for (const OffenesProjekt &o : u.stand().offene)
        texte << o.nummer + u' ' + o.name;
    return texte;
}

const QByteArray kKopfAdmin = R"({"id":1,"name":"Katrin Lehmann","role":"admin"})";

} // namespace

class KopfleisteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function, also after a failed one. The handler set in
    // `ziehenUndDoppelklick` captures a local list by reference, so it must not outlive that test.
    void cleanup() { MethodenKanal::setzeHandler(Fenster::kanalName, {}); }

    void titelErstNachDemDetail()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.server.route("GET", QStringLiteral("/api/v1/projekte/12"),
                       FakeServer::Antwort::json(projektDetailJson(12, QStringLiteral("P-2026-012"),
                                                                   QStringLiteral("Sommerfest"),
                                                                   QStringLiteral("Stadtwerke"))));
        u.zeigeShell();
        QCOMPARE(titel(u), "Übersicht");
        QVERIFY(u.shell->projektLeiste()->isHidden());

        // Only the id is known here. The tab needs number and name, which come with the detail
        // answer, so the title first falls back to the area's name and changes once the answer is
        // in.
        u.nav().zeigeProjekt(12);
        QCOMPARE(titel(u), "Projekte"); // no tab has the project yet
        QVERIFY(warteBis([&] { return u.stand().offene.size() == 1; }));
        QCOMPARE(titel(u), "P-2026-012 · Sommerfest");
        QVERIFY(u.shell->projektLeiste()->isVisible());
        auto *karte = u.shell->projektLeiste()->karte(12);
        QVERIFY(karte && karte->aktiv());
        QCOMPARE(karte->toolTip(), "P-2026-012 · Sommerfest · Stadtwerke");
        // The tab is added without moving.
        QCOMPARE(u.stand().verlauf.size(), 2);
        // The history holds two entries, the start page and the project; the tab that arrives
        // later must not push a third one.
        QCOMPARE(zielText(u.stand().aktuell), "ProjektZiel(12, positionen)");
    }

    void ohneDetailKeinReiter()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.server.route("GET", QStringLiteral("/api/v1/projekte/13"),
                       FakeServer::Antwort::fehler(500, QStringLiteral("server_error")));
        u.zeigeShell();
        u.nav().zeigeProjekt(13);
        // The failure has arrived once the provider holds it; the clock stands, so no retry.
        QVERIFY(warteBis([&] { return u.container.read(projektDetailProvider(13)).hasError(); }));
        // Lets events that are still queued run, so a tab added in reaction to the failure would
        // be there before the list is checked.
        QCoreApplication::processEvents();
        QVERIFY(u.stand().offene.isEmpty());
        QCOMPARE(titel(u), "Projekte");
    }

    void seitenTitelGiltBisZurNaechstenNavigation()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.zeigeShell();
        // A page can set its own title over that of the area. The override must end with the next
        // navigation, or the old customer's name would stay above another page.
        u.container.read(seitenTitelProvider.notifier()).setze(QStringLiteral("Kunde Stadtwerke"));
        QCOMPARE(titel(u), "Kunde Stadtwerke");
        u.nav().geheZu(Bereich::kunden);
        QCOMPARE(titel(u), "Kunden");
    }

    void pfeileFolgenDemVerlauf()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.zeigeShell();
        auto *zurueck = finde(QStringLiteral("kopfleiste-zurueck"), u.shell.get());
        auto *vor = finde(QStringLiteral("kopfleiste-vor"), u.shell.get());
        QVERIFY(!zurueck->isEnabled());
        QCOMPARE(zurueck->toolTip(), "");
        // A click on the disabled arrow must leave the index at 0 and not step before the first
        // entry.
        klicke(zurueck);
        QCOMPARE(u.stand().index, 0);

        u.nav().geheZu(Bereich::kunden);
        u.nav().geheZu(Bereich::material);
        QVERIFY(zurueck->isEnabled());
        QCOMPARE(zurueck->toolTip(), "Zurück (Strg+[)");
        QVERIFY(!vor->isEnabled());

        klicke(zurueck);
        QCOMPARE(titel(u), "Kunden");
        QVERIFY(vor->isEnabled());
        QCOMPARE(vor->toolTip(), "Vor (Strg+])");
        klicke(zurueck);
        QCOMPARE(titel(u), "Übersicht");
        // The history is Übersicht, Kunden, Technik. Two clicks back took the index from 2 to 0,
        // and two clicks forward bring it to 2 again, where the forward arrow has nothing left.
        klicke(vor);
        klicke(vor);
        QCOMPARE(titel(u), "Technik");
        QVERIFY(!vor->isEnabled());

        // The leave guard decides.
        int gefragt = 0;
        // The guard answers false, so leaving is refused. `gefragt` is declared before `bleiben`
        // and is therefore destroyed after it; keep that order, as the guard counts into it.
        auto bleiben = u.schutz(gefragt, false);
        klicke(zurueck);
        QCOMPARE(gefragt, 1);
        QCOMPARE(titel(u), "Technik");
    }

    void ziehenUndDoppelklick()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.zeigeShell();
        QStringList gerufen;
        // Stands in for the platform side of the channel: it notes the name of each method called
        // and returns an empty result, so no real window is moved.
        MethodenKanal::setzeHandler(Fenster::kanalName, [&](const QString &m, const QVariant &) {
            gerufen << m;
            return QVariant();
        });
        auto *kopf = u.shell->kopfleiste();
        // On the title: the free part of the bar.
        const QPoint punkt(kopf->width() / 2, kopf->height() / 2);
        // Press, a move of 20 pixels and release make up one gesture, which must report "ziehen"
        // exactly once.
        QTest::mousePress(kopf, Qt::LeftButton, {}, punkt);
        QTest::mouseMove(kopf, punkt + QPoint(20, 0));
        QTest::mouseRelease(kopf, Qt::LeftButton, {}, punkt + QPoint(20, 0));
        QVERIFY(warteBis([&] { return gerufen.size() == 1; }));
        QCOMPARE(gerufen, QStringList{QStringLiteral("ziehen")});

        QTest::mouseDClick(kopf, Qt::LeftButton, {}, punkt);
        QVERIFY(warteBis([&] { return gerufen.size() == 2; }));
        QCOMPARE(gerufen.last(), "doppelklick");

        // A click on an arrow moves nothing.
        u.nav().geheZu(Bereich::kunden);
        // The navigation before this enabled the arrow, so the click really acts. The count
        // staying at 2 shows that the bar does not take a press on its button as the start of a
        // drag.
        klicke(finde(QStringLiteral("kopfleiste-zurueck"), u.shell.get()));
        QCOMPARE(gerufen.size(), 2);
    }
};

class ProjektLeisteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void klickZeigtDieLetzteSeite()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.zeigeShell();
        u.nav().oeffneProjekt(testProjekt(1, QStringLiteral("P-1"), QStringLiteral("Gala")));
        // Makes the cost page the last one seen in project 1. The click on its tab below must
        // return there and not to the positions page, where a newly opened project starts.
        u.nav().zeigeKosten(1);
        u.nav().oeffneProjekt(testProjekt(2, QStringLiteral("P-2"), QStringLiteral("Messe")));
        QCOMPARE(reiterTexte(u), (QStringList{QStringLiteral("P-1 Gala"), QStringLiteral("P-2 Messe")}));
        QVERIFY(u.shell->projektLeiste()->karte(2)->aktiv());

        int gefragt = 0;
        auto gehen = u.schutz(gefragt, true);
        klicke(u.shell->projektLeiste()->karte(1));
        QCOMPARE(gefragt, 1);
        QCOMPARE(zielText(u.stand().aktuell), "KostenZiel(1)");
        QVERIFY(u.shell->projektLeiste()->karte(1)->aktiv());
        QVERIFY(!u.shell->projektLeiste()->karte(2)->aktiv());
    }

    void schliessenOhneFrageWennNichtGezeigt()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.zeigeShell();
        u.nav().oeffneProjekt(testProjekt(1, QStringLiteral("P-1"), QStringLiteral("Gala")));
        u.nav().oeffneProjekt(testProjekt(2, QStringLiteral("P-2"), QStringLiteral("Messe")));
        // A QPointer turns null when its widget is deleted, so the comparison below also fails if
        // the page was rebuilt, even at the same address.
        QPointer<QWidget> seite = u.shell->seite();
        int gefragt = 0;
        // The guard would refuse, yet closing the tab of project 1 goes through with `gefragt` at
        // 0: project 2 is shown, so no page is left.
        auto bleiben = u.schutz(gefragt, false);

        klicke(finde(QStringLiteral("projektleiste-1-schliessen"), u.shell.get()));
        QCOMPARE(gefragt, 0);
        QCOMPARE(reiterTexte(u), QStringList{QStringLiteral("P-2 Messe")});
        QCOMPARE(u.shell->seite(), seite.data()); // the page stays

        // The tab shown asks first; staying keeps it.
        klicke(finde(QStringLiteral("projektleiste-2-schliessen"), u.shell.get()));
        QCOMPARE(gefragt, 1);
        QCOMPARE(reiterTexte(u), QStringList{QStringLiteral("P-2 Messe")});
    }

    void letzterReiterZuZeigtProjekte()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.zeigeShell();
        u.nav().oeffneProjekt(testProjekt(1, QStringLiteral("P-1"), QStringLiteral("Gala")));
        // The closed tab was the one shown and there is no neighbour to move to, so the project
        // list takes its place and the empty row hides.
        klicke(finde(QStringLiteral("projektleiste-1-schliessen"), u.shell.get()));
        QCOMPARE(titel(u), "Projekte");
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Projekte)");
        QVERIFY(u.shell->projektLeiste()->isHidden());
    }

    void langerNameWirdGekuerzt()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.zeigeShell();
        const QString name = QStringLiteral("Jahreshauptversammlung der Stadtwerke mit Abendprogramm und Feuerwerk");
        u.nav().oeffneProjekt(testProjekt(1, QStringLiteral("P-2026-001"), name, QStringLiteral("Stadtwerke")));
        auto *karte = u.shell->projektLeiste()->karte(1);
        // The card stops growing at `maxBreite` and shortens the visible name with an ellipsis;
        // the tooltips must still carry the full name.
        QCOMPARE(karte->width(), ProjektKarte::maxBreite);
        QVERIFY(karte->sichtbarerName().endsWith(u'…'));
        QCOMPARE(karte->toolTip(), "P-2026-001 · " + name + " · Stadtwerke");
        QCOMPARE(finde(QStringLiteral("projektleiste-1-schliessen"), u.shell.get())->toolTip(), name + " schliessen");
    }

    void zehnReiterScrollen()
    {
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kKopfAdmin));
        u.zeigeShell();
        for (int i = 1; i <= 10; ++i)
            u.nav().oeffneProjekt(testProjekt(i, QStringLiteral("P-2026-%1").arg(i, 3, 10, QLatin1Char('0')),
                                              QStringLiteral("Veranstaltung Nummer %1").arg(i)));
        QCOMPARE(u.shell->projektLeiste()->anzahl(), 10);
        // Each tab keeps its width; the active (last) one is scrolled into view.
        auto *erste = u.shell->projektLeiste()->karte(1);
        auto *letzte = u.shell->projektLeiste()->karte(10);
        // Layout and scrolling may settle only after the last tab is added, hence the wait. The
        // last card's rectangle is mapped into the row's coordinates and must lie fully inside,
        // while the first card keeps its preferred width and is not squeezed.
        QVERIFY(warteBis([&] {
            const QRect sichtbar(letzte->mapTo(u.shell->projektLeiste(), QPoint()), letzte->size());
            return erste->width() == erste->sizeHint().width() && u.shell->projektLeiste()->rect().contains(sichtbar);
        }));
        // A negative x means the first card has left the row on the left side, so the row really
        // scrolled and did not just fit all ten.
        QVERIFY(erste->mapTo(u.shell->projektLeiste(), QPoint()).x() < 0);

        // A plain wheel scrolls the row sideways.
        auto *bereich = u.shell->projektLeiste()->findChild<QScrollArea *>();
        const int vorher = bereich->horizontalScrollBar()->value();
        // An angle delta of 120 is one notch of an ordinary wheel, and the pixel delta is empty,
        // as with a mouse that has no fine scrolling. One notch up moves the row 60 pixels towards
        // its start, for example from 400 to 340. This needs at least 60 pixels of scroll to the
        // left, since a scroll bar stops at its minimum.
        QWheelEvent rad(QPointF(10, 10), bereich->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bereich->viewport(), &rad);
        QCOMPARE(bereich->horizontalScrollBar()->value(), vorher - 60);
        speichereBild(u.shell->projektLeiste(), QStringLiteral("projektleiste-zehn"));
    }
};

QUORVEL_TEST(KopfleisteTest)
QUORVEL_TEST(ProjektLeisteTest)
#include "test_kopfleiste.moc"
