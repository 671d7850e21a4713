/*
 * Checks which notice about an offer the project page shows, what it says and in which colours.
 * Most cases are rows of a table: the helpers turn short JSON into parsed documents and positions,
 * hand both to angebotAnzeige() and compare the result, without a window. The last two tests open
 * the real page against the fake server, wait for the banner or the strip and follow its link to
 * the document. An accepted offer leads to the banner, which compares its net with that of the
 * positions; an open one leads to the strip with its deadline.
 */
#include "core/ui/kasten.h"
#include "features/projektseite/presentation/angebot_banner.h"
#include "projektseitetest.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;
using Anzeige = projekt_seite::AngebotAnzeige;

// An accepted offer of 1000 € net, accepted at `am`.
QByteArray angenommen(qint64 id, const char *am = "2026-02-03 10:00:00", const char *netto = "1000")
{
    // The id also makes the number, so id 7 reads A-7 in the expected texts. `netto` goes in
    // unquoted and therefore has to be a JSON number.
    return QByteArray("{'id':") + QByteArray::number(id) + ",'type':'angebot','number':'A-" + QByteArray::number(id)
        + "','status':'angenommen','accepted_at':'" + am + "','total_net':" + netto + "}";
}

QByteArray offen(qint64 id, const char *weiter = "")
{
    // `weiter` lands just before the closing brace, so it has to bring its own leading comma, as
    // in ",'abgelaufen':1".
    return QByteArray("{'id':") + QByteArray::number(id) + ",'type':'angebot','number':'A-" + QByteArray::number(id)
        + "','status':'versendet','valid_until':'2026-03-05'" + weiter + "}";
}

Anzeige anzeige(const QByteArray &belege, std::optional<double> netto, bool gesperrt = false)
{
    // The brackets are added here, so callers join several documents with a plain comma.
    const ProjektBelege b = ProjektBelege::fromJson(hochkommaJson("{'belege':[" + belege + "]}"));
    // Null positions stand for those not loaded yet; `gesperrt` has no effect then, as it travels
    // with the positions.
    if (!netto)
        return projekt_seite::angebotAnzeige(&b, nullptr);
    // 17 digits carry a double through text unchanged. With the usual 6, 1000.004 would become
    // 1000 and the row below one cent would test nothing. The pointer from constData() holds
    // because its temporary lives until the whole statement ends.
    const PositionenStand p = PositionenStand::fromJson(
        hochkommaJson(seitenPositionenJson(("{'net':" + QByteArray::number(*netto, 'g', 17) + "}").constData(), gesperrt)));
    return projekt_seite::angebotAnzeige(&b, &p);
}

} // namespace

