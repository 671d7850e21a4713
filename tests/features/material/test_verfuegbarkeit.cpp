/*
 * Runs the availability page against a fake server and checks what the user sees as well as what
 * was asked over HTTP. A test registers routes for the catalogue and the availability figures,
 * sets the filter where it needs one, and then shows the page, which reads the articles first and
 * afterwards the days for their ids. After the wait for belegungProvider, the checks read the
 * matrix model, the banner, the request log or the navigation target. Filter, server, clock and
 * window belong to one environment that is rebuilt for each test, so routes and filter have to be
 * in place before the page is shown.
 */
#include "materialtest.h"

#include "core/ui/asyncview.h"
#include "core/storage/storage_providers.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/haken.h"
#include "features/material/presentation/belegungs_matrix.h"
#include "features/material/presentation/verfuegbarkeit_inhalt.h"
#include "features/material/presentation/verfuegbarkeit_providers.h"
#include "navigation/navigationcontroller.h"
#include "support/testmain.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// A catalogue of `gesamt` articles in pages of the asked size that claims `seiten` pages; pages
// from `leerAb` on come back empty.
void katalogSeiten(FakeServer &server, int gesamt, int seiten, int leerAb = 1000)
{
    // Copies the numbers into the handler, because the server calls it long after this function
    // has returned. Page count and total are passed on as claimed and need not match the articles
    // delivered, which lets a test announce pages that turn out empty.
    server.route("GET", "/api/v1/material", [=](const FakeServer::Anfrage &a) {
        const int seite = a.query.queryItemValue(QStringLiteral("seite")).toInt();
        const int anzahl = a.query.queryItemValue(QStringLiteral("anzahl")).toInt();
        QList<QByteArray> artikel;
        // Ids run on across pages: seite=2 with anzahl=100 gives 101 to 200, and the total cuts
        // the last page short, so 3 articles give 1 to 3. The test against leerAb sits in the loop
        // condition, so an empty page still answers with valid JSON and the claimed totals.
        for (int id = (seite - 1) * anzahl + 1; seite < leerAb && id <= std::min(gesamt, seite * anzahl); ++id)
            artikel.append("{\"id\":" + QByteArray::number(id) + ",\"name\":\"Kabel " + QByteArray::number(id) + "\"}");
        return Antwort::json(artikelSeiteJson(artikel, seite, seiten, gesamt));
    });
}

// Every asked article with the given days (an object of ISO dates).
void tageFuerAlle(FakeServer &server, const QByteArray &tage = "{}")
{
    // Takes tage by copy for the same reason as the catalogue route. The text is pasted in
    // unparsed, so it must be a complete JSON object.
    server.route("GET", "/api/v1/verfuegbarkeit", [tage](const FakeServer::Anfrage &a) {
        QByteArray json = "{\"artikel\":{";
        // Full decoding turns a percent-encoded comma back into a plain one, so the split finds
        // each id however the client encoded the list.
        const QStringList ids = a.query.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded).split(u',');
        for (int i = 0; i < ids.size(); ++i)
            json += (i ? "," : "") + ("\"" + ids.at(i).toUtf8() + "\":{\"stock\":4,\"days\":") + tage + "}";
        // The two braces close "artikel" and the outer object; each article has closed its own in
        // the loop.
        return Antwort::json(json + "}}");
    });
}

} // namespace

