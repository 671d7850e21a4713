/*
 * Drives the documents tab of an article page against a scripted fake server and checks what is
 * shown, what is posted and which inputs survive a reload. A test builds its article JSON with
 * mitDokumenten, opens the tab through zeigeKarte, clicks or types into widgets found by object
 * name, and polls with warteBis until the request or text turns up. Answers for a POST are
 * registered before the click that sends it. A fresh ArtikelUmgebung per test keeps routes, the
 * request log and queued file choices apart.
 */
#include "artikeltest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "features/material/data/technikrepository.h"
#include "features/material/presentation/dokumente_karte.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/technik_tabelle.h"
#include "support/testmain.h"
#include "support/zugang.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// A JSON text whose field "%1" takes the server's name for it.
QByteArray mitFeld(const char *json, const QString &feld)
{
    // arg fills the lowest-numbered marker, so %1 has to be the only one in the JSON. The tests
    // pass the shared constants technikZeilenFeld and gelesenFeld, which keeps the field name in
    // one place.
    return QString::fromUtf8(json).arg(feld).toUtf8();
}

// Three documents, one case each: 41 is a PDF that is hidden from projects, 42 is internal
// although show_projects is 1, 43 is no PDF and has no kind_label. The text is a bare JSON member
// without outer braces, because mitDokumenten splices it into the article.
const QByteArray dokumente =
    R"("dokumente":[{"id":41,"kind":"datenblatt","kind_label":"Datenblatt","title":"Datenblatt EW-DX","file_name":"ewdx.pdf","file_bytes":1572864,"show_projects":0,"ist_pdf":1},)"
    R"({"id":42,"kind":"intern","kind_label":"Intern","title":"Einkauf","file_name":"einkauf.pdf","file_bytes":2000,"show_projects":1,"ist_pdf":1},)"
    R"({"id":43,"kind":"manual","title":"Bedienung","file_name":"manual.docx","file_bytes":900,"show_projects":1}])";
// Two stored rows, so the table shows them at index 0 and 1 and its blank row for new entries at
// index 2.
const QByteArray technik = R"("technische_daten":[{"id":51,"label":"Frequenzbereich","value":"470 – 526 MHz"},{"id":52,"label":"Reichweite","value":"100 m"}])";

// Builds the article answer. rest is one or more JSON members joined by commas, without a leading
// comma; rechte decides whether the card can be edited.
QByteArray mitDokumenten(const QByteArray &rest = dokumente + ',' + technik, const QByteArray &rechte = R"({"bearbeiten":1})")
{
    // The comma is added only when something follows it. With an empty rest it would be left
    // dangling and the JSON would not parse.
    return artikelVoll({}, rest.isEmpty() ? QByteArray() : ',' + rest, rechte);
}

// Flattens the table to "id:label=value" so that a whole table compares in one go. A stored row
// reads "51:Frequenzbereich=500 MHz", the blank one "0:=", since unsaved rows carry the id 0.
QStringList tabellenZeilen(TechnikTabelle *t)
{
    QStringList zeilen;
    for (const TechnischeZeile &z : t->zeilen())
        zeilen << QString::number(z.id) + u':' + z.label + u'=' + z.wert;
    return zeilen;
}

} // namespace

// Qt Test runs each private slot as a test, except init, cleanup and the _data slots. A _data slot
// supplies rows for the slot of the same name, and init and cleanup run around every row.
class DokumenteKarteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ArtikelUmgebung> m_u;
    // Belongs to the test object and not to m_u, so the files written by datei stay on disk until
    // all tests are through.
    QTemporaryDir m_ordner;

    // Shows the article and switches to the documents tab. The cast gives null when that tab holds
    // a widget of another type.
    DokumenteKarte *zeigeKarte(const QByteArray &voll = mitDokumenten())
    {
        m_u->zeigeArtikel(voll);
        return qobject_cast<DokumenteKarte *>(m_u->waehleReiter(QStringLiteral("dokumente")));
    }

    // Writes a small file with a PDF signature, whatever ending the name has, and returns its path
    // for the fake file picker.
    QString datei(const QString &name)
    {
        const QString pfad = m_ordner.filePath(name);
        // Closed by its destructor on return, which flushes the text before an upload reads the
        // file.
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 Datenblatt");
        return pfad;
    }

    // Picks a file the way a user does, through the button, and returns once the card holds it. An
    // upload clicked earlier would still find no file.
    void waehleDatei(DokumenteKarte *karte, const QString &name)
    {
        // Queued before the click because the picker takes its answer from this list. A click with
        // nothing queued acts as a cancelled choice, which abgelehntesHochladenBehaeltDatei uses.
        m_u->waehler.antworten << QStringList{datei(name)};
        klicke(finde(QStringLiteral("dokument-datei"), karte));
        QVERIFY(warteBis([&] { return karte->gewaehlteDatei().has_value() && karte->gewaehlteDatei()->endsWith(name); }));
    }

