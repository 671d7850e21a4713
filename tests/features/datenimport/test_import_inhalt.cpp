/*
 * Drives the data import page against a fake server, from the entry view over the mapping of
 * columns and the preview to the run and its undoing, and checks both the texts shown and the
 * requests sent. A typical test builds its own page object, registers the answer for a route,
 * presses a control and then waits for a widget, a state or a logged request. Order matters: a
 * route has to stand before the press that needs it, and a run needs a preview, which in turn
 * needs an overview. The file chooser is set through a platform function instead of on the page,
 * so it has to be taken out again after each test that uses it.
 */
#include "core/platform/dienste.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/geheimfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/optionspunkt.h"
#include "core/ui/schalterchip.h"
#include "core/ui/klappzeile.h"
#include "features/datenimport/presentation/import_providers.h"
#include "features/datenimport/presentation/import_teile.h"
#include "features/datenimport/presentation/import_texte.h"
#include "features/datenimport/presentation/import_vorschau.h"
#include "importtest.h"
#include "support/logmitschnitt.h"
#include "support/merkoeffner.h"
#include "support/einmalroute.h"
#include "support/schreibregel.h"
#include "support/testmain.h"
#include "support/zugang.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The page with a chooser that hands over a spreadsheet from a temporary folder.
struct DateiSeite : ImportSeite
{
    // Writes the file first and then installs the chooser that names it. The content plays no part
    // in the mapping shown later, because the overview comes from the canned server answer; the
    // file only has to exist and be readable.
    DateiSeite()
    {
        const QString pfad = ordner.filePath(QStringLiteral("liste.xlsx"));
        // The local QFile closes and flushes at the end of the constructor, before the page opens
        // the same path for its upload.
        QFile datei(pfad);
        if (datei.open(QIODevice::WriteOnly))
            datei.write("Nummer;Name\n");
        // One path only; zuGrosseDatei reads it back with first() to stretch the same file.
        waehler.antwort = {pfad};
        // The platform now holds a pointer to a member of this object. Two such pages must not
        // live at once: the second would replace the first one's chooser, and the end of either
        // would take it out for both.
        plattform::setzeDateiWaehler(&waehler);
    }
    // Runs before the members are destroyed, so the platform does not keep a pointer to a chooser
    // that is gone.
    ~DateiSeite() { plattform::setzeDateiWaehler(nullptr); }

    // Reads the file into the mapping view with the overview `json`; false when it did not appear.
    bool lies(const QByteArray &json = uebersichtJson())
    {
        // Registered again on each call, and the newest answer counts: dateiFehlerUndUnerwartetes
        // first answers this path with a 422 and then reads the file successfully through here.
        t.server.route("POST", QStringLiteral("/api/v1/import/datei"), Antwort::json(json));
        klicke(finde(QStringLiteral("import-datei")));
        return t.warteAuf(QStringLiteral("import-pruefen")) != nullptr;
    }

    // Checks with the answer `json`; false when the preview did not appear.
    bool pruefe(const QByteArray &json = ergebnisJson())
    {
        // The k1 in the path is the "kennung" of the standard overview. A test that changes it in
        // the overview cannot use this helper, since the request would not go to this route.
        t.server.route("POST", QStringLiteral("/api/v1/import/k1/pruefen"), Antwort::json(json));
        klicke(finde(QStringLiteral("import-pruefen")));
        // Waits for the result in the page's state, not for the preview widget, so callers that
        // need the widget wait for it themselves. A failed check also counts as a result. If an
        // older result still stood, this would return at once, so a second check needs the first
        // result cleared before.
        return warteBis([this] { return seite->zustand().ergebnis.has_value(); });
    }

    // `eintrag` is the index in the box, not the column: entry 0 is "– nicht übernehmen –", so
    // column n sits at entry n + 1, and entry 2 stands for column 1.
    void waehleSpalte(const QString &feld, int eintrag)
    {
        auto *box = finde<QComboBox>(QStringLiteral("import-feld-") + feld);
        box->setCurrentIndex(eintrag);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand.
        Q_EMIT box->activated(eintrag);
    }

    // Deletes the folder together with the spreadsheet when the page object goes.
    QTemporaryDir ordner;
    MerkWaehler waehler;
};

// Joins the texts found in `w` with "|", so that one comparison covers wording and order together.
// A null widget gives an empty string, which lets a wait poll for a widget that is not there yet.
QString texte(QWidget *w)
{
    return w ? texteIn(w).join(u'|') : QString();
}

} // namespace

