/*
 * Drives the cost page's providers against a fake server and judges them mainly by how many
 * requests reach a path. A test builds its own SeitenUmgebung, sets up its routes, logs in with a
 * set of rights and then reads the providers. Later changes arrive asynchronously, so the tests
 * wait for the expected state before they count.
 */
#include "features/kosten/presentation/kosten_providers.h"
#include "features/kosten/presentation/kosten_screen.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "kostentest.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Same user id and role as in editor below, so projects.edit is the one thing that differs between
// the two.
const QByteArray nurLeser = R"({"id":2,"role":"lager","rechte":["projects.view"]})";
const QByteArray editor = R"({"id":2,"role":"lager","rechte":["projects.view","projects.edit"]})";

} // namespace

class KostenProvidersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ohneRechtNurLesen()
    {
        SeitenUmgebung u;
        u.server.route("GET", "/api/v1/projekte/42/kosten", Antwort::json(kostenJson()));
        QVERIFY(u.meldeAn(nurLeser));
        QVERIFY(!u.wert(kostenProvider(42)).darfBearbeiten);
        u.sitzung.ladeNutzerNeu(editor);
        // The changed rights reach the provider asynchronously, so its value is polled; hasValue()
        // comes first because value() needs a finished load.
        QVERIFY(warteBis([&] {
            const auto wert = u.container.read(kostenProvider(42));
            return wert.hasValue() && wert.value().darfBearbeiten;
        }));
        // One request for the first read and one after the rights changed: the page is fetched
        // again.
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/projekte/42/kosten")), 2);
        u.sitzung.ladeNutzerNeu(nurLeser);
        QVERIFY(warteBis([&] {
            const auto wert = u.container.read(kostenProvider(42));
            return wert.hasValue() && !wert.value().darfBearbeiten;
        }));
    }

    void fehlerWirdNichtWiederholt()
    {
        SeitenUmgebung u;
        u.server.route("GET", "/api/v1/projekte/42/kosten", Antwort::fehler(500, QStringLiteral("server_error")));
        QVERIFY(u.meldeAn(editor));
        QVERIFY_THROWS_EXCEPTION(ApiException, u.wert(kostenProvider(42)));
        // A retry timed within these 60000 ms would raise the count to 2.
        u.uhr.vorspulen(60000);
        SeitenUmgebung::ruhe();
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/projekte/42/kosten")), 1);
    }

    void neuLadenTrifftNurDasProjekt()
    {
        SeitenUmgebung u;
        for (const qint64 id : {42, 43}) {
            const QByteArray projekt = "'id':" + QByteArray::number(id);
            u.server.route("GET", QStringLiteral("/api/v1/projekte/%1/kosten").arg(id), Antwort::json(kostenJson(projekt.constData())));
            u.server.route("GET", QStringLiteral("/api/v1/projekte/%1").arg(id),
                           Antwort::json(ausHochkomma("{'projekt':{'id':" + QByteArray::number(id) + "}}")));
            u.server.route("GET", QStringLiteral("/api/v1/projekte/%1/positionen").arg(id),
                           Antwort::json(ausHochkomma("{'positionen':[]}")));
        }
        QVERIFY(u.meldeAn(editor));
        for (const qint64 id : {42, 43}) {
            u.wert(kostenProvider(id));
            u.wert(projektDetailProvider(id));
            u.wert(positionenProvider(id));
        }
        // Indexes 0 to 2 belong to project 42 and 3 to 5 to project 43; the checks below rely on
        // that order.
        const QStringList pfade{"/api/v1/projekte/42/kosten", "/api/v1/projekte/42", "/api/v1/projekte/42/positionen",
                                "/api/v1/projekte/43/kosten", "/api/v1/projekte/43", "/api/v1/projekte/43/positionen"};
        for (const QString &pfad : pfade)
            QCOMPARE(u.anfragenAn(pfad), 1);
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        QVERIFY(warteBis([&] {
            return u.anfragenAn(pfade.at(0)) == 2 && u.anfragenAn(pfade.at(1)) == 2 && u.anfragenAn(pfade.at(2)) == 2;
        }));
        // Without this pause a late request for project 43 could arrive after its counts were
        // compared.
        SeitenUmgebung::ruhe();
        for (int i = 3; i < 6; ++i)
            QCOMPARE(u.anfragenAn(pfade.at(i)), 1);
        // The cost cards' name for it is the same routine.
        kosten_screen::kostenNeuLaden(u.container, 43);
        QVERIFY(warteBis([&] { return u.anfragenAn(pfade.at(3)) == 2; }));
    }
};

QUORVEL_TEST(KostenProvidersTest)
#include "test_kosten_providers.moc"
