/*
 * Runs the providers of the project area against a fake server and a clock moved by hand. A change
 * to the filter makes the list provider send a new request, and moving the clock on triggers the
 * regular reload; the tests look at the query strings, the number of requests and the state in the
 * container. Opening a project is covered as well, from the leave guard through loading the detail
 * to the tab and the list of recently opened projects. The request counts run on from the start of
 * a test, so an extra request anywhere shifts later expectations.
 */
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "core/storage/storage_providers.h"
#include "features/auth/authtest.h"
#include "features/projekte/presentation/projekt_oeffnen.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Writes a filter as search|status|page, so "|offen|1" is no search, open projects, first page.
// Passing all texts to one arg call fills the places in a single pass, so a percent sign in the
// search cannot be taken for a place.
QString filterText(const ProjektFilter &f)
{
    return QStringLiteral("%1|%2|%3").arg(f.suche, f.status, QString::number(f.seite));
}

} // namespace

namespace quorvel::test {

// The app's providers against a fake server on a clock that stands still.
struct ProviderUmgebung
{
    // The overrides go in from the constructor body, when the container exists and before a test
    // can read a provider from it.
    ProviderUmgebung() : zugang(server) { zugang.ueberschreibe(container); }

    ProjektFilterController &filter() { return container.read(projektFilterProvider.notifier()); }
    NavigationsStand stand() { return container.read(navigationProvider); }

    // Members are built in this order and destroyed in reverse. The access needs the finished
    // server, and the container, being last, goes first while server and clock still exist.
    FakeUhr uhr;
    FakeServer server;
    ApiZugang zugang;
    ProviderContainer container;
};

} // namespace quorvel::test

class ProjektProviderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row is a list of steps applied to a fresh filter. A new search or status returns to
    // page 1, because the old page number belongs to another result; a new page leaves the other
    // two alone.
    void filterRegeln_data()
    {
        QTest::addColumn<QStringList>("schritte");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Anfang") << QStringList() << "|offen|1";
        QTest::newRow("Status nach Suche auf Seite 3") << QStringList({"suche:abc", "seite:3", "status:"}) << "abc||1";
        QTest::newRow("Suche nach Statuswahl auf Seite 2")
            << QStringList({"status:option", "seite:2", "suche:Gala"}) << "Gala|option|1";
        // Pages below 1 are raised to 1, so the earlier page 4 does not survive either.
        QTest::newRow("Seite 0") << QStringList({"seite:4", "seite:0"}) << "|offen|1";
        QTest::newRow("Seite -2") << QStringList({"suche:x", "seite:-2"}) << "x|offen|1";
        QTest::newRow("Seite behält Suche und Status") << QStringList({"suche:x", "status:", "seite:5"}) << "x||5";
    }
    void filterRegeln()
    {
        QFETCH(QStringList, schritte);
        QFETCH(QString, filter);
        ProviderUmgebung u;
        ProjektFilter letzter = u.container.read(projektFilterProvider);
        for (const QString &schritt : schritte) {
            // Takes everything after the first colon, which makes "status:" an empty value,
            // meaning no restriction by status. Any step that is neither suche nor status is
            // handled as a page.
            const QString wert = schritt.section(u':', 1);
            if (schritt.startsWith(u"suche:"))
                letzter = u.filter().setSuche(wert);
            else if (schritt.startsWith(u"status:"))
                letzter = u.filter().setStatus(wert);
            else
                letzter = u.filter().setSeite(wert.toLongLong());
        }
        // The setters return the new filter. It has to agree with what the provider holds
        // afterwards, so both are compared with the same text.
        QCOMPARE(filterText(letzter), filter);
        QCOMPARE(filterText(u.container.read(projektFilterProvider)), filter);
    }

    void filterWertGleichheit()
    {
        const ProjektFilter a{QStringLiteral("x"), QStringLiteral("offen"), 3};
        // The inner parentheses are needed, since commas inside braces would otherwise split the
        // macro's argument.
        QVERIFY(a == (ProjektFilter{QStringLiteral("x"), QStringLiteral("offen"), 3}));
        QVERIFY(!(a == (ProjektFilter{QStringLiteral("x"), QStringLiteral("offen"), 2})));
        // Equal filters must have equal hashes, or a hash table would not find an entry again
        // under an equal key.
        QCOMPARE(qHash(a), qHash(ProjektFilter{QStringLiteral("x"), QStringLiteral("offen"), 3}));
        // A copy without arguments keeps search and status but not the page, which goes from 3
        // back to 1. An empty QString is a given value and clears the status; only leaving the
        // argument out keeps it.
        QCOMPARE(filterText(a.copyWith()), "x|offen|1");
        QCOMPARE(filterText(a.copyWith(QString())), "x||1");
    }

    void neuerServerSetztDenFilterZurueck()
    {
        AuthUmgebung u;
        u.guteRouten();
        warteBis([&] { return u.status() == AuthStatus::authenticated; });
        auto &filter = u.container.read(projektFilterProvider.notifier());
        // The search has to come before the page, because setting it afterwards would take the
        // page back to 1.
        filter.setSuche(QStringLiteral("Gala"));
        filter.setSeite(3);

        // Signing in again to the same server keeps the filter.
        warteAuf(u.controller().login(QStringLiteral("jana@firma.example"), QStringLiteral("geheim"), u.server.adresse()));
        QCOMPARE(u.status(), AuthStatus::authenticated);
        QCOMPARE(filterText(u.container.read(projektFilterProvider)), "Gala|offen|3");

        // The session counter rises only on a switch to another server.
        u.container.read(sitzungProvider.notifier()).neu();
        QCOMPARE(filterText(u.container.read(projektFilterProvider)), "|offen|1");
    }

    void listeFolgtDemFilter()
    {
        ProviderUmgebung u;
        u.server.route("GET", "/api/v1/projekte",
                       Antwort::json(ausHochkomma("{'projekte':[{'id':1,'name':'A'}],'seite':1,'seiten':1,'gesamt':1}")));
        // The subscription is held in a named variable so that the provider has a listener until
        // the test ends. The callback can be empty, as the test reads the state itself.
        const Abo abo = u.container.listen(projektListeProvider, [](const AsyncValue<ProjekteSeite> &) {});
        u.server.warteAufAnfragen(1);
        QCOMPARE(u.server.letzteAnfrage().abfrage(), "status=offen&seite=1&anzahl=40");
        QVERIFY(warteBis([&] { return u.container.read(projektListeProvider).hasValue(); }));

        u.filter().setSuche(QStringLiteral("abc"));
        u.server.warteAufAnfragen(2);
        // Search and status appear in the query only when they are set: q is absent above, and
        // status disappears below once it is emptied. Page and page size are sent in all three
        // requests.
        QCOMPARE(u.server.letzteAnfrage().abfrage(), "q=abc&status=offen&seite=1&anzahl=40");
        u.filter().setStatus(QString());
        u.server.warteAufAnfragen(3);
        QCOMPARE(u.server.letzteAnfrage().abfrage(), "q=abc&seite=1&anzahl=40");
        // While it loads, the previous page stays.
        QVERIFY(u.container.read(projektListeProvider).hasValue());
    }

    void tickLaedtNeuUndBehaeltDieZeilen()
    {
        ProviderUmgebung u;
        u.server.route("GET", "/api/v1/projekte",
                       Antwort::json(ausHochkomma("{'projekte':[{'id':1,'name':'A'},{'id':2,'name':'B'}],'gesamt':2}")));
        const Abo abo = u.container.listen(projektListeProvider, [](const AsyncValue<ProjekteSeite> &) {});
        QVERIFY(warteBis([&] { return u.container.read(projektListeProvider).hasValue(); }));

        // The route is swapped before the clock moves, so the reload gets the failure while the
        // first load got the two rows.
        u.server.route("GET", "/api/v1/projekte", Antwort::fehler(500, QStringLiteral("server_error")));
        u.uhr.vorspulen(25000);
        u.server.warteAufAnfragen(2);
        QVERIFY(warteBis([&] { return u.container.read(projektListeProvider).hasError(); }));
        // After a failed reload the state holds the error and the earlier value together. A page
        // can thus report the problem without losing its rows.
        const AsyncValue<ProjekteSeite> wert = u.container.read(projektListeProvider);
        QVERIFY(wert.hasValue());
        QCOMPARE(wert.value().projekte.size(), 2);
    }

    void detailUndPositionenImTakt()
    {
        ProviderUmgebung u;
        u.server.route("GET", "/api/v1/projekte/12", Antwort::json(ausHochkomma("{'projekt':{'id':12,'name':'Gala'}}")));
        u.server.route("GET", "/api/v1/projekte/12/positionen", Antwort::json(ausHochkomma("{'positionen':[{'id':1}]}")));
        const Abo detail = u.container.listen(projektDetailProvider(12), [](const AsyncValue<ProjektDetail> &) {});
        const Abo positionen = u.container.listen(positionenProvider(12), [](const AsyncValue<PositionenStand> &) {});
        QVERIFY(warteBis([&] { return u.container.read(positionenProvider(12)).hasValue(); }));
        QCOMPARE(u.container.read(positionenProvider(12)).value().positionen.size(), 1);
        QVERIFY(warteBis([&] { return u.container.read(projektDetailProvider(12)).hasValue(); }));
        // One request for each provider so far. The total of 4 awaited after the tick builds on
        // this.
        QCOMPARE(u.server.anfragen().size(), 2);

        u.uhr.vorspulen(25000);
        u.server.warteAufAnfragen(4);
        // Four requests in all could also be three of one kind and one of the other, so the paths
        // are counted one by one.
        QStringList pfade;
        for (const FakeServer::Anfrage &a : u.server.anfragen())
            pfade.append(a.pfad);
        QCOMPARE(pfade.count(QStringLiteral("/api/v1/projekte/12/positionen")), 2);
        QCOMPARE(pfade.count(QStringLiteral("/api/v1/projekte/12")), 2);
    }

    void formularOptionenJePaar()
    {
        ProviderUmgebung u;
        u.server.route("GET", "/api/v1/projektformular", Antwort::json(ausHochkomma("{'vorgaben':{'vat_percent':7}}")));
        // The key is a pair, and its unset second half is left out of the query, which is just
        // "kunde=5". Unset and 0 are different keys, as the last comparison shows.
        const FormularOptionenSchluessel mitKunde{5, std::nullopt};
        const Abo abo = u.container.listen(formularOptionenProvider(mitKunde), [](const AsyncValue<FormularOptionen> &) {});
        QVERIFY(warteBis([&] { return u.container.read(formularOptionenProvider(mitKunde)).hasValue(); }));
        QCOMPARE(u.server.letzteAnfrage().abfrage(), "kunde=5");
        QCOMPARE(u.container.read(formularOptionenProvider(mitKunde)).value().vatPercent, 7.0);
        QVERIFY(mitKunde == (FormularOptionenSchluessel{5, std::nullopt}));
        QVERIFY(!(mitKunde == (FormularOptionenSchluessel{5, 0})));

        // No tick reloads the form's choices.
        u.uhr.vorspulen(60000);
        u.zugang.nachziehen(u.server);
        // The total includes the first load. A reload caused by the clock would raise it and fail
        // here.
        QCOMPARE(u.server.anfragen().size(), 2);
    }

    void oeffnenMitKarte()
    {
        ProviderUmgebung u;
        u.server.route("GET", "/api/v1/projekte/12",
                       Antwort::json(ausHochkomma("{'projekt':{'id':12,'number':'P-12','name':'Gala','company':'Hotel'}}")));
        u.server.route("GET", "/api/v1/projekte/13", Antwort::fehler(500, QStringLiteral("server_error")));

        // Opening is a coroutine that loads the detail first, because the tab needs the project's
        // name. It ends with the new tab, the positions page as target and the id in the recent
        // list.
        warteAuf(projekt_oeffnen::oeffneProjektMitKarte(u.container, 12));
        QCOMPARE(u.stand().offene.size(), 1);
        QCOMPARE(u.stand().offene.first().name, "Gala");
        QCOMPARE(zielText(u.stand().aktuell), "ProjektZiel(12, positionen)");
        QCOMPARE(u.container.read(zuletztGeoeffnetProvider), QList<qint64>({12}));

        // A detail that cannot be loaded: the page without a tab.
        warteAuf(projekt_oeffnen::oeffneProjektMitKarte(u.container, 13));
        QCOMPARE(zielText(u.stand().aktuell), "ProjektZiel(13, positionen)");
        QCOMPARE(u.stand().offene.size(), 1);
        // The failed project is shown as the target but is not remembered as opened, so the list
        // still holds 12 alone.
        QCOMPARE(u.container.read(zuletztGeoeffnetProvider), QList<qint64>({12}));
    }

    void verweigerteFrageOeffnetNichts()
    {
        ProviderUmgebung u;
        u.server.route("GET", "/api/v1/projekte/12", Antwort::json(ausHochkomma("{'projekt':{'id':12,'name':'Gala'}}")));
        int gefragt = 0;
        // Keeps what melde returns in a variable for the rest of the test. The counter is captured
        // by reference so that the test can see how often the question was put.
        const auto schutz = u.container.read(verlassenSchutzProvider)->melde([&gefragt]() -> QCoro::Task<bool> {
            ++gefragt;
            co_return false;
        });
        warteAuf(projekt_oeffnen::oeffneProjektMitKarte(u.container, 12));
        QCOMPARE(gefragt, 1);
        QVERIFY(u.stand().offene.isEmpty());
        QCOMPARE(zielText(u.stand().aktuell), "BereichZiel(Übersicht)");
        // The question comes before any loading: after a no there is no tab, no change of target
        // and not even a request.
        QVERIFY(u.server.anfragen().isEmpty());
    }

    // With the detail already loaded and listened to, opening uses that value. The count stays at
    // 1 where a second load would make it 2.
    void oeffnenNimmtDasGeladeneDetail()
    {
        ProviderUmgebung u;
        u.server.route("GET", "/api/v1/projekte/12", Antwort::json(ausHochkomma("{'projekt':{'id':12,'name':'Gala'}}")));
        const Abo abo = u.container.listen(projektDetailProvider(12), [](const AsyncValue<ProjektDetail> &) {});
        QVERIFY(warteBis([&] { return u.container.read(projektDetailProvider(12)).hasValue(); }));
        warteAuf(projekt_oeffnen::oeffneProjektMitKarte(u.container, 12));
        QCOMPARE(u.server.anfragen().size(), 1);
        QCOMPARE(u.stand().offene.size(), 1);
    }
};

QUORVEL_TEST(ProjektProviderTest)
#include "test_projekt_providers.moc"
