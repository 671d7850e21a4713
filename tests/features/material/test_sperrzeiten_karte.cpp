/*
 * Checks the card with an article's blocked periods: how rows are worded, what the stock right
 * allows, how the two dates influence each other, and how blocking and removing go to the server.
 * Each test opens article 7 with a prepared answer, goes to the card's tab and works on the
 * widgets there. The request log is emptied just before the action under test, because signing in
 * and opening the article cause requests of their own. Writes end with a wait for a visible effect
 * before anything is counted.
 */
#include "artikeltest.h"

#include "core/ui/datumfeld.h"
#include "core/ui/feld.h"
#include "features/material/presentation/sperrzeiten_karte.h"
#include "support/testmain.h"

#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Three rows with less and less in them: complete, without quantity and reason, and with nothing
// but an id. zeilen() reads from them what the card puts in for missing values.
const QByteArray mitSperre = artikelVoll({}, R"(,"sperrzeiten":[{"id":71,"quantity":2,"start_date":"2025-03-10","end_date":"2025-03-12","reason":"Reparatur"},{"id":72,"start_date":"2025-04-01","end_date":"2025-04-01"},{"id":73}])");

} // namespace

// The environment is built anew for each test and data row, so that routes, log and form contents
// do not carry over from one to the next.
class SperrzeitenKarteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ArtikelUmgebung> m_u;

    // Opens the article and then selects the tab, as the card is reached through it. The cast
    // gives null if the tab shows something else, which zeilen() checks.
    SperrzeitenKarte *zeigeKarte(const QByteArray &voll = mitSperre)
    {
        m_u->zeigeArtikel(voll);
        return qobject_cast<SperrzeitenKarte *>(m_u->waehleReiter(QStringLiteral("sperrzeiten")));
    }

