/*
 * Checks the card that sets how one article is released to the network: what it shows for a given
 * block of JSON, which inputs it offers, and what saving sends and does with the answer. Most
 * cases start from `block` and append fields with mit(), then build the card directly from the
 * parsed data through zeige(). The save tests set the POST route, type into the inputs, click save
 * and then look at the request, the message and the change counter. Two of them also hold a
 * subscription to the list of releases, to see that a successful save loads it again.
 */
#include "netztest.h"

#include "core/json/jsonwert.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "features/netz/presentation/netz_artikel_karte.h"
#include "features/netz/presentation/netz_freigaben_providers.h"
#include "support/logmitschnitt.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The base case: joined, with the right to edit, and no choice of its own, so the category's
// "partner" applies. Week 13 has no `stufe` on purpose, and one sentence contains tags.
const QByteArray block =
    R"({"id":12,"name":"K2","freigabe":"","kategorie":"","kategorie_wahl":"partner","wirksam":"partner","herkunft":"kategorie",)"
    R"("preis":"","reserve":1,"bestand":12,"beigetreten":true,"darf_manage":true,"heute":{"stufe":"gelb","frei":4},)"
    R"("wochen":[{"kw":"12","von":"2026-03-17","bis":"2026-03-23","stufe":"gruen","frei":6},{"kw":"13","von":"2026-03-24","bis":"2026-03-30","frei":0}],)"
    R"("partner":{"gesamt":2,"saetze":["Meier sieht die Ampel.","Nord sieht <i>alles</i>."]},"uebertragung":{"art":"ok","text":"übertragen"}})";

NetzArtikel netzVon(const QByteArray &json)
{
    return NetzArtikel::fromJson(JsonWert::ausJson(json));
}

// The block with `felder` (",\"key\":…" pieces) in place of the last brace's neighbours.
QByteArray mit(const QByteArray &felder)
{
    return block.chopped(1) + felder + '}';
}

} // namespace

class NetzArtikelKarteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetzUmgebung> m_u;
    // Counts the calls of the card's change callback. Qt Test runs all test functions on one
    // object, so init() has to set it back to zero.
    int m_geaendert = 0;

    NetzArtikelKarte *zeige(const QByteArray &json)
    {
        auto *karte = new NetzArtikelKarte(netzVon(json), [this] { ++m_geaendert; }, nullptr, m_u->container);
        m_u->zeige(karte, {900, 860});
        NetzUmgebung::ruhe(20);
        return karte;
    }

    // Expects the field to exist, as the result of the search is used without a check. Tests for a
    // missing input call finde() themselves.
    static QLineEdit *zeile(QWidget *karte, const char *schluessel)
    {
        return finde<Feld>(QString::fromLatin1(schluessel), karte)->einzeilig();
    }

    static void tippe(QWidget *karte, const char *schluessel, const QString &text)
    {
        QLineEdit *z = zeile(karte, schluessel);
        z->setFocus();
        // With everything selected, the typed text replaces the old content instead of being added
        // to it.
        z->selectAll();
        // The namespace has to be named: inside the class a plain tippe would find this member,
        // which takes other arguments.
        test::tippe(z, text);
    }

    // The first entry stands for "follow the category" and has the empty string as its value; its
    // wording depends on what the category has chosen.
    static QString erste(QWidget *karte)
    {
        return finde<AuswahlFeld>(QStringLiteral("netz-artikel-freigabe"), karte)->box()->itemText(0);
    }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<NetzUmgebung>();
        QVERIFY(m_u->meldeAn());
        m_geaendert = 0;
        m_u->server.route("GET", "/api/v1/netz/freigaben", Antwort::json(freigabenJson({})));
        // Clearing the log after signing in makes the request counts in the tests start with what
        // the card and its providers send.
        m_u->server.leereLog();
    }
    void cleanup() { m_u.reset(); }

    void inhalt()
    {
        auto *karte = zeige(block);
        // The category has no name in `block`, so only its choice stands in brackets.
        // kategorieMitName() shows the form with a name.
        QCOMPARE(erste(karte), "Wie die Kategorie (Nur für Partner)");
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("netz-artikel-freigabe"), karte)->wert(), "");
        QCOMPARE(zeile(karte, "netz-artikel-preis")->placeholderText(), "kein Preis");
        QCOMPARE(zeile(karte, "netz-artikel-reserve")->text(), "1");
        auto *heute = finde<StatusMarke>(QStringLiteral("netz-artikel-heute"), karte);
        QCOMPARE(heute->text(), "heute: 4 frei");
        // Level "gelb" maps to the warning look and, in the weeks below, "gruen" to the good one.
        QCOMPARE(heute->art(), MarkenArt::warn);
        QCOMPARE(finde<QLabel>(QStringLiteral("netz-artikel-stand"), karte)->text(),
                 "Nur für Partner (von der Kategorie), Bestand für das Netz: 12 Stück, Reserve 1");
        const QList<StatusMarke *> wochen = finde(QStringLiteral("netz-artikel-wochen"), karte)->findChildren<StatusMarke *>();
        QCOMPARE(wochen.size(), 2);
        QCOMPARE(wochen.at(0)->text(), "KW 12 · 6");
        // Both days lie in March 2026, so the first is shortened to its day number.
        QCOMPARE(wochen.at(0)->toolTip(), "17.–23.03.2026");
        QCOMPARE(wochen.at(0)->art(), MarkenArt::ok);
        // Week 13 comes without a level and with 0 free; a missing level is shown like the worst
        // one.
        QCOMPARE(wochen.at(1)->art(), MarkenArt::fehler);
        const QStringList texte = netzTexte(karte);
        // The tags must arrive as plain characters, neither removed nor escaped, since the
        // sentence comes from the server.
        QVERIFY(texte.contains("Nord sieht <i>alles</i>."));
        QVERIFY(texte.contains("übertragen"));
        QVERIFY(finde(QStringLiteral("netz-artikel-speichern"), karte));
        QVERIFY(!finde(QStringLiteral("netz-artikel-vorfuehrung"), karte));
        speichereBild(m_u->fenster.get(), QStringLiteral("netz-artikel"));
    }

    void kategorieMitName()
    {
        auto *karte = zeige(mit(R"(,"kategorie":"Line-Array","wahlen":{"aus":"Aus","partner":"Partner"})"));
        QCOMPARE(erste(karte), "Wie die Kategorie («Line-Array»: Partner)");
        // `wahlen` from the server replaces the built-in labels and sets the choices: "aus" and
        // "partner" plus the entry for following the category make 3.
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("netz-artikel-freigabe"), karte)->box()->count(), 3);
    }

    void grundOhneEingaben()
    {
        // A `grund` rules out releasing the article, so all inputs go, even though the right to
        // edit is there. The card on who sees the article depends on `wirksam` instead, and "alle"
        // keeps it.
        auto *karte = zeige(mit(R"(,"grund":"Zumietungen gehen nicht ins Netz.","wirksam":"alle")"));
        const QStringList texte = netzTexte(karte);
        QVERIFY(texte.contains("Dieser Artikel lässt sich nicht ins Netz stellen."));
        QVERIFY(texte.contains("Zumietungen gehen nicht ins Netz."));
        for (const char *schluessel : {"netz-artikel-freigabe", "netz-artikel-preis", "netz-artikel-reserve", "netz-artikel-speichern"})
            QVERIFY2(!finde(QString::fromLatin1(schluessel), karte), schluessel);
        QVERIFY(finde(QStringLiteral("netz-artikel-sicht"), karte));
    }

    void nichtImNetzNurErsteKarte()
    {
        auto *karte = zeige(mit(R"(,"wirksam":"aus")"));
        QVERIFY(!finde(QStringLiteral("netz-artikel-sicht"), karte));
        QVERIFY(finde(QStringLiteral("netz-artikel-freigabe"), karte));
    }

    void ohneHeute()
    {
        // `heute` is a string here where an object is expected. The card must fall back to 0 free
        // and the error look instead of failing or reading "gelb" as the level.
        auto *karte = zeige(R"({"id":12,"wirksam":"alle","darf_manage":true,"beigetreten":true,"heute":"gelb"})");
        auto *heute = finde<StatusMarke>(QStringLiteral("netz-artikel-heute"), karte);
        QCOMPARE(heute->text(), "heute: 0 frei");
        QCOMPARE(heute->art(), MarkenArt::fehler);
    }

    void vorNotiz_data()
    {
        QTest::addColumn<QByteArray>("felder");
        QTest::addColumn<QString>("notiz");
        // Both rows have not joined; only `demo` differs, so the first one shows that the demo
        // notice takes precedence.
        QTest::newRow("Vorführung") << QByteArray(R"(,"demo":true,"beigetreten":false)")
                                    << "Vorführung: Freigaben lassen sich ausprobieren, es wird nichts an das Netz übertragen.";
        QTest::newRow("nicht beigetreten") << QByteArray(R"(,"beigetreten":false)")
                                           << "Dieses Unternehmen nimmt am Netz noch nicht teil. Die Freigabe lässt sich schon vorbereiten; übertragen wird ab dem Beitritt.";
    }

    void vorNotiz()
    {
        QFETCH(QByteArray, felder);
        QFETCH(QString, notiz);
        auto *karte = zeige(mit(felder));
        QCOMPARE(finde<QLabel>(QStringLiteral("netz-artikel-vorfuehrung"), karte)->text(), notiz);
    }

    void ohneRechtTraegeEingaben()
    {
        auto *karte = zeige(mit(R"(,"darf_manage":false)"));
        QVERIFY(!finde(QStringLiteral("netz-artikel-speichern"), karte));
        QVERIFY(finde<QLabel>(QStringLiteral("netz-artikel-notiz"), karte)->text().endsWith(" Ändern darf das nur ein Administrator."));
        // Without the right the inputs stay visible, so the values can still be read, but they are
        // disabled and the save button is missing.
        for (const char *schluessel : {"netz-artikel-freigabe", "netz-artikel-preis", "netz-artikel-reserve"}) {
            QWidget *feld = finde(QString::fromLatin1(schluessel), karte);
            QVERIFY2(feld && !feld->isEnabled(), schluessel);
        }
        // Tab goes round the window without ever stopping in an input.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(m_u->fenster.get(), Qt::Key_Tab);
            QWidget *fokus = QApplication::focusWidget();
            QVERIFY(!fokus || !qobject_cast<QLineEdit *>(fokus));
            QVERIFY(!fokus || !qobject_cast<QComboBox *>(fokus));
        }
        // A click must not bring the focus into the disabled input either.
        klicke(zeile(karte, "netz-artikel-preis"));
        QVERIFY(!zeile(karte, "netz-artikel-preis")->hasFocus());
        speichereBild(m_u->fenster.get(), QStringLiteral("netz-artikel-ohne-recht"));
    }

    void speichern()
    {
        // The empty `meldung` makes the card fall back to its own "Gespeichert.".
        m_u->server.route("POST", "/api/v1/material/12/netz",
                          Antwort::json(mit(R"(,"freigabe":"partner","preis":"25,00","reserve":2,"meldung":"")")));
        auto *karte = zeige(block);
        // The subscription causes the first GET of the list and keeps the provider in use. Waiting
        // for that GET before saving means that the second one, counted further down, belongs to
        // the save.
        Abo freigaben = m_u->container.listen(netzFreigabenProvider(1), [](const auto &) {});
        m_u->server.warteAufAnfragen(1);
        auto *auswahl = finde<AuswahlFeld>(QStringLiteral("netz-artikel-freigabe"), karte);
        const int partner = auswahl->box()->findText("Nur für Partner");
        auswahl->box()->setCurrentIndex(partner);
        // Qt sends activated() only when the user picks an entry, not on setCurrentIndex(), so the
        // test emits it to stand for the user's choice.
        Q_EMIT auswahl->box()->activated(partner);
        tippe(karte, "netz-artikel-preis", QStringLiteral(" 25,00 "));
        tippe(karte, "netz-artikel-reserve", QStringLiteral("2 "));
        klicke(finde(QStringLiteral("netz-artikel-speichern"), karte));
        QVERIFY(warteBis([&] { return netzMeldung() == "Gespeichert."; }));
        const FakeServer::Anfrage post = m_u->anfragenNach(QStringLiteral("/api/v1/material/12/netz")).at(0);
        // The blanks typed around both values are gone: " 25,00 " is sent as "25,00" and "2 " as
        // "2". The reserve travels as a string, and checking it is left to the server.
        QCOMPARE(post.body, R"({"netz_freigabe":"partner","netz_preis":"25,00","netz_reserve":"2"})");
        QVERIFY(!post.hatHeader("Idempotency-Key"));
        QCOMPARE(m_geaendert, 1);
        QVERIFY(warteBis([&] { return m_u->anfragenNach(QStringLiteral("/api/v1/netz/freigaben")).size() == 2; }));
        QCOMPARE(karte->netz().freigabe, "partner");
        // The inputs now show the block from the answer, so the blanks around the price have
        // disappeared here as well.
        QCOMPARE(zeile(karte, "netz-artikel-preis")->text(), "25,00");
        QCOMPARE(auswahl->wert(), "partner");
        QVERIFY(!karte->beschaeftigt());
    }

    void abgelehntBehaeltEingaben()
    {
        m_u->server.route("POST", "/api/v1/material/12/netz",
                          Antwort::fehler(422, QStringLiteral("validation"), {"Die Reserve muss eine ganze Zahl sein."}));
        auto *karte = zeige(block);
        tippe(karte, "netz-artikel-reserve", QStringLiteral("1,5"));
        klicke(finde(QStringLiteral("netz-artikel-speichern"), karte));
        QVERIFY(warteBis([&] { return netzMeldung() == "Die Reserve muss eine ganze Zahl sein."; }));
        // A refused save must leave the input as typed, so that the user can correct "1,5" instead
        // of starting again. The change callback stays silent, because nothing was stored.
        QCOMPARE(zeile(karte, "netz-artikel-reserve")->text(), "1,5");
        QCOMPARE(m_geaendert, 0);
        QVERIFY(!karte->beschaeftigt());
    }

    // The server stored the release; an answer it cannot read is no reason to ask the user to
    // save again.
    void antwortOhneIdGiltAlsGespeichert()
    {
        // Has to exist before the save, or the log line about the answer would not be caught.
        LogMitschnitt log;
        m_u->server.route("POST", "/api/v1/material/12/netz", Antwort::json(R"({"meldung":"Gespeichert beim Server."})"));
        auto *karte = zeige(block);
        Abo freigaben = m_u->container.listen(netzFreigabenProvider(1), [](const auto &) {});
        m_u->server.warteAufAnfragen(1);
        tippe(karte, "netz-artikel-preis", QStringLiteral("30"));
        klicke(finde(QStringLiteral("netz-artikel-speichern"), karte));
        QVERIFY(warteBis([&] { return !netzMeldung().isEmpty(); }));
        // The server's own wording is "Gespeichert beim Server."; since the answer has no id it is
        // not used at all, and the card's standard message appears.
        QCOMPARE(netzMeldung(), "Gespeichert.");
        QCOMPARE(m_geaendert, 1);
        QVERIFY(warteBis([&] { return m_u->anfragenNach(QStringLiteral("/api/v1/netz/freigaben")).size() == 2; }));
        QCOMPARE(log.anzahl(QStringLiteral("Antwort auf die gespeicherte Netzfreigabe unlesbar: ")), 1);
        // There is no block to take over, so the typed price stays in the input.
        QCOMPARE(zeile(karte, "netz-artikel-preis")->text(), "30");
    }

    void neuerBlockGleicherIdBehaeltEingaben()
    {
        auto *karte = zeige(block);
        tippe(karte, "netz-artikel-preis", QStringLiteral("99"));
        // Same id, new data: the typed 99 wins over the price 10,00 from the server, while the
        // stock in the status line moves from 12 to 20.
        karte->setze(netzVon(mit(R"(,"bestand":20,"preis":"10,00")")));
        QCOMPARE(zeile(karte, "netz-artikel-preis")->text(), "99");
        QVERIFY(finde<QLabel>(QStringLiteral("netz-artikel-stand"), karte)->text().contains("20 Stück"));

        // Another id means another article. Keeping 99 here would offer the old article's price
        // for the new one, so all three inputs are filled afresh.
        karte->setze(netzVon(R"({"id":13,"preis":"10,00","reserve":4,"freigabe":"alle"})"));
        QCOMPARE(zeile(karte, "netz-artikel-preis")->text(), "10,00");
        QCOMPARE(zeile(karte, "netz-artikel-reserve")->text(), "4");
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("netz-artikel-freigabe"), karte)->wert(), "alle");
    }
};

QUORVEL_TEST(NetzArtikelKarteTest)
#include "test_netz_artikel_karte.moc"
