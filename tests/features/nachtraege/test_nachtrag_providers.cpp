/*
 * Checks when a project offers the tab "Nachberechnen" and which data is requested again after a
 * change-order action. Sicht logs in a user with chosen rights and sets the fake server's answers
 * for the project, its documents and its change orders. The tests then read the providers from the
 * container and count the requests per path. Because loading is asynchronous, a provider is
 * subscribed to or read first, and its verdict or the count is taken once things have settled.
 */
#include "features/belege/presentation/beleg_providers.h"
#include "features/nachtraege/data/nachtrag_wege.h"
#include "features/nachtraege/presentation/nachtrag_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "support/jsontest.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The users share a role and differ in their rights, since the rights are what decides whether the
// list may be requested.
const QByteArray mitNachtraegen = R"({"id":1,"role":"buero","rechte":["projects.view","nachtraege.view"]})";
const QByteArray ohneNachtraege = R"({"id":1,"role":"buero","rechte":["projects.view"]})";
// May see change orders but not projects, which must be enough to stop the request for the list.
const QByteArray ohneProjekte = R"({"id":1,"role":"buero","rechte":["nachtraege.view","customers.view"]})";

const QString listenPfad = QStringLiteral("/api/v1/projekte/42/nachtraege");

// The paths are fixed to project 42, so the providers have to be read with 42 as well.
struct Sicht : SeitenUmgebung
{
    // The answers of the project, its documents and its change orders ("" leaves a route out).
    Sicht(const QByteArray &nutzer, const QByteArray &projekt, const QByteArray &belege, const Antwort &liste)
    {
        QVERIFY(meldeAn(nutzer));
        server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma(projekt.constData())));
        server.route("GET", "/api/v1/projekte/42/belege", Antwort::json(ausHochkomma(belege.constData())));
        server.route("GET", listenPfad, liste);
    }

    // The rule's answer once everything it may read has arrived.
    bool sichtbar()
    {
        // The callback does nothing, the subscription is what matters. Stored in abos it outlasts
        // this call, so the rule stays watched while its three sources arrive.
        abos.push_back(std::make_unique<Abo>(container.listen(nachberechnenSichtbarProvider(42), [](bool) {})));
        zustand(projektDetailProvider(42));
        zustand(projektBelegeProvider(42));
        zustand(nachtraegeListeProvider(42));
        // Reading without this pause could catch a verdict formed before all sources had taken
        // effect.
        ruhe();
        return container.read(nachberechnenSichtbarProvider(42));
    }
};

// One invoice as the project's only document. mehr lands inside that invoice, right after the
// status, and so must be empty or start with a comma.
QByteArray belegMit(const char *status, const char *mehr = "")
{
    return QByteArray("{'belege':[{'id':31,'type':'rechnung','number':'RE-2026-031','status':'") + status + "'" + mehr + "}]}";
}

} // namespace

