/*
 * Drives the parts card and the accessories card of one article against a fake server and checks
 * both what they show and what they send. A card test builds the article as JSON, registers the
 * POST answers it needs, opens the article on one tab and then works on the returned card through
 * widget keys such as teil-62, which carry the id from the JSON. Requests leave asynchronously, so
 * a click is followed by a wait on the server's log before the body is compared. m_u holds server,
 * container and window and is rebuilt for each run.
 */
#include "artikeltest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "features/material/presentation/bestandteile_karte.h"
#include "features/material/presentation/zubehoer_karte.h"
#include "navigation/navigationcontroller.h"
#include "support/testmain.h"
#include "support/zugang.h"

#include <QComboBox>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// One entry for each case the card tells apart: 61 has only free text, 62 is linked and fixed, 63
// is linked without is_fixed, 64 has child_item_id 0 and so counts as free text. set_auswahl fills
// the article list of the add form. The fragment has no outer braces, so callers splice it in
// behind a comma.
const QByteArray teile = R"("set_teile":[{"id":61,"quantity":2,"free_text":"Akkus BA 70"},{"id":62,"quantity":1,"child_item_id":2030,"name":"Antennensplitter","sku":"T-2030","is_fixed":1},{"id":63,"child_item_id":2031,"name":"Kabel"},{"id":64,"child_item_id":0,"free_text":"Koffer"}],"set_auswahl":[{"id":2030,"name":"Antennensplitter","sku":"T-2030"},{"id":2032,"name":"Netzteil"}])";

QByteArray kit(bool zusammengebaut, const QByteArray &rechte = R"({"bearbeiten":1})")
{
    // is_assembled is left out rather than sent as 0 for the false case, so the card also has to
    // cope with the missing key.
    return artikelVoll(zusammengebaut ? R"("kind":"kit","is_assembled":1)" : R"("kind":"kit")", ',' + teile, rechte);
}

void waehle(QWidget *karte, const QString &schluessel, const QString &text)
{
    auto *feld = finde<AuswahlFeld>(schluessel, karte);
    const int index = feld->box()->findText(text);
    // findText gives -1 for an unknown entry; setCurrentIndex(-1) would silently clear the choice,
    // so the helper stops here and prints the text it looked for.
    QVERIFY2(index >= 0, qPrintable(text));
    feld->box()->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt reserves for a choice made by the
    // user, so the signal is raised by hand.
    feld->box()->activated(index);
}

} // namespace

class BestandteileKarteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ArtikelUmgebung> m_u;

    // The article is served before the tab is chosen, because the card is built from it. A route
    // for a POST only has to exist before the click that sends it.
    QWidget *zeigeKarte(const QByteArray &voll, const QString &reiter = QStringLiteral("inhalt"))
    {
        m_u->zeigeArtikel(voll);
        return m_u->waehleReiter(reiter);
    }