private Q_SLOTS:
    // Signing in comes before any article is shown; the tests rely on that and call only
    // zeigeKarte().
    void init()
    {
        m_u = std::make_unique<ArtikelUmgebung>();
        QVERIFY(m_u->meldeAn(artikelNutzer));
    }
    void cleanup() { m_u.reset(); }

    // A period within one month names month and year once, "10.–12.03.2025", and a single day
    // stands alone. A missing quantity shows as "1×", missing dates show as "–", and a missing
    // reason adds no text.
    void zeilen()
    {
        auto *karte = zeigeKarte();
        QVERIFY(karte);
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("sperre-71"), karte)), QStringList({"10.–12.03.2025", "2×", "Reparatur"}));
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("sperre-72"), karte)), QStringList({"01.04.2025", "1×"}));
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("sperre-73"), karte)), QStringList({"–", "1×"}));
        QVERIFY(sichtbareTexte(karte).contains("Wartung, Reparatur, Untervermietung"));
    }

    // The article may be edited here, but "bestand" is 0: the form depends on the stock right, and
    // the right to edit does not replace it.
    void leerOhneRechtOhneFormular()
    {
        auto *karte = zeigeKarte(artikelVoll({}, {}, R"({"bearbeiten":1,"bestand":0})"));
        QVERIFY(sichtbareTexte(karte).contains("Keine Sperrzeiten eingetragen."));
        QVERIFY(!finde(QStringLiteral("sperren"), karte));
    }

    // The same right governs removing: the row stays readable, its button is missing.
    void ohneRechtNurZeilen()
    {
        auto *karte = zeigeKarte(artikelVoll({}, R"(,"sperrzeiten":[{"id":71}])", R"({"bestand":0})"));
        QVERIFY(finde(QStringLiteral("sperre-71"), karte));
        QVERIFY(!finde(QStringLiteral("sperre-entfernen-71"), karte));
    }

    // An invalid QDate stands for an end that was not chosen. With the end on the 11th, a start on
    // the 12th moves the end to the 12th, while a start on the 9th leaves it alone.
    void vonSchiebtBis_data()
    {
        QTest::addColumn<QDate>("bis");
        QTest::addColumn<QDate>("von");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("bis leer") << QDate() << QDate(2026, 3, 10) << "2026-03-10";
        QTest::newRow("bis davor") << QDate(2026, 3, 11) << QDate(2026, 3, 12) << "2026-03-12";
        QTest::newRow("bis danach") << QDate(2026, 3, 11) << QDate(2026, 3, 9) << "2026-03-11";
    }
    void vonSchiebtBis()
    {
        QFETCH(QDate, bis);
        QFETCH(QDate, von);
        QFETCH(QString, erwartet);
        auto *karte = zeigeKarte();
        if (bis.isValid())
            waehleTag(finde(QStringLiteral("sperre-bis"), karte), bis);
        waehleTag(finde(QStringLiteral("sperre-von"), karte), von);
        // The card's value and the field's value are checked separately, since a shifted end has
        // to arrive in both.
        QCOMPARE(karte->bis().value_or(QString()), erwartet);
        QCOMPARE(finde<DatumFeld>(QStringLiteral("sperre-bis"), karte)->wert().value_or(QString()), erwartet);
    }

    void sperrenSchicktWieGewaehlt_data()
    {
        QTest::addColumn<bool>("mitDaten");
        QTest::addColumn<QString>("menge");
        QTest::addColumn<QByteArray>("body");
        // The spaces around the quantity are dropped, so " 3 " is sent as "3". In the next row "x"
        // is no number and goes out as "1", and dates not chosen go out as empty texts.
        QTest::newRow("bis vor von, wie gewählt") << true << " 3 "
                                                  << QByteArray(R"({"start_date":"2026-03-10","end_date":"2026-03-01","quantity":"3","reason":"Defekt am Netzteil"})");
        QTest::newRow("ohne Daten, Menge x") << false << "x"
                                             << QByteArray(R"({"start_date":"","end_date":"","quantity":"1","reason":"Defekt am Netzteil"})");
    }
    void sperrenSchicktWieGewaehlt()
    {
        QFETCH(bool, mitDaten);
        QFETCH(QString, menge);
        QFETCH(QByteArray, body);
        m_u->server.route("POST", "/api/v1/material/7/sperre",
                          Antwort::json(artikelVoll({}, R"(,"meldung":"Gesperrt.","sperrzeiten":[{"id":74}])")));
        auto *karte = zeigeKarte();
        if (mitDaten) {
            // The start has to be chosen first. Chosen after the end, it would move the 1st of
            // March to the 10th, and the reversed period could not be sent.
            waehleTag(finde(QStringLiteral("sperre-von"), karte), QDate(2026, 3, 10));
            waehleTag(finde(QStringLiteral("sperre-bis"), karte), QDate(2026, 3, 1));
        }
        tippeIn(karte, QStringLiteral("sperre-menge"), menge);
        tippeIn(karte, QStringLiteral("sperre-grund"), QStringLiteral("  Defekt am Netzteil "));
        // Changes what the article's route gives from now on, so that reading it again after the
        // write also shows period 74. It comes after zeigeKarte(), which sets its own answer.
        m_u->dient(artikelVoll({}, R"(,"sperrzeiten":[{"id":74}])"));
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("sperren"), karte));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("sperre-74"), karte) != nullptr; }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/sperre")).constFirst().body, body);
        QCOMPARE(meldung(), "Gesperrt.");
        // The form starts afresh after a blocking.
        QVERIFY(!karte->von());
        QVERIFY(!karte->bis());
        QCOMPARE(finde<Feld>(QStringLiteral("sperre-menge"), karte)->text(), "1");
        QCOMPARE(finde<Feld>(QStringLiteral("sperre-grund"), karte)->text(), "");
    }

    // A refusal must cost the user nothing: date and quantity stay, and the button can be pressed
    // again.
    void abgelehntBehaeltDieEingaben()
    {
        m_u->server.route("POST", "/api/v1/material/7/sperre",
                          Antwort::fehler(422, QStringLiteral("validation"), {"Die Menge ist größer als der Bestand."}));
        auto *karte = zeigeKarte();
        waehleTag(finde(QStringLiteral("sperre-von"), karte), QDate(2026, 3, 10));
        tippeIn(karte, QStringLiteral("sperre-menge"), QStringLiteral("99"));
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("sperren"), karte));
        QVERIFY(warteBis([] { return !meldung().isEmpty(); }));
        QCOMPARE(meldung(), "Die Menge ist größer als der Bestand.");
        QCOMPARE(karte->von().value_or(QString()), "2026-03-10");
        QCOMPARE(finde<Feld>(QStringLiteral("sperre-menge"), karte)->text(), "99");
        QVERIFY(!karte->laeuft());
        QVERIFY(finde(QStringLiteral("sperren"), karte)->isEnabled());
        // Gives a reload that should not happen the time to show up; counting at once would prove
        // nothing.
        KatalogUmgebung::ruhe();
        // A failed write reloads nothing.
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material/7/voll")), 0);
    }

    // Goes through the question twice. The refusal must leave the log empty, and only then is the
    // same row removed for real.
    void entfernenFragtZuerst()
    {
        m_u->server.route("POST", "/api/v1/material/7/sperre/71/weg", Antwort::json(artikelVoll()));
        auto *karte = zeigeKarte();
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("sperre-entfernen-71"), karte));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), frage)->text(), "Sperrzeit 10.–12.03.2025 entfernen?");
        ArtikelUmgebung::beantworte(false);
        KatalogUmgebung::ruhe();
        QCOMPARE(m_u->server.anfragen().size(), 0);
        klicke(finde(QStringLiteral("sperre-entfernen-71"), karte));
        ArtikelUmgebung::beantworte(true);
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/sperre/71/weg")) == 1; }));
        // The row's id is in the path, so the request has no body.
        QVERIFY(m_u->letzteNach(QStringLiteral("/api/v1/material/7/sperre/71/weg")).body.isEmpty());
    }

    void eineAenderungZurZeit()
    {
        // The delay keeps the write under way long enough to see the buttons disabled; with an
        // immediate answer that state could be missed.
        m_u->server.route("POST", "/api/v1/material/7/sperre", Antwort::json(artikelVoll()).verzoegert(400));
        auto *karte = zeigeKarte();
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("sperren"), karte));
        QVERIFY(warteBis([&] { return karte->laeuft(); }));
        QVERIFY(!finde(QStringLiteral("sperren"), karte)->isEnabled());
        // The lock covers the whole card: while a blocking is being sent, an existing row cannot
        // be removed either.
        QVERIFY(!finde(QStringLiteral("sperre-entfernen-71"), karte)->isEnabled());
        QVERIFY(warteBis([&] { return !karte->laeuft(); }));
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material/7/sperre")), 1);
        QVERIFY(finde(QStringLiteral("sperren"), karte)->isEnabled());
    }
};

QUORVEL_TEST(SperrzeitenKarteTest)
#include "test_sperrzeiten_karte.moc"