// Whether a project offers the tab "Nachberechnen", and what a change-order action reloads.
class NachtragProvidersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list would contain a change order and the invoice is final, so only the missing right
    // can keep the tab hidden.
    void ohneProjektrechtKeineAnfrage()
    {
        Sicht u(ohneProjekte, "{'projekt':{'id':42}}", belegMit("final"), Antwort::json("{'nachtraege':[{'id':7}]}"));
        abosHalten(u);
        QVERIFY(!u.container.read(nachberechnenSichtbarProvider(42)));
        // A request sent by mistake needs time to arrive; a count of 0 taken at once would prove
        // nothing.
        SeitenUmgebung::ruhe(200);
        QCOMPARE(u.anfragenAn(listenPfad), 0);
    }

    void regel_data()
    {
        QTest::addColumn<QByteArray>("projekt");
        QTest::addColumn<QByteArray>("belege");
        QTest::addColumn<QByteArray>("liste");
        QTest::addColumn<bool>("sichtbar");
        // The draft invoice and the list both speak against the tab, so the yes can only come from
        // the project's own answer, which goes first.
        QTest::newRow("Projekt sagt ja, Lage nein") << QByteArray("{'projekt':{'id':42},'nachberechnen':{'sichtbar':true}}")
                                                    << belegMit("entwurf") << QByteArray("{'lage':{'sichtbar':false}}") << true;
        // A plain no from the list outweighs the final invoice, which would be enough if the list
        // said nothing, as the next row shows.
        QTest::newRow("Lage nein trotz fester Rechnung") << QByteArray("{'projekt':{'id':42}}") << belegMit("final")
                                                          << QByteArray("{'lage':{'sichtbar':false}}") << false;
        QTest::newRow("feste Rechnung") << QByteArray("{'projekt':{'id':42}}") << belegMit("final") << QByteArray("{}") << true;
        QTest::newRow("versendete Rechnung") << QByteArray("{'projekt':{'id':42}}") << belegMit("versendet") << QByteArray("{}") << true;
        QTest::newRow("Rechnung im Entwurf") << QByteArray("{'projekt':{'id':42}}") << belegMit("entwurf") << QByteArray("{}") << false;
        QTest::newRow("stornierte Rechnung") << QByteArray("{'projekt':{'id':42}}") << belegMit("storniert") << QByteArray("{}") << false;
        // The invoice is final but carries nachtrag_nr, so it bills a change order and does not
        // count as the original invoice.
        QTest::newRow("Rechnung eines Nachtrags") << QByteArray("{'projekt':{'id':42}}") << belegMit("final", ",'nachtrag_nr':1")
                                                  << QByteArray("{}") << false;
        // The draft invoice alone gives no, as seen above. The change order turns that into yes
        // even though it is discarded.
        QTest::newRow("verworfener Nachtrag zählt") << QByteArray("{'projekt':{'id':42}}") << belegMit("entwurf")
                                                     << QByteArray("{'nachtraege':[{'id':7,'status':'verworfen'}]}") << true;
    }
    void regel()
    {
        QFETCH(QByteArray, projekt);
        QFETCH(QByteArray, belege);
        QFETCH(QByteArray, liste);
        QFETCH(bool, sichtbar);
        Sicht u(mitNachtraegen, projekt, belege, Antwort::json(ausHochkomma(liste.constData())));
        QCOMPARE(u.sichtbar(), sichtbar);
    }

    void serverOhneNachtragsrecht_data()
    {
        QTest::addColumn<bool>("gibtListe");
        QTest::newRow("404") << false;
        QTest::newRow("200 mit Nachtrag") << true;
    }
    void serverOhneNachtragsrecht()
    {
        QFETCH(bool, gibtListe);
        // The user lacks nachtraege.view and the invoice is a draft, so the verdict rests on what
        // the server answers: 404 hides the tab, a list with one entry shows it.
        Sicht u(ohneNachtraege, "{'projekt':{'id':42}}", belegMit("entwurf"),
                gibtListe ? Antwort::json(ausHochkomma("{'nachtraege':[{'id':7}]}")) : Antwort::fehler(404, QStringLiteral("not_found")));
        u.zustand(nachtraegeVorhandenProvider(42));
        QCOMPARE(u.sichtbar(), gibtListe);
        // The probe asks once, the overview polls on its own.
        QVERIFY(u.anfragenAn(listenPfad) >= 1);
    }

    void lageNurWennSichtbar()
    {
        // 'lage' has no 'sichtbar' here and thus gives no verdict, so the tab shows because of the
        // final invoice.
        Sicht u(mitNachtraegen, "{'projekt':{'id':42}}", belegMit("final"), Antwort::json(ausHochkomma("{'lage':{'zahl':3,'achtung':1}}")));
        QVERIFY(u.sichtbar());
        const std::optional<NachtragLage> lage = u.container.read(nachtraegeLageProvider(42));
        QVERIFY(lage);
        QCOMPARE(lage->zahl, 3);
        QVERIFY(lage->achtung);
    }

    void neuLadenOhneNachtrag()
    {
        Sicht u(mitNachtraegen, "{'projekt':{'id':42}}", belegMit("final"), Antwort::json("{}"));
        u.server.route("GET", "/api/v1/nachtraege/7", Antwort::json(ausHochkomma("{'id':7}")));
        u.server.route("GET", "/api/v1/nachtraege/7/positionen", Antwort::json(ausHochkomma("{'positionen':[]}")));
        u.server.route("GET", "/api/v1/belege", Antwort::json("{}"));
        // Each provider is read once before counting, so that a reload shows up as one request
        // more on its path.
        u.zustand(nachtraegeListeProvider(42));
        u.zustand(projektDetailProvider(42));
        u.zustand(projektBelegeProvider(42));
        u.zustand(belegListeProvider);
        u.zustand(nachtragDetailProvider(7));
        u.zustand(nachtragPositionenProvider(7));
        // The order matters: the loop below takes indices 0 to 3 as the project's paths, while 4
        // and 5 belong to change order 7.
        const QStringList pfade{listenPfad, "/api/v1/projekte/42", "/api/v1/projekte/42/belege", "/api/v1/belege",
                                "/api/v1/nachtraege/7", "/api/v1/nachtraege/7/positionen"};
        QList<int> vorher;
        for (const QString &p : pfade)
            vorher.append(u.anfragenAn(p));
        nachtraegeNeuLaden(u.container, 42);
        QVERIFY(warteBis([&] {
            for (int i = 0; i < 4; ++i) {
                // Waits until all four paths stand at exactly one more than before at the same
                // moment.
                if (u.anfragenAn(pfade.at(i)) != vorher.at(i) + 1)
                    return false;
            }
            return true;
        }));
        // Gives a stray reload of change order 7 time to show before its two counts are found
        // unchanged.
        SeitenUmgebung::ruhe();
        QCOMPARE(u.anfragenAn(pfade.at(4)), vorher.at(4));
        QCOMPARE(u.anfragenAn(pfade.at(5)), vorher.at(5));

        // With the id the change order and its positions are reloaded too. The old counts still
        // serve as the base, since the checks above found them unchanged.
        nachtraegeNeuLaden(u.container, 42, 7);
        QVERIFY(warteBis([&] { return u.anfragenAn(pfade.at(4)) == vorher.at(4) + 1 && u.anfragenAn(pfade.at(5)) == vorher.at(5) + 1; }));
    }

    void wegeJeQuelle()
    {
        SeitenUmgebung u;
        QVERIFY(u.meldeAn(mitNachtraegen));
        const auto a = u.container.read(positionenWegeProvider(PositionenQuelle{42, 7}));
        const auto b = u.container.read(positionenWegeProvider(PositionenQuelle{42, 7}));
        const auto projekt = u.container.read(positionenWegeProvider(PositionenQuelle{42, std::nullopt}));
        // Two separately built but equal sources must lead to the same object, so the pointers are
        // compared and not the contents.
        QCOMPARE(a.get(), b.get());
        QVERIFY(dynamic_cast<NachtragWege *>(a.get()));
        // Without a change-order number the same provider yields a different kind of access, the
        // one for the project's own positions.
        QVERIFY(!dynamic_cast<NachtragWege *>(projekt.get()));
    }

private:
    // Subscribes to the rule and nothing else. Sicht::sichtbar() would read the list provider
    // itself, and the test could no longer tell whether the rule alone had asked for the list.
    static void abosHalten(Sicht &u)
    {
        u.abos.push_back(std::make_unique<Abo>(u.container.listen(nachberechnenSichtbarProvider(42), [](bool) {})));
    }
};

QUORVEL_TEST(NachtragProvidersTest)
#include "test_nachtrag_providers.moc"