// Covers the entry view: token and file as the two ways in, the busy state, the instructions, the
// targets and the list of earlier runs.
class ImportEinstiegTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Three blanks count as no token. Return in the field takes the same way as the button, and
    // the error is compared without a wait, so the refusal has to happen within the key press,
    // before a request is made.
    void leererTokenSchicktNichts()
    {
        ImportSeite s;
        QVERIFY(s.oeffne());
        auto *feld = s.finde<QLineEdit>(QStringLiteral("import-token"));
        tippe(feld, QStringLiteral("   "));
        QTest::keyClick(feld, Qt::Key_Return);
        QCOMPARE(s.fehler(), QStringLiteral("Bitte den Rentman-API-Token eingeben."));
        QVERIFY(s.finde(QStringLiteral("import-fehler")));
        QVERIFY(s.anfragen(QStringLiteral("/import/rentman")).isEmpty());
    }

    // Mended: a file above the 15 MB the page names is not uploaded; the page says so in its words.
    // One of exactly 15 MB goes.
    void zuGrosseDatei_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("geht");
        // The limit is inclusive and counts 1024 * 1024 bytes per MB: 15,728,640 bytes go,
        // 15,728,641 do not.
        QTest::newRow("15 MB") << qint64(15 * 1024 * 1024) << true;
        QTest::newRow("ein Byte mehr") << qint64(15 * 1024 * 1024 + 1) << false;
        QTest::newRow("120 MB") << qint64(120) * 1024 * 1024 << false;
    }

    // Runs one size per row. A permitted file must reach the server exactly once and open the
    // mapping; a refused one must leave the entry view standing with the error.
    void zuGrosseDatei()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, geht);
        DateiSeite s;
        QFile datei(s.waehler.antwort.first());
        // QFile::resize works by name without opening the file and stretches the short text to the
        // wanted size, so the test need not write megabytes itself.
        QVERIFY(datei.resize(bytes));
        // Registered for the refused sizes as well, so a missing request is the page's doing and
        // not due to a route that was never there.
        s.t.server.route("POST", QStringLiteral("/api/v1/import/datei"), Antwort::json(ImportSeite::uebersichtJson()));
        QVERIFY(s.oeffne());
        klicke(s.finde(QStringLiteral("import-datei")));
        if (geht) {
            // 15 MB take their time through TLS on a busy machine; the page then shows the check.
            QVERIFY(warteBis([&] { return !s.anfragen(QStringLiteral("/import/datei")).isEmpty(); }, 60'000));
            QVERIFY(s.t.warteAuf(QStringLiteral("import-pruefen")));
            QCOMPARE(s.anfragen(QStringLiteral("/import/datei")).size(), 1);
            return;
        }
        QVERIFY(warteBis([&] { return !s.fehler().isEmpty(); }));
        QCOMPARE(s.fehler(), QStringLiteral("Die Datei ist zu gross: Excel (.xlsx) oder CSV, höchstens 15 MB."));
        QVERIFY(s.einstieg());
        // An absent request cannot be waited for, so a short pause gives a stray one the time to
        // arrive before the log is checked. The other tests that expect silence do the same.
        QTest::qWait(50);
        QVERIFY(s.anfragen(QStringLiteral("/import/datei")).isEmpty());
    }

    // The token goes trimmed to the server, then the field is emptied; a failed fetch keeps it.
    void abrufMitToken()
    {
        ImportSeite s;
        // The text the page shows is the message from this 422 answer, not one of its own.
        s.t.server.route("POST", QStringLiteral("/api/v1/import/rentman"),
                         Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Token ungültig.")}));
        QVERIFY(s.oeffne());
        auto *feld = s.finde<QLineEdit>(QStringLiteral("import-token"));
        tippe(feld, QStringLiteral(" abc "));
        klicke(s.finde(QStringLiteral("import-rentman-holen")));
        QVERIFY(warteBis([&] { return !s.fehler().isEmpty(); }));
        QCOMPARE(s.fehler(), QStringLiteral("Token ungültig."));
        // The blanks are still there: trimming applies to the value that is sent, not to the
        // field.
        QCOMPARE(feld->text(), QStringLiteral(" abc "));
        QVERIFY(s.einstieg());

        // Replaces the failing answer for the same path, so the same button now succeeds without
        // the token being typed again. The argument splices "fest" into the overview, which makes
        // the source a fixed one.
        s.t.server.route("POST", QStringLiteral("/api/v1/import/rentman"),
                         Antwort::json(ImportSeite::uebersichtJson(R"(,"fest":true)")));
        klicke(s.finde(QStringLiteral("import-rentman-holen")));
        QVERIFY(s.t.warteAuf(QStringLiteral("import-zuordnung-karte")));
        // The refused attempt is in the log too, hence last(). The target is "material" because no
        // other was chosen.
        QCOMPARE(s.anfragen(QStringLiteral("/import/rentman")).last().body, QByteArray(R"({"ziel":"material","token":"abc"})"));
        QCOMPARE(feld->text(), QString());
        QCOMPARE(s.fehler(), QString());
        // The field is empty but the state keeps the trimmed token; importierenMitBildern shows
        // what it is needed for, the loading of images after the run.
        QCOMPARE(s.seite->zustand().token, std::optional(QStringLiteral("abc")));
        // A fixed source: which fields it fills, no choice of columns.
        QCOMPARE(s.finde<QLabel>(QStringLiteral("import-feld-name"))->text(), QStringLiteral("Bezeichnung *: ✓ aus Rentman"));
        QCOMPARE(s.finde<QLabel>(QStringLiteral("import-feld-preis"))->text(), QStringLiteral("Tagesmiete: –"));
        // The same object name belongs to a label here and to a combo box when a file was read, so
        // the search by type comes back empty.
        QVERIFY(!s.finde<QComboBox>(QStringLiteral("import-feld-name")));
        QTest::qWait(100); // the scrolling page takes its new height first
        speichereBild(s.t.fenster.get(), QStringLiteral("import-rentman"));
    }

    // While a fetch runs, a second one, a file and Return start nothing; targets and the eye work.
    void waehrendEinesAbrufs()
    {
        // A page with the recording chooser, although nothing is read from a file: its empty list
        // of questions proves at the end that the disabled button did not even open the chooser.
        DateiSeite s;
        // The request is never answered, which keeps the page busy for the rest of the test.
        s.t.server.route("POST", QStringLiteral("/api/v1/import/rentman"), Antwort::haengen());
        QVERIFY(s.oeffne());
        auto *feld = s.finde<QLineEdit>(QStringLiteral("import-token"));
        tippe(feld, QStringLiteral("abc"));
        QTest::keyClick(feld, Qt::Key_Return);
        // Waits until the request has reached the server; only then does the count of 1 below say
        // that the second Return added nothing.
        QVERIFY(warteBis([&] { return s.anfragen(QStringLiteral("/import/rentman")).size() == 1; }));
        QVERIFY(s.seite->zustand().laeuft);
        QCOMPARE(s.finde<QLabel>(QStringLiteral("import-laeuft-text"))->text(),
                 QStringLiteral("Rentman wird abgefragt … Bei grossen Beständen dauert das einige Minuten."));
        QVERIFY(!s.finde(QStringLiteral("import-rentman-holen"))->isEnabled());
        QVERIFY(!s.finde(QStringLiteral("import-datei"))->isEnabled());
        // The image button of an earlier run is locked as well, since it would start another
        // request.
        QVERIFY(!s.finde(QStringLiteral("import-bilder-3"))->isEnabled());
        QTest::keyClick(feld, Qt::Key_Return);
        klicke(s.finde(QStringLiteral("import-datei")));
        QTest::qWait(100);
        QCOMPARE(s.anfragen(QStringLiteral("/import/rentman")).size(), 1);
        QVERIFY(s.waehler.gefragt.isEmpty());

        // Choosing a target and showing the token change only what the page holds and send
        // nothing, so they stay usable while the fetch hangs.
        QVERIFY(s.finde(QStringLiteral("import-ziel-rentman"))->isEnabled());
        auto *auge = s.finde<QAbstractButton>(QStringLiteral("import-token-auge"));
        QVERIFY(auge->isEnabled());
        QCOMPARE(auge->toolTip(), QStringLiteral("Anzeigen"));
        QCOMPARE(feld->echoMode(), QLineEdit::Password);
        klicke(auge);
        QCOMPARE(feld->echoMode(), QLineEdit::Normal);
        QCOMPARE(auge->toolTip(), QStringLiteral("Verbergen"));
        QVERIFY(s.seite->zustand().tokenZeigen);
    }

    // The page starts as its state says: the entry view, targets "material", mode "neu",
    // filter "alle", nothing running, no token; the busy strip is a moving bar of 6 px with
    // "Bitte warten …" when a step names no text.
    void anfangUndLaufstreifen()
    {
        // The start data carries one run and no targets, so the targets checked below are the
        // page's own defaults.
        ImportSeite s;
        // A run needs little to be accepted: "kunde" or counts may be absent, but not the id, as
        // startFehlgeschlagen shows.
        s.start = R"({"laeufe":[{"id":3,"ziel":"material","name":"a.xlsx"}]})";
        QVERIFY(s.oeffne());
        // A reference to the live state, valid only as long as the page exists.
        const ImportInhaltZustand &z = s.seite->zustand();
        QVERIFY(!z.uebersicht);
        QCOMPARE(z.zielDatei, QStringLiteral("material"));
        QCOMPARE(z.zielRentman, QStringLiteral("material"));
        QCOMPARE(z.modus, QStringLiteral("neu"));
        QCOMPARE(z.filter, QStringLiteral("alle"));
        QVERIFY(!z.laeuft && !z.laufText && !z.token && z.fehler.isEmpty() && !z.tokenZeigen);
        QVERIFY(!s.finde(QStringLiteral("import-laeuft")));

        // Built alone, without page or server, as the strip depends only on the text it is given.
        ImportLaeuft laeuft;
        QCOMPARE(laeuft.text(), QStringLiteral("Bitte warten …"));
        laeuft.setzeText(QStringLiteral("Wird geprüft …"));
        QCOMPARE(laeuft.text(), QStringLiteral("Wird geprüft …"));
        // No text brings the default wording back instead of leaving the previous step's text
        // standing.
        laeuft.setzeText(std::nullopt);
        QCOMPARE(laeuft.text(), QStringLiteral("Bitte warten …"));
        auto *balken = laeuft.findChild<QProgressBar *>();
        QCOMPARE(balken->maximumHeight(), 6);
        // With minimum and maximum both 0, QProgressBar shows a moving bar instead of a
        // percentage.
        QCOMPARE(balken->maximum(), 0);
        QCOMPARE(laeuft.layout()->contentsMargins().bottom(), 12);
    }

    // Both instructions are closed at first; a click or Return/Space on the title opens one.
    // The titles are named Tab stops with the focus ring.
    void anleitungen()
    {
        // Opens and closes the two instructions by key and by mouse, and checks that opening one
        // leaves the other closed.
        ImportSeite s;
        QVERIFY(s.oeffne());
        auto *rentman = s.finde<ImportAnleitung>(QStringLiteral("import-anleitung-rentman"));
        auto *easyjob = s.finde<ImportAnleitung>(QStringLiteral("import-anleitung-easyjob"));
        QVERIFY(rentman && easyjob);
        QVERIFY(!rentman->zeile()->offen());
        QVERIFY(!easyjob->zeile()->offen());
        // While both are closed the text label is not found at all, so the search further down can
        // only meet the one that was opened.
        QVERIFY(!s.finde(QStringLiteral("import-anleitung-text")));
        QWidget *kopf = easyjob->zeile()->kopf();
        QCOMPARE(kopf->accessibleName(), QStringLiteral("So kommen die Daten aus easyjob"));
        // Masked with TabFocus, so a policy that also takes focus by click passes too.
        QCOMPARE(kopf->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // stummeStopps returns the Tab stops that have no name for screen readers; an empty string
        // means there are none.
        QCOMPARE(stummeStopps(rentman).join(u';'), QString());

        kopf->setFocus();
        QTest::keyClick(kopf, Qt::Key_Return);
        QVERIFY(easyjob->zeile()->offen());
        QVERIFY(!rentman->zeile()->offen());
        // Searched inside the easyjob widget, because both instructions give their text label the
        // same object name.
        auto *text = test::finde<QLabel>(QStringLiteral("import-anleitung-text"), easyjob);
        QVERIFY(text && text->isVisible());
        QVERIFY(text->text().startsWith(QStringLiteral("In easyjob die Artikel-, Adress- bzw. Personalliste")));
        QTest::keyClick(kopf, Qt::Key_Space);
        QVERIFY(!easyjob->zeile()->offen());
        klicke(rentman->zeile()->kopf());
        QVERIFY(rentman->zeile()->offen());
    }

    // Goes through two kinds of failure on one page: an upload the server refuses, whose message
    // is shown as it is, and an error the page did not expect, which gets a general text and a
    // line in the log.
    void dateiFehlerUndUnerwartetes()
    {
        DateiSeite s;
        QVERIFY(s.oeffne());
        s.t.server.route("POST", QStringLiteral("/api/v1/import/datei"),
                         Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Die Datei ist leer.")}));
        klicke(s.finde(QStringLiteral("import-datei")));
        QVERIFY(warteBis([&] { return !s.fehler().isEmpty(); }));
        QCOMPARE(s.fehler(), QStringLiteral("Die Datei ist leer."));
        QVERIFY(s.einstieg());
        // The chooser records what it was asked as one string with the title, the permitted
        // endings and the number of files. Comparing the whole list also proves that it was asked
        // once.
        QCOMPARE(s.waehler.gefragt, QStringList{QStringLiteral("Tabellen|xlsx,csv,txt,tsv|eine")});
        const FakeServer::Anfrage upload = s.anfragen(QStringLiteral("/import/datei")).last();
        // The upload consists of named parts: the target as a plain field and the file under its
        // bare name, without the path of the temporary folder.
        QCOMPARE(upload.teileNamens(QStringLiteral("ziel")).value(0).daten, QByteArray("material"));
        QCOMPARE(upload.teileNamens(QStringLiteral("datei")).value(0).dateiname, QStringLiteral("liste.xlsx"));

        // An overview whose kennung leads nowhere: the check fails before a request, unexpectedly.
        QVERIFY(s.lies(ImportSeite::uebersichtJson().replace(R"("kennung":"k1")", R"("kennung":"..")")));
        // A successful read clears the message of the refused upload, so the next non-empty error
        // must come from the check.
        QCOMPARE(s.fehler(), QString());
        // Started only now, so that the count of 1 below covers the failed check and nothing from
        // the steps before.
        LogMitschnitt log;
        klicke(s.finde(QStringLiteral("import-pruefen")));
        QVERIFY(warteBis([&] { return !s.fehler().isEmpty(); }));
        QCOMPARE(s.fehler(), QStringLiteral("Unerwarteter Fehler beim Import."));
        QCOMPARE(log.anzahl(QStringLiteral("Import: ")), 1);
        // The mapping stays open after the failure, so the check can be pressed again.
        QVERIFY(s.finde(QStringLiteral("import-pruefen")));
    }

    // Targets the server does not offer keep the stored "material" until one is chosen.
    void zieleDesServers()
    {
        // The server offers "crew" and "kunden" only, while the state still says "material".
        ImportSeite s;
        s.start = R"({"ziele":{"crew":"Freelancer","kunden":"Kunden"},"laeufe":[{"id":3}]})";
        QVERIFY(s.oeffne());
        for (const char *schluessel : {"import-ziel-datei", "import-ziel-rentman"}) {
            auto *box = s.finde<QComboBox>(QString::fromLatin1(schluessel));
            QCOMPARE(box->currentText(), QStringLiteral("(gespeicherter Wert: material)"));
            // Two offered targets plus the entry for the stored value.
            QCOMPARE(box->count(), 3);
        }
        auto *box = s.finde<QComboBox>(QStringLiteral("import-ziel-rentman"));
        // Entry 2 is "Kunden". Once it is chosen, the entry for the stored value is dropped, and
        // the count falls from 3 to 2.
        box->setCurrentIndex(2);
        Q_EMIT box->activated(2);
        QCOMPARE(s.seite->zustand().zielRentman, QStringLiteral("kunden"));
        QCOMPARE(box->currentText(), QStringLiteral("Kunden"));
        QCOMPARE(box->count(), 2);
    }

    // A run standing with images and undo; an undone one with its badge only.
    void laeufe()
    {
        // Uses the standard start data, in which run 3 still stands and run 4 has been undone.
        ImportSeite s;
        QVERIFY(s.oeffne());
        const QString steht = texte(s.finde(QStringLiteral("import-lauf-3")));
        // QVERIFY2 prints the collected text on failure, which a bare true or false would hide.
        QVERIFY2(steht.startsWith(QStringLiteral("14.03.2025 09:30|")), qPrintable(steht));
        QVERIFY2(steht.contains(QStringLiteral("5 neu · 2 geändert|Mara|Bilder laden (4)|Rückgängig")), qPrintable(steht));
        QVERIFY(!s.finde(QStringLiteral("import-bilder-4")));
        QVERIFY(!s.finde(QStringLiteral("import-zurueck-4")));
        QWidget *marke = s.finde(QStringLiteral("import-zurueckgenommen-4"));
        QVERIFY(marke);
        QCOMPARE(marke->toolTip(), QStringLiteral("falsche Datei"));
        QCOMPARE(marke->accessibleName(), QStringLiteral("zurückgenommen 11.03.2025"));
        // Every control the Tab key reaches tells screen readers what it is.
        QCOMPARE(stummeStopps(s.seite).join(u';'), QString());
        QTest::qWait(100); // the scrolling page takes its new height first
        speichereBild(s.t.fenster.get(), QStringLiteral("import-einstieg"));
    }

    // An empty list of runs is a valid answer and shows its own notice, unlike the unreadable data
    // in startFehlgeschlagen.
    void keineLaeufeUndFehler()
    {
        ImportSeite s;
        s.start = R"({"laeufe":[]})";
        // Login and page are set up one by one here, followed by a wait for the notice that stands
        // in place of the runs.
        QVERIFY(s.t.sitzung.meldeAn(R"({"id":1,"role":"admin"})"));
        s.seite = s.t.zeige<ImportInhalt>([&s] { return new ImportInhalt(nullptr, s.t.container); });
        QVERIFY(s.t.warteAuf(QStringLiteral("import-keine-laeufe")));
        // Without targets from the server, the built-in ones are offered.
        QCOMPARE(eintraege(s.finde<QComboBox>(QStringLiteral("import-ziel-datei"))),
                 (QStringList{QStringLiteral("Technik"), QStringLiteral("Kunden und Lieferanten"),
                              QStringLiteral("Freelancer")}));
    }

    // Start data that cannot be read: the error with its retry, and the built-in targets.
    void startFehlgeschlagen()
    {
        // The run without an id makes the whole answer unreadable. The valid "ziele" beside it is
        // dropped as well: the box shows the three built-in targets, not "Freelancer" alone.
        ImportSeite s;
        s.start = R"({"ziele":{"crew":"Freelancer"},"laeufe":[{"name":"ohne id"}]})";
        QVERIFY(s.t.sitzung.meldeAn(R"({"id":1,"role":"admin"})"));
        s.seite = s.t.zeige<ImportInhalt>([&s] { return new ImportInhalt(nullptr, s.t.container); });
        QVERIFY(warteBis([&] { return texte(s.finde(QStringLiteral("import-laeufe"))).contains(
                                   QStringLiteral("Die Importe konnten nicht geladen werden.")); }));
        auto *ziele = s.finde<QComboBox>(QStringLiteral("import-ziel-datei"));
        QCOMPARE(ziele->count(), 3);
        QCOMPARE(ziele->itemText(1), QStringLiteral("Kunden und Lieferanten"));

        // The start answer is looked up when the request comes, so changing it now is enough for
        // the retry to succeed.
        s.start = ImportSeite::startJson();
        klicke(s.finde(QStringLiteral("erneut-versuchen")));
        QVERIFY(s.t.warteAuf(QStringLiteral("import-lauf-3")));
        // Checked through the pointer taken before the retry: the box is refilled in place, going
        // from three built-in targets to the two the server offers, and must not be rebuilt.
        QCOMPARE(ziele->itemText(1), QStringLiteral("Kunden und Lieferanten"));
        QCOMPARE(ziele->count(), 2);
    }
};

// Covers the view between reading and checking: column letters, sample values, mapping, sheets,
// modes and leaving without a run.
class ImportZuordnungTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows sit where the number of letters changes. There is no letter for zero, so 26
    // one-letter names (0 to 25) are followed by 26 * 26 = 676 two-letter ones (26 to 701), and
    // 702 is the first with three.
    void buchstabe_data()
    {
        QTest::addColumn<qint64>("spalte");
        QTest::addColumn<QString>("text");
        QTest::newRow("A") << qint64(0) << QStringLiteral("A");
        QTest::newRow("Z") << qint64(25) << QStringLiteral("Z");
        QTest::newRow("AA") << qint64(26) << QStringLiteral("AA");
        QTest::newRow("AB") << qint64(27) << QStringLiteral("AB");
        QTest::newRow("ZZ") << qint64(701) << QStringLiteral("ZZ");
        QTest::newRow("AAA") << qint64(702) << QStringLiteral("AAA");
    }
    void buchstabe()
    {
        QFETCH(qint64, spalte);
        QFETCH(QString, text);
        QCOMPARE(import_inhalt::buchstabe(spalte), text);
    }

    // The view as the overview gives it, and a column that moves from one field to another.
    void spalteZiehtUm()
    {
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(s.lies());
        // The search goes by the end of the path: the upload to /import/datei is already in the
        // log and is not counted, so the 1 is the start request alone.
        QCOMPARE(s.anfragen(QStringLiteral("/import")).size(), 1);
        QCOMPARE(s.finde<QLabel>(QStringLiteral("import-titel"))->text(), QStringLiteral("Import: Technik"));
        QCOMPARE(s.finde<QLabel>(QStringLiteral("import-zeilen"))->text(), QStringLiteral("900 Zeilen"));
        auto *name = s.finde<QComboBox>(QStringLiteral("import-feld-name"));
        // The letter comes from the column's position, 1 here, followed by its heading in the
        // file.
        QCOMPARE(name->currentText(), QStringLiteral("B: Name"));
        QCOMPARE(name->itemText(0), QStringLiteral("– nicht übernehmen –"));
        QCOMPARE(s.finde<QLabel>(QStringLiteral("import-beispiel-name"))->text(), QStringLiteral("z. B. «Moving Head»"));
        // The price has no column assigned, so there is no sample to show.
        QVERIFY(!s.finde(QStringLiteral("import-beispiel-preis")));
        const QString karte = texte(s.finde(QStringLiteral("import-zuordnung-karte")));
        QVERIFY2(karte.contains(QStringLiteral("STAMMDATEN|")), qPrintable(karte));
        QVERIFY2(karte.contains(QStringLiteral("Netto je Tag")), qPrintable(karte));
        QVERIFY2(karte.contains(QStringLiteral("Erkannt wird ein vorhandener Eintrag an der Artikelnummer, sonst am "
                                               "Namen. Leere Zellen ändern nie etwas.")),
                 qPrintable(karte));
        QVERIFY(texte(s.seite).contains(QStringLiteral("ℹ︎ Zwei Spalten ohne Namen")));
        QCOMPARE(stummeStopps(s.seite).join(u';'), QString());
        QTest::qWait(100); // the scrolling page takes its new height first
        speichereBild(s.t.fenster.get(), QStringLiteral("import-zuordnung"));

        // Column 1 ("Name") moves to the number: the name keeps its entry, without a column.
        s.waehleSpalte(QStringLiteral("nummer"), 2);
        // A column serves one field at a time. Giving it to the number takes it from the name, and
        // the name's box follows without a choice there.
        QCOMPARE(name->currentText(), QStringLiteral("– nicht übernehmen –"));
        QVERIFY(s.pruefe());
        // Fields without a column are sent as null and not left out, so the server is told about
        // each of the three.
        QCOMPARE(s.anfragen(QStringLiteral("/import/k1/pruefen")).last().body,
                 QByteArray(R"({"zuordnung":{"nummer":1,"name":null,"preis":null},"modus":"neu"})"));
    }

    // Choosing the sheet that is already shown sends nothing; choosing another one reads it and
    // replaces the whole overview.
    void blaetter()
    {
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(s.lies());
        auto *blatt = s.finde<QComboBox>(QStringLiteral("import-blatt"));
        QCOMPARE(blatt->itemText(1), QStringLiteral("Blatt «Serien»"));
        const qsizetype vorher = s.t.server.anfragen().size();
        Q_EMIT blatt->activated(0);
        QTest::qWait(50);
        QCOMPARE(s.t.server.anfragen().size(), vorher);

        // The delay of 300 ms keeps the page busy long enough for the busy text to be seen. The
        // new overview names a single sheet, which makes the sheet box disappear.
        s.t.server.route("POST", QStringLiteral("/api/v1/import/k1/blatt"),
                         Antwort::json(ImportSeite::uebersichtJson().replace(R"("blaetter":["Artikel","Serien"])",
                                                                             R"("blaetter":["Serien"])"))
                             .verzoegert(300));
        blatt->setCurrentIndex(1);
        Q_EMIT blatt->activated(1);
        QVERIFY(warteBis([&] { return s.seite->zustand().laeuft; }));
        QCOMPARE(s.finde<QLabel>(QStringLiteral("import-laeuft-text"))->text(), QStringLiteral("Tabellenblatt wird gelesen …"));
        // Both conditions together mark the new view: the sheet box is gone and the check button
        // is there again.
        QVERIFY(warteBis([&] { return !s.finde(QStringLiteral("import-blatt")) && s.finde(QStringLiteral("import-pruefen")); }));
        // Sheets are sent by their position counted from 0, so 1 is "Serien".
        QCOMPARE(s.anfragen(QStringLiteral("/import/k1/blatt")).last().body, QByteArray(R"({"blatt":1})"));
    }

    // A shown sample has at most 50 characters including the ellipsis: 60 are cut to 49 plus "…",
    // while exactly 50 stay whole.
    void beispiel_data()
    {
        QTest::addColumn<int>("laenge");
        QTest::addColumn<QString>("gezeigt");
        QTest::newRow("60") << 60 << QString(49, u'x') + u'…';
        QTest::newRow("50") << 50 << QString(50, u'x');
    }
    void beispiel()
    {
        QFETCH(int, laenge);
        QFETCH(QString, gezeigt);
        QCOMPARE(import_inhalt::beispielKurz(QString(laenge, u'x')), gezeigt);
    }

    // Modes without "neu": none chosen, "neu" sent; choosing one removes the preview.
    void modi()
    {
        // The overview offers "alle" and "nichts" but not the stored mode "neu", so neither option
        // is marked.
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(s.lies(ImportSeite::uebersichtJson().replace(R"("modi":{"neu":"Nur neue","alle":"Neue und vorhandene"})",
                                                              R"("modi":{"alle":"Alle","nichts":"Keine"})")));
        auto *alle = s.finde<Optionspunkt>(QStringLiteral("import-modus-alle"));
        QVERIFY(!alle->gewaehlt());
        QVERIFY(!s.finde<Optionspunkt>(QStringLiteral("import-modus-nichts"))->gewaehlt());
        QVERIFY(s.pruefe());
        // The mode is the last key in the body, so comparing the end is enough. The stored "neu"
        // goes out although the server did not list it.
        QVERIFY(s.anfragen(QStringLiteral("/import/k1/pruefen")).last().body.endsWith(R"("modus":"neu"})"));
        QVERIFY(s.t.warteAuf(QStringLiteral("import-vorschau")));
        // The preview was worked out for the old mode and no longer fits, so it goes together with
        // the run button and a new check is needed.
        klicke(alle);
        QVERIFY(alle->gewaehlt());
        QVERIFY(!s.finde(QStringLiteral("import-vorschau")));
        QVERIFY(!s.finde(QStringLiteral("import-ausfuehren")));
    }

    // "Abbrechen": the entry view at once, the server told to discard, its failure unseen.
    void abbrechen()
    {
        DateiSeite s;
        // The discard is refused on purpose, to show that the user is not bothered with it.
        s.t.server.route("POST", QStringLiteral("/api/v1/import/k1/verwerfen"), Antwort::fehler(500, QStringLiteral("x")));
        QVERIFY(s.oeffne());
        QVERIFY(s.lies());
        klicke(s.finde(QStringLiteral("import-zurueck-einstieg")));
        // Checked without a wait: the page changes its view before the server has answered.
        QVERIFY(s.einstieg());
        QVERIFY(warteBis([&] { return s.anfragen(QStringLiteral("/import/k1/verwerfen")).size() == 1; }));
        QTest::qWait(50);
        QCOMPARE(s.fehler(), QString());
        QVERIFY(!s.finde(QStringLiteral("import-fehler")));
        // The runs are read again for the entry view.
        QVERIFY(warteBis([&] { return s.anfragen(QStringLiteral("/import")).size() == 2; }));

        // Leaving the page while an import waits sends nothing.
        QVERIFY(s.lies());
        // Counted after the file was read again, so that a request caused by deleting the page
        // would show as a difference.
        const qsizetype vorher = s.t.server.anfragen().size();
        // The page is destroyed by hand here, so the lines below look at the server only and no
        // longer at the page.
        delete s.seite;
        QTest::qWait(100);
        QCOMPARE(s.t.server.anfragen().size(), vorher);
    }
};

// Covers the preview that follows a check: its counts, filters, notices and the conditions under
// which the run button appears.
class ImportVorschauTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The answer lists 150 rows but speaks of 900 entries in all, which makes it visible whether a
    // number comes from the totals or from the rows at hand.
    void zeilenUndFilter()
    {
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(s.lies());
        QVERIFY(s.pruefe(ImportSeite::ergebnisJson(150)));
        QWidget *vorschau = s.t.warteAuf(QStringLiteral("import-vorschau"));
        QVERIFY(vorschau);
        // The chip shows the total from the answer, not the 150 rows that were sent with it.
        QCOMPARE(s.finde<SchalterChip>(QStringLiteral("import-filter-alle"))->text(), QStringLiteral("Alle 900"));
        QCOMPARE(s.finde<SchalterChip>(QStringLiteral("import-filter-fehler"))->text(), QStringLiteral("Fehler 0"));
        QVERIFY(s.finde<SchalterChip>(QStringLiteral("import-filter-alle"))->an());
        QCOMPARE(s.finde<Knopf>(QStringLiteral("import-ausfuehren"))->text(),
                 QStringLiteral("Jetzt importieren (600 neu, 200 geändert)"));
        const QString gezeigt = QStringLiteral("Gezeigt sind die ersten 150 von 900 Einträgen.");
        QCOMPARE(s.finde<QLabel>(QStringLiteral("import-gezeigt"))->text(), gezeigt);
        QVERIFY(s.finde(QStringLiteral("import-zeile-2")));
        // The notice about faulty rows appears only when the answer counts some; kategorien sets
        // that count to 2 and expects it.
        QVERIFY(!texte(vorschau).contains(QStringLiteral("Zeilen mit Fehlern")));
        QCOMPARE(stummeStopps(s.seite).join(u';'), QString());
        QTest::qWait(100); // the scrolling page takes its new height first
        speichereBild(s.t.fenster.get(), QStringLiteral("import-vorschau"));

        auto *vorschauWidget = s.seite->findChild<ImportVorschau *>();
        QCOMPARE(vorschauWidget->gezeigteZeilen(), 150);
        // Filters work on the rows at hand, by each row's own state: "neu" and "fehler" leave 50
        // of the 150, "gleich" none. The "fehler" chip still reads 0, because its number is the
        // total from the answer.
        for (const char *filter : {"neu", "gleich", "fehler"}) {
            klicke(s.finde(QStringLiteral("import-filter-") + QLatin1String(filter)));
            QCOMPARE(s.seite->zustand().filter, QLatin1String(filter));
            QVERIFY(s.finde<SchalterChip>(QStringLiteral("import-filter-") + QLatin1String(filter))->an());
            QCOMPARE(vorschauWidget->gezeigteZeilen(), QLatin1String(filter) == u"gleich" ? 0 : 50);
            // The sentence about 150 of 900 describes what the server sent, so a filter does not
            // change it.
            QCOMPARE(s.finde<QLabel>(QStringLiteral("import-gezeigt"))->text(), gezeigt);
        }
        // "fehler" was the last filter pressed, so row 4 is shown and row 2 is not. The row widget
        // is waited for, while the number of rows above is right at once.
        QVERIFY(warteBis([&] { return s.finde(QStringLiteral("import-zeile-4")); }));
        QVERIFY(!s.finde(QStringLiteral("import-zeile-2")));
        // A changed column removes the preview and the run.
        s.waehleSpalte(QStringLiteral("preis"), 3);
        QVERIFY(!s.finde(QStringLiteral("import-vorschau")));
        QVERIFY(!s.finde(QStringLiteral("import-ausfuehren")));
    }

    // At most 30 names are listed. With 31, K1 to K30 appear followed by " …"; with exactly 30
    // nothing is cut and the dots are missing.
    void kategorien_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<bool>("punkte");
        QTest::newRow("31") << 31 << true;
        QTest::newRow("30") << 30 << false;
    }
    void kategorien()
    {
        QFETCH(int, anzahl);
        QFETCH(bool, punkte);
        QStringList namen;
        // Each name is put in quotes already, so that joining them with commas gives the inside of
        // a JSON array.
        for (int i = 1; i <= anzahl; ++i)
            namen.append(QStringLiteral("\"K%1\"").arg(i));
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(s.lies());
        // The second argument is spliced into the result object, hence its leading comma. The two
        // faulty rows are there for the notice checked at the end.
        QVERIFY(s.pruefe(ImportSeite::ergebnisJson(3, R"(,"fehler_gesamt":2,"kategorien_neu":[)" + namen.join(u',').toUtf8() + "]")));
        const QString text = s.t.warteAuf<QLabel>(QStringLiteral("import-kategorien"))->text();
        QVERIFY(text.startsWith(QStringLiteral("Neue Kategorien: K1, K2, ")));
        QVERIFY(text.contains(QStringLiteral("K30")));
        QVERIFY(!text.contains(QStringLiteral("K31")));
        QCOMPARE(text.endsWith(QStringLiteral(" …")), punkte);
        QVERIFY(texte(s.finde(QStringLiteral("import-vorschau"))).contains(QStringLiteral("Zeilen mit Fehlern werden nicht übernommen")));
    }

    // Three ways to end up without a run button: failed with a message, failed without one, which
    // gets a default text, and passed but with nothing to create or change. The first row also
    // counts 5 new entries, which must not bring the button back.
    void pruefungFehlgeschlagen_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("meldung") << QByteArray(R"({"ok":false,"meldung":"Spalte Name fehlt","angelegt":5})")
                                 << QStringLiteral("• Spalte Name fehlt");
        QTest::newRow("ohne") << QByteArray(R"({"ok":false})") << QStringLiteral("• Die Prüfung ist fehlgeschlagen.");
        QTest::newRow("nichts zu tun") << QByteArray(R"({"ok":true,"angelegt":0,"geaendert":0})") << QString();
    }
    void pruefungFehlgeschlagen()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(s.lies());
        // True for the failed checks as well, since a result has arrived either way.
        QVERIFY(s.pruefe(json));
        // An empty text marks the row in which the check passed; there the preview is awaited
        // instead of the error box.
        if (text.isEmpty()) {
            QVERIFY(s.t.warteAuf(QStringLiteral("import-vorschau")));
        } else {
            auto *kasten = s.t.warteAuf<Fehlerkasten>(QStringLiteral("import-vorschau-fehlerkasten"));
            QVERIFY(kasten);
            QCOMPARE(kasten->text(), text);
        }
        // Running needs both a passed check and at least one entry to create or change.
        QVERIFY(!s.finde(QStringLiteral("import-ausfuehren")));
    }
};

