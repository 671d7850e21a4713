/*
 * Checks that a periodic refresh leaves unchanged widgets alone, on the page of one project and in
 * the project list. Both tests load their view from a fake server, wait until the providers have
 * stopped loading, and only then start counting new widgets. A helper then moves the test clock on
 * and waits for the named requests and for loading to end. The list test goes on to change one
 * project in the reply and follows individual cells through the refill.
 */
#include "core/ui/tabellenzeile.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/projekte/presentation/projekt_liste.h"
#include "features/projekte/presentation/projekt_listen_inhalt.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "projektseitetest.h"
#include "support/testmain.h"
#include "support/tick.h"

#include <QPointer>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Two projects of the list; `zweiter` is the second one's name.
QByteArray zweiProjekte(const char *zweiter = "Sommerfest")
{
    // The name is spliced in as raw text, so it must not contain quote characters. Everything else
    // stays fixed, so two calls with different names differ in project 2 alone.
    return ausHochkomma((QByteArray("{'projekte':[{'id':1,'number':'P-2026-001','name':'Gala','status':'bestaetigt',"
                                    "'reserve_start':'2026-03-01','reserve_end':'2026-03-04','company':'Stadtwerke'},"
                                    "{'id':2,'number':'P-2026-002','name':'")
                         + zweiter
                         + "','status':'angebot','reserve_start':'2026-03-10','reserve_end':'2026-03-12'}],"
                           "'seite':1,'seiten':1,'gesamt':2}")
                            .constData());
}

} // namespace

class ProjektAuffrischenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A tick that brings the same answers makes no widget on the project page: head, traffic
    // light, tabs, positions and side column stay as they are.
    void seiteBautBeimTickNichts()
    {
        ProjektSeitenTest u;
        QVERIFY(u.oeffneSeite(Reiter::positionen));
        // Covers four providers, while the tick below names only two request paths; the other two
        // are waited for through this condition.
        const auto geladen = [&] {
            return !u.container.read(projektDetailProvider(12)).isLoading()
                   && !u.container.read(positionenProvider(12)).isLoading()
                   && !u.container.read(projektBelegeProvider(12)).isLoading()
                   && !u.container.read(nachtraegeListeProvider(12)).isLoading();
        };
        QVERIFY(warteBis(geladen));
        QVERIFY(u.warteAuf(QStringLiteral("begleit-summen")));
        // Delivers events still queued from loading before the count starts, so late work from the
        // first build is not blamed on the tick.
        QCoreApplication::sendPostedEvents();
        NeueWidgets neu;
        QVERIFY(tickAbwarten(u.uhr, u.server, 25'000,
                             {QStringLiteral("/api/v1/projekte/12"), QStringLiteral("/api/v1/projekte/12/positionen")}, geladen));
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
    }

    // The list keeps its rows on a tick; a project that changed gets its row refilled, the
    // others keep their cells.
    void listeFuelltNurGeaenderteZeilen()
    {
        ProjektSeitenTest u;
        QByteArray antwort = zweiProjekte();
        // The handler holds a reference, so assigning a new value to antwort changes the next
        // reply without registering the route again.
        u.server.route("GET", "/api/v1/projekte", [&antwort](const FakeServer::Anfrage &) {
            return FakeServer::Antwort::json(antwort);
        });
        QVERIFY(u.sitzung.meldeAn(seitenRechte));
        auto *liste = u.zeige<ProjektListe>([&u] { return new ProjektListe(nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("projekte-zeile-2")));
        const auto geladen = [&] { return !u.container.read(projektListeProvider).isLoading(); };
        QVERIFY(warteBis(geladen));
        auto *inhalt = liste->findChild<ProjektListenInhalt *>();
        // QPointer turns null when its widget is destroyed, which lets the checks at the end tell
        // a kept cell from a replaced one.
        QPointer<QWidget> ersteZelle = inhalt->zeile(1)->zelle(0);
        QPointer<QWidget> zweiteZelle = inhalt->zeile(2)->zelle(1);

        NeueWidgets neu;
        QVERIFY(tickAbwarten(u.uhr, u.server, 25'000, {QStringLiteral("/api/v1/projekte")}, geladen));
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));

        // Sommerfest becomes Herbstfest for project 2, while project 1 is sent exactly as before.
        antwort = zweiProjekte("Herbstfest");
        QVERIFY(tickAbwarten(u.uhr, u.server, 25'000, {QStringLiteral("/api/v1/projekte")}, geladen));
        QVERIFY(gezeigteTexte(inhalt->zeile(2)).contains(u"Herbstfest"));
        QVERIFY(!zweiteZelle);
        QVERIFY(ersteZelle);
        // Surviving is not enough: the old cell must also still be the one shown in its row.
        QCOMPARE(inhalt->zeile(1)->zelle(0), ersteZelle.data());
    }
};

QUORVEL_TEST(ProjektAuffrischenTest)
#include "test_projekt_auffrischen.moc"