// Each test function, and each data row, gets a fresh m_u from init(), so no filter, request log
// or navigation carries over. The class is declared in a source file, which is why its .moc has to
// be included at the end.
class VerfuegbarkeitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<KatalogUmgebung> m_u;

    // Writes through the notifier, so a page that is already open reacts to the change. Tests
    // usually pass filter().mit({...}), which starts from the current filter and names just the
    // fields to change.
    void setzeFilter(const verfuegbarkeit::BelegungsFilter &f) { m_u->container.read(belegungsFilterProvider.notifier()).setze(f); }
    verfuegbarkeit::BelegungsFilter filter() { return m_u->container.read(belegungsFilterProvider); }

    // The page in a window of that size, once its data arrived.
    VerfuegbarkeitInhalt *zeigeSeite(QSize groesse = {1100, 720})
    {
        // The page reads from the same container as the helpers, so what setzeFilter() writes is
        // what the page loads.
        auto *seite = m_u->zeige(new VerfuegbarkeitInhalt(nullptr, m_u->container), groesse);
        wartenAufDaten();
        return seite;
    }

    // Has to be called again after each filter change whose result is checked, since the change
    // starts a new load.
    void wartenAufDaten()
    {
        // Loading also ends when a request fails, so passing this wait does not prove that there
        // is data. If it never ends, haengt() names what was being waited for.
        if (!warteBis([&] { return !m_u->container.read(belegungProvider).isLoading(); }))
            haengt("Belegung");
        KatalogUmgebung::ruhe();
    }

    // The matrix belongs to the page's body, so this needs a page that has already been built.
    static verfuegbarkeit::MatrixModell *modell(VerfuegbarkeitInhalt *seite) { return seite->koerper()->matrix()->modell(); }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<KatalogUmgebung>();
        // When a check fails in init(), QtTest skips the test function, so no test runs without a
        // login.
        QVERIFY(m_u->meldeAn());
    }
    void cleanup() { m_u.reset(); }

    void fuenfSeitenUndEineVerfuegbarkeit()
    {
        // 900 articles at 100 a page would need all nine pages, but reading stops after five. That
        // leaves 500 rows and a banner that names the gap.
        katalogSeiten(m_u->server, 900, 9);
        tageFuerAlle(m_u->server);
        auto *seite = zeigeSeite();
        const QList<FakeServer::Anfrage> listen = m_u->anfragenNach(QStringLiteral("/api/v1/material"));
        // Comparing the size first also protects the loop: a failed QCOMPARE leaves the function
        // before at(i) could reach past the end.
        QCOMPARE(listen.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(listen.at(i).abfrage(), QStringLiteral("seite=%1&anzahl=100").arg(i + 1));
        const QList<FakeServer::Anfrage> verfuegbar = m_u->anfragenNach(QStringLiteral("/api/v1/verfuegbarkeit"));
        // All 500 ids travel in a single request instead of one per catalogue page.
        QCOMPARE(verfuegbar.size(), 1);
        const QStringList abfrage = verfuegbar.constFirst().abfrage().split(u'&');
        QCOMPARE(abfrage.size(), 3);
        // mid(4) cuts off "ids=", so only the list itself is split and counted.
        QCOMPARE(abfrage.at(0).mid(4).split(u',').size(), 500);
        QCOMPARE(abfrage.at(0).left(8), "ids=1,2,");
        // Both ends are included: 2 to 15 March are the 14 days of the default period, counted
        // from the test clock's today.
        QCOMPARE(abfrage.mid(1), QStringList({"von=2026-03-02", "bis=2026-03-15"}));
        QCOMPARE(modell(seite)->rowCount(), 500);
        QCOMPARE(seite->koerper()->bannerText(),
                 "Gezeigt werden 500 von 900 Artikeln. Grenz die Suche ein, damit hier nichts fehlt – ein Engpass in den "
                 "übrigen bliebe sonst unbemerkt.");
    }

    void suchtNurNachText()
    {
        katalogSeiten(m_u->server, 3, 1);
        tageFuerAlle(m_u->server);
        // Set before the page exists, so the very first read already carries the text and one
        // request is enough.
        setzeFilter(filter().mit({.suche = QStringLiteral("dmx")}));
        auto *seite = zeigeSeite();
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material")), 1);
        // Comparing the whole query also proves that no other filter field is sent to the
        // catalogue. The fake route ignores q, which is why three articles still come back.
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material")).constFirst().abfrage(), "q=dmx&seite=1&anzahl=100");
        QCOMPARE(modell(seite)->rowCount(), 3);
        QCOMPARE(seite->koerper()->bannerText(), "");
    }

    void leereSeiteBeendetDasLesen()
    {
        // Four pages are claimed but only the first has articles. The empty second page ends the
        // reading, so pages 3 and 4 are not requested.
        katalogSeiten(m_u->server, 400, 4, 2);
        tageFuerAlle(m_u->server);
        auto *seite = zeigeSeite();
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material")), 2);
        QCOMPARE(modell(seite)->rowCount(), 100);
        // 100 of 400: the banner says so.
        QVERIFY(seite->koerper()->bannerText().startsWith("Gezeigt werden 100 von 400 Artikeln."));
    }

    // The same empty catalogue needs two wordings: with "nur Engpässe" set, an empty result is
    // described as a lack of shortages, not of articles.
    void keinArtikel_data()
    {
        QTest::addColumn<bool>("nurEngpaesse");
        QTest::addColumn<QString>("text");
        QTest::newRow("alle") << false << "Keine Artikel gefunden.";
        QTest::newRow("nur Engpässe") << true << "Keine Engpässe in diesem Zeitraum.";
    }
    void keinArtikel()
    {
        QFETCH(bool, nurEngpaesse);
        QFETCH(QString, text);
        katalogSeiten(m_u->server, 0, 1);
        tageFuerAlle(m_u->server);
        setzeFilter(filter().mit({.nurEngpaesse = nurEngpaesse}));
        auto *seite = zeigeSeite();
        // Without articles there are no ids to ask for, so the second request is left out
        // entirely.
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/verfuegbarkeit")), 0);
        QVERIFY(seite->koerper()->zeigtLeer());
        QCOMPARE(finde<QLabel>(QStringLiteral("leer-hinweis"), seite)->text(), text);
    }

    void nurEngpaesseZaehltAlleGelesenen()
    {
        katalogSeiten(m_u->server, 700, 7);
        // Only article 3 runs short.
        m_u->server.route("GET", "/api/v1/verfuegbarkeit", [](const FakeServer::Anfrage &) {
            // Article 1 still has one piece free and drops out of the filtered view; article 3 is
            // at -1 and stays. The other articles read are missing from the answer and do not
            // count as short either.
            return Antwort::json(R"({"artikel":{"1":{"days":{"2026-03-03":{"hard":1,"free":1}}},"3":{"days":{"2026-03-03":{"hard":2,"free":-1}}}}})");
        });
        setzeFilter(filter().mit({.nurEngpaesse = true}));
        auto *seite = zeigeSeite();
        QCOMPARE(modell(seite)->rowCount(), 1);
        // The banner counts the articles read, not the rows left after filtering: 500 of 700,
        // although one row is shown.
        QVERIFY(seite->koerper()->bannerText().startsWith("Gezeigt werden 500 von 700 Artikeln."));
    }

    void fehlerZeigtKeineTeilmatrix()
    {
        katalogSeiten(m_u->server, 3, 1);
        // The articles load and only the availability fails. The label has to show the message
        // from the list, not the short text "kaputt".
        m_u->server.route("GET", "/api/v1/verfuegbarkeit", Antwort::fehler(500, QStringLiteral("kaputt"), {QStringLiteral("Die Datenbank schläft.")}));
        auto *seite = zeigeSeite();
        auto *ansicht = finde<AsyncViewBasis>(QStringLiteral("verfuegbarkeit-ansicht"), seite);
        // Waits for the view itself, because the end of loading in zeigeSeite() does not say which
        // state is on screen. The limit is set to 15 seconds here.
        QVERIFY(warteBis([&] { return ansicht->zeigt() == AsyncViewBasis::Zeigt::fehler; }, 15000));
        QCOMPARE(finde<QLabel>(QStringLiteral("ladefehler"), seite)->text(), "Die Datenbank schläft.");
        QVERIFY(finde(QStringLiteral("erneut-versuchen"), seite));
        // The body must stay hidden although the article names are known, since a matrix without
        // figures could be read as everything being free.
        QVERIFY(!seite->koerper()->isVisible());
    }

    void zellenAusDemModell()
    {
        katalogSeiten(m_u->server, 1, 1);
        // The period covers 1 to 7 February 2025, but only the 1st, 3rd, 4th and 5th are in the
        // answer. An empty object means a day without bookings, while an absent day means that
        // nothing is known about it.
        tageFuerAlle(m_u->server, R"({"2025-02-01":{},"2025-02-03":{"hard":1,"blocked":1,"free":0,"subhire_hard":1,"subhire_free":2},)"
                                  R"("2025-02-04":{"hard":6,"free":-2,"subhire_hard":1,"subhire_free":-3},)"
                                  R"("2025-02-05":{"subhire_hard":2}})");
        setzeFilter(filter().mit({.von = QStringLiteral("2025-02-01"), .tage = 7}));
        auto *seite = zeigeSeite();
        verfuegbarkeit::MatrixModell *m = modell(seite);
        // Seven days plus the article column in front.
        QCOMPARE(m->columnCount(), 8);
        // Column 0 holds the article, so a day sits one to the right of its place in tage(): the
        // 3rd has index 2 and column 3. A date outside the period gives -1 and would land on
        // column 0.
        const auto zelle = [m](const QString &tag) { return m->index(0, int(m->tage().indexOf(tag)) + 1); };
        // Saturday without bookings.
        QCOMPARE(zelle("2025-02-01").data(Qt::ToolTipRole).toString(), "Sa 01.02.2025: frei");
        // An alpha of 128 is half transparent, which sets the free weekend cell apart from the
        // opaque booked ones.
        QCOMPARE(zelle("2025-02-01").data(Qt::BackgroundRole).value<QColor>().alpha(), 128);
        // Monday: firm, no number, the supplier in the tooltip.
        QCOMPARE(zelle("2025-02-03").data(Qt::BackgroundRole).value<QColor>().rgba(), farbe::primaerContainer);
        // Nothing is missing at 0 free, so the cell stays without a number and without the
        // "zelle-fehlt" key.
        QCOMPARE(zelle("2025-02-03").data().toString(), "");
        QCOMPARE(zelle("2025-02-03").data(Qt::ToolTipRole).toString(),
                 "Mo 03.02.2025: 1× fest, 1× gesperrt, 1× fest zugemietet – 0 frei · beim Lieferanten 2 frei");
        QCOMPARE(zelle("2025-02-03").data(verfuegbarkeit::MatrixModell::SchluesselRolle).toString(), "");
        // Tuesday: 2 + 3 missing.
        QCOMPARE(zelle("2025-02-04").data().toString(), "5");
        QCOMPARE(zelle("2025-02-04").data(verfuegbarkeit::MatrixModell::SchluesselRolle).toString(), "zelle-fehlt");
        QCOMPARE(zelle("2025-02-04").data(Qt::BackgroundRole).value<QColor>().rgba(), farbe::fehlerContainer);
        // Wednesday: only hired pieces without supplier figures are not active.
        QCOMPARE(zelle("2025-02-05").data(Qt::ToolTipRole).toString(), "Mi 05.02.2025: frei");
        // Thursday is missing in "days".
        QCOMPARE(zelle("2025-02-06").data().toString(), "·");
        QCOMPARE(zelle("2025-02-06").data(Qt::ToolTipRole).toString(), "Do 06.02.2025: keine Angabe");
        // Assistive technology reads the tooltip's text; the article by name and small line.
        QCOMPARE(zelle("2025-02-06").data(Qt::AccessibleTextRole).toString(), "Do 06.02.2025: keine Angabe");
        QCOMPARE(m->index(0, 0).data(Qt::AccessibleTextRole).toString(), "Kabel 1, Bestand 4");
        // The header: weekday over day and month, the weekend red.
        QCOMPARE(m->headerData(1, Qt::Horizontal, verfuegbarkeit::MatrixModell::WochentagRolle).toString(), "Sa");
        QCOMPARE(m->headerData(1, Qt::Horizontal, verfuegbarkeit::MatrixModell::TagRolle).toString(), "01.02.");
        // Columns 2 and 3 are Sunday the 2nd and Monday the 3rd, so the pair checks the edge of
        // the weekend.
        QVERIFY(m->headerData(2, Qt::Horizontal, verfuegbarkeit::MatrixModell::WochenendeRolle).toBool());
        QVERIFY(!m->headerData(3, Qt::Horizontal, verfuegbarkeit::MatrixModell::WochenendeRolle).toBool());

        // "nur Engpässe" keeps the row: 0 free counts as short.
        setzeFilter(filter().mit({.nurEngpaesse = true}));
        wartenAufDaten();
        // Uses the model pointer fetched before the filter change, so the page has to keep the
        // same model object across a reload.
        QCOMPARE(m->rowCount(), 1);
    }

    void zeitraumUndLegende()
    {
        katalogSeiten(m_u->server, 2, 1);
        tageFuerAlle(m_u->server);
        setzeFilter(filter().mit({.von = QStringLiteral("2025-01-25")}));
        auto *seite = zeigeSeite();
        auto *zeitraum = finde<AuswahlFeld>(QStringLiteral("verfuegbarkeit-zeitraum"), seite);
        QCOMPARE(zeitraum->wert(), "14");
        const int dreissig = zeitraum->box()->findText(QStringLiteral("30 Tage"));
        zeitraum->box()->setCurrentIndex(dreissig);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(),
        // so the signal is sent by hand.
        Q_EMIT zeitraum->box()->activated(dreissig);
        QCOMPARE(filter().tage, 30);
        wartenAufDaten();
        QCOMPARE(modell(seite)->columnCount(), 31);
        // The start day counts: 7 days from 25 to 31 January plus 23 in February make 30, so the
        // last day is the 23rd. With the article column that gives 31 columns.
        QCOMPARE(modell(seite)->tage().constLast(), "2025-02-23");
        QCOMPARE(seite->legendenText(), "25.01.–23.02.2025 · Eine Zelle ist nur belegt, wenn an dem Tag etwas läuft. Eine Zahl "
                                        "steht nur bei Rot: so viele fehlen. Die Belegung im Einzelnen zeigt der Tooltip.");
        // mid(1) drops the ids and leaves the two dates of the latest request.
        QCOMPARE(m_u->letzteNach(QStringLiteral("/api/v1/verfuegbarkeit")).abfrage().split(u'&').mid(1),
                 QStringList({"von=2025-01-25", "bis=2025-02-23"}));

        // Clearing "Ab" starts at today.
        klicke(finde(QStringLiteral("datum-entfernen"), finde(QStringLiteral("verfuegbarkeit-ab"), seite)));
        QCOMPARE(filter().von, "2026-03-02");
        // Clearing the date resets the start alone; the chosen length stays.
        QCOMPARE(filter().tage, 30);
    }

    void hakenSetzenDenFilter()
    {
        katalogSeiten(m_u->server, 2, 1);
        tageFuerAlle(m_u->server);
        auto *seite = zeigeSeite();
        klicke(finde(QStringLiteral("verfuegbarkeit-abziehen"), seite));
        QVERIFY(filter().optionenAbziehen);
        auto *engpaesse = finde<Haken>(QStringLiteral("verfuegbarkeit-engpaesse"), seite);
        // The second box is switched with the space bar, so mouse and keyboard are both covered.
        engpaesse->setFocus();
        QTest::keyClick(engpaesse, Qt::Key_Space);
        QVERIFY(filter().nurEngpaesse);
    }

    void sucheWartet350ms()
    {
        katalogSeiten(m_u->server, 2, 1);
        tageFuerAlle(m_u->server);
        auto *seite = zeigeSeite();
        // Opening the page has already asked the catalogue once; clearing the log lets the counts
        // below start at zero.
        m_u->server.leereLog();
        auto *zeile = finde(QStringLiteral("verfuegbarkeit-suche"), seite)->findChild<QLineEdit *>();
        zeile->setFocus();
        QTest::keyClicks(zeile, QStringLiteral(" dm"));
        // The second burst has to restart the wait. Counted from the first keys, 350 ms would be
        // over 150 ms after the "x", well inside the 349 ms that must stay silent.
        m_u->uhr.vorspulen(200);
        QTest::keyClicks(zeile, QStringLiteral("x "));
        m_u->uhr.vorspulen(349);
        KatalogUmgebung::ruhe();
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material")), 0);
        m_u->uhr.vorspulen(1);
        // The spaces typed at both ends are gone, so they reach neither the filter nor the query.
        QCOMPARE(filter().suche, "dmx");
        wartenAufDaten();
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material")), 1);
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material")).constFirst().abfrage(), "q=dmx&seite=1&anzahl=100");
    }

    void andererServerSetztZurueck()
    {
        // Moves the fields away from their defaults, so that a field left behind by the reset
        // would show up in the comparison.
        setzeFilter({.von = QStringLiteral("2025-01-25"), .tage = 30, .suche = QStringLiteral("dmx"), .optionenAbziehen = true,
                     .nurEngpaesse = true});
        m_u->container.read(sitzungProvider.notifier()).neu();
        // Fields not named here take the struct's defaults; only the start date has to be today of
        // the test clock.
        QCOMPARE(filter(), verfuegbarkeit::BelegungsFilter({.von = QStringLiteral("2026-03-02")}));
    }

    void spaltenBreite_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("tage");
        QTest::addColumn<int>("spalte");
        // An even share of 1400 over 7 days would be far wider, so 96 acts as the upper limit.
        // 1000 over 60 days would give less than 17 each, so 44 acts as the lower one. With 14
        // days the width lies between the two.
        QTest::newRow("eine Woche breit") << 1400 << 7 << 96;
        QTest::newRow("60 Tage schmal") << 1000 << 60 << 44;
        QTest::newRow("dazwischen") << 1000 << 14 << 51;
    }
    void spaltenBreite()
    {
        QFETCH(int, breite);
        QFETCH(int, tage);
        QFETCH(int, spalte);
        QCOMPARE(verfuegbarkeit::Matrix::spaltenBreite(breite, tage), spalte);
    }

    void breiteMatrixRolltSeitwaertsMitKopf()
    {
        katalogSeiten(m_u->server, 30, 1);
        tageFuerAlle(m_u->server);
        setzeFilter(filter().mit({.tage = 60}));
        auto *seite = zeigeSeite({1000, 700});
        verfuegbarkeit::Matrix *matrix = seite->koerper()->matrix();
        QCOMPARE(matrix->tagesBreite(), 44);
        // 240 for the article column plus 60 times 44 for the days gives 2880, far more than the
        // window's 1000, so the matrix has to scroll.
        QCOMPARE(matrix->inhaltsBreite(), 2880);
        QCOMPARE(matrix->columnWidth(0), 240);
        QCOMPARE(matrix->columnWidth(60), 44);
        QVERIFY(matrix->horizontalScrollBar()->maximum() > 0);
        matrix->horizontalScrollBar()->setValue(500);
        // The header must move by the same 500, or the dates would no longer stand above their
        // cells.
        QCOMPARE(matrix->horizontalHeader()->offset(), 500);
        // Rows scroll under the header, which stays.
        matrix->verticalScrollBar()->setValue(200);
        QCOMPARE(matrix->horizontalHeader()->geometry().top(), 0);
        QCOMPARE(matrix->rowHeight(0), 38);
    }

    void eineWocheBreit()
    {
        katalogSeiten(m_u->server, 3, 1);
        tageFuerAlle(m_u->server);
        setzeFilter(filter().mit({.tage = 7}));
        auto *seite = zeigeSeite({1400, 700});
        QCOMPARE(seite->koerper()->matrix()->columnWidth(3), 96);
        // 240 plus 7 times 96 is 912, which fits into 1400 and leaves nothing to scroll.
        QCOMPARE(seite->koerper()->matrix()->horizontalScrollBar()->maximum(), 0);
    }

    void artikelOeffnen()
    {
        katalogSeiten(m_u->server, 3, 1);
        tageFuerAlle(m_u->server);
        auto *seite = zeigeSeite();
        verfuegbarkeit::Matrix *matrix = seite->koerper()->matrix();
        const QRect zelle = matrix->visualRect(matrix->model()->index(1, 0));
        // visualRect() is given in viewport coordinates, so the click goes to the viewport and not
        // to the matrix itself.
        QTest::mouseClick(matrix->viewport(), Qt::LeftButton, {}, zelle.center());
        // Reads the target anew at each call, so the same lambda serves the mouse and the keyboard
        // part.
        const auto ziel = [&] { return m_u->container.read(navigationProvider).aktuell; };
        QVERIFY(std::holds_alternative<ArtikelZiel>(ziel()));
        QCOMPARE(std::get<ArtikelZiel>(ziel()).id, 2);

        // The keyboard: into the matrix, down to the third article, Return.
        matrix->setFocus(Qt::TabFocusReason);
        // Starts in row 1 at a day column: Down leads to row 2, Home back to the article column,
        // and Return opens id 3, because ids start at 1 and rows at 0.
        matrix->setCurrentIndex(matrix->model()->index(1, 3));
        QTest::keyClick(matrix, Qt::Key_Down);
        QTest::keyClick(matrix, Qt::Key_Home);
        QCOMPARE(matrix->currentIndex().column(), 0);
        QTest::keyClick(matrix, Qt::Key_Return);
        QCOMPARE(std::get<ArtikelZiel>(ziel()).id, 3);
    }

    void bildMitRotUndBlau()
    {
        QByteArray tage = "{";
        for (int tag = 1; tag <= 14; ++tag) {
            const QByteArray iso = QStringLiteral("2026-03-%1").arg(tag, 2, 10, QLatin1Char('0')).toUtf8();
            // The order of the conditions decides: the 5th and 10th run short, the 3rd, 6th, 9th
            // and 12th are soft, the remaining odd days are firm, and the 2nd, 4th, 8th and 14th
            // stay empty. The default period ends on the 15th, which gets no entry.
            tage += (tag > 1 ? "," : "") + ("\"" + iso + "\":") +
                    (tag % 5 == 0 ? "{\"hard\":5,\"free\":-2}" : tag % 3 == 0 ? "{\"soft\":2,\"free\":1}" : tag % 2 ? "{\"hard\":1,\"free\":2}" : "{}");
        }
        katalogSeiten(m_u->server, 640, 7);
        tageFuerAlle(m_u->server, tage + "}");
        auto *seite = zeigeSeite({1280, 720});
        QVERIFY(seite->koerper()->bannerText().startsWith("Gezeigt werden 500 von 640"));
        speichereBild(m_u->fenster.get(), QStringLiteral("verfuegbarkeit"));
    }
};

QUORVEL_TEST(VerfuegbarkeitTest)

#include "test_verfuegbarkeit.moc"