// Covers the run itself: the question before it, repetition after a lost answer, failures, and the
// image dialog that may follow.
class ImportLaufTest : public QObject
{
    Q_OBJECT

    // Fetches from Rentman with the token "geheim" and checks; false when that did not work.
    static bool holeUndPruefe(DateiSeite &s)
    {
        // Comes from Rentman instead of the file because only a successful fetch leaves a token in
        // the state, which the image dialog is later given.
        s.t.server.route("POST", QStringLiteral("/api/v1/import/rentman"), Antwort::json(ImportSeite::uebersichtJson()));
        if (!s.oeffne())
            return false;
        tippe(s.finde<QLineEdit>(QStringLiteral("import-token")), QStringLiteral("geheim"));
        klicke(s.finde(QStringLiteral("import-rentman-holen")));
        return s.t.warteAuf(QStringLiteral("import-pruefen")) && s.pruefe();
    }

    // Reads the file, checks it and runs the import, which the server answers with `antwort`;
    // false when a step did not come.
    static bool importiere(DateiSeite &s, const QByteArray &antwort)
    {
        // The page must already be open. Returns as soon as the question is confirmed, without
        // waiting for the server, so callers wait for the outcome themselves.
        if (!s.lies() || !s.pruefe())
            return false;
        s.t.server.route("POST", QStringLiteral("/api/v1/import/k1/ausfuehren"), Antwort::json(antwort));
        klicke(s.finde(QStringLiteral("import-ausfuehren")));
        return frage() != nullptr;
    }

