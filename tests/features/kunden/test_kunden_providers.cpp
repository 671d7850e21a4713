/*
 * Tests the state behind the customer pages through the container alone, with a fake server and no
 * widgets. A filter provider feeds the query of its list provider, so a changed filter leads to a
 * new request, while details and letterhead options are loaded on their own. The tests pin down
 * how long each of them lives: a value stays watched through m_u->abos, and clearing these and
 * calling raeumeAuf() shows which providers go and which stay.
 */
#include "core/api/apiexception.h"
#include "core/storage/storage_providers.h"
#include "features/kunden/presentation/kunden_providers.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Holds view rights for customers and for suppliers, because the tests load both lists.
const QByteArray nutzer = R"({"id":1,"name":"Jana","role":"buero","rechte":["customers.view","lieferanten.view","customers.edit"]})";

} // namespace

class KundenProviderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SeitenUmgebung> m_u;

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<SeitenUmgebung>();
        QVERIFY(m_u->meldeAn(nutzer));
        // Answers both lists, whose requests differ in the query alone. A test that needs another
        // reply routes the same path again, and the later route counts.
        m_u->server.route("GET", "/api/v1/kunden", Antwort::json(R"({"kunden":[{"id":1,"company":"Nord"}],"gesamt":1})"));
        m_u->server.route("GET", "/api/v1/kunden/5", Antwort::json(R"({"kunde":{"id":5,"company":"Süd"}})"));
    }
    void cleanup() { m_u.reset(); }

    void listenFragenNachIhremFilter_data()
    {
        QTest::addColumn<bool>("lieferanten");
        QTest::addColumn<QStringList>("query");
        // The query is compared as one joined text, so the order of the parameters is checked
        // along with their values.
        QTest::newRow("Kunden") << false << QStringList({"q=Bonn", "inaktiv=1", "seite=3"});
        QTest::newRow("Lieferanten") << true << QStringList({"q=Bonn", "inaktiv=1", "seite=3", "lieferant=1"});
    }
    void listenFragenNachIhremFilter()
    {
        QFETCH(bool, lieferanten);
        QFETCH(QStringList, query);
        const auto &filter = lieferanten ? lieferantenFilterProvider : kundenFilterProvider;
        const auto &liste = lieferanten ? lieferantenListeProvider : kundenListeProvider;
        const auto &andererFilter = lieferanten ? kundenFilterProvider : lieferantenFilterProvider;
        // Set before the list is read for the first time, so its first request already carries the
        // filter.
        m_u->container.read(filter.notifier()).setze({.seite = 3, .stillgelegte = true, .suche = QStringLiteral("Bonn")});
        QCOMPARE(m_u->wert(liste).kunden.at(0).firma(), "Nord");
        QCOMPARE(m_u->letzteNach(QStringLiteral("/api/v1/kunden")).abfrage(), query.join(u'&'));
        // Each list has a filter of its own.
        QVERIFY(m_u->container.read(andererFilter) == KundenFilter{});
    }

    void andererServerSetztBeideFilterZurueck()
    {
        m_u->container.read(kundenFilterProvider.notifier()).setze({.seite = 2, .stillgelegte = true, .suche = QStringLiteral("a")});
        m_u->container.read(lieferantenFilterProvider.notifier()).setze({.seite = 4, .suche = QStringLiteral("b")});
        // Starts watching the customer list but not the supplier list. That is why resetting both
        // filters below brings one request and not two.
        m_u->wert(kundenListeProvider);
        m_u->server.leereLog();

        m_u->container.read(sitzungProvider.notifier()).neu();
        QVERIFY(m_u->container.read(kundenFilterProvider) == KundenFilter{});
        QVERIFY(m_u->container.read(lieferantenFilterProvider) == KundenFilter{});
        // The watched list asks again with the filter's start.
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/kunden")) == 1; }));
        QCOMPARE(m_u->letzteNach(QStringLiteral("/api/v1/kunden")).abfrage(), QString());
    }

    void filterBleibtOhneBeobachter()
    {
        m_u->container.read(kundenFilterProvider.notifier()).setze({.seite = 2, .suche = QStringLiteral("Nord")});
        m_u->wert(kundenListeProvider);
        m_u->abos.clear();
        m_u->container.raeumeAuf();
        QVERIFY(!m_u->container.existiert(kundenListeProvider));
        // The double parentheses are needed: the comma inside the braces would otherwise split the
        // macro's argument in two.
        QVERIFY((m_u->container.read(kundenFilterProvider) == KundenFilter{.seite = 2, .suche = QStringLiteral("Nord")}));
    }

    void neuHolenTrifftBeideListen()
    {
        m_u->wert(kundenListeProvider);
        m_u->wert(lieferantenListeProvider);
        // Loaded so that its absence from the log below means something: the detail is not asked
        // for again.
        m_u->wert(kundeDetailProvider(5));
        m_u->server.leereLog();
        kundenListenNeuHolen(m_u->container);
        m_u->server.warteAufAnfragen(2);
        // Two requests have arrived by now. The rest gives a third one, such as for the detail,
        // time to show up.
        SeitenUmgebung::ruhe();
        QStringList gelesen;
        for (const FakeServer::Anfrage &a : m_u->server.anfragen())
            gelesen.append(a.pfad + u'?' + a.abfrage());
        // Which of the two lists asks first is not fixed, so the order is taken out before
        // comparing.
        gelesen.sort();
        QCOMPARE(gelesen, QStringList({"/api/v1/kunden?", "/api/v1/kunden?lieferant=1"}));
    }

    void detailNurSolangeBeobachtet()
    {
        QCOMPARE(m_u->wert(kundeDetailProvider(5)).kunde.firma(), "Süd");
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/kunden/5")), 1);
        m_u->abos.clear();
        m_u->container.raeumeAuf();
        // With no one watching, the detail is dropped, and the next read has to ask the server a
        // second time.
        QVERIFY(!m_u->container.existiert(kundeDetailProvider(5)));
        m_u->wert(kundeDetailProvider(5));
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/kunden/5")), 2);
    }

    void detailFehlerIstDieApiException()
    {
        m_u->server.route("GET", "/api/v1/kunden/5", Antwort::fehler(404, QStringLiteral("not_found")));
        // The subscription keeps the provider alive while the test waits for its error. There will
        // be no value to fetch here.
        m_u->abos.push_back(std::make_unique<Abo>(m_u->container.listen(kundeDetailProvider(5), [](const auto &) {})));
        QVERIFY(warteBis([&] { return m_u->container.read(kundeDetailProvider(5)).hasError(); }));
        try {
            // The error is held as an exception pointer, so it is thrown again to check its type.
            // Any other type would get past the catch below and not count as a pass.
            std::rethrow_exception(m_u->container.read(kundeDetailProvider(5)).error());
        } catch (const ApiException &e) {
            QCOMPARE(e.statusCode(), 404);
        }
    }

    void briefkoepfeOhneFehler_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("anzahl"); // -1: none
        QTest::newRow("zwei") << 200 << 2;
        QTest::newRow("500") << 500 << -1;
        QTest::newRow("404") << 404 << -1;
    }
    void briefkoepfeOhneFehler()
    {
        QFETCH(int, status);
        QFETCH(int, anzahl);
        // The body is the same readable one for each row, so the status alone decides between two
        // letterheads and none. The entry without a name counts as well.
        m_u->server.route("GET", "/api/v1/kunden/optionen",
                          Antwort::json(R"({"briefkoepfe":[{"id":1,"name":"Haupt"},{"id":2}]})", status));
        const auto optionen = m_u->wert(briefkopfOptionenProvider);
        // The loaded value is itself an optional: a failed request ends as an empty value and not
        // as an error.
        QCOMPARE(optionen ? int(optionen->size()) : -1, anzahl);
        QVERIFY(!m_u->container.read(briefkopfOptionenProvider).hasError());
        // Asked once: a failure is no error and so not retried.
        m_u->uhr.vorspulen(10000);
        SeitenUmgebung::ruhe();
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/kunden/optionen")), 1);
    }

    void briefkoepfeBleibenBisZumNeuHolen()
    {
        m_u->server.route("GET", "/api/v1/kunden/optionen", Antwort::json(R"({"briefkoepfe":[{"id":1,"name":"Haupt"}]})"));
        m_u->wert(briefkopfOptionenProvider);
        m_u->abos.clear();
        m_u->container.raeumeAuf();
        // Unlike the details, the options outlive their last watcher.
        QVERIFY(m_u->container.existiert(briefkopfOptionenProvider));
        m_u->server.route("GET", "/api/v1/kunden/optionen", Antwort::json(R"({"briefkoepfe":[{"id":1},{"id":2}]})"));
        // The server would answer with two entries by now, so a size of 1 shows that the kept
        // value was used.
        QCOMPARE(m_u->wert(briefkopfOptionenProvider)->size(), 1);
        m_u->container.invalidate(briefkopfOptionenProvider);
        QVERIFY(warteBis([&] {
            const auto o = m_u->container.read(briefkopfOptionenProvider);
            // The state has to be done loading and to hold two entries, since the old list with
            // one entry may still be there when the new request starts.
            return !o.isLoading() && o.value() && o.value()->size() == 2;
        }));
        // One request for the first load and one after invalidate(). The read in between sent
        // none.
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/kunden/optionen")), 2);
    }
};
QUORVEL_TEST(KundenProviderTest)

#include "test_kunden_providers.moc"