// Qt Test runs the private slots one by one and calls anzeigen() once per row of anzeigen_data(),
// pairing them by the _data suffix.
class AngebotBannerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anzeigen_data()
    {
        QTest::addColumn<QByteArray>("belege");
        QTest::addColumn<double>("netto"); // below 0: positions still loading
        QTest::addColumn<bool>("gesperrt");
        QTest::addColumn<int>("art");
        QTest::addColumn<qint64>("beleg");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("farben");
        // The ending expected when the net agrees with the offer or cannot be compared yet.
        const QString ohne = QStringLiteral("Die Rechnung nimmt die Positionen aus dem Projekt und trägt den Bezug auf dieses Angebot. ");
        const QString kopf = QStringLiteral("Angebot A-1 angenommen am 03.02.2026, über 1.000,00 € netto. ");
        // 1250 against the accepted 1000 gives +250,00 and the warning colours.
        QTest::newRow("mehr") << angenommen(1) << 1250.0 << false << int(Anzeige::Art::banner) << qint64(1)
                              << kopf + "Die Positionen im Projekt ergeben inzwischen 1.250,00 € netto (+250,00 €). Das ist in "
                                        "Ordnung, wenn ihr bewusst ergänzt habt – die Rechnung nimmt den Projektstand. "
                              << int(MarkenArt::warn);
        // The expected difference carries a real minus sign, not a hyphen.
        QTest::newRow("weniger") << angenommen(1) << 880.0 << false << int(Anzeige::Art::banner) << qint64(1)
                                 << kopf + "Die Positionen im Projekt ergeben inzwischen 880,00 € netto (−120,00 €). Das ist in "
                                           "Ordnung, wenn ihr bewusst ergänzt habt – die Rechnung nimmt den Projektstand. "
                                 << int(MarkenArt::warn);
        // A difference of 0.004 is below one cent and counts as none.
        QTest::newRow("unter einem Cent") << angenommen(1) << 1000.004 << false << int(Anzeige::Art::banner) << qint64(1)
                                          << kopf + ohne << int(MarkenArt::ok);
        // The smallest difference that counts. In doubles 1000.01 − 1000 comes out slightly below
        // 0.01, so a plain check for at least 0.01 would miss this row.
        QTest::newRow("ein Cent") << angenommen(1) << 1000.01 << false << int(Anzeige::Art::banner) << qint64(1)
                                  << kopf + "Die Positionen im Projekt ergeben inzwischen 1.000,01 € netto (+0,01 €). Das ist in "
                                            "Ordnung, wenn ihr bewusst ergänzt habt – die Rechnung nimmt den Projektstand. "
                                  << int(MarkenArt::warn);
        QTest::newRow("Positionen laden") << angenommen(1) << -1.0 << false << int(Anzeige::Art::banner) << qint64(1)
                                          << kopf + ohne << int(MarkenArt::ok);
        // Locked positions silence both kinds of notice: neither the accepted offer with its 250 €
        // difference nor the open one appears.
        QTest::newRow("gesperrt") << angenommen(1) + "," + offen(9) << 1250.0 << true << int(Anzeige::Art::keine) << qint64(0)
                                  << "" << int(MarkenArt::neutral);
        // The later acceptance wins over the higher id, and a date without a time is understood
        // too.
        QTest::newRow("später angenommen") << angenommen(1, "2026-02-04") + "," + angenommen(2, "2026-02-03") << 1000.0 << false
                                           << int(Anzeige::Art::banner) << qint64(1)
                                           << "Angebot A-1 angenommen am 04.02.2026, über 1.000,00 € netto. " + ohne
                                           << int(MarkenArt::ok);
        // With equal times the highest id decides. It stands in the middle, so taking simply the
        // first or the last would fail.
        QTest::newRow("gleich angenommen") << angenommen(3) + "," + angenommen(7) + "," + angenommen(5) << 1000.0 << false
                                           << int(Anzeige::Art::banner) << qint64(7)
                                           << "Angebot A-7 angenommen am 03.02.2026, über 1.000,00 € netto. " + ohne
                                           << int(MarkenArt::ok);
        QTest::newRow("offen") << offen(4) + "," + offen(6) << 1000.0 << false << int(Anzeige::Art::frist) << qint64(6)
                               << "Angebot A-6 ist offen, gültig bis einschließlich 05.03.2026. " << int(MarkenArt::info);
        // The date is the same as in the row before; the key 'abgelaufen' alone changes the
        // wording and the colours.
        QTest::newRow("abgelaufen") << offen(6, ",'abgelaufen':1") << 1000.0 << false << int(Anzeige::Art::frist) << qint64(6)
                                    << "Angebot A-6 ist abgelaufen: gültig war es bis 05.03.2026. Über den Link kann der Kunde "
                                       "es nicht mehr annehmen. "
                                    << int(MarkenArt::warn);
        QTest::newRow("Nachtrag") << offen(6, ",'nachtrag_nr':1") << 1000.0 << false << int(Anzeige::Art::keine) << qint64(0)
                                  << "" << int(MarkenArt::neutral);
        QTest::newRow("Vermerk") << offen(6, ",'vermerk':'Variante B'") << 1000.0 << false << int(Anzeige::Art::keine)
                                 << qint64(0) << "" << int(MarkenArt::neutral);
        // The newest offer is chosen first and then looked at: A-8 has no deadline, and the older
        // A-4 does not step in for it.
        QTest::newRow("neueres ohne Frist") << offen(4) + ",{'id':8,'type':'angebot','status':'final'}" << 1000.0 << false
                                            << int(Anzeige::Art::keine) << qint64(0) << "" << int(MarkenArt::neutral);
        // A draft gets no strip even with a valid_until.
        QTest::newRow("Entwurf") << QByteArray("{'id':3,'type':'angebot','status':'entwurf','valid_until':'2026-03-05'}") << 1000.0
                                 << false << int(Anzeige::Art::keine) << qint64(0) << "" << int(MarkenArt::neutral);
    }
    void anzeigen()
    {
        QFETCH(QByteArray, belege);
        QFETCH(double, netto);
        QFETCH(bool, gesperrt);
        QFETCH(int, art);
        QFETCH(qint64, beleg);
        QFETCH(QString, text);
        QFETCH(int, farben);
        // Turns the table's negative net back into "no positions".
        const Anzeige a = anzeige(belege, netto < 0 ? std::nullopt : std::optional(netto), gesperrt);
        QCOMPARE(int(a.art), art);
        QCOMPARE(a.belegId, beleg);
        QCOMPARE(a.text(), text);
        QCOMPARE(int(a.farben), farben);
        // Without a notice there may be no parts, and first() needs a list that is not empty.
        if (a.art != Anzeige::Art::keine)
            QCOMPARE(a.teile.first().gewicht, 600);
    }

    void ohneBelegeNichts()
    {
        // Documents not loaded yet are passed as null and have to give no notice.
        QCOMPARE(int(projekt_seite::angebotAnzeige(nullptr, nullptr).art), int(Anzeige::Art::keine));
    }

    void bannerMitVerweis()
    {
        ProjektSeitenTest u;
        // Routed before the page opens, since opening it sends the requests.
        u.server.route("GET", "/api/v1/projekte/12/belege", Antwort::json(ausHochkomma("{'belege':[" + angenommen(31) + "]}")));
        u.server.route("GET", "/api/v1/projekte/12/positionen",
                       Antwort::json(seitenPositionenJson("{'net':1250}")));
        QVERIFY(u.oeffneSeite());
        QVERIFY(warteBis([&] { return finde(QStringLiteral("angebot-banner"), u.fenster.get()) != nullptr; }));
        auto *banner = u.fenster->findChild<AngebotBanner *>();
        // The documents may arrive before the positions, and the banner then shows the ok colours
        // first; waiting for warn means 1250 has been compared with 1000.
        QVERIFY(warteBis([banner] { return banner->anzeige().farben == MarkenArt::warn; }));
        // Gives the window a moment to paint before its picture is taken.
        QTest::qWait(50);
        speichereBild(u.fenster.get(), QStringLiteral("projekt-seite-angebot"));
        klicke(finde(QStringLiteral("angebot-banner-ansehen"), u.fenster.get()));
        // The link has to lead to document 31 and keep project 12 with it.
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(BelegZiel{31, 12}));
    }

    void fristStreifen()
    {
        ProjektSeitenTest u;
        // The positions keep the fixture's default net of 1900, which plays no part for an open
        // offer.
        u.server.route("GET", "/api/v1/projekte/12/belege", Antwort::json(ausHochkomma("{'belege':[" + offen(32) + "]}")));
        QVERIFY(u.oeffneSeite());
        QVERIFY(u.warteAuf(QStringLiteral("angebot-frist")));
        klicke(finde(QStringLiteral("angebot-frist-ansehen"), u.fenster.get()));
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(BelegZiel{32, 12}));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it; without
// that the meta-object is missing at link time.
QUORVEL_TEST(AngebotBannerTest)
#include "test_angebot_banner.moc"
