/*
 * Exercises the page that manages the category tree: its rows, the edit panel inside a row, the
 * form for a new category and the jump to the filtered equipment list. init serves kategorienBaum,
 * zeigeSeite opens the page and waits for both tree and rights, and oeffne unfolds a row's panel.
 * Tests then submit a form and compare the posted key=value pairs, in order, and the snack bar's
 * text. A successful write reloads the tree; a failed one must leave tree, panel and input alone.
 */
#include "materialtest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/feldhuelle.h"
#include "core/ui/karte.h"
#include "core/ui/knopf.h"
#include "core/ui/verweis.h"
#include "core/ui/zweispalten.h"
#include "features/material/presentation/kategorie_formular.h"
#include "features/material/presentation/kategorien_inhalt.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/technik_bausteine.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "support/testmain.h"

#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Licht with two levels below it, then Ton with one; the server offers two releases.
const QByteArray kategorienBaum = R"({"kategorien":[
  {"id":1,"name":"Licht","depth":0,"path":"Licht","item_count":12,"sort_order":1,"netz_freigabe":"partner"},
  {"id":11,"name":"Moving Heads","depth":1,"path":"Licht › Moving Heads","parent_id":1,"item_count":5},
  {"id":111,"name":"Spots","depth":2,"path":"Licht › Moving Heads › Spots","parent_id":11,"item_count":2,"sort_order":4},
  {"id":12,"name":"LED","depth":1,"path":"Licht › LED","parent_id":1},
  {"id":3,"name":"Ton","depth":0,"path":"Ton","item_count":3,"sort_order":2,"web_slug":"ton","web_label":"Tontechnik"},
  {"id":31,"name":"<b>Mikrofone</b>","depth":1,"path":"Ton › <b>Mikrofone</b>","parent_id":3}],
  "netz_wahlen":{"aus":"Nicht im Netz","alle":"Für alle im Netz"},"netz_darf":true})";

// Goes through the same parser as a server answer, so that missing fields take their real
// defaults.
KategorieZeile zeileAus(const QByteArray &json)
{
    return KategorieZeile::fromJson(JsonWert::ausJson(json));
}

// Wraps the choices into a management answer and lets its parser read them; "{}" stands for a
// server that offers none.
Beschriftungen wahlenAus(const QByteArray &json)
{
    return KategorienVerwaltung::fromJson(JsonWert::ausJson(R"({"netz_wahlen":)" + json + "}")).netzWahlen;
}

// The label above a field.
QString beschriftung(QWidget *feld)
{
    return feld->findChild<Beschriftung *>()->text();
}

// The entries in display order, so that a comparison also fixes how the tree's branches are sorted
// in the picker.
QStringList optionenTexte(AuswahlFeld *feld)
{
    QStringList texte;
    for (int i = 0; i < feld->box()->count(); ++i)
        texte.append(feld->box()->itemText(i));
    return texte;
}

} // namespace

