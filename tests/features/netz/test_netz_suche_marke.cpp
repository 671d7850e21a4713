/*
 * Puts the search mark in a positions row and checks when it offers a search, when it puts the
 * user off and when it stays hidden, then follows a press through to the area page. A press stores
 * a pre-fill in netzSucheVorgabeProvider and navigates; NetzPartnerInhalt takes that pre-fill,
 * opens its search tab and clears it. The tests share m_u, which init() builds afresh with routes
 * and a fixed clock. Login and special routes have to be in place before zeige() builds the row,
 * because the mark sends its probe without being asked.
 */
#include "netztest.h"

#include "core/ui/feld.h"
#include "core/ui/marke.h"
#include "core/ui/markenchip.h"
#include "features/netz/presentation/netz_partner_inhalt.h"
#include "features/netz/presentation/netz_suche_marke.h"
#include "features/netz/presentation/netz_suche_providers.h"
#include "features/update/presentation/update_providers.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QHBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The answer to a search without words. The mark reads this refusal as proof that the search
// exists: with 422 the pill can appear, while 200 and 404 both keep the row empty.
const QByteArray markeProbe422 = R"({"ok":false,"art":"eingabe","fehler":"Bitte ein Suchwort eingeben."})";

// An empty argument becomes JSON null, a filled one is put in quotes here. The quotes must
// therefore stay out of the template, or null would arrive as the text "null".
QByteArray markeProjektJson(const QString &start, const QString &ende)
{
    const auto wert = [](const QString &t) { return t.isEmpty() ? QStringLiteral("null") : u'"' + t + u'"'; };
    return QStringLiteral(R"({"projekt":{"id":42,"number":"P-42","name":"Gala","reserve_start":%1,"reserve_end":%2}})")
        .arg(wert(start), wert(ende))
        .toUtf8();
}

} // namespace

class NetzSucheMarkeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;
    // Set by zeige() and not owned here. The row lives in the window held by m_u, so a test that
    // resets m_u->fenster has to be finished with pille() by then.
    QWidget *m_zeile = nullptr;
    NetzSucheMarke *m_marke = nullptr;

    // A positions row's badges: the shortage, then the mark.
    NetzSucheMarke *zeige(const QString &name = QStringLiteral("Truss 3 m Alu Quadro schwarz matt"), qint64 menge = 2)
    {
        // The row goes into the window first; the layout then takes over the badges, which is why
        // the mark can be built with a null parent. 42 is the project whose reservation is asked
        // for, 7 the position.
        m_zeile = m_u->zeige(new QWidget, {600, 80});
        auto *zeile = new QHBoxLayout(m_zeile);
        zeile->setSpacing(0);
        zeile->addWidget(new StatusMarke(QStringLiteral("fehlt %1").arg(menge), MarkenArt::fehler));
        zeile->addSpacing(6);
        m_marke = new NetzSucheMarke(42, 7, name, menge, nullptr, m_u->container);
        zeile->addWidget(m_marke);
        zeile->addStretch(1);
        NetzUmgebung::ruhe(150);
        return m_marke;
    }

    // Looks the pill up by an object name that ends in the article name, and inside the row alone.
    // It needs zeige() first and returns null as long as the mark shows no pill, so tests poll it.
    QWidget *pille() { return finde<MarkenChip>(QStringLiteral("netz-suche-marke-") + m_marke->artikelName(), m_zeile); }

    // Holds the probe as well as real searches, since both go to the same path. One entry means
    // that the probe alone was sent.
    QList<FakeServer::Anfrage> suchen() { return m_u->anfragenNach(QStringLiteral("/api/v1/netz/suche")); }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<NetzUmgebung>();
        // The ranges and tooltips below are reckoned from this day. Moving the clock changes the
        // clipped start, the 180-day limit and which reservation counts as past.
        m_u->uhr.stelleAuf(QDateTime(QDate(2026, 4, 15), QTime(10, 0)));
        // One path serves two purposes: without "technik" it is the probe and gets 422, with it a
        // real search and gets an empty result.
        m_u->server.route("GET", "/api/v1/netz/suche", [](const FakeServer::Anfrage &a) {
            if (!a.query.hasQueryItem(QStringLiteral("technik")))
                return Antwort::json(markeProbe422, 422);
            return Antwort::json(R"({"ok":true,"von":"2026-04-15","bis":"2026-04-22","tage":[],"treffer":[]})");
        });
        m_u->server.route("GET", "/api/v1/projekte/42", Antwort::json(markeProjektJson("2026-04-08", "2026-04-22")));
        m_u->server.route("GET", "/api/v1/netz/partner", Antwort::json(R"({"beigetreten":true,"darf_manage":true})"));
        m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::fehler(404, QStringLiteral("not_found")));
        m_u->server.route("GET", "/api/v1/netz/anfragen", Antwort::fehler(404, QStringLiteral("not_found")));
    }
    void cleanup()
    {
        // Both pointers lead into the window that goes with m_u, so they are cleared before it.
        m_zeile = nullptr;
        m_marke = nullptr;
        m_u.reset();
    }

    void zeigt_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<int>("probe"); // the status of the probe
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("ende");
        QTest::addColumn<QString>("was");     // "pille", "spaeter" or "nichts"
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("projekt"); // the project detail was asked for
        const QByteArray ohneRecht = R"({"id":1,"name":"Katrin","role":"lager","rechte":["items.view"]})";
        const QString gesucht = QStringLiteral("Bei anderen Unternehmen im Netz suchen");
        // The first four rows stop before the project is read: a missing right, a probe that is
        // not 422 or a demo server is enough, although the reservation itself would allow a
        // search.
        QTest::newRow("ohne netz.view") << ohneRecht << 422 << false << "2026-04-08" << "2026-04-22" << "nichts" << "" << false;
        QTest::newRow("Probe 200") << netzNutzer << 200 << false << "2026-04-08" << "2026-04-22" << "nichts" << "" << false;
        QTest::newRow("Probe 404") << netzNutzer << 404 << false << "2026-04-08" << "2026-04-22" << "nichts" << "" << false;
        QTest::newRow("Vorführung") << netzNutzer << 422 << true << "2026-04-08" << "2026-04-22" << "nichts" << "" << false;
        QTest::newRow("ohne Reservierung") << netzNutzer << 422 << false << "" << "" << "nichts" << "" << true;
        // The reservation ends on 14 April, one day before the clock's today. That is known only
        // from the project detail, so the request is expected although nothing is shown.
        QTest::newRow("vorbei") << netzNutzer << 422 << false << "2026-03-01" << "2026-04-14" << "nichts" << "" << true;
        // Today counts as the first of the 180 days: 15 April is day 1 and 11 October day 180. A
        // start on 1 November lies beyond that, so the badge names the limit instead of offering a
        // search.
        QTest::newRow("200 Tage voraus")
            << netzNutzer << 422 << false << "2026-11-01" << "2026-11-03" << "spaeter"
            << "Die Ampel der anderen reicht 180 Tage voraus, bis zum 11.10.2026. Der Zeitraum beginnt danach." << true;
        // The start of 8 April is past and is cut to today, 15 April, while the end of 22 April
        // stays. Because the searched range differs from the reserved one, the tooltip spells it
        // out. The start carries a time of day, which must not disturb the reading of the date.
        QTest::newRow("letzte bis nächste Woche")
            << netzNutzer << 422 << false << "2026-04-08T08:00:00" << "2026-04-22" << "pille"
            << gesucht + " – Gesucht wird für 15. Apr. bis 22. Apr. (der Reservierungszeitraum, soweit die Ampel der anderen "
                         "ihn abdeckt)."
            << true;
        // From 20 to 24 April nothing is cut, so the tooltip leaves out the note about the range.
        QTest::newRow("ganz in Reichweite") << netzNutzer << 422 << false << "2026-04-20" << "2026-04-24" << "pille" << gesucht
                                            << true;
    }

    void zeigt()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(int, probe);
        QFETCH(bool, demo);
        QFETCH(QString, start);
        QFETCH(QString, ende);
        QFETCH(QString, was);
        QFETCH(QString, tooltip);
        QFETCH(bool, projekt);
        // A later route for the same method and path replaces the one from init(). This has to
        // happen before zeige(), as the probe would otherwise get 422.
        if (probe != 422)
            m_u->server.route("GET", "/api/v1/netz/suche", Antwort::json("{}", probe));
        m_u->server.route("GET", "/api/v1/projekte/42", Antwort::json(markeProjektJson(start, ende)));
        QVERIFY(m_u->meldeAn(nutzer));
        // The demo flag comes from the version check. Awaiting it here makes sure the flag is
        // known before the mark decides.
        if (demo) {
            m_u->server.route("GET", "/api/v1/version", Antwort::json(R"({"aktuell":"1.0.0","demo":true})"));
            warteAuf(m_u->container.read(updateControllerProvider.notifier()).pruefen());
            QVERIFY(m_u->container.read(updateControllerProvider).info.demo);
        }
        zeige();
        // The probe is expected in all rows, even without the right or on a demo server. Waiting
        // for it keeps the "nichts" rows from passing merely because nothing has happened yet.
        QVERIFY(warteBis([&] { return !suchen().isEmpty(); }));
        if (was == u"pille") {
            QVERIFY(warteBis([&] { return pille() != nullptr; }));
            QCOMPARE(pille()->toolTip(), tooltip);
            QCOMPARE(static_cast<MarkenChip *>(pille())->text(), "Im Netz suchen ›");
            QCOMPARE(pille()->accessibleName(), "Im Netz suchen: Truss 3 m Alu Quadro schwarz matt");
            // The pill has to announce itself as a button and be reachable by Tab, since
            // klickSucht() works it from the keyboard.
            QCOMPARE(QAccessible::queryAccessibleInterface(pille())->role(), QAccessible::Button);
            QCOMPARE(pille()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
            QVERIFY(!finde(QStringLiteral("netz-suche-spaeter"), m_zeile));
            speichereBild(m_zeile, QStringLiteral("netz-suche-marke"));
        } else if (was == u"spaeter") {
            auto *spaeter = m_u->warteAuf<StatusMarke>(QStringLiteral("netz-suche-spaeter"));
            QVERIFY(spaeter);
            QCOMPARE(spaeter->text(), "Netz-Suche erst später");
            QCOMPARE(spaeter->toolTip(), tooltip);
            QVERIFY(!pille());
        } else {
            // Absence cannot be waited for, so the mark gets a fixed time in which a wrong badge
            // could still turn up.
            NetzUmgebung::ruhe(200);
            QVERIFY(!pille());
            QVERIFY(!finde(QStringLiteral("netz-suche-spaeter"), m_zeile));
        }
        // Compares both ways: a missing project request fails a row, and so does a needless one.
        QCOMPARE(!m_u->anfragenNach(QStringLiteral("/api/v1/projekte/42")).isEmpty(), projekt);
    }

    void klickSucht()
    {
        QVERIFY(m_u->meldeAn());
        zeige();
        QVERIFY(warteBis([&] { return pille() != nullptr; }));
        QTest::keyClick(pille(), Qt::Key_Space);
        // The press acts asynchronously. The pre-fill is the sign that navigation went through, so
        // the target is read after it.
        QVERIFY(warteBis([&] { return m_u->container.read(netzSucheVorgabeProvider).has_value(); }));
        const NavigationsStand stand = m_u->container.read(navigationProvider);
        QVERIFY(std::holds_alternative<BereichZiel>(stand.aktuell));
        QCOMPARE(std::get<BereichZiel>(stand.aktuell).bereich, Bereich::netz);

        // The shell shows the area page, which opens "Suche" and searches at once.
        m_u->fenster.reset();
        auto *seite = m_u->zeige(new NetzPartnerInhalt(nullptr, m_u->container), {1300, 900});
        // The first entry is the mark's probe; the second can only come from the page.
        QVERIFY(warteBis([&] { return suchen().size() > 1; }));
        QCOMPARE(seite->reiter(), "suche");
        // The name is cut to its first five words, dropping "schwarz matt". The range is the
        // reservation of 8 to 22 April cut to start today, and the amount is the shortage of 2.
        QCOMPARE(suchen().last().abfrage(), "technik=Truss 3 m Alu Quadro&von=2026-04-15&bis=2026-04-22&menge=2");
        // The pre-fill is used up by the page, so a later visit does not start the same search
        // again.
        QVERIFY(warteBis([&] { return !m_u->container.read(netzSucheVorgabeProvider).has_value(); }));
    }

    void vorgabe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("menge");
        QTest::addColumn<QString>("worte");
        QTest::addColumn<bool>("mitMenge");
        // A shortage of 0 yields no amount at all rather than an amount of 0.
        QTest::newRow("fehlt 0") << "Truss 3 m" << qint64(0) << "Truss 3 m" << false;
        // Leading and doubled blanks vanish and words six and seven are dropped, leaving five
        // words joined by single blanks.
        QTest::newRow("sieben Wörter") << "  Truss  3 m Alu Quadro schwarz matt" << qint64(4) << "Truss 3 m Alu Quadro"
                                       << true;
        QTest::newRow("nur Blanks") << "   " << qint64(1) << "" << true;
    }

    void vorgabe()
    {
        QFETCH(QString, name);
        QFETCH(qint64, menge);
        QFETCH(QString, worte);
        QFETCH(bool, mitMenge);
        // Needs neither login nor window: vorgabe() works from the constructor's values and the
        // range handed to it.
        NetzSucheMarke marke(42, 7, name, menge, nullptr, m_u->container);
        const NetzSucheVorgabe v = marke.vorgabe({.moeglich = true,
                                                  .stand = QStringLiteral("ok"),
                                                  .von = QStringLiteral("2026-04-15"),
                                                  .bis = QStringLiteral("2026-04-22")});
        QCOMPARE(v.worte, worte);
        QCOMPARE(v.menge.has_value(), mitMenge);
        if (mitMenge)
            QCOMPARE(*v.menge, menge);
        QCOMPARE(v.von, "2026-04-15");
        QCOMPARE(v.projektId, 42);
        QCOMPARE(v.positionId, 7);
    }

    // A name of blanks reaches the search tab, which asks for words and sends nothing.
    void leereWorte()
    {
        QVERIFY(m_u->meldeAn());
        zeige(QStringLiteral("   "), 1);
        QVERIFY(warteBis([&] { return pille() != nullptr; }));
        klicke(pille());
        QVERIFY(warteBis([&] { return m_u->container.read(netzSucheVorgabeProvider).has_value(); }));
        m_u->fenster.reset();
        m_u->zeige(new NetzPartnerInhalt(nullptr, m_u->container), {1300, 900});
        auto *wort = m_u->warteAuf<Feld>(QStringLiteral("netz-suche-wort"));
        QVERIFY(wort);
        // The field's error is awaited before the requests are counted, so the page has already
        // dealt with the empty pre-fill by then.
        QVERIFY(warteBis([&] { return wort->fehler() == u"Bitte ein Suchwort eingeben."; }));
        QCOMPARE(suchen().size(), 1); // the probe alone
    }

    // The mend: a refused navigation leaves no pre-fill behind.
    void verlassenVerweigert()
    {
        QVERIFY(m_u->meldeAn());
        auto schutz = m_u->container.read(verlassenSchutzProvider);
        int gefragt = 0;
        // A guard that refuses to leave and counts how often it is asked.
        auto anmeldung = schutz->melde([&gefragt]() -> QCoro::Task<bool> {
            ++gefragt;
            co_return false;
        });
        zeige();
        QVERIFY(warteBis([&] { return pille() != nullptr; }));
        klicke(pille());
        // Being asked once proves that the press did try to navigate. The pause after it gives the
        // refusal time to take effect before the pre-fill is checked.
        QVERIFY(warteBis([&] { return gefragt == 1; }));
        NetzUmgebung::ruhe();
        QVERIFY(!m_u->container.read(netzSucheVorgabeProvider).has_value());
        const Ziel ziel = m_u->container.read(navigationProvider).aktuell;
        // The kind of target is tested first, because std::get throws when the variant holds
        // something else.
        QVERIFY(!std::holds_alternative<BereichZiel>(ziel) || std::get<BereichZiel>(ziel).bereich != Bereich::netz);
        anmeldung.loese();

        // "Netz" opened later shows the partners.
        m_u->fenster.reset();
        auto *seite = m_u->zeige(new NetzPartnerInhalt(nullptr, m_u->container), {1300, 900});
        QVERIFY(m_u->warteAuf(QStringLiteral("netz-partner-liste")));
        QCOMPARE(seite->reiter(), "partner");
    }
};

QUORVEL_TEST(NetzSucheMarkeTest)
#include "test_netz_suche_marke.moc"
