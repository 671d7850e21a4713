/*
 * Holds the pages of the crew feature to one rule: a refresh that brings unchanged data must not
 * build a single widget. The environment registers fixed answers, the test opens either the page
 * of one demand or the crew list of a project, and it waits until the parts that come late are
 * there too. Then it starts counting new widgets, moves the fake clock on by one tick and expects
 * a count of zero. The order matters: whatever the first load still builds after the count has
 * begun would be blamed on the tick.
 */
#include "features/personal/presentation/bedarf_detail_screen.h"
#include "features/personal/presentation/personal_inhalt.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/models/projekt.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"
#include "personaltest.h"
#include "support/testmain.h"
#include "support/tick.h"
#include "support/widgets.h"

#include <QScrollArea>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The demand 9 of project 7 with what its page shows: times, candidates, requests, the schedule.
struct AuffrischUmgebung : PersonalUmgebung
{
    // The answers stand before login and before a page opens, and the test does not change them
    // afterwards. That is what makes the data of the tick equal to the data of the first load.
    AuffrischUmgebung()
    {
        using Antwort = FakeServer::Antwort;
        server.route("GET", "/api/v1/personal/9",
                     Antwort::json(ausHochkomma("{'id':9,'title':'Rigging','status':'angefragt','trade_id':3,'trade_name':'Rigging',"
                                                "'date_from':'2026-05-01','date_to':'2026-05-03','days':3,'project_number':'P-1043',"
                                                "'project_name':'Stadtfest Kassel','location':'Kassel','zip':'34117'}")));
        server.route("GET", "/api/v1/personal/9/kandidaten",
                     Antwort::json(ausHochkomma("{'kandidaten':[{'id':5,'first_name':'Jana','last_name':'Berger','city':'Kassel',"
                                                "'day_rate':320}],'hat_zeiten':true}")));
        server.route("GET", "/api/v1/personal/9/anfragen",
                     Antwort::json(ausHochkomma("{'anfragen':[{'id':4,'status':'angefragt','name':'Tom Keller'}],"
                                                "'zaehler':{'gesamt':1,'offen':1}}")));
        server.route("GET", "/api/v1/projekte/7/zeitplan",
                     Antwort::json(ausHochkomma("{'phasen':[{'id':1,'name':'Aufbau','date_from':'2026-05-01',"
                                                "'date_to':'2026-05-02'}]}")));
        server.route("GET", "/api/v1/projekte/7/personal",
                     Antwort::json(ausHochkomma("[{'id':9,'title':'Rigging','status':'angefragt','trade_name':'Rigging',"
                                                "'date_from':'2026-05-01','date_to':'2026-05-03'},{'id':10,'title':'Licht',"
                                                "'status':'offen','date_from':'2026-05-02'}]")));
    }
};

} // namespace

class PersonalAuffrischenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A tick that brings the same answers makes no widget on a crew demand's page and on the
    // project's crew list.
    void tickBautNichts_data()
    {
        QTest::addColumn<bool>("seite");
        // The distance the fake clock is moved, in milliseconds. It also decides which requests
        // the test expects: from 180000 on, the schedule is among them.
        QTest::addColumn<qint64>("ms");
        QTest::newRow("Bedarfsseite") << true << qint64(25'000);
        QTest::newRow("Personalliste") << false << qint64(25'000);
        // The slow tick brings the schedule behind the chips "Wann (optional)" again.
        QTest::newRow("Personalliste, Zeitplan") << false << qint64(180'000);
    }
    void tickBautNichts()
    {
        QFETCH(bool, seite);
        QFETCH(qint64, ms);
        AuffrischUmgebung u;
        QVERIFY(u.meldeAn());
        QStringList pfade;
        std::function<bool()> geladen;
        if (seite) {
            u.zeige<BedarfDetailScreen>([&u] { return new BedarfDetailScreen(7, 9, nullptr, u.container); }, {1100, 800});
            // The candidates stand low on the page: their rows are built once it scrolls to them.
            QVERIFY(u.warteAuf(QStringLiteral("kandidaten-anfragen")));
            // Climbs from the card through its parents to the nearest scroll area and stops there,
            // so an outer scroll area, if there were one, would stay where it is. If the card is
            // not found the loop does not run, and the wait for the candidate's row below fails.
            QWidget *kandidaten = finde(QStringLiteral("KandidatenKarte"), u.fenster.get());
            for (QWidget *w = kandidaten; w; w = w->parentWidget()) {
                if (auto *roll = qobject_cast<QScrollArea *>(w)) {
                    roll->ensureWidgetVisible(kandidaten);
                    break;
                }
            }
            QVERIFY(u.warteAuf(QStringLiteral("kandidat-5")));
            pfade = QStringList{QStringLiteral("/api/v1/personal/9"), QStringLiteral("/api/v1/personal/9/kandidaten"),
                                QStringLiteral("/api/v1/personal/9/anfragen")};
            // Used twice: before counting, to know that the first load has ended, and after the
            // tick, to know that the refresh has. It holds the environment by reference, so it
            // must not outlive this test function.
            geladen = [&u] {
                return !u.container.read(bedarfDetailProvider(9)).isLoading()
                       && !u.container.read(kandidatenProvider(9)).isLoading()
                       && !u.container.read(anfragenProvider(9)).isLoading();
            };
        } else {
            Projekt p;
            p.id = 7;
            u.zeige<PersonalInhalt>([&u, p] { return new PersonalInhalt(p, nullptr, u.container); });
            // Demand 10 is the last entry of the routed list, so the wait does not end at the
            // first row.
            QVERIFY(u.warteAuf(QStringLiteral("bedarf-10")));
            // The schedule's chips may come after the list.
            QVERIFY(u.warteAuf(QStringLiteral("bedarf-wann-phase:1")));
            pfade = QStringList{QStringLiteral("/api/v1/projekte/7/personal")};
            // At 25000 the schedule is not on the list of expected requests; waiting for it there
            // would tie the short tick to an answer that belongs to the long one.
            if (ms >= 180'000)
                pfade.append(QStringLiteral("/api/v1/projekte/7/zeitplan"));
            geladen = [&u] {
                return !u.container.read(personalListProvider(7)).isLoading()
                       && !u.container.read(zeitplanProvider(7)).isLoading();
            };
        }
        QVERIFY(warteBis(geladen));
        // Lets the page settle before the counter is created. Rows or chips still being built from
        // the first answers would otherwise be counted as the tick's work.
        PersonalUmgebung::ruhe();
        NeueWidgets neu;
        QVERIFY(tickAbwarten(u.uhr, u.server, ms, pfade, geladen));
        // On a failure the message lists the names of the new widgets, which leads to the part
        // that was rebuilt.
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
    }
};

QUORVEL_TEST(PersonalAuffrischenTest)
#include "test_personal_auffrischen.moc"