    // Waits for the question and presses the button named `antwort`. The result only tells whether
    // the question appeared; after the press the dialog may already be closing, so callers should
    // not use it further.
    static QDialog *frage(const QString &antwort = QStringLiteral("frage-bestaetigen"))
    {
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        if (dialog)
            klicke(finde(antwort, dialog));
        return dialog;
    }

private Q_SLOTS:
    // Asked first; a dropped answer and "Erneut versuchen" repeat with the same key; then the
    // snack bar, the entry view with its runs read again, and the images with the fetched token.
    void importierenMitBildern()
    {
        DateiSeite s;
        QVERIFY(holeUndPruefe(s));
        // Dropped until the test says otherwise (Qt itself sends a dropped request once more).
        auto abbrechen = std::make_shared<bool>(true);
        // The flag is shared by pointer because the handler is kept by the server and called
        // later. Setting it to false changes the answer without registering the route again.
        s.t.server.route("POST", QStringLiteral("/api/v1/import/k1/ausfuehren"), [abbrechen](const FakeServer::Anfrage &) {
            if (*abbrechen)
                return Antwort::abbrechen();
            return Antwort::json(R"({"ok":true,"meldung":"600 Artikel angelegt.","lauf":3,"bilder":8})");
        });
        // Left hanging so that the dialog stays in its loading state and can be looked at.
        s.t.server.route("POST", QStringLiteral("/api/v1/import/laeufe/3/bilder"), Antwort::haengen());
        // Taken before the run, so that a higher count later proves the list was read again.
        const qsizetype starts = s.anfragen(QStringLiteral("/import")).size();

        klicke(s.finde(QStringLiteral("import-ausfuehren")));
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        QCOMPARE(texte(dialog),
                 QStringLiteral("Jetzt importieren?|600 neu, 200 geändert. Zeilen mit Fehlern werden nicht übernommen. Der "
                                "Import lässt sich danach zurücknehmen, solange die Daten nicht verwendet wurden.|"
                                "Abbrechen|Importieren"));
        klicke(finde(QStringLiteral("frage-bestaetigen"), dialog));
        // Given 15 seconds, because the request is dropped and sent again by Qt before the page
        // asks.
        QDialog *nochmal = findeDialog(QStringLiteral("nochmal-frage"), 15000);
        QVERIFY(nochmal);
        *abbrechen = false;
        klicke(finde(QStringLiteral("nochmal-erneut"), nochmal));

        QDialog *bilder = findeDialog(QStringLiteral("bilder-dialog"), 5000);
        QVERIFY(bilder);
        const QList<FakeServer::Anfrage> laeufe = s.anfragen(QStringLiteral("/import/k1/ausfuehren"));
        // Only a lower bound, as the number of requests Qt repeats on its own is not fixed.
        QVERIFY(laeufe.size() >= 2);
        // Checked first: without it, requests that all lack the key would count as equal in the
        // loop below.
        QVERIFY(!laeufe.at(0).header("Idempotency-Key").isEmpty());
        for (const FakeServer::Anfrage &a : laeufe)
            QCOMPARE(a.header("Idempotency-Key"), laeufe.at(0).header("Idempotency-Key"));
        QCOMPARE(s.meldung(), QStringLiteral("600 Artikel angelegt."));
        QVERIFY(s.einstieg());
        QVERIFY(texte(bilder).startsWith(QStringLiteral("Bilder aus Rentman laden|8 Artikel haben")));
        QVERIFY(warteBis([&] { return !s.anfragen(QStringLiteral("/import/laeufe/3/bilder")).isEmpty(); }));
        // Nothing was typed into the dialog: it starts loading by itself with the token left over
        // from the fetch.
        QCOMPARE(s.anfragen(QStringLiteral("/import/laeufe/3/bilder")).first().body, QByteArray(R"({"token":"geheim"})"));
        QVERIFY(warteBis([&] { return s.anfragen(QStringLiteral("/import")).size() > starts; }));

        // Closed: the list is read once more for the images still open.
        const qsizetype vorher = s.anfragen(QStringLiteral("/import")).size();
        klicke(finde(QStringLiteral("bilder-schliessen"), bilder));
        QVERIFY(warteBis([&] { return s.anfragen(QStringLiteral("/import")).size() > vorher; }));
    }

