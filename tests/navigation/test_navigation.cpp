/*
 * Drives the navigation controller through a ProviderContainer and checks what it leaves behind:
 * the history with its index, the open project tabs with their last pages, and the list of
 * recently opened projects. A test calls the controller through nav(), then reads a snapshot with
 * stand() or zuletzt() and compares targets by their text form. Most navigation cases also run
 * pruefeStand(), which holds the rules that tie history, index and current target together. The
 * later tests change the session or the account and check whether the navigation starts afresh.
 * Page order within a test matters, because the expected histories list the steps in sequence.
 */
#include "navigation/navigationcontroller.h"
#include "core/api/sitzungsstelle.h"
#include "core/storage/storage_providers.h"
#include "features/projekte/models/projekt.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;

namespace {

// Goes through the JSON reader rather than setting fields, so id 7 yields number "P-7" and name
// "Projekt 7". Passing another customer for the same id lets a test see whether an open tab takes
// over new data.
Projekt navProjekt(qint64 id, const char *kunde = "Hotel Adler")
{
    return Projekt::fromJson(JsonWert::objekt({{"id", id},
                                               {"number", QStringLiteral("P-%1").arg(id)},
                                               {"name", QStringLiteral("Projekt %1").arg(id)},
                                               {"company", kunde}}));
}

// Text form lets a whole history be compared in one QCOMPARE against a readable list.
QStringList alsTexte(const QList<Ziel> &ziele)
{
    QStringList texte;
    for (const Ziel &z : ziele)
        texte.append(zielText(z));
    return texte;
}

QList<qint64> reiterIds(const NavigationsStand &s)
{
    QList<qint64> ids;
    for (const OffenesProjekt &o : s.offene)
        ids.append(o.projektId);
    return ids;
}

// The two fallback texts keep "tab exists but has no last page" apart from "no such tab", so a
// failed comparison shows which of the two happened.
QString letzteSeiteVon(const NavigationsStand &s, qint64 projektId)
{
    for (const OffenesProjekt &o : s.offene) {
        if (o.projektId == projektId)
            return o.letzteSeite ? zielText(*o.letzteSeite) : QStringLiteral("(keine)");
    }
    return QStringLiteral("(kein Reiter)");
}

} // namespace

class NavigationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProviderContainer> m_container;

    NavigationController &nav() { return m_container->read(navigationProvider.notifier()); }
    // Returned by value: a state taken before an operation stays as it was and can be compared
    // with the one after it.
    NavigationsStand stand() { return m_container->read(navigationProvider); }
    QList<qint64> zuletzt() { return m_container->read(zuletztGeoeffnetProvider); }
    // The invariant every operation keeps.
    void pruefeStand()
    {
        // The order of the checks counts: a failed QVERIFY returns at once, so at(s.index) is
        // reached only with a history that is not empty and an index inside it.
        const NavigationsStand s = stand();
        QVERIFY(!s.verlauf.isEmpty());
        QVERIFY(s.verlauf.size() <= NavigationController::verlaufGrenze);
        QVERIFY(s.index >= 0 && s.index < s.verlauf.size());
        QCOMPARE(zielText(s.aktuell), zielText(s.verlauf.at(s.index)));
    }

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after every test function and data row, so no
    // tabs, history or recents carry over from one case to the next.
    void init() { m_container = std::make_unique<ProviderContainer>(); }
    void cleanup() { m_container.reset(); }

    void beginntBeiDerUebersicht()
    {
        const NavigationsStand s = stand();
        QCOMPARE(zielText(s.aktuell), "BereichZiel(Übersicht)");
        QVERIFY(s.offene.isEmpty());
        QCOMPARE(s.verlauf.size(), 1);
        QCOMPARE(s.index, 0);
        QVERIFY(!s.kannVor());
        QVERIFY(!s.kannZurueck());
        QVERIFY(!s.aktivesProjekt());
    }

    void verlaufHaeltHoechstensDreissig()
    {
        // The start page plus 29 customers makes exactly 30 entries, with the index on the last
        // one, 29.
        for (int i = 1; i <= 29; ++i)
            nav().zeigeKunde(i);
        QCOMPARE(stand().verlauf.size(), 30);
        QCOMPARE(stand().index, 29);
        // The 31st entry pushes out the oldest. The index has to stay at 29 although a page was
        // added, since everything moved down by one.
        nav().zeigeKunde(30);
        pruefeStand();
        const NavigationsStand s = stand();
        QCOMPARE(s.verlauf.size(), 30);
        QCOMPARE(s.index, 29);
        QCOMPARE(zielText(s.verlauf.first()), "KundeZiel(1)"); // "Übersicht" fell out
        QCOMPARE(zielText(s.aktuell), "KundeZiel(30)");
    }

    void schrittNachZweimalZurueckVerwirftDenRest()
    {
        nav().zeigeKunde(1);
        nav().zeigeArtikel(2);
        nav().zeigeVenue(3);
        // Two steps back from index 3 lead to index 1, with article 2 and venue 3 still ahead.
        nav().zurueck();
        nav().zurueck();
        QCOMPARE(zielText(stand().aktuell), "KundeZiel(1)");
        QVERIFY(stand().kannVor());
        // A new target cuts off what lies ahead before it is appended: four entries shrink to two,
        // then grow to three.
        nav().geheZu(Bereich::finanzen);
        pruefeStand();
        QCOMPARE(alsTexte(stand().verlauf),
                 QStringList({"BereichZiel(Übersicht)", "KundeZiel(1)", "BereichZiel(Finanzen)"}));
        QVERIFY(!stand().kannVor());
    }

    void zurueckAmAnfangUndVorAmEndeTunNichts()
    {
        nav().zurueck();
        QCOMPARE(stand().index, 0);
        nav().zeigeKunde(1);
        // The index is already on the last entry, so it stays at 1 instead of running past the
        // end.
        nav().vor();
        QCOMPARE(stand().index, 1);
        nav().zurueck();
        nav().vor();
        pruefeStand();
        QCOMPARE(zielText(stand().aktuell), "KundeZiel(1)");
    }

    void oeffnenZeigtDieLetzteSeiteDesReiters()
    {
        nav().oeffneProjekt(navProjekt(7));
        QCOMPARE(zielText(stand().aktuell), "ProjektZiel(7, positionen)");
        nav().waehleReiter(Reiter::personal);
        nav().oeffneProjekt(navProjekt(8));
        QCOMPARE(zuletzt(), QList<qint64>({8, 7}));

        // Project 7 already has a tab, so opening it again keeps the tab's place and stored
        // customer and returns to its last page, personal. The recents do change: 7 moves to the
        // front, from {8, 7} to {7, 8}.
        nav().oeffneProjekt(navProjekt(7, "anderer Kunde"));
        pruefeStand();
        QCOMPARE(reiterIds(stand()), QList<qint64>({7, 8}));
        QCOMPARE(zielText(stand().aktuell), "ProjektZiel(7, personal)");
        QCOMPARE(stand().offene.first().kunde, std::optional<QString>("Hotel Adler")); // not refreshed
        QCOMPARE(zuletzt(), QList<qint64>({7, 8}));
    }

    void belegImProjektWirdLetzteSeiteDesReiters()
    {
        nav().oeffneProjekt(navProjekt(7));
        nav().zeigeBeleg(55, 7);
        QCOMPARE(letzteSeiteVon(stand(), 7), "BelegZiel(55, 7)");
        nav().geheZu(Bereich::kunden);
        // Without a tab page given, the project reopens on its last page, here the document. The
        // call below names a page, which wins over the last page and replaces it.
        nav().zeigeProjekt(7);
        QCOMPARE(zielText(stand().aktuell), "BelegZiel(55, 7)");
        nav().zeigeProjekt(7, Reiter::zeitplan);
        QCOMPARE(zielText(stand().aktuell), "ProjektZiel(7, zeitplan)");
        // Back and forward do not change the last page.
        nav().zurueck();
        QCOMPARE(letzteSeiteVon(stand(), 7), "ProjektZiel(7, zeitplan)");
    }

    void zeigeProjektOhneReiterLegtKeinenAn()
    {
        // Showing a project by id alone falls back to positionen and touches neither tabs nor
        // recents; those need oeffneProjekt or stelleReiterSicher, which get the whole project.
        nav().zeigeProjekt(9);
        QCOMPARE(zielText(stand().aktuell), "ProjektZiel(9, positionen)");
        QVERIFY(stand().offene.isEmpty());
        QVERIFY(zuletzt().isEmpty());
    }

    void reiterWechselnOhneNeuenVerlaufseintrag()
    {
        nav().geheZu(Bereich::kunden);
        nav().waehleReiter(Reiter::zeitplan); // no project page: nothing
        QCOMPARE(zielText(stand().aktuell), "BereichZiel(Kunden)");
        QCOMPARE(stand().verlauf.size(), 2);

        nav().oeffneProjekt(navProjekt(7));
        // Switching within a project rewrites the current history entry in place. Two switches
        // therefore leave three entries, and one step back leaves the project instead of walking
        // through its tab pages.
        nav().waehleReiter(Reiter::belege);
        nav().waehleReiter(Reiter::zoll);
        pruefeStand();
        QCOMPARE(alsTexte(stand().verlauf),
                 QStringList({"BereichZiel(Übersicht)", "BereichZiel(Kunden)", "ProjektZiel(7, zoll)"}));
        QCOMPARE(letzteSeiteVon(stand(), 7), "ProjektZiel(7, zoll)");
        nav().zurueck();
        QCOMPARE(zielText(stand().aktuell), "BereichZiel(Kunden)");
    }

    void schliessen_data()
    {
        QTest::addColumn<qint64>("geschlossen");
        QTest::addColumn<QString>("aktuell");
        QTest::addColumn<QStringList>("verlauf");
        QTest::addColumn<QList<qint64>>("reiter");
        // Tabs 7, 8, 9 opened in turn; on 8 its schedule, then the documents of 9 shown last.
        const QStringList vorher{"BereichZiel(Übersicht)", "ProjektZiel(7, positionen)", "ProjektZiel(8, zeitplan)",
                                 "KundeZiel(4)", "BelegZiel(3, 9)"};
        // Closing the shown tab drops its document entry from the history and appends a page of a
        // remaining tab. Project 8 comes up on positionen, not on zeitplan, where it was left; the
        // count stays at five.
        QTest::newRow("der gezeigte, zwei bleiben")
            << qint64(9) << "ProjektZiel(8, positionen)"
            << QStringList({vorher.at(0), vorher.at(1), vorher.at(2), vorher.at(3), "ProjektZiel(8, positionen)"})
            << QList<qint64>({7, 8});
        // Closing a tab in the background removes its entry at index 2. The shown page stays the
        // same, but its index must drop from 4 to 3 to keep pointing at it.
        QTest::newRow("ein anderer")
            << qint64(8) << "BelegZiel(3, 9)"
            << QStringList({vorher.at(0), vorher.at(1), vorher.at(3), vorher.at(4)}) << QList<qint64>({7, 9});
    }
    void schliessen()
    {
        QFETCH(qint64, geschlossen);
        QFETCH(QString, aktuell);
        QFETCH(QStringList, verlauf);
        QFETCH(QList<qint64>, reiter);
        nav().oeffneProjekt(navProjekt(7));
        nav().oeffneProjekt(navProjekt(8));
        nav().waehleReiter(Reiter::zeitplan);
        nav().zeigeKunde(4);
        // Adds the tab for 9 without navigating, so the history gets no project page for 9, just
        // the document shown next.
        nav().stelleReiterSicher(navProjekt(9));
        nav().zeigeBeleg(3, 9);
        // Closing a tab must leave the recents alone: a closed project still counts as recently
        // opened.
        const QList<qint64> zuletztVorher = zuletzt();

        nav().schliesseProjekt(geschlossen);
        pruefeStand();
        QCOMPARE(zielText(stand().aktuell), aktuell);
        QCOMPARE(alsTexte(stand().verlauf), verlauf);
        QCOMPARE(stand().index, verlauf.size() - 1);
        QCOMPARE(reiterIds(stand()), reiter);
        QCOMPARE(zuletzt(), zuletztVorher);
    }

    void schliessenMittenImVerlauf()
    {
        nav().oeffneProjekt(navProjekt(7));
        nav().zeigeKunde(1);
        nav().oeffneProjekt(navProjekt(8));
        nav().zeigeKunde(2);
        nav().zurueck();
        nav().zurueck(); // on "Kunde 1", the pages of 8 and "Kunde 2" ahead
        // The history is overview, 7, customer 1, 8, customer 2, with the index on 2. Removing the
        // entry of 8 at index 3 lies ahead of the current page, so the index stays and customer 2
        // remains reachable with vor().
        nav().schliesseProjekt(8);
        pruefeStand();
        QCOMPARE(alsTexte(stand().verlauf), QStringList({"BereichZiel(Übersicht)", "ProjektZiel(7, positionen)",
                                                         "KundeZiel(1)", "KundeZiel(2)"}));
        QCOMPARE(zielText(stand().aktuell), "KundeZiel(1)");
        QVERIFY(stand().kannVor());
    }

    void letztenGezeigtenReiterSchliessenFuehrtZuProjekte()
    {
        nav().oeffneProjekt(navProjekt(7));
        // With no tab left to fall back on, the project list takes the place of the closed page.
        nav().schliesseProjekt(7);
        pruefeStand();
        QCOMPARE(zielText(stand().aktuell), "BereichZiel(Projekte)");
        QVERIFY(stand().offene.isEmpty());
        QCOMPARE(alsTexte(stand().verlauf), QStringList({"BereichZiel(Übersicht)", "BereichZiel(Projekte)"}));
    }

    void reiterSicherstellenUndAktualisieren()
    {
        nav().geheZu(Bereich::kunden);
        nav().stelleReiterSicher(navProjekt(7));
        // The second call finds the tab and must not add a duplicate, nor navigate.
        nav().stelleReiterSicher(navProjekt(7));
        QCOMPARE(reiterIds(stand()), QList<qint64>({7}));
        QCOMPARE(zielText(stand().aktuell), "BereichZiel(Kunden)");
        QCOMPARE(stand().verlauf.size(), 2);
        QCOMPARE(zuletzt(), QList<qint64>({7}));

        nav().zeigeProjekt(7, Reiter::belege);
        Projekt neu = navProjekt(7, "Messe AG");
        neu.name = QStringLiteral("Umbenannt");
        // Refreshes name and customer of the open tab but keeps its last page. The title is built
        // from the open tabs, so it follows the new name without any navigation.
        nav().aktualisiereOffenes(neu);
        const OffenesProjekt reiter = stand().offene.first();
        QCOMPARE(reiter.name, "Umbenannt");
        QCOMPARE(reiter.kunde, std::optional<QString>("Messe AG"));
        QCOMPARE(letzteSeiteVon(stand(), 7), "ProjektZiel(7, belege)");
        QCOMPARE(zielTitel(stand().aktuell, stand().offene), "P-7 · Umbenannt");
    }

    void zuletztGeoeffnetHaeltFuenf()
    {
        auto &zuletztGeoeffnet = m_container->read(zuletztGeoeffnetProvider.notifier());
        // Newest first and capped at five: after six ids the oldest, 1, has fallen out.
        for (qint64 id : {1, 2, 3, 4, 5, 6})
            zuletztGeoeffnet.merke(id);
        QCOMPARE(zuletzt(), QList<qint64>({6, 5, 4, 3, 2}));
        // A known id moves to the front instead of appearing twice.
        zuletztGeoeffnet.merke(4);
        QCOMPARE(zuletzt(), QList<qint64>({4, 6, 5, 3, 2}));
        // Unknown ids such as 99 are skipped while 6 is removed.
        zuletztGeoeffnet.vergiss({6, 99});
        QCOMPARE(zuletzt(), QList<qint64>({4, 5, 3, 2}));

        int meldungen = 0;
        auto abo = m_container->listen(zuletztGeoeffnetProvider, [&](const QList<qint64> &) { ++meldungen; });
        // Neither call changes the list, so listeners must not be notified. The count of 0 also
        // shows that subscribing gives no initial call.
        zuletztGeoeffnet.vergiss({});
        zuletztGeoeffnet.vergiss({77});
        QCOMPARE(meldungen, 0);
    }

    void serverwechselSetztZurueck()
    {
        nav().oeffneProjekt(navProjekt(7));
        nav().zeigeKunde(3);
        auto &sitzung = m_container->read(sitzungProvider.notifier());
        // Nothing here tells the navigation to reset; renewing the session alone has to clear
        // history, tabs and recents.
        sitzung.neu();
        pruefeStand();
        const NavigationsStand s = stand();
        QCOMPARE(zielText(s.aktuell), "BereichZiel(Übersicht)");
        QVERIFY(s.offene.isEmpty());
        QCOMPARE(s.verlauf.size(), 1);
        QVERIFY(zuletzt().isEmpty());

        // Both keep working afterwards.
        nav().oeffneProjekt(navProjekt(8));
        QCOMPARE(reiterIds(stand()), QList<qint64>({8}));
        QCOMPARE(zuletzt(), QList<qint64>({8}));
    }

    // The accounts that sign in one after the other on one server ("-" a sign-out or a sign-in
    // under way); whether the next person starts afresh.
    void naechsteAnmeldung_data()
    {
        QTest::addColumn<QStringList>("konten");
        QTest::addColumn<bool>("neu");

        QTest::newRow("derselbe wieder") << QStringList{"7", "-", "7"} << false;
        // Signing out by itself keeps the state; whether to reset is settled when the next account
        // arrives.
        QTest::newRow("abgemeldet bleibt") << QStringList{"7", "-"} << false;
        QTest::newRow("ein anderer") << QStringList{"7", "-", "8"} << true;
        QTest::newRow("ein anderer ohne Abmelden") << QStringList{"7", "8"} << true;
        // There was no earlier account to differ from, so pages opened before the first sign-in
        // survive it.
        QTest::newRow("erste Anmeldung") << QStringList{"-", "7"} << false;
    }

    void naechsteAnmeldung()
    {
        QFETCH(QStringList, konten);
        QFETCH(bool, neu);
        auto &konto = m_container->read(kontoProvider.notifier());
        // The server is the same for every account, so the number alone decides whether two
        // accounts differ.
        const auto setze = [&](const QString &k) {
            konto.setze(k == u"-" ? std::nullopt : std::optional<Konto>(Konto{QStringLiteral("https://firma.example"), k.toLongLong()}));
        };
        // The first account is set before any page opens, the rest afterwards, so the pages belong
        // to the first one.
        setze(konten.constFirst());
        nav().oeffneProjekt(navProjekt(7));
        nav().zeigeKunde(3);
        const NavigationsStand vorher = stand();
        for (const QString &k : konten.mid(1))
            setze(k);
        pruefeStand();
        if (neu) {
            QCOMPARE(zielText(stand().aktuell), "BereichZiel(Übersicht)");
            QVERIFY(stand().offene.isEmpty());
            QCOMPARE(stand().verlauf.size(), 1);
            QVERIFY(zuletzt().isEmpty());
        } else {
            QCOMPARE(alsTexte(stand().verlauf), alsTexte(vorher.verlauf));
            QCOMPARE(reiterIds(stand()), QList<qint64>({7}));
            QCOMPARE(zuletzt(), QList<qint64>({7}));
        }
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QUORVEL_TEST(NavigationTest)
#include "test_navigation.moc"
