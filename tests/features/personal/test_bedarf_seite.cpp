/*
 * Tests the whole page of a demand: which cards stand in which column, how the page reacts to its
 * width, and where its links lead. The environment serves demand 9, signs in and opens the page in
 * a window of a chosen size. Cards are found by object name and, where they must survive a change,
 * compared by pointer. The fake clock drives the periodic reload, so no test has to wait for it in
 * real time.
 */
#include "core/ui/verweis.h"
#include "features/personal/presentation/bedarf_detail_screen.h"
#include "features/projekte/models/projekt.h"
#include "personaltest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

struct BedarfSeitenUmgebung : PersonalUmgebung
{
    // Registers the demand before the page starts loading, then waits for the header, which stands
    // for a loaded demand. The default width of 1100 gives two columns.
    bool oeffne(const char *bedarf, const QByteArray &rechte = mitBearbeiten, int breite = 1100)
    {
        server.route("GET", "/api/v1/personal/9", Antwort::json(ausHochkomma(bedarf)));
        if (!meldeAn(rechte))
            return false;
        seite = zeige<BedarfDetailScreen>([this] { return new BedarfDetailScreen(7, 9, nullptr, container); },
                                          {breite, 720});
        return warteAuf(QStringLiteral("bedarf-kopf")) != nullptr;
    }
    // Names the cards shown in one column, in the order of its child widgets. The page must have
    // been opened and the column must exist, because neither pointer is checked.
    QStringList sichtbar(const char *spalte)
    {
        QStringList karten;
        QWidget *w = seite->findChild<QWidget *>(QString::fromLatin1(spalte));
        // Direct children are enough and keep widgets inside a card out of the list.
        for (QWidget *k : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // Visibility is asked relative to the column, so a card counts as shown unless it was
            // hidden itself, whatever the state of the window around it.
            if (k->isVisibleTo(w) && k->objectName().endsWith(QLatin1String("Karte")))
                karten << k->objectName();
        }
        return karten;
    }

    BedarfDetailScreen *seite = nullptr;
};

// Neither a crew member nor an external name is set, so the demand is still free: candidates are
// offered, and there is no card for who fills it.
const char *rigging = "{'id':9,'title':'Rigging','status':'angefragt','trade_name':'Rigging','project_number':'P-1043',"
                      "'project_name':'Stadtfest Kassel','location':'Kassel','zip':'34117'}";

} // namespace

class BedarfSeiteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kopfUndKarten()
    {
        BedarfSeitenUmgebung u;
        QVERIFY(u.oeffne(rigging));
        QCOMPARE(finde<QLabel>(QStringLiteral("bedarf-titel"), u.fenster.get())->text(), "Rigging");
        QCOMPARE(u.sichtbar("bedarf-links"),
                 QStringList({"AnfragenKarte", "ZeitbezugKarte", "ZeitenKarte", "ExternKarte", "KandidatenKarte"}));
        QCOMPARE(u.sichtbar("bedarf-rechts"), QStringList({"BedarfKarte", "EinsatzortKarte"}));
        QVERIFY(texteIn(finde(QStringLiteral("EinsatzortKarte"), u.fenster.get())).contains(QStringLiteral("34117")));
        speichereBild(u.fenster.get(), QStringLiteral("bedarf-seite"));
        // Leaving through this link opens the project at its personnel tab, not at its first view.
        klicke(finde(QStringLiteral("bedarf-zum-projekt"), u.fenster.get()));
        QCOMPARE(u.ziel<ProjektZiel>()->reiter, Reiter::personal);
    }

    void karten_data()
    {
        QTest::addColumn<QByteArray>("bedarf");
        QTest::addColumn<QByteArray>("rechte");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("rechts");
        // The rights and the staffing decide the cards. Readers lose ExternKarte and
        // KandidatenKarte. An external name removes the candidates but keeps ExternKarte. A crew
        // member keeps both and adds BesetztMitKarte between the other two on the right.
        QTest::newRow("ohne Recht") << QByteArray("{'id':9}") << nurLesen
                                    << QStringList({"AnfragenKarte", "ZeitbezugKarte", "ZeitenKarte"})
                                    << QStringList({"BedarfKarte", "EinsatzortKarte"});
        QTest::newRow("extern") << QByteArray("{'id':9,'ext_name':'Keller'}") << mitBearbeiten
                                << QStringList({"AnfragenKarte", "ZeitbezugKarte", "ZeitenKarte", "ExternKarte"})
                                << QStringList({"BedarfKarte", "EinsatzortKarte"});
        QTest::newRow("besetzt") << QByteArray("{'id':9,'crew_id':5,'crew_name':'Jana Berger'}") << mitBearbeiten
                                 << QStringList({"AnfragenKarte", "ZeitbezugKarte", "ZeitenKarte", "ExternKarte",
                                                 "KandidatenKarte"})
                                 << QStringList({"BedarfKarte", "BesetztMitKarte", "EinsatzortKarte"});
    }
    void karten()
    {
        QFETCH(QByteArray, bedarf);
        QFETCH(QByteArray, rechte);
        QFETCH(QStringList, links);
        QFETCH(QStringList, rechts);
        BedarfSeitenUmgebung u;
        QVERIFY(u.oeffne(bedarf.constData(), rechte));
        QCOMPARE(u.sichtbar("bedarf-links"), links);
        QCOMPARE(u.sichtbar("bedarf-rechts"), rechts);
    }

    void breite_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("nebeneinander");
        // The two rows sit on either side of the limit: 999 pixels still stack the columns, 1000
        // put them side by side.
        QTest::newRow("999") << 999 << false;
        QTest::newRow("1000") << 1000 << true;
    }
    void breite()
    {
        QFETCH(int, breite);
        QFETCH(bool, nebeneinander);
        BedarfSeitenUmgebung u;
        QVERIFY(u.oeffne(rigging, mitBearbeiten, breite));
        auto *inhalt = finde<BedarfInhalt>(QStringLiteral("bedarf-spalten"), u.fenster.get());
        QVERIFY(warteBis([&] { return inhalt->nebeneinander() == nebeneinander; }));
        // The content fills the window's full width, so the limit applies to the width given here
        // without any margin to subtract.
        QCOMPARE(inhalt->width(), breite);
        if (!nebeneinander)
            speichereBild(u.fenster.get(), QStringLiteral("bedarf-seite-schmal"));
    }

    // The cards stay the same widgets when the page changes between one and two columns.
    void kartenUeberlebenUmbruch()
    {
        BedarfSeitenUmgebung u;
        QVERIFY(u.oeffne(rigging));
        // The pointer is kept to compare identity later. A rebuilt card would have the same name
        // but a different address, and text typed into it would be lost.
        QWidget *karte = finde(QStringLiteral("ZeitenKarte"), u.fenster.get());
        // 800 lies below the limit of 1000 and 1200 above it, so the page changes over in both
        // directions.
        u.fenster->resize(800, 720);
        auto *inhalt = finde<BedarfInhalt>(QStringLiteral("bedarf-spalten"), u.fenster.get());
        QVERIFY(warteBis([&] { return !inhalt->nebeneinander(); }));
        QCOMPARE(finde(QStringLiteral("ZeitenKarte"), u.fenster.get()), karte);
        u.fenster->resize(1200, 720);
        QVERIFY(warteBis([&] { return inhalt->nebeneinander(); }));
        QCOMPARE(finde(QStringLiteral("ZeitenKarte"), u.fenster.get()), karte);
    }

    void krumen()
    {
        BedarfSeitenUmgebung u;
        QVERIFY(u.oeffne(rigging));
        auto *projekt = finde<Verweis>(QStringLiteral("bedarf-krumen-projekt"), u.fenster.get());
        // Until the project is known the crumb falls back to a general word, so it can be clicked
        // from the start.
        QCOMPARE(projekt->text(), "Projekt");
        Projekt p;
        // The id has to be the page's project, 7. Its number then becomes the crumb's text; the
        // name Stadtfest is not used.
        p.id = 7;
        p.number = QStringLiteral("P-1043");
        p.name = QStringLiteral("Stadtfest");
        u.container.read(navigationProvider.notifier()).oeffneProjekt(p);
        QVERIFY(warteBis([&] { return projekt->text() == QStringLiteral("P-1043"); }));
        klicke(finde(QStringLiteral("bedarf-krumen-projekte"), u.fenster.get()));
        QCOMPARE(u.ziel<BereichZiel>()->bereich, Bereich::projekte);
    }

    void ladefehlerMitKrumen()
    {
        BedarfSeitenUmgebung u;
        // This test sets itself up because oeffne would register a good answer over the error and
        // wait for the header of a loaded demand.
        u.server.route("GET", "/api/v1/personal/9", Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(u.meldeAn());
        u.zeige<BedarfDetailScreen>([&] { return new BedarfDetailScreen(7, 9, nullptr, u.container); });
        QVERIFY(warteBis([&] { return u.anfragenAn("/api/v1/personal/9") >= 1; }));
        // The crumbs must be there even when loading fails, or the user would have no way back
        // from the error page.
        QVERIFY(finde(QStringLiteral("bedarf-krumen"), u.fenster.get()));
    }

    // A newer demand reaches the cards in place: they come and go, the page is not rebuilt.
    void tickTauschtKartenAus()
    {
        BedarfSeitenUmgebung u;
        QVERIFY(u.oeffne(rigging));
        QWidget *kopf = finde(QStringLiteral("bedarf-kopf"), u.fenster.get());
        // The new route takes the place of the one from oeffne, so the next load finds the demand
        // filled.
        u.server.route("GET", "/api/v1/personal/9",
                       Antwort::json(ausHochkomma("{'id':9,'title':'Rigging','crew_id':5,'crew_name':'Jana Berger'}")));
        // Moves the fake clock on by 25 seconds, which is enough for the page to load again by
        // itself.
        u.uhr.vorspulen(25000);
        QVERIFY(warteBis([&] { return u.sichtbar("bedarf-rechts").contains(QStringLiteral("BesetztMitKarte")); }));
        // The same header pointer shows that the new data went into the existing page and did not
        // replace it.
        QCOMPARE(finde(QStringLiteral("bedarf-kopf"), u.fenster.get()), kopf);
        QVERIFY(texteIn(finde(QStringLiteral("BesetztMitKarte"), u.fenster.get())).contains(QStringLiteral("Jana Berger")));
    }
};

QUORVEL_TEST(BedarfSeiteTest)
#include "test_bedarf_seite.moc"