    // The dialog needs both a run number and at least one image. The first row has 12 images but
    // no run, the second has run 7 but 0 images.
    void ohneLaufKeinDialog_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("ohne lauf") << QByteArray(R"({"ok":true,"bilder":12})");
        QTest::newRow("ohne bilder") << QByteArray(R"({"ok":true,"lauf":7,"bilder":0})");
    }
    void ohneLaufKeinDialog()
    {
        QFETCH(QByteArray, antwort);
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(importiere(s, antwort));
        QVERIFY(warteBis([&] { return s.einstieg(); }));
        // The answer carries no message, so the page uses its own.
        QCOMPARE(s.meldung(), QStringLiteral("Import fertig."));
        QTest::qWait(50);
        QVERIFY(!finde<QDialog>(QStringLiteral("bilder-dialog")));
    }

    // A file import in a page where no fetch succeeded hands the dialog no token, even when the
    // token field holds text.
    void dateiImportOhneToken()
    {
        DateiSeite s;
        QVERIFY(s.oeffne());
        // Text in the field is not enough: the token enters the state only after a successful
        // fetch, and the import here comes from a file.
        tippe(s.finde<QLineEdit>(QStringLiteral("import-token")), QStringLiteral("getippt"));
        QVERIFY(importiere(s, R"({"ok":true,"lauf":3,"bilder":2})"));
        QDialog *bilder = findeDialog(QStringLiteral("bilder-dialog"), 5000);
        QVERIFY(bilder);
        // The dialog still opens, as there are a run and images, but with an empty field, and it
        // loads nothing until a token is given.
        QCOMPARE(finde<QLineEdit>(QStringLiteral("bilder-token"), bilder)->text(), QString());
        QTest::qWait(50);
        QVERIFY(s.anfragen(QStringLiteral("/import/laeufe/3/bilder")).isEmpty());
        klicke(finde(QStringLiteral("bilder-schliessen"), bilder));
    }

    // A run that failed as a whole keeps the mapping and the preview, reports in the error box
    // and opens no image dialog.
    void fehlgeschlagenerLauf_data()
    {
        // The first row names a run and 4 images, which would open the dialog after a success;
        // "ok":false takes precedence over both.
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("meldung") << QByteArray(R"({"ok":false,"meldung":"Datenbank belegt","lauf":3,"bilder":4})")
                                 << QStringLiteral("Datenbank belegt");
        QTest::newRow("ohne") << QByteArray(R"({"ok":false})") << QStringLiteral("Der Import ist fehlgeschlagen.");
    }
    void fehlgeschlagenerLauf()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, fehler);
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(importiere(s, antwort));
        QVERIFY(warteBis([&] { return !s.fehler().isEmpty(); }));
        QCOMPARE(s.fehler(), fehler);
        QVERIFY(s.finde(QStringLiteral("import-vorschau")));
        // The button stays, so the same import can be tried again without a new check.
        QVERIFY(s.finde(QStringLiteral("import-ausfuehren")));
        QVERIFY(!s.einstieg());
        QCOMPARE(s.meldung(), QString());
        QTest::qWait(50);
        QVERIFY(!finde<QDialog>(QStringLiteral("bilder-dialog")));
    }

    // Declining the question must leave everything as it was: no request and the preview still
    // open.
    void abbrechenDerFrageSchicktNichts()
    {
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(s.lies());
        QVERIFY(s.pruefe());
        klicke(s.finde(QStringLiteral("import-ausfuehren")));
        QVERIFY(frage(QStringLiteral("frage-abbrechen")));
        QTest::qWait(50);
        QVERIFY(s.anfragen(QStringLiteral("/import/k1/ausfuehren")).isEmpty());
        QVERIFY(s.finde(QStringLiteral("import-vorschau")));
    }

    // The one rule of writes: one run is carried out once, whatever happens to its answer; also a
    // press after a declined repetition sends the same key, and so does a new page for it.
    void schreibregel_data() { schreibregel::tabelle(); }
    void schreibregel()
    {
        DateiSeite s;
        QVERIFY(s.oeffne());
        QVERIFY(s.lies());
        QVERIFY(s.pruefe());
        // The answer names no run and 0 images, so no image dialog opens that would stand in the
        // way of the next press.
        EinmalRoute route(s.t.server, "POST", QStringLiteral("/api/v1/import/k1/ausfuehren"),
                          Antwort::json(R"({"ok":true,"meldung":"Import fertig.","bilder":0})"));
        // Hands the shared rule what is special to this page: how to press, how to change the
        // input, when the page is ready again and which message it shows. The time limit is the
        // repository's long one, which belongs to this kind of request.
        schreibregel::pruefe({.route = route,
                              .server = s.t.server,
                              .zugang = s.t.sitzung.zugang,
                              .uhr = s.t.uhr,
                              .grenzeMs = ImportRepository::langeGrenze.count(),
                              .druecke =
                                  [&] {
                                      // One press means the run button and the confirmed question,
                                      // since the request goes out only after both. A QVERIFY in
                                      // here leaves only the lambda, so the shared check goes on
                                      // while the test is already marked as failed.
                                      klicke(s.finde(QStringLiteral("import-ausfuehren")));
                                      QVERIFY(frage());
                                  },
                              .aendere =
                                  [&] {
                                      // Another mode removes the preview and with it the run
                                      // button, so a new check is part of the change; without it
                                      // the next press would find no button.
                                      klicke(s.finde(QStringLiteral("import-modus-alle")));
                                      QVERIFY(s.pruefe());
                                  },
                              .bereit = [&] { return !s.seite->zustand().laeuft; },
                              .meldung = [&] { return s.meldung(); }});
    }
};