private Q_SLOTS:
    // Qt Test runs this before every data row too, and skips the test function if the login check
    // fails.
    void init()
    {
        m_u = std::make_unique<ArtikelUmgebung>();
        QVERIFY(m_u->meldeAn(artikelNutzer));
    }
    void cleanup() { m_u.reset(); }

    void wirkung_data()
    {
        QTest::addColumn<QByteArray>("teil");
        QTest::addColumn<bool>("zusammengebaut");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("umstellbar");
        // A missing child_item_id and the value 0 must give the same result: content only, an
        // empty art and no switch.
        QTest::newRow("Inhalt") << QByteArray(R"({"id":1,"free_text":"USV"})") << true << "nur Inhalt" << "" << false;
        QTest::newRow("Artikel 0 ist Inhalt") << QByteArray(R"({"id":1,"child_item_id":0})") << true << "nur Inhalt" << "" << false;
        // is_fixed is 1 here as in the next row; only the assembled flag differs, and it alone
        // turns «bucht mit» into «fest verbaut» and makes the part switchable.
        QTest::newRow("bucht mit") << QByteArray(R"({"id":1,"child_item_id":5,"is_fixed":1})") << false << "bucht mit" << "ok" << false;
        QTest::newRow("fest verbaut") << QByteArray(R"({"id":1,"child_item_id":5,"is_fixed":1})") << true << "fest verbaut" << "err" << true;
        QTest::newRow("bleibt verfügbar") << QByteArray(R"({"id":1,"child_item_id":5})") << true << "bleibt verfügbar" << "ok" << true;
    }
    void wirkung()
    {
        QFETCH(QByteArray, teil);
        QFETCH(bool, zusammengebaut);
        QFETCH(QString, text);
        QFETCH(QString, art);
        QFETCH(bool, umstellbar);
        // Runs the rule without a widget. Parsing from JSON keeps the defaults for absent keys
        // under test: a linked part with no is_fixed comes out as «bleibt verfügbar» in an
        // assembled kit.
        const TeilWirkung w = teilWirkung(SetTeil::fromJson(JsonWert::ausJson(teil)), zusammengebaut);
        QCOMPARE(w.text, text);
        QCOMPARE(w.art, art);
        QCOMPARE(w.umstellbar, umstellbar);
    }

    void zeilenEinerKombination()
    {
        QWidget *karte = zeigeKarte(kit(true));
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("teil-61"), karte)), QStringList({"Akkus BA 70", "nur Inhalt", "2"}));
        // The article number is a label of its own with the separator in front, so it is a
        // separate list entry; part 61 has no number and thus one entry less.
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("teil-62"), karte)), QStringList({"Antennensplitter", " · T-2030", "fest verbaut", "1"}));
        QVERIFY(sichtbareTexte(karte).contains("Was fest eingebaut ist"));
        // contains on a string list compares whole entries. Joining the labels first allows a
        // search for part of a longer text.
        QVERIFY(sichtbareTexte(karte).join(u'|').contains(QStringLiteral("<b>Fest verbaut</b> heisst")));
        // The tooltip names the state after the click: 62 is fixed and offers release, 63 is not
        // and offers fixing.
        QCOMPARE(finde(QStringLiteral("fest-62"), karte)->toolTip(), "Umstellen: bleibt einzeln vermietbar");
        QCOMPARE(finde(QStringLiteral("fest-63"), karte)->toolTip(), "Umstellen: fest verbaut, einzeln nicht mehr vermietbar");
        QVERIFY(!finde(QStringLiteral("fest-61"), karte));
        QVERIFY(!finde(QStringLiteral("fest-64"), karte));
        klicke(finde(QStringLiteral("artikel-verweis-2030"), karte));
        QCOMPARE(zielText(m_u->container.read(navigationProvider).aktuell), "ArtikelZiel(2030)");
    }

    void umstellenOhneFrage_data()
    {
        QTest::addColumn<QString>("teil");
        QTest::addColumn<QByteArray>("body");
        // The body holds the wanted state, not the current one: 62 has is_fixed 1 and sends 0, 63
        // has none and sends 1.
        QTest::newRow("fest lösen") << "62" << QByteArray(R"({"fest":"0"})");
        QTest::newRow("fest einbauen") << "63" << QByteArray(R"({"fest":"1"})");
    }
    void umstellenOhneFrage()
    {
        QFETCH(QString, teil);
        QFETCH(QByteArray, body);
        const QString pfad = QStringLiteral("/api/v1/material/7/set-teil/") + teil + QStringLiteral("/fest");
        m_u->server.route("POST", pfad, Antwort::json(kit(true)));
        QWidget *karte = zeigeKarte(kit(true));
        klicke(finde(QStringLiteral("fest-") + teil, karte));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(pfad) == 1; }));
        QCOMPARE(m_u->anfragenNach(pfad).constFirst().body, body);
    }

    void nichtZusammengebautOhneUmschalter()
    {
        QWidget *karte = zeigeKarte(kit(false));
        // 62 still has is_fixed 1 in the data, but in a kit that is not assembled the flag has no
        // effect: the row says «bucht mit» and no switch is built.
        QCOMPARE(karte->findChildren<Wirkung *>().size(), 0);
        QVERIFY(sichtbareTexte(finde(QStringLiteral("teil-62"), karte)).contains("bucht mit"));
        KatalogUmgebung::ruhe(100);
        speichereBild(m_u->fenster.get(), QStringLiteral("artikel-bestandteile"));
        QVERIFY(sichtbareTexte(karte).contains("Bestandteile der Kombination"));
        QVERIFY(!sichtbareTexte(karte).join(u'|').contains(QStringLiteral("«Kombination»")));
    }

    void leer()
    {
        QWidget *karte = zeigeKarte(artikelVoll());
        QVERIFY(sichtbareTexte(karte).contains("Noch keine Bestandteile zugeordnet."));
    }

    void ohneRechtNurZeilen()
    {
        // The right is part of the article's JSON; the logged-in user is the same as in the other
        // tests. Rows and their effect stay readable while the switch, remove and add controls are
        // left out, not just disabled.
        QWidget *karte = zeigeKarte(kit(true, R"({"bearbeiten":0})"));
        QCOMPARE(karte->findChildren<Wirkung *>().size(), 0);
        QVERIFY(!finde(QStringLiteral("teil-entfernen-61"), karte));
        QVERIFY(!finde(QStringLiteral("teil-hinzufuegen"), karte));
        QVERIFY(sichtbareTexte(finde(QStringLiteral("teil-62"), karte)).contains("fest verbaut"));
    }

    void mengenartikelNurInhalt()
    {
        m_u->server.route("POST", "/api/v1/material/7/set-teil", Antwort::json(artikelVoll()));
        QWidget *karte = zeigeKarte(artikelVoll({}, ',' + teile));
        QVERIFY(!finde(QStringLiteral("teil-artikel"), karte));
        QVERIFY(sichtbareTexte(karte).contains("Inhaltsangabe"));
        QVERIFY(sichtbareTexte(karte).join(u'|').contains(QStringLiteral("müsste die Art auf «Kombination» stehen.")));
        // The blanks around both inputs must be gone from the body, which is why it is compared as
        // a whole: «USV» and «3». child_item_id is still sent, as an empty string.
        tippeIn(karte, QStringLiteral("teil-inhalt"), QStringLiteral(" USV "));
        tippeIn(karte, QStringLiteral("teil-menge"), QStringLiteral(" 3 "));
        klicke(finde(QStringLiteral("teil-hinzufuegen"), karte));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/set-teil")) == 1; }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/set-teil")).constFirst().body,
                 R"({"child_item_id":"","free_text":"USV","quantity":"3"})");
        // Going back to 1 marks the end of the change; the text field is expected to be cleared by
        // then, so it needs no wait of its own.
        QVERIFY(warteBis([&] { return finde<Feld>(QStringLiteral("teil-menge"), karte)->text() == u"1"; }));
        QCOMPARE(finde<Feld>(QStringLiteral("teil-inhalt"), karte)->text(), "");
    }

    void kombinationMitArtikel()
    {
        // The delay holds the answer back long enough to see the card while the change is running.
        m_u->server.route("POST", "/api/v1/material/7/set-teil", Antwort::json(kit(true)).verzoegert(300));
        QWidget *karte = zeigeKarte(kit(true));
        QVERIFY(sichtbareTexte(karte).contains("oder Inhaltsangabe"));
        auto *liste = finde<AuswahlFeld>(QStringLiteral("teil-artikel"), karte);
        QCOMPARE(liste->box()->itemText(0), "– keiner –");
        QCOMPARE(liste->box()->itemText(1), "Antennensplitter (T-2030)");
        QCOMPARE(liste->box()->itemText(2), "Netzteil");
        waehle(karte, QStringLiteral("teil-artikel"), QStringLiteral("Netzteil"));
        // A quantity that is not a number is replaced by 1 in the body.
        tippeIn(karte, QStringLiteral("teil-menge"), QStringLiteral("abc"));
        klicke(finde(QStringLiteral("teil-hinzufuegen"), karte));
        auto *bestandteile = qobject_cast<ArtikelKarte *>(karte);
        QVERIFY(warteBis([&] { return bestandteile->laeuft(); }));
        // While it runs, nothing else starts a change.
        QVERIFY(!finde(QStringLiteral("teil-hinzufuegen"), karte)->isEnabled());
        QVERIFY(!finde(QStringLiteral("teil-entfernen-61"), karte)->isEnabled());
        QVERIFY(!finde(QStringLiteral("fest-62"), karte)->isEnabled());
        QVERIFY(warteBis([&] { return !bestandteile->laeuft(); }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/set-teil")).constFirst().body,
                 R"({"child_item_id":"2032","free_text":"","quantity":"1"})");
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("teil-artikel"), karte)->wert(), "");
        // The reload that follows may have just built the rows anew; they show from the event loop.
        QVERIFY(warteBis([&] {
            QWidget *fest = finde(QStringLiteral("fest-62"), karte);
            return fest && fest->isEnabled();
        }));
    }

    void entfernenFragt_data()
    {
        QTest::addColumn<QByteArray>("voll");
        QTest::addColumn<QString>("teil");
        QTest::addColumn<QString>("frage");
        // The name in the question comes from the linked article for 62 and from the free text for
        // 61; the ending follows the kind of article.
        QTest::newRow("Kombination") << kit(true) << "62" << "«Antennensplitter» aus der Kombination entfernen?";
        QTest::newRow("Inhalt") << artikelVoll({}, ',' + teile) << "61" << "«Akkus BA 70» aus dem Inhalt entfernen?";
    }
    void entfernenFragt()
    {
        QFETCH(QByteArray, voll);
        QFETCH(QString, teil);
        QFETCH(QString, frage);
        const QString pfad = QStringLiteral("/api/v1/material/7/set-teil/") + teil + QStringLiteral("/weg");
        m_u->server.route("POST", pfad, Antwort::json(voll));
        QWidget *karte = zeigeKarte(voll);
        klicke(finde(QStringLiteral("teil-entfernen-") + teil, karte));
        // The dialog is already open when klicke returns, so its text can be checked first and the
        // question confirmed after.
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), dialog)->text(), frage);
        ArtikelUmgebung::beantworte(true);
        QVERIFY(warteBis([&] { return m_u->anfragenAn(pfad) == 1; }));
    }

    void zubehoer()
    {
        const QByteArray voll = artikelVoll(
            R"("kind":"kit")",
            R"(,"zubehoer":[{"id":81,"artikel":2040,"name":"Speicherkarte","menge":2,"sku":"T-2040","bestand":12},{"id":82,"artikel":2041,"name":"Kabel"}],"zubehoer_auswahl":[{"id":2042,"name":"Stativ","sku":"T-2042"}])");
        m_u->server.route("POST", "/api/v1/material/7/zubehoer", Antwort::json(voll));
        QWidget *karte = zeigeKarte(voll, QStringLiteral("zubehoer"));
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("zubehoer-81"), karte)), QStringList({"Speicherkarte", " · T-2040", "2", "12"}));
        // menge, sku and bestand are missing here: the quantity falls back to 1, the stock to a
        // dash, and no label is made for the number.
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("zubehoer-82"), karte)), QStringList({"Kabel", "1", "–"}));
        QVERIFY(!finde(QStringLiteral("zubehoer-hinzufuegen"), karte)->isEnabled());
        KatalogUmgebung::ruhe(100);
        speichereBild(m_u->fenster.get(), QStringLiteral("artikel-zubehoer"));
        QCOMPARE(stummeStopps(m_u->seite).join(u';'), QString());
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("zubehoer-artikel"), karte)->box()->itemText(0), "– wählen –");
        waehle(karte, QStringLiteral("zubehoer-artikel"), QStringLiteral("Stativ (T-2042)"));
        QVERIFY(finde(QStringLiteral("zubehoer-hinzufuegen"), karte)->isEnabled());
        tippeIn(karte, QStringLiteral("zubehoer-menge"), QStringLiteral("2"));
        klicke(finde(QStringLiteral("zubehoer-hinzufuegen"), karte));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/zubehoer")) == 1; }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/zubehoer")).constFirst().body,
                 R"({"accessory_item_id":"2042","quantity":"2"})");
        QVERIFY(warteBis([&] { return !qobject_cast<ArtikelKarte *>(karte)->laeuft(); }));
        QVERIFY(!finde(QStringLiteral("zubehoer-hinzufuegen"), karte)->isEnabled());
        QCOMPARE(finde<Feld>(QStringLiteral("zubehoer-menge"), karte)->text(), "1");
    }

    void zubehoerLeerUndEntfernen()
    {
        m_u->server.route("POST", "/api/v1/material/7/zubehoer/81/weg", Antwort::json(artikelVoll(R"("kind":"kit")")));
        QWidget *karte = zeigeKarte(artikelVoll(R"("kind":"kit")", R"(,"zubehoer":[{"id":81,"artikel":2040,"name":"Speicherkarte"}])"),
                                    QStringLiteral("zubehoer"));
        klicke(finde(QStringLiteral("zubehoer-entfernen-81"), karte));
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), dialog)->text(), "«Speicherkarte» nicht mehr als Zubehör vorschlagen?");
        // What the server delivers for the article has to lose the accessory before the yes, or a
        // reload after the change could bring the row back.
        m_u->dient(artikelVoll(R"("kind":"kit")"));
        ArtikelUmgebung::beantworte(true);
        QVERIFY(warteBis([&] { return sichtbareTexte(karte).contains("Kein Zubehör hinterlegt."); }));
    }
};

QUORVEL_TEST(BestandteileKarteTest)
#include "test_bestandteile_karte.moc"