private Q_SLOTS:
    // Signs in before every test. If that fails, Qt Test skips the test function itself, so no
    // test runs without a user.
    void init()
    {
        m_u = std::make_unique<ArtikelUmgebung>();
        QVERIFY(m_u->meldeAn(artikelNutzer));
    }
    void cleanup() { m_u.reset(); }

    // Checks badge, title, size, visibility and buttons of each row, in the order they are shown.
    void zeilen()
    {
        auto *karte = zeigeKarte();
        // 1572864 bytes are 1.5 × 1024 × 1024, hence "1,5 MB". The next row's 2000 bytes are about
        // 1.95 × 1024 and round to "2 kB"; 900 stays below 1024 and is given in bytes.
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("dokument-41"), karte)),
                 QStringList({"Datenblatt", "Datenblatt EW-DX", "1,5 MB", "nur hier", "Auslesen"}));
        // Internal stays internal, whatever the server says about projects.
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("dokument-42"), karte)),
                 QStringList({"Intern", "Einkauf", "2 kB", "nur intern", "Auslesen"}));
        // An internal document has no visibility switch at all, just the text "nur intern".
        QVERIFY(!finde(QStringLiteral("dokument-sicht-42"), karte));
        // Without a kind_label the raw kind is shown. "Auslesen" is absent because this document
        // lacks ist_pdf.
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("dokument-43"), karte)), QStringList({"manual", "Bedienung", "900 Bytes", "in Projekten"}));
        // The tooltip names the present state and what a click would change, so the two switches
        // differ in both halves.
        QCOMPARE(finde(QStringLiteral("dokument-sicht-43"), karte)->toolTip(),
                 "Erscheint in Projekten und im Portal – klicken, um das abzustellen");
        QCOMPARE(finde(QStringLiteral("dokument-sicht-41"), karte)->toolTip(), "Erscheint nirgends – klicken, um es in Projekten zu zeigen");
        QVERIFY(!finde(QStringLiteral("dokumente-hinweis"), karte));
    }

    // Turning reading off removes the button even from a PDF. The flag is the number 0 here and a
    // JSON false in leererHinweis_data; both count as off.
    void ohneKiKeinAuslesen()
    {
        auto *karte = zeigeKarte(mitDokumenten(dokumente + R"(,"ki_auslesen":0)"));
        QVERIFY(!finde(QStringLiteral("auslesen-41"), karte));
    }

    // The article gets no documents here. The first row leaves ki_auslesen out entirely, which
    // counts as reading being available.
    void leererHinweis_data()
    {
        QTest::addColumn<QByteArray>("ki");
        QTest::addColumn<bool>("mitte");
        QTest::newRow("mit Auslesen") << QByteArray() << true;
        QTest::newRow("ohne Auslesen") << QByteArray(R"("ki_auslesen":false)") << false;
    }
    void leererHinweis()
    {
        QFETCH(QByteArray, ki);
        QFETCH(bool, mitte);
        auto *karte = zeigeKarte(mitDokumenten(ki));
        auto *hinweis = finde<QLabel>(QStringLiteral("dokumente-hinweis"), karte);
        QVERIFY(hinweis);
        QVERIFY(hinweis->text().startsWith(QStringLiteral("Datenblatt und Bedienungsanleitung gehören hierher. ")));
        // The hint's sentence about the button may appear only when the button can appear; the
        // opening sentence is there in both cases.
        QCOMPARE(hinweis->text().contains(QStringLiteral("der Knopf «Auslesen» erscheint")), mitte);
        QVERIFY(sichtbareTexte(karte).contains("Noch kein Datenblatt, kein Manual."));
    }

    // Without the right to edit, the card loses its visibility marks, upload and save, but
    // documents can still be opened and technical data still be read.
    void ohneRechtNurLesen()
    {
        m_u->server.route("GET", "/api/v1/material/7/dokument/43", Antwort::daten("PK docx", "application/octet-stream"));
        auto *karte = zeigeKarte(mitDokumenten(dokumente + ',' + technik, R"({"bearbeiten":0})"));
        // Compared with zeilen, the text "in Projekten" is gone: without the right the row does
        // not say where the document appears.
        QCOMPARE(sichtbareTexte(finde(QStringLiteral("dokument-43"), karte)), QStringList({"manual", "Bedienung", "900 Bytes"}));
        QVERIFY(!finde(QStringLiteral("dokument-hochladen"), karte));
        QVERIFY(!finde(QStringLiteral("technik-speichern"), karte));
        QVERIFY(sichtbareTexte(karte).contains("470 – 526 MHz"));
        klicke(finde(QStringLiteral("dokument-oeffnen-43"), karte));
        // Opening fetches the document first and hands a local file to the opener, so the test has
        // to wait for it. The local name puts something before the server's file name, hence the
        // check on the ending "-manual.docx".
        QVERIFY(warteBis([&] { return !m_u->oeffner.geoeffnet.isEmpty(); }));
        QVERIFY(m_u->oeffner.geoeffnet.constFirst().toLocalFile().endsWith(QStringLiteral("-manual.docx")));
    }

    // A reader with nothing to see gets a plain statement, not the hint that invites an upload
    // they could not make.
    void ohneRechtOhneDaten()
    {
        auto *karte = zeigeKarte(mitDokumenten({}, R"({"bearbeiten":0})"));
        QVERIFY(sichtbareTexte(karte).contains("Noch nichts hinterlegt."));
        QVERIFY(!finde(QStringLiteral("dokumente-hinweis"), karte));
    }

    void hochladenOhneDatei()
    {
        auto *karte = zeigeKarte();
        // Emptied after the article has loaded, so that the count of 0 below speaks for the click
        // alone: the card refuses by itself and asks no server.
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("dokument-hochladen"), karte));
        QVERIFY(warteBis([] { return meldung() == u"Keine Datei gewählt."; }));
        QCOMPARE(m_u->server.anfragen().size(), 0);
    }

    void hochladen_data()
    {
        QTest::addColumn<bool>("zeigen");
        QTest::newRow("in Projekten") << true;
        QTest::newRow("nur hier") << false;
    }
    // Uploads once with the projects box ticked and once without, then checks both the form parts
    // sent and what the card resets afterwards.
    void hochladen()
    {
        QFETCH(bool, zeigen);
        m_u->server.route("POST", "/api/v1/material/7/dokument", Antwort::json(mitDokumenten()));
        auto *karte = zeigeKarte();
        auto *art = finde<AuswahlFeld>(QStringLiteral("dokument-art"), karte);
        QCOMPARE(art->wert(), "datenblatt");
        // setCurrentIndex does not emit activated, which a combo box sends for a user's choice.
        // The next line therefore emits it by hand so that the card takes over the new kind.
        art->box()->setCurrentIndex(art->box()->findText(QStringLiteral("Manual")));
        art->box()->activated(art->box()->currentIndex());
        // The blanks around the title are there to be trimmed: the request must carry
        // "title=Anleitung".
        tippeIn(karte, QStringLiteral("dokument-titel"), QStringLiteral("  Anleitung "));
        // The box starts ticked, so this one click clears it.
        if (!zeigen)
            klicke(finde(QStringLiteral("dokument-in-projekten"), karte));
        waehleDatei(karte, QStringLiteral("anleitung.pdf"));
        QCOMPARE(finde<Knopf>(QStringLiteral("dokument-datei"), karte)->text(), "anleitung.pdf");
        klicke(finde(QStringLiteral("dokument-hochladen"), karte));
        // The request is logged before its answer has been handled. Waiting for laeuft to end as
        // well makes sure the fields have been reset before they are checked.
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/dokument")) == 1 && !karte->laeuft(); }));
        const FakeServer::Anfrage a = m_u->anfragenNach(QStringLiteral("/api/v1/material/7/dokument")).constFirst();
        QStringList namen;
        // File parts are reduced to a mark because their content does not matter here. The list
        // keeps the order of the parts, so the comparison checks that too.
        for (const FakeServer::Teil &t : a.teile)
            namen << t.name + u'=' + (t.dateiname.isEmpty() ? QString::fromUtf8(t.daten) : QStringLiteral("<datei>"));
        // An unticked box leaves show_projects out of the form; it is not sent as 0.
        QStringList erwartet{"kind=manual", "title=Anleitung"};
        if (zeigen)
            erwartet << "show_projects=1";
        erwartet << "datei=<datei>";
        QCOMPARE(namen, erwartet);
        // File and title go after the upload; kind and the box stay.
        QVERIFY(!karte->gewaehlteDatei());
        QCOMPARE(finde<Knopf>(QStringLiteral("dokument-datei"), karte)->text(), "Datei wählen …");
        QCOMPARE(finde<Feld>(QStringLiteral("dokument-titel"), karte)->text(), "");
        QCOMPARE(karte->gezeigteArt(), "manual");
        QCOMPARE(finde<Haken>(QStringLiteral("dokument-in-projekten"), karte)->an(), zeigen);
    }

    // When the server's list of kinds has no "datenblatt", the card preselects the first entry,
    // here "manual", and sends that key without the user touching the field.
    void ohneDatenblattDieErsteArt()
    {
        m_u->server.route("POST", "/api/v1/material/7/dokument", Antwort::json(mitDokumenten()));
        auto *karte = zeigeKarte(mitDokumenten(R"("dokument_arten":{"manual":"Manual","sonstiges":"Sonstiges"})"));
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("dokument-art"), karte)->box()->currentText(), "Manual");
        waehleDatei(karte, QStringLiteral("a.pdf"));
        klicke(finde(QStringLiteral("dokument-hochladen"), karte));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/dokument")) == 1; }));
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/dokument")).constFirst().teileNamens("kind").constFirst().daten,
                 "manual");
    }

    // A refused upload must cost the user nothing: the file and the title stay for another try.
    void abgelehntesHochladenBehaeltDatei()
    {
        m_u->server.route("POST", "/api/v1/material/7/dokument",
                          Antwort::fehler(422, QStringLiteral("validation"), {"Die Datei ist zu groß."}));
        auto *karte = zeigeKarte();
        tippeIn(karte, QStringLiteral("dokument-titel"), QStringLiteral("Groß"));
        waehleDatei(karte, QStringLiteral("gross.pdf"));
        // A second choice that is cancelled keeps the first file.
        klicke(finde(QStringLiteral("dokument-datei"), karte));
        // Gives the cancelled choice time to finish, so that a card that wrongly dropped its file
        // would have done so before the upload.
        KatalogUmgebung::ruhe();
        klicke(finde(QStringLiteral("dokument-hochladen"), karte));
        QVERIFY(warteBis([] { return meldung() == u"Die Datei ist zu groß."; }));
        // The message can show while the upload still counts as running, so its end is awaited
        // before the fields are checked.
        QVERIFY(warteBis([&] { return !karte->laeuft(); }));
        QVERIFY(karte->gewaehlteDatei()->endsWith(QStringLiteral("gross.pdf")));
        QCOMPARE(finde<Feld>(QStringLiteral("dokument-titel"), karte)->text(), "Groß");
    }

    // The table grows when the label of its last row is filled. Two stored rows and the blank one
    // make 3; a value in row 2 changes nothing, its label makes 4, and a label of blanks in row 3
    // adds none.
    void merkmalFuegtZeileAn()
    {
        auto *karte = zeigeKarte();
        TechnikTabelle *t = karte->tabelle();
        QCOMPARE(t->anzahl(), 3);
        tippeIn(karte, QStringLiteral("wert-2"), QStringLiteral("5 kg"));
        QCOMPARE(t->anzahl(), 3);
        tippeIn(karte, QStringLiteral("merkmal-2"), QStringLiteral("Gewicht"));
        QCOMPARE(t->anzahl(), 4);
        // A short pause lets pending events run before the test types into the row that was just
        // added.
        KatalogUmgebung::ruhe(20);
        tippeIn(karte, QStringLiteral("merkmal-3"), QStringLiteral("  "));
        QCOMPARE(t->anzahl(), 4);
    }

    // Saving sends the whole table and not just the edited rows, so a cleared value and the blank
    // last row go along too.
    void technikSpeichernSchicktAlleZeilen()
    {
        m_u->server.route("POST", "/api/v1/material/7/technik", Antwort::json(mitDokumenten()));
        auto *karte = zeigeKarte();
        tippeIn(karte, QStringLiteral("merkmal-0"), QStringLiteral("Band"));
        tippeIn(karte, QStringLiteral("wert-1"), QString());
        tippeIn(karte, QStringLiteral("merkmal-2"), QStringLiteral("Gewicht "));
        KatalogUmgebung::ruhe(20);
        klicke(finde(QStringLiteral("technik-speichern"), karte));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/technik")) == 1; }));
        // id, label and value are parallel arrays tied by index. Row 1 is "52", "Reichweite" and
        // the cleared value; row 2 is new, so its id is "0", and its label keeps the trailing
        // blank as typed; row 3 is the blank row that typing in row 2 added.
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/technik")).constFirst().body,
                 mitFeld(R"({"%1":{"id":["51","52","0","0"],"label":["Band","Reichweite","Gewicht ",""],"value":["470 – 526 MHz","","",""]}})", technikZeilenFeld));
    }

    // Unsaved edits live through a reload as long as the server's technical data stay the same.
    // Once those differ, the server's rows replace the edits.
    void neuLadenBehaeltEingabenAusserBeiNeuenDaten()
    {
        m_u->server.route("POST", "/api/v1/material/7/dokument/41/sicht", Antwort::json(mitDokumenten()));
        auto *karte = zeigeKarte();
        tippeIn(karte, QStringLiteral("wert-0"), QStringLiteral("nicht gespeichert"));
        klicke(finde(QStringLiteral("dokument-sicht-41"), karte));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/dokument/41/sicht")) == 1 && !karte->laeuft(); }));
        // The switch sends an empty body; the request names the document and no wanted state.
        QCOMPARE(m_u->anfragenNach(QStringLiteral("/api/v1/material/7/dokument/41/sicht")).constFirst().body, "");
        // The first read came from opening the article, the second follows the switch. The pause
        // after it lets the answer reach the table, or the check could pass before the reload had
        // any effect.
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/voll")) >= 2; }));
        KatalogUmgebung::ruhe();
        QCOMPARE(tabellenZeilen(karte->tabelle()).constFirst(), "51:Frequenzbereich=nicht gespeichert");

        // Served before the reload is asked for, so that the reload finds the new value. Row 52 is
        // missing from it and must vanish from the table as well.
        m_u->dient(mitDokumenten(dokumente + R"(,"technische_daten":[{"id":51,"label":"Frequenzbereich","value":"500 MHz"}])"));
        technikNeuLaden(m_u->container);
        QVERIFY(warteBis([&] { return tabellenZeilen(karte->tabelle()).constFirst() == u"51:Frequenzbereich=500 MHz"; }));
        QCOMPARE(tabellenZeilen(karte->tabelle()), QStringList({"51:Frequenzbereich=500 MHz", "0:="}));
    }

    void auslesenUndUebernehmen()
    {
        // The answer is held back for 300 ms so that the running state can be observed. Its rows
        // include one without a value and one without a label.
        m_u->server.route(
            "POST", "/api/v1/material/7/dokument/41/lesen",
            Antwort::json(mitFeld(R"({"ok":true,"datei":"ewdx.pdf","felder":{"gewicht":"1,2","kurz":"Funkstrecke","farbe":"schwarz"},"%1":[{"label":"Band","value":"Q1-6"},{"label":"Sender","value":"SKM"},{"label":"Akku"},{"value":"9 h"}]})", gelesenFeld))
                .verzoegert(300));
        // No technical data here, so the table starts with just its blank row and the result below
        // consists of adopted rows alone.
        auto *karte = zeigeKarte(mitDokumenten(dokumente));
        klicke(finde(QStringLiteral("auslesen-41"), karte));
        QVERIFY(warteBis([&] { return karte->liest(); }));
        QVERIFY(warteBis([&] {
            return sichtbareTexte(karte).contains(
                "Das PDF wird gelesen und ausgewertet. Bei einem langen Datenblatt dauert das ein paar Sekunden.");
        }));
        QCOMPARE(finde<Knopf>(QStringLiteral("auslesen-41"), karte)->text(), "liest …");
        // While one document is being read, the buttons of the others are disabled.
        QVERIFY(!finde(QStringLiteral("auslesen-42"), karte)->isEnabled());
        QVERIFY(warteBis([&] { return finde(QStringLiteral("lesung-uebernehmen"), karte) != nullptr; }));
        const QStringList texte = sichtbareTexte(finde(QStringLiteral("datenblatt-lesung"), karte));
        // Known keys get a label, such as "Gewicht in kg" for gewicht, while the unknown "farbe"
        // is shown as it is. A missing label or value leaves its side of the colon empty.
        for (const char *t : {"Gefunden in «ewdx.pdf»", "Gewicht in kg", "1,2", "Kurzbeschreibung", "farbe", "Band: Q1-6", "Akku: ", ": 9 h"})
            QVERIFY2(texte.contains(QString::fromUtf8(t)), t);
        // No reload follows a reading.
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material/7/voll")), 1);
        KatalogUmgebung::ruhe(100);
        // Scrolled into view before the picture is taken; the pauses around it let layout and
        // painting settle.
        m_u->seite->inhalt()->ensureWidgetVisible(finde(QStringLiteral("lesung-uebernehmen"), karte));
        KatalogUmgebung::ruhe(50);
        speichereBild(m_u->fenster.get(), QStringLiteral("artikel-datenblatt-lesung"));
        // Joined to one string so that a failure prints the entries found instead of just a count.
        QCOMPARE(stummeStopps(m_u->seite).join(u';'), QString());

        // Rows are ticked at first and counted from 0, so this click drops "Sender". The three
        // others arrive with id 0, as they are not saved yet, and the blank row stays last.
        klicke(finde(QStringLiteral("uebernahme-1"), karte));
        klicke(finde(QStringLiteral("lesung-uebernehmen"), karte));
        QVERIFY(!finde(QStringLiteral("datenblatt-lesung"), karte));
        QCOMPARE(tabellenZeilen(karte->tabelle()), QStringList({"0:Band=Q1-6", "0:Akku=", "0:=9 h", "0:="}));
    }

    // A reading can fail by HTTP status or by "ok":false in a 200 answer. The server's fehler text
    // is shown when there is one, otherwise a general sentence.
    void auslesenScheitert_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("Fehler") << QByteArray(R"({"error":"server_error"})") << 500 << "Das hat nicht geklappt.";
        QTest::newRow("nicht ok") << QByteArray(R"({"ok":false,"fehler":"Kein Text im PDF."})") << 200 << "Kein Text im PDF.";
        QTest::newRow("nicht ok ohne Text") << QByteArray(R"({"ok":false})") << 200 << "Das hat nicht geklappt.";
    }
    void auslesenScheitert()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, text);
        m_u->server.route("POST", "/api/v1/material/7/dokument/41/lesen", Antwort::json(antwort, status));
        auto *karte = zeigeKarte(mitDokumenten(dokumente));
        klicke(finde(QStringLiteral("auslesen-41"), karte));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("lesung-fehler"), karte) != nullptr; }));
        QCOMPARE(finde<QLabel>(QStringLiteral("lesung-fehler"), karte)->text(), text);
        // After a failure the card no longer counts as reading, and the error stays until it is
        // closed.
        QVERIFY(!karte->liest());
        klicke(finde(QStringLiteral("lesung-schliessen"), karte));
        QVERIFY(!finde(QStringLiteral("datenblatt-lesung"), karte));
    }

    // An answer that arrives after the user has left the tab must not show up on the card they
    // find when they return.
    void lesungNachDerKarteZaehltNicht()
    {
        m_u->server.route("POST", "/api/v1/material/7/dokument/41/lesen",
                          Antwort::json(mitFeld(R"({"ok":true,"%1":[{"label":"Band","value":"A"}]})", gelesenFeld)).verzoegert(300));
        auto *karte = zeigeKarte(mitDokumenten(dokumente));
        klicke(finde(QStringLiteral("auslesen-41"), karte));
        QVERIFY(warteBis([&] { return karte->liest(); }));
        m_u->waehleReiter(QStringLiteral("verfuegbarkeit"));
        // Longer than the 300 ms delay, so the answer arrives while another tab is open.
        QTest::qWait(500);
        auto *neu = qobject_cast<DokumenteKarte *>(m_u->waehleReiter(QStringLiteral("dokumente")));
        QVERIFY(neu);
        QVERIFY(!neu->liest());
        QVERIFY(!finde(QStringLiteral("datenblatt-lesung"), neu));
    }

    // Removing opens a question first; the request follows the confirmation.
    void entfernenFragtZuerst()
    {
        m_u->server.route("POST", "/api/v1/material/7/dokument/43/weg", Antwort::json(mitDokumenten()));
        auto *karte = zeigeKarte();
        klicke(finde(QStringLiteral("dokument-entfernen-43"), karte));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), frage)->text(), "Dokument wirklich entfernen?");
        ArtikelUmgebung::beantworte(true);
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/dokument/43/weg")) == 1; }));
    }
};

// The class with Q_OBJECT sits in a .cpp file, so its moc output has to be included below it. Qt
// Test finds the slots through that meta object.
QUORVEL_TEST(DokumenteKarteTest)
#include "test_dokumente_karte.moc"