// Covers taking back an earlier run from the list in the entry view.
class ImportRuecknahmeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // `geblieben` decides how the outcome is reported: with entries left over a dialog lists them,
    // so the first row expects no short message; without any the message is the server's, for
    // success and refusal alike.
    void zuruecknehmen_data()
    {
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QStringList>("geblieben");
        QTest::newRow("drei bleiben")
            << Antwort::json(R"({"meldung":"Zurückgenommen.","geblieben":["A","B","C"],"laeufe":[]})") << QString()
            << QStringList{QStringLiteral("• A"), QStringLiteral("• B"), QStringLiteral("• C")};
        QTest::newRow("keiner bleibt") << Antwort::json(R"({"meldung":"Alles zurückgenommen.","geblieben":[]})")
                                       << QStringLiteral("Alles zurückgenommen.") << QStringList();
        QTest::newRow("fehler") << Antwort::fehler(409, QStringLiteral("conflict"), {QStringLiteral("Schon verwendet.")})
                                << QStringLiteral("Schon verwendet.") << QStringList();
    }
    // Confirms the question for run 3 and then follows one of two ways, the report dialog or the
    // short message.
    void zuruecknehmen()
    {
        QFETCH(Antwort, antwort);
        QFETCH(QString, meldung);
        QFETCH(QStringList, geblieben);
        ImportSeite s;
        s.t.server.route("POST", QStringLiteral("/api/v1/import/laeufe/3/zurueck"), antwort);
        QVERIFY(s.oeffne());
        klicke(s.finde(QStringLiteral("import-zurueck-3")));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(texte(frage), QStringLiteral("Import zurücknehmen?|Angelegte Einträge werden gelöscht und geänderte auf den "
                                              "alten Stand gesetzt – soweit sie seitdem nicht verwendet oder geändert "
                                              "wurden.|Abbrechen|Zurücknehmen"));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        // Counted before the wait for the undo request, so that reading the list again afterwards
        // shows as an increase.
        const qsizetype starts = s.anfragen(QStringLiteral("/import")).size();
        QVERIFY(warteBis([&] { return s.anfragen(QStringLiteral("/import/laeufe/3/zurueck")).size() == 1; }));
        if (!geblieben.isEmpty()) {
            QDialog *bericht = findeDialog(QStringLiteral("import-geblieben"), 5000);
            QVERIFY(bericht);
            // The dialog holds the server's message, then one line for each entry left over,
            // marked with "• ".
            QCOMPARE(texte(bericht), QStringLiteral("Import zurückgenommen|Zurückgenommen.|") + geblieben.join(u'|') + QStringLiteral("|OK"));
            // The list is read again while the report is still open, not only once it is closed.
            QVERIFY(warteBis([&] { return s.anfragen(QStringLiteral("/import")).size() > starts; }));
            klicke(finde(QStringLiteral("import-geblieben-ok"), bericht));
            return;
        }
        QVERIFY(warteBis([&] { return s.meldung() == meldung; }));
        QVERIFY(!finde<QDialog>(QStringLiteral("import-geblieben")));
        // Taken back, the list of runs is read anew; refused, it stays as it was.
        if (meldung.startsWith(QStringLiteral("Schon"))) {
            // After the 409 nothing has changed on the server, so the page must not ask for the
            // list; the pause gives a wrong request time to show up.
            QTest::qWait(50);
            QCOMPARE(s.anfragen(QStringLiteral("/import")).size(), starts);
        } else {
            QVERIFY(warteBis([&] { return s.anfragen(QStringLiteral("/import")).size() > starts; }));
        }
        // The start answer was not changed by the undo, so run 3 is listed in both cases; the
        // check is that the list is still there afterwards.
        QVERIFY(s.finde(QStringLiteral("import-lauf-3")));
    }
};

// Names each of the five test classes above once. They carry Q_OBJECT inside a source file, so the
// .moc include at the end has to stay, or their meta objects would be missing when linking.
QUORVEL_TEST(ImportEinstiegTest)
QUORVEL_TEST(ImportZuordnungTest)
QUORVEL_TEST(ImportVorschauTest)
QUORVEL_TEST(ImportLaufTest)
QUORVEL_TEST(ImportRuecknahmeTest)

#include "test_import_inhalt.moc"