// The helpers meldung, oeffne and zeigeSeite wait by themselves, so the slots can read results
// straight after calling them.
class KategorienTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<KatalogUmgebung> m_u;

    // Builds the page at a given window size, which the tests on the column layout depend on.
    KategorienInhalt *zeigeSeite(QSize groesse = {1100, 900})
    {
        auto *seite = m_u->zeige(new KategorienInhalt(nullptr, m_u->container), groesse);
        // Tree and rights load separately and both shape the page. Going on after one alone could
        // find rows without their edit buttons; a wait that runs out is reported with the name of
        // the part that hangs.
        if (!warteBis([&] { return !m_u->container.read(kategorienVerwaltungProvider).isLoading(); }))
            haengt("Kategorien");
        if (!warteBis([&] { return !m_u->container.read(technikStandProvider).isLoading(); }))
            haengt("Rechte");
        // Lets the page build its rows from what has been loaded.
        KatalogUmgebung::ruhe();
        return seite;
    }

    // Opens the edit panel of a row.
    BaumZeile *oeffne(KategorienInhalt *seite, qint64 id)
    {
        // The row has to exist and the user needs the right to edit, otherwise there is no button
        // to click.
        BaumZeile *zeile = seite->koerper()->zeile(id);
        klicke(finde(QStringLiteral("kategorie-aendern"), zeile));
        // The panel shows once the event loop lays it out.
        if (!warteBis([zeile] { return zeile->formular() && zeile->formular()->isVisible(); }))
            haengt("Panel");
        return zeile;
    }

    // Waits for the answer of a write and the snack bar's text.
    QString meldung()
    {
        QLabel *text = nullptr;
        // The assignment inside the condition keeps the label found by the last poll. If none
        // turns up in time, the empty string makes the caller's comparison fail.
        warteBis([&] { return (text = finde<QLabel>(QStringLiteral("meldungsleiste-text"))) != nullptr; });
        return text ? text->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<KatalogUmgebung>();
        // Registered before a page exists, since the page reads the tree as soon as it is shown. A
        // test can replace the route later with one of its own.
        m_u->server.route("GET", "/api/v1/kategorien/verwaltung", Antwort::json(kategorienBaum));
        QVERIFY(m_u->meldeAn());
    }
    void cleanup() { m_u.reset(); }

    // Reads three levels of the tree as they are drawn, along with the counts and sort values.
    void baumMitEinzugUndZahlen()
    {
        auto *seite = zeigeSeite();
        BaumZeile *spots = seite->koerper()->zeile(111);
        // Spots has depth 2 and is indented by 36, Licht has depth 0 and starts at 0. The branch
        // sign appears only below the top level.
        QCOMPARE(spots->einzug(), 36);
        QVERIFY(texteIn(spots).contains("└ "));
        QCOMPARE(finde<QLabel>(QStringLiteral("kategorie-anzahl"), spots)->text(), "2");
        QCOMPARE(finde<QLabel>(QStringLiteral("kategorie-sortierung-wert"), spots)->text(), "4");
        BaumZeile *licht = seite->koerper()->zeile(1);
        QCOMPARE(licht->einzug(), 0);
        QVERIFY(!texteIn(licht).contains("└ "));
        // "partner" is not offered by the server: the fixed label.
        QVERIFY(licht->marke());
        QCOMPARE(licht->marke()->text(), "Nur für Partner");
        QCOMPARE(licht->marke()->art(), "info");
        // Ton has no netz_freigabe and so gets no badge.
        QVERIFY(!seite->koerper()->zeile(3)->marke());
        // Names are plain text.
        QCOMPARE(seite->koerper()->zeile(31)->name()->text(), "<b>Mikrofone</b>");
        QVERIFY(texteIn(seite).contains("SORTIERUNG"));
    }

    // The server's label comes first, then a fixed one for known values. There is no badge when
    // the server offers no choices at all, or when the release is "aus" or missing. A value that
    // neither side knows gives a badge with empty text.
    void netzMarke_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QByteArray>("wahlen");
        QTest::addColumn<QString>("text"); // "-": no badge
        const QByteArray partner = R"({"id":1,"netz_freigabe":"partner"})";
        QTest::newRow("Bezeichnung des Servers") << partner << QByteArray(R"({"partner":"Partnern"})") << "Partnern";
        QTest::newRow("feste Bezeichnung") << partner << QByteArray(R"({"alle":"Alle"})") << "Nur für Partner";
        QTest::newRow("keine Wahlen: keine Marke") << partner << QByteArray("{}") << "-";
        QTest::newRow("aus") << QByteArray(R"({"id":1,"netz_freigabe":"aus"})") << QByteArray(R"({"aus":"Aus"})") << "-";
        QTest::newRow("ohne Freigabe") << QByteArray(R"({"id":1})") << QByteArray(R"({"aus":"Aus"})") << "-";
        QTest::newRow("unbekannt: leer") << QByteArray(R"({"id":1,"netz_freigabe":"bald"})") << QByteArray(R"({"aus":"Aus"})") << "";
    }
    void netzMarke()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QByteArray, wahlen);
        QFETCH(QString, text);
        const std::optional<QString> marke = netzMarkeText(zeileAus(zeile), wahlenAus(wahlen));
        // The dash stands for no badge. It keeps that case apart from a badge whose text is empty,
        // which the last row expects.
        QCOMPARE(marke.value_or(QStringLiteral("-")), text);
    }

    // A category must not be placed below itself, as that would close a loop in the tree. The
    // picker leaves out the category and everything under it.
    void elternWahlOhneSichUndDarunter()
    {
        auto *seite = zeigeSeite();
        BaumZeile *licht = oeffne(seite, 1);
        auto *eltern = finde<AuswahlFeld>(QStringLiteral("kategorie-eltern"), licht);
        // Licht loses itself, Moving Heads, Spots and LED, which leaves the top level and the
        // branch of Ton. Entries show the full path, with markup as plain text.
        QCOMPARE(optionenTexte(eltern), QStringList({"– oberste Ebene –", "Ton", "Ton › <b>Mikrofone</b>"}));
        QCOMPARE(beschriftung(eltern), "Übergeordnet");
        // An inner category keeps its parent's line and the other branches.
        BaumZeile *moving = oeffne(seite, 11);
        QCOMPARE(optionenTexte(finde<AuswahlFeld>(QStringLiteral("kategorie-eltern"), moving)),
                 QStringList({"– oberste Ebene –", "Licht", "Licht › LED", "Ton", "Ton › <b>Mikrofone</b>"}));
        // The picker's value is the parent's id as text; 1 is Licht.
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("kategorie-eltern"), moving)->wert(), "1");
    }

    // Changes a name and a slug and sends the rest unchanged, among it a release that the picker
    // cannot show.
    void aendernMitNetzFreigabe()
    {
        m_u->server.route("POST", "/api/v1/kategorien/1", Antwort::json(R"({"meldung":"Kategorie gespeichert."})"));
        auto *seite = zeigeSeite();
        BaumZeile *licht = oeffne(seite, 1);
        auto *netz = finde<AuswahlFeld>(QStringLiteral("kategorie-netz"), licht);
        QVERIFY(netz);
        QCOMPARE(beschriftung(netz), "Netz-Freigabe der Artikel");
        // "partner" is not offered: the first choice shows, the stored value stays.
        QCOMPARE(netz->box()->currentText(), "Nicht im Netz");
        QLineEdit *name = finde<Feld>(QStringLiteral("kategorie-name"), licht)->einzeilig();
        // Selected so that typing replaces the old name. The blanks around the new one are trimmed
        // before sending.
        name->selectAll();
        tippe(name, QStringLiteral("  Lichttechnik "));
        QLineEdit *kuerzel = finde<Feld>(QStringLiteral("kategorie-kuerzel"), licht)->einzeilig();
        tippe(kuerzel, QStringLiteral("licht"));
        // The page has already read the tree once. Emptying the log here makes the count of 1 at
        // the end stand for the reload alone.
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("kategorie-speichern"), licht));
        QCOMPARE(meldung(), "Kategorie gespeichert.");
        const QList<FakeServer::Anfrage> posts = m_u->anfragenNach(QStringLiteral("/api/v1/kategorien/1"));
        QCOMPARE(posts.size(), 1);
        // The form sends all its fields, not just the edited ones. An empty parent_id means the
        // top level, and netz_freigabe stays "partner" because nobody touched the picker, although
        // it displays "Nicht im Netz".
        QCOMPARE(posts.constFirst().koerperWerte(),
                 QStringList({"name=Lichttechnik", "parent_id=", "sort_order=1", "web_slug=licht", "web_label=", "netz_freigabe=partner"}));
        // The panel closes and the tree is read anew.
        QVERIFY(warteBis([&] { return !licht->offen(); }));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/kategorien/verwaltung")) == 1; }));
    }

    // Once the user does choose a release, the chosen key replaces the stored value. Ton had none
    // before.
    void netzWahlWirdGesendet()
    {
        m_u->server.route("POST", "/api/v1/kategorien/3", Antwort::json("{}"));
        auto *seite = zeigeSeite();
        BaumZeile *ton = oeffne(seite, 3);
        auto *netz = finde<AuswahlFeld>(QStringLiteral("kategorie-netz"), ton);
        const int alle = netz->box()->findText(QStringLiteral("Für alle im Netz"));
        netz->box()->setCurrentIndex(alle);
        // setCurrentIndex alone does not emit activated, so the test sends the signal that a
        // user's choice would.
        Q_EMIT netz->box()->activated(alle);
        klicke(finde(QStringLiteral("kategorie-speichern"), ton));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/kategorien/3")) == 1; }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/kategorien/3")).constFirst().koerperWerte(),
                 QStringList({"name=Ton", "parent_id=", "sort_order=2", "web_slug=ton", "web_label=Tontechnik", "netz_freigabe=alle"}));
    }

    // Creates a category under Ton with the separate form, which has its own labels and no field
    // for the release.
    void neueKategorieUnterTon()
    {
        m_u->server.route("POST", "/api/v1/kategorien/neu", Antwort::json(R"({"meldung":"Kategorie angelegt."})"));
        auto *seite = zeigeSeite();
        KategorieFormular *neu = seite->koerper()->neuFormular();
        QVERIFY(!finde(QStringLiteral("kategorie-netz"), neu));
        QCOMPARE(beschriftung(finde<Feld>(QStringLiteral("kategorie-name"), neu)), "Name *");
        QCOMPARE(finde<Feld>(QStringLiteral("kategorie-name"), neu)->einzeilig()->placeholderText(), "z.B. Kameras");
        tippe(finde<Feld>(QStringLiteral("kategorie-name"), neu)->einzeilig(), QStringLiteral("Kabel"));
        auto *eltern = finde<AuswahlFeld>(QStringLiteral("kategorie-eltern"), neu);
        QCOMPARE(beschriftung(eltern), "Übergeordnete Kategorie");
        const int ton = eltern->box()->findText(QStringLiteral("Ton"));
        eltern->box()->setCurrentIndex(ton);
        Q_EMIT eltern->box()->activated(ton);
        QLineEdit *sortierung = finde<Feld>(QStringLiteral("kategorie-sortierung"), neu)->einzeilig();
        // The field starts with a "0" that typing must replace. "abc" is no number on purpose: the
        // form passes it on as typed and leaves the judgement to the server.
        sortierung->selectAll();
        tippe(sortierung, QStringLiteral("abc"));
        klicke(finde(QStringLiteral("kategorie-speichern"), neu));
        QCOMPARE(meldung(), "Kategorie angelegt.");
        // The write reloads the tree and the pickers' categories, in any order after it.
        const auto angelegt = m_u->anfragenNach(QStringLiteral("/api/v1/kategorien/neu"));
        QCOMPARE(angelegt.size(), 1);
        QCOMPARE(angelegt.constFirst().koerperWerte(),
                 QStringList({"name=Kabel", "parent_id=3", "sort_order=abc", "web_slug=", "web_label="}));
        // Emptied for the next one.
        QCOMPARE(finde<Feld>(QStringLiteral("kategorie-name"), neu)->text(), "");
        QCOMPARE(finde<Feld>(QStringLiteral("kategorie-sortierung"), neu)->text(), "0");
        // The parent goes back to the top level too, so the next category does not land under Ton
        // by accident.
        QCOMPARE(eltern->box()->currentText(), "– oberste Ebene –");
    }

    // The typed name and the open panel survive a refusal, and the form is no longer busy, so the
    // user can correct it and save again.
    void abgelehntesSpeichernBehaeltEingaben()
    {
        m_u->server.route("POST", "/api/v1/kategorien/1",
                          Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Der Name ist schon vergeben.")}));
        auto *seite = zeigeSeite();
        BaumZeile *licht = oeffne(seite, 1);
        QLineEdit *name = finde<Feld>(QStringLiteral("kategorie-name"), licht)->einzeilig();
        name->selectAll();
        tippe(name, QStringLiteral("Ton"));
        klicke(finde(QStringLiteral("kategorie-speichern"), licht));
        QCOMPARE(meldung(), "Der Name ist schon vergeben.");
        KatalogUmgebung::ruhe();
        QVERIFY(licht->offen());
        QCOMPARE(name->text(), "Ton");
        QVERIFY(!licht->formular()->beschaeftigt());
        // The one read is the page's first load: a failed write does not fetch the tree again.
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/kategorien/verwaltung")), 1);
    }

    // Deleting asks first, with its own title and button text, and cancelling leaves everything as
    // it was.
    void loeschenAbgelehntSendetNichts()
    {
        auto *seite = zeigeSeite();
        BaumZeile *ton = oeffne(seite, 3);
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("kategorie-loeschen"), ton));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), frage)->text(), "Kategorie löschen");
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), frage)->text(), "Kategorie wirklich löschen?");
        QCOMPARE(finde<Knopf>(QStringLiteral("frage-bestaetigen"), frage)->text(), "Löschen");
        klicke(finde(QStringLiteral("frage-abbrechen"), frage));
        KatalogUmgebung::ruhe();
        // The log was emptied after loading, so this covers any request at all, not just the
        // deletion.
        QCOMPARE(m_u->server.anfragen().size(), 0);
        QVERIFY(ton->offen());
    }

    // The answer carries only the code in_use and no sentence, so the text shown comes from the
    // client.
    void loeschenInVerwendung()
    {
        m_u->server.route("POST", "/api/v1/kategorien/3/loeschen", Antwort::fehler(409, QStringLiteral("in_use")));
        auto *seite = zeigeSeite();
        BaumZeile *ton = oeffne(seite, 3);
        klicke(finde(QStringLiteral("kategorie-loeschen"), ton));
        klicke(finde(QStringLiteral("frage-bestaetigen"), findeDialog(QStringLiteral("frage"))));
        QCOMPARE(meldung(), "Wird noch verwendet und kann deshalb nicht gelöscht werden.");
        KatalogUmgebung::ruhe();
        // The same widget as before, not merely a row with the same id: the tree was not rebuilt,
        // which would have closed the panel.
        QCOMPARE(seite->koerper()->zeile(3), ton);
        QVERIFY(ton->offen());
        // The button works again after the failure, so the user can retry once the category is
        // free.
        QVERIFY(finde<Knopf>(QStringLiteral("kategorie-loeschen"), ton)->isEnabled());
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/kategorien/verwaltung")), 1);
    }

    // After a deletion the page shows what the server now returns.
    void loeschenLaedtNeu()
    {
        m_u->server.route("POST", "/api/v1/kategorien/31/loeschen", Antwort::json(R"({"meldung":"Kategorie gelöscht."})"));
        auto *seite = zeigeSeite();
        BaumZeile *mikrofone = oeffne(seite, 31);
        klicke(finde(QStringLiteral("kategorie-loeschen"), mikrofone));
        // Swapped while the question is open. The confirmation triggers the deletion and then a
        // reload, which has to find the tree without 31.
        m_u->server.route("GET", "/api/v1/kategorien/verwaltung", Antwort::json(R"({"kategorien":[{"id":3,"name":"Ton"}]})"));
        klicke(finde(QStringLiteral("frage-bestaetigen"), findeDialog(QStringLiteral("frage"))));
        QCOMPARE(meldung(), "Kategorie gelöscht.");
        // zeile gives null for an id that is not in the tree.
        QVERIFY(warteBis([&] { return seite->koerper()->zeile(31) == nullptr; }));
        QVERIFY(seite->koerper()->zeile(3));
    }

    // A click on a category's name goes to the equipment list filtered by it, and a guard against
    // leaving is not consulted on the way.
    void nameOeffnetTechnikOhneFrage()
    {
        // Search and page are set beforehand to show what the click keeps and what it resets.
        m_u->container.read(materialFilterProvider.notifier()).setze(MaterialFilter{.suche = QStringLiteral("dmx"), .seite = 3});
        auto *seite = zeigeSeite();
        bool gefragt = false;
        // This guard would refuse to let the user leave and notes that it was asked. If the jump
        // consulted it, gefragt would turn true.
        auto schutz = m_u->container.read(verlassenSchutzProvider)->melde([&gefragt]() -> QCoro::Task<bool> {
            gefragt = true;
            co_return false;
        });
        klicke(seite->koerper()->zeile(3)->name());
        const NavigationsStand stand = m_u->container.read(navigationProvider);
        QVERIFY(std::holds_alternative<BereichZiel>(stand.aktuell));
        // Compared as numbers, which QCOMPARE can print when they differ.
        QCOMPARE(int(std::get<BereichZiel>(stand.aktuell).bereich), int(Bereich::material));
        const MaterialFilter f = m_u->container.read(materialFilterProvider);
        QCOMPARE(f.kategorie, 3);
        // Back from page 3 to the first, because the old page number belonged to a different
        // result; the search text stays.
        QCOMPARE(f.seite, 1);
        QCOMPARE(f.suche, "dmx");
        QVERIFY(!gefragt);
    }

    // One pixel on either side of the limit: at 899 the cards are stacked, at 900 they stand side
    // by side.
    void zweiSpaltenAb900_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("nebeneinander");
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void zweiSpaltenAb900()
    {
        QFETCH(int, breite);
        QFETCH(bool, nebeneinander);
        // 20 px of page margin at both sides.
        auto *seite = zeigeSeite({breite + 40, 2000});
        KategorienKoerper *k = seite->koerper();
        // Checked first, because the limit applies to the width inside the margins and not to that
        // of the window.
        QCOMPARE(k->spalten()->width(), breite);
        QCOMPARE(k->spalten()->nebeneinander(), nebeneinander);
        if (nebeneinander) {
            QCOMPARE(k->neuKarte()->y(), k->baumKarte()->y());
            // The form keeps a fixed 360 px and the tree takes the rest after a gap of 18: at 900
            // that is 900 - 18 - 360 = 522.
            QCOMPARE(k->neuKarte()->width(), 360);
            QCOMPARE(k->baumKarte()->width(), breite - 18 - 360);
        } else {
            // Stacked, the form starts below the tree's lower edge and uses the full width.
            QVERIFY(k->neuKarte()->y() >= k->baumKarte()->y() + k->baumKarte()->height());
            QCOMPARE(k->neuKarte()->width(), breite);
        }
    }

    // Without the right to edit, the page is just the tree.
    void ohneRechtNurDerBaum()
    {
        // The rights are changed before the page is built, so it starts out as read-only.
        m_u->sitzung.ladeNutzerNeu(katalogNurLesen);
        auto *seite = zeigeSeite();
        KategorienKoerper *k = seite->koerper();
        // The card for new categories still exists but is hidden, whereas the edit buttons are not
        // created at all.
        QVERIFY(!k->neuKarte()->isVisible());
        QVERIFY(!finde(QStringLiteral("kategorie-aendern"), k));
        // The hidden card takes no space, so the tree fills both columns.
        QCOMPARE(k->baumKarte()->width(), k->spalten()->width());
        // The name still leads to the equipment list.
        QVERIFY(k->zeile(1)->name()->isEnabled());
    }

    // With no categories the column heads give way to a notice, while the form stays so that the
    // first one can be added.
    void leererBaum()
    {
        m_u->server.route("GET", "/api/v1/kategorien/verwaltung", Antwort::json(R"({"kategorien":[]})"));
        auto *seite = zeigeSeite();
        QVERIFY(finde(QStringLiteral("kategorien-leer"), seite));
        QVERIFY(!finde(QStringLiteral("kategorien-kopfzeile"), seite));
        QVERIFY(finde(QStringLiteral("kategorie-name"), seite->koerper()->neuFormular()));
    }

    // Takes a picture of the page with one panel open; nothing is compared, so it fails only when
    // the page or the panel does not appear.
    void bildMitOffenemPanel()
    {
        auto *seite = zeigeSeite({1180, 1000});
        oeffne(seite, 1);
        KatalogUmgebung::ruhe();
        speichereBild(m_u->fenster.get(), QStringLiteral("kategorien"));
    }
};

// The test class is complete here, which both the macro and the moc include after it need.
QUORVEL_TEST(KategorienTest)

#include "test_kategorien.moc"
