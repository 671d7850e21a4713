// The customs tab: the hand-over to the portal's customs page, and the fallback to the project
// on a server that does not know that place.
#include "features/schaltplan/presentation/zoll_inhalt.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "schaltplantest.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QPointer>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The second message after a failed hand-over: the server's own text comes first, then this one,
// because no address arrived to open. Two tests expect the pair in that order.
const QString zollKeineAdresse = QStringLiteral("Der Server hat keine Adresse geliefert. Bitte noch einmal.");

// The refusal of a server that does not know the customs target. Its code "unbekanntes_ziel" is
// what sets it apart from the 409 in andererFehler. The text must never turn up among the
// messages, which is how the tests notice if the refusal is reported after all.
Antwort zollUnbekannt()
{
    return Antwort::fehler(422, QStringLiteral("unbekanntes_ziel"), {"Ziel zollUnbekannt."});
}

} // namespace

class ZollInhaltTest : public QObject
{
    Q_OBJECT

    static ZollInhalt *zeige(SchaltplanUmgebung &u)
    {
        // The tab is always built for project 1043, the id expected in the hand-over bodies.
        return u.zeige(new ZollInhalt(1043, nullptr, u.container), QSize(900, 500));
    }

private Q_SLOTS:
    void zollImBrowser()
    {
        SchaltplanUmgebung u;
        u.server.route("POST", "/api/v1/uebergang", Antwort::json(ausHochkomma("{'url':'https://portal.demo.example/zoll/1043'}")));
        auto *zoll = zeige(u);
        QCOMPARE(static_cast<Meldung *>(u.w(QStringLiteral("zoll-hinweis")))->text(), "Zoll bearbeitet ihr im Browser.");
        QCOMPARE(static_cast<Meldung *>(u.w(QStringLiteral("zoll-hinweis")))->art(), MarkenArt::info);
        auto *knopf = finde<Knopf>(QStringLiteral("zoll-oeffnen"), zoll);
        QCOMPARE(knopf->text(), "Zoll im Browser öffnen ›");
        QCOMPARE(knopf->art(), KnopfArt::primaer);
        QVERIFY(!u.w(QStringLiteral("zoll-aelterer-server")));
        speichereBild(u.fenster.get(), QStringLiteral("zoll"));
        klicke(knopf);
        QVERIFY(warteBis([&] { return u.oeffner.geoeffnet.size() == 1; }));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/uebergang")).body, R"({"ziel":"zoll","id":"1043"})");
        QCOMPARE(u.meldungen(), QStringList());
    }

    // "unbekanntes_ziel": no message, the warning and the fallback at once; the fallback asks
    // for the project and reports every failure itself, the tab staying as it is.
    void aeltererServer()
    {
        SchaltplanUmgebung u;
        // One route serves both steps and decides by the body. The customs request contains "zoll"
        // and gets the unknown target; the fallback sends "projekt" with 1043, does not contain
        // the word, and gets the 500.
        u.server.route("POST", "/api/v1/uebergang", [](const FakeServer::Anfrage &a) {
            return a.body.contains("zoll") ? zollUnbekannt() : Antwort::fehler(500, QStringLiteral("kaputt"), {"Portal kaputt."});
        });
        auto *zoll = zeige(u);
        klicke(u.w(QStringLiteral("zoll-oeffnen")));
        QVERIFY(warteBis([&] { return zoll->aelterServer(); }));
        // The switch to the fallback is already visible here. The pause gives a message that comes
        // late the chance to appear before the list is checked for being empty.
        SeitenUmgebung::ruhe();
        QCOMPARE(u.meldungen(), QStringList());
        auto *warnung = static_cast<Meldung *>(u.w(QStringLiteral("zoll-aelterer-server")));
        QVERIFY(warnung);
        QCOMPARE(warnung->art(), MarkenArt::warn);
        QCOMPARE(warnung->text(), "Dieser Server kennt den direkten Weg zum Zoll noch nicht. Öffnet das Projekt im Browser und "
                                  "wechselt dort auf «Zoll».");
        // The fallback replaces the customs button and does not stand beside it.
        QVERIFY(!u.w(QStringLiteral("zoll-oeffnen")));
        auto *projekt = finde<Knopf>(QStringLiteral("zoll-projekt-oeffnen"), zoll);
        QCOMPARE(projekt->text(), "Projekt im Browser öffnen");
        speichereBild(u.fenster.get(), QStringLiteral("zoll-aelterer-server"));

        klicke(projekt);
        // The first request was for customs, the second is the fallback's.
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/uebergang")) == 2; }));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/uebergang")).body, R"({"ziel":"projekt","id":"1043"})");
        QVERIFY(warteBis([&] { return !Meldungsleiste::von(zoll)->text().isEmpty(); }));
        QCOMPARE(u.meldungen(), (QStringList{"Portal kaputt.", zollKeineAdresse}));
        // A failed fallback changes nothing in the tab: its button stays for another try, and no
        // browser was opened.
        QVERIFY(u.w(QStringLiteral("zoll-projekt-oeffnen")));
        QVERIFY(u.oeffner.geoeffnet.isEmpty());
    }

    // Another refusal of the customs target is the hand-over's to report; the tab stays.
    void andererFehler()
    {
        SchaltplanUmgebung u;
        u.server.route("POST", "/api/v1/uebergang", Antwort::fehler(409, QStringLiteral("anders"), {"Kein Zugang."}));
        auto *zoll = zeige(u);
        klicke(u.w(QStringLiteral("zoll-oeffnen")));
        QVERIFY(warteBis([&] { return !Meldungsleiste::von(zoll)->text().isEmpty(); }));
        // With any code but "unbekanntes_ziel" the usual messages appear and the customs button
        // stays, so the user can simply try again.
        QCOMPARE(u.meldungen(), (QStringList{"Kein Zugang.", zollKeineAdresse}));
        QVERIFY(!zoll->aelterServer());
        QVERIFY(u.w(QStringLiteral("zoll-oeffnen")));
    }

    // Leaving the tab before the answer: nothing changes and nothing is said; a tab built anew
    // asks for customs again.
    void tabVerlassen()
    {
        SchaltplanUmgebung u;
        // The delay of 150 ms keeps the answer back long enough for the tab to be deleted while
        // the request is still under way.
        u.server.route("POST", "/api/v1/uebergang", zollUnbekannt().verzoegert(150));
        QPointer<ZollInhalt> zoll = zeige(u);
        klicke(u.w(QStringLiteral("zoll-oeffnen")));
        // Waits until the server has one more request than before. Deleting the tab earlier could
        // mean that nothing was ever sent, and the test would prove nothing.
        u.server.warteAufAnfragen(int(u.server.anfragen().size()) + 1);
        delete zoll;
        // 400 ms are well beyond the 150 ms delay, so the answer has come in with its tab already
        // gone.
        SeitenUmgebung::ruhe(400);
        QCOMPARE(u.meldungen(), QStringList());
        // Whether the server is an older one is remembered by the tab alone, so a new one starts
        // with the customs button.
        auto *neu = zeige(u);
        QVERIFY(!neu->aelterServer());
        QCOMPARE(finde<Knopf>(QStringLiteral("zoll-oeffnen"), neu)->text(), "Zoll im Browser öffnen ›");
    }
};

// The .moc include has to stand after the class, which is defined with Q_OBJECT in this .cpp.
QUORVEL_TEST(ZollInhaltTest)
#include "test_zoll_inhalt.moc"
