/*
 * Tests the card for further costs on a project's cost page: listing, editing, saving, deleting
 * and creating lines, and attaching or opening their receipts. A page test registers answers at a
 * fake server, shows the page through zeigeWeitere or directly, finds widgets by their key and
 * works them like a user. It then compares the requests the server recorded with what the page
 * shows. The number of requests for the page's own path tells whether a reload followed: 1 after
 * the first display, 2 after a successful write. File picker and file opener are replaced through
 * global pointers to local objects, which the tests set before use and clear at their end. The
 * tests of field conversion and file names need no page.
 */
#include "core/platform/dienste.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/meldungsleiste.h"
#include "features/kosten/presentation/kosten_felder.h"
#include "features/kosten/presentation/kosten_zeile.h"
#include "features/kosten/presentation/neue_kosten.h"
#include "kostentest.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Line 5 with a stored receipt and a supplier that is no supplier any more; line 6 without a
// receipt from Rigging Nord.
const char *const weitereJson =
    "'max_upload':'10 MB',"
    "'arten':[{'wert':'transport','text':'Transport'},{'wert':'catering','text':'Catering'},"
    "{'wert':'sonstiges','text':'Sonstiges'}],"
    "'lieferanten':[{'id':801,'name':'Rigging Nord'}],"
    "'frei':["
    "{'id':5,'kind':'transport','title':'Miet-LKW','supplier_id':23,'quantity':2,'days':1,'unit_cost':150,"
    "'betrag':300,'hat_beleg':1,'beleg_name':'Tankbeleg.jpg','note':' x '},"
    "{'id':6,'kind':'catering','title':'Brötchen','supplier_id':801,'quantity':40,'days':2,'unit_cost':2.5,"
    "'total':180,'betrag':180}]";

// Answers the writes that succeed. Its message text is what the tests later expect in the message
// bar, so both have to change together.
const QByteArray weitereAntwort = ausHochkomma("{'projekt':{'id':42},'meldungen':[{'text':'Kosten gespeichert.'}]}");
// Path of the page's own data, without the line actions below it. The tests count requests for it
// to notice a reload.
const QString wSeitePfad = QStringLiteral("/api/v1/projekte/42/kosten");

// Searches from the window down, so parts outside the card are found as well. Tests use a null
// result as proof that a widget is not there.
QWidget *ww(KostenSeitenTest &u, const QString &schluessel)
{
    return finde(schluessel, u.fenster.get());
}

QString wtext(KostenSeitenTest &u, const QString &schluessel)
{
    return angezeigterText(ww(u, schluessel));
}

// The cast is unchecked: the key has to belong to a KleinesFeld, or the calls made on the result
// are undefined.
KleinesFeld *wfeld(KostenSeitenTest &u, const QString &schluessel)
{
    return static_cast<KleinesFeld *>(ww(u, schluessel));
}

// Counts requests for exactly this path, whatever their method. Longer paths such as those of a
// single line do not match.
int wanzahl(KostenSeitenTest &u, const QString &pfad)
{
    int n = 0;
    for (const FakeServer::Anfrage &a : u.server.anfragen())
        n += a.pfad == pfad;
    return n;
}

// Builds the page's answer around the given fragment. Taking the right to edit away is a text
// replacement on the finished JSON, so it depends on double quotes and on no blank after the
// colon; if the text is not found, replace changes nothing and the page stays editable.
QByteArray weitereSeite(bool darf = true, const char *json = weitereJson)
{
    QByteArray seite = kostenJson(nullptr, json);
    if (!darf)
        seite.replace("\"darf_bearbeiten\":true", "\"darf_bearbeiten\":false");
    return seite;
}

// Registers the usual answers and then shows the page. A test that needs a delay or a refusal
// registers its own answer for the path after this call and before the click that sends the
// request.
bool zeigeWeitere(KostenSeitenTest &u, bool darf = true, const char *json = weitereJson)
{
    // Three kinds of writes: creating a line, saving line *, and deleting line * through the extra
    // segment at the end.
    u.server.route("POST", "/api/v1/projekte/42/kosten/zeile", Antwort::json(weitereAntwort));
    u.server.route("POST", "/api/v1/projekte/42/kosten/zeile/*", Antwort::json(weitereAntwort));
    u.server.route("POST", "/api/v1/projekte/42/kosten/zeile/*/weg", Antwort::json(weitereAntwort));
    // Project and positions get minimal answers, since a write can make the page fetch them again
    // beside its own data.
    u.server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma("{'projekt':{'id':42}}")));
    u.server.route("GET", "/api/v1/projekte/42/positionen", Antwort::json(ausHochkomma("{'positionen':[]}")));
    return u.zeigeKosten(weitereSeite(darf, json), {1100, 1600});
}

// Finds the newest POST to the path by walking the list from its end. Null means there was none.
const FakeServer::Anfrage *wLetzteNach(KostenSeitenTest &u, const QString &pfad)
{
    // Static because the list below is a local copy whose elements die on return. The price is
    // that the next call overwrites the result, so two results cannot be held side by side.
    static FakeServer::Anfrage gefunden;
    const QList<FakeServer::Anfrage> alle = u.server.anfragen();
    for (qsizetype i = alle.size() - 1; i >= 0; --i) {
        if (alle[i].pfad == pfad && alle[i].methode == "POST") {
            gefunden = alle[i];
            return &gefunden;
        }
    }
    return nullptr;
}

// Takes the same fromJson route from JSON to a line that a server answer would need, but without
// server or page.
KostenZeile kostenZeileAus(const char *json)
{
    return KostenZeile::fromJson(hochkommaJson(json).toMap());
}

// Returns the first value under the key. A missing key gives a marker text instead of an empty
// string, so that a field left out of the payload cannot pass for one sent empty.
QString nutzlastWert(const QList<std::pair<QString, QString>> &liste, const QString &schluessel)
{
    for (const auto &[s, w] : liste) {
        if (s == schluessel)
            return w;
    }
    return QStringLiteral("<fehlt>");
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one with the same name plus
// _data, once per row. Page tests build their own KostenSeitenTest, so no server state or typed
// input passes from one to the next.
class KostenWeitereTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Covers the step from stored line to text fields and back to the payload. Change detection
    // compares with the starting values and is no flag that stays set, which is why typing the old
    // title again clears it.
    void felder()
    {
        const KostenFelder aus = KostenFelder::aus(kostenZeileAus("{'id':5,'kind':'transport','quantity':2,'days':1,'unit_cost':150}"));
        // Stored numbers become texts with a decimal comma and two places: 2 gives 2,00 and 150
        // gives 150,00. A missing total stays empty instead of turning into 0,00.
        QCOMPARE((QStringList{aus.menge, aus.tage, aus.satz, aus.gesamt}), (QStringList{"2,00", "1,00", "150,00", ""}));
        QCOMPARE(aus.art, "transport");
        QVERIFY(!aus.geaendert());
        const KostenFelder neu = KostenFelder::neu(QStringLiteral("catering"));
        // A new line starts with a plain 1 for quantity and days, not 1,00, and these defaults do
        // not count as a change.
        QCOMPARE((QStringList{neu.menge, neu.tage, neu.satz, neu.gesamt}), (QStringList{"1", "1", "", ""}));
        QVERIFY(!neu.geaendert());

        // Kind and supplier are left out on purpose of the checks further down: they go out as
        // sonstiges and 0.
        KostenFelder f = KostenFelder::aus(kostenZeileAus("{'id':5,'title':'LKW','note':' x ','total':1234.5}"));
        // From 1000 on the text also carries a point between the thousands: 1234.5 gives 1.234,50.
        QCOMPARE(f.gesamt, "1.234,50");
        f.titel = QStringLiteral(" Miet-LKW ");
        QVERIFY(f.geaendert());
        // The payload is an ordered list of pairs, not a map, so the order of the keys can be
        // checked too.
        const auto last = f.nutzlast();
        QStringList schluessel;
        for (const auto &[s, w] : last)
            schluessel.append(s);
        // The save tests compare sent bodies and form parts in this same order, so a new or moved
        // field changes their expected values as well.
        QCOMPARE(schluessel, (QStringList{"kind", "title", "quantity", "days", "unit_cost", "total", "supplier_id", "note"}));
        // The title loses the blanks around it on the way out, while the note below keeps its own.
        QCOMPARE(nutzlastWert(last, "title"), "Miet-LKW");
        QCOMPARE(nutzlastWert(last, "note"), " x ");
        QCOMPARE(nutzlastWert(last, "supplier_id"), "0");
        QCOMPARE(nutzlastWert(last, "kind"), "sonstiges");
        f.titel = QStringLiteral("LKW");
        QVERIFY(!f.geaendert());
        // A path alone marks the line as changed although the text fields equal the stored ones
        // again; otherwise a chosen receipt could be lost without a warning.
        f.beleg = QStringLiteral("/tmp/a.pdf");
        QVERIFY(f.geaendert());
    }

    // Slash and backslash both have to separate, on whichever system the test runs. A path with
    // neither comes back whole.
    void dateiName_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("name");
        QTest::newRow("Linux") << "/home/anna/Rechnung.pdf" << "Rechnung.pdf";
        QTest::newRow("Windows") << "C:\\Belege\\quittung.png" << "quittung.png";
        QTest::newRow("nur Name") << "beleg.jpg" << "beleg.jpg";
    }
    void dateiName()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, name);
        QCOMPARE(kosten_felder::dateiName(pfad), name);
    }

    void leer_data()
    {
        QTest::addColumn<bool>("darf");
        QTest::newRow("bearbeitbar") << true;
        QTest::newRow("nur lesen") << false;
    }
    // The fragment names kinds but no lines, so the card falls back to its empty text. That text
    // appears with and without the right to edit.
    void leer()
    {
        QFETCH(bool, darf);
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u, darf, "'arten':[{'wert':'transport','text':'Transport'}]"));
        QCOMPARE(wtext(u, "weitere-kosten-leer"), "Noch keine weiteren Kosten erfasst.");
        // Divider and form belong together: both exist for an editor and both are missing for a
        // reader, rather than being disabled.
        QCOMPARE(ww(u, "weitere-kosten-trenner") != nullptr, darf);
        QCOMPARE(ww(u, "neue-kosten") != nullptr, darf);
    }

    // Checks both stored lines and the untouched form against the JSON at the top, field by field.
    void zeilen()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        QVERIFY(!ww(u, "weitere-kosten-leer"));
        // The template argument has to match the widget: kinds are chosen by their text value,
        // suppliers further down by a qint64 id.
        auto *art = static_cast<KleineAuswahl<QString> *>(ww(u, "kosten-art-5"));
        QCOMPARE(art->feld()->box()->currentText(), "Transport");
        QCOMPARE(wfeld(u, "kosten-titel-5")->text(), "Miet-LKW");
        // A supplier that is no supplier any more: no selection.
        auto *vonWem = static_cast<KleineAuswahl<qint64> *>(ww(u, "kosten-vonwem-5"));
        QCOMPARE(vonWem->feld()->box()->currentIndex(), -1);
        // Id 23 gets no entry of its own here. It must not get lost, though: saving the untouched
        // line still sends 23, as zeileSpeichern checks.
        QCOMPARE(eintraege(vonWem->feld()->box()), (QStringList{"–", "Rigging Nord"}));
        QCOMPARE(wfeld(u, "kosten-menge-5")->text(), "2,00");
        QCOMPARE(wfeld(u, "kosten-tage-5")->text(), "1,00");
        QCOMPARE(wfeld(u, "kosten-satz-5")->text(), "150,00");
        QCOMPARE(wfeld(u, "kosten-gesamt-5")->text(), "");
        QCOMPARE(wfeld(u, "kosten-gesamt-5")->einzeilig()->placeholderText(), "gerechnet");
        QCOMPARE(wfeld(u, "kosten-gesamt-6")->text(), "180,00");
        // This label takes the line's amount, which the server delivers separately from the total.
        QCOMPARE(wtext(u, "kosten-betrag-5"), "300,00 €");
        QCOMPARE(wtext(u, "kosten-beleg-5"), "Tankbeleg.jpg");
        QCOMPARE(wtext(u, "kosten-beleg-waehlen-6"), "Beleg wählen …");
        QCOMPARE(ww(u, "kosten-loeschen-5")->toolTip(), "Zeile löschen");
        // The form for a new line.
        QCOMPARE(static_cast<KleineAuswahl<QString> *>(ww(u, "neue-kosten-art"))->feld()->box()->currentText(), "Transport");
        QCOMPARE(wfeld(u, "neue-kosten-menge")->text(), "1");
        QCOMPARE(wfeld(u, "neue-kosten-tage")->text(), "1");
        QCOMPARE(wfeld(u, "neue-kosten-titel")->einzeilig()->placeholderText(), "z.B. Miet-LKW 7,5 t");
        // The size in this hint comes from max_upload in the page's JSON, so it follows the
        // server's limit.
        QCOMPARE(wtext(u, "neue-kosten-max"), "PDF, PNG oder JPG, höchstens 10 MB. Liegt geschützt im Speicher.");
        QCOMPARE(wtext(u, "neue-kosten-hinweis"), "Leerer «Gesamt»-Wert heisst: Menge × Tage × Satz.");
        QCOMPARE(wtext(u, "neue-kosten-datei"), "Datei wählen …");
        speichereBild(ww(u, "karte-weitere-kosten"), QStringLiteral("kosten-weitere"));
    }

    // Without the right to edit, inputs stay visible but disabled, while buttons that would write
    // are not built at all. A stored receipt keeps its link, since looking at it changes nothing.
    void nurLesen()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u, false));
        QVERIFY(!wfeld(u, "kosten-titel-5")->eingabe()->isEnabled());
        QVERIFY(!static_cast<KleineAuswahl<QString> *>(ww(u, "kosten-art-6"))->feld()->box()->isEnabled());
        QVERIFY(!ww(u, "kosten-speichern-5"));
        QVERIFY(!ww(u, "kosten-beleg-waehlen-6"));
        QCOMPARE(wtext(u, "kosten-beleg-5"), "Tankbeleg.jpg");
        QVERIFY(!ww(u, "neue-kosten"));
    }

    // Typing and picking a file each have to be noticed by the screen's check for unsaved input,
    // and undoing the typing has to clear it again.
    void ungespeichert()
    {
        QTemporaryDir ordner;
        // Stands in for the file dialog and returns the prepared path at once. It is declared
        // before the page, so it is destroyed after it.
        MerkWaehler waehler;
        waehler.antwort = {kostenDatei(ordner, QStringLiteral("Rechnung.pdf"))};
        plattform::setzeDateiWaehler(&waehler);
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        tippe(wfeld(u, "kosten-titel-6")->einzeilig(), QStringLiteral("x"));
        QVERIFY(u.screen->hatUngespeichertes());
        // Backspace takes away the one typed character, so the text equals the stored title again.
        QTest::keyClick(wfeld(u, "kosten-titel-6")->einzeilig(), Qt::Key_Backspace);
        QVERIFY(!u.screen->hatUngespeichertes());
        // A chosen receipt alone counts.
        klicke(ww(u, "kosten-beleg-waehlen-6"));
        // The chosen file need not have reached the row when the click returns, hence the waiting.
        QVERIFY(warteBis([&] { return u.screen->hatUngespeichertes(); }));
        QVERIFY(warteBis([&] { return wtext(u, "kosten-beleg-waehlen-6") == u"Rechnung.pdf"; }));
        // The global pointer refers to a local object, so it has to be cleared before the test
        // returns.
        plattform::setzeDateiWaehler(nullptr);
    }

    void formBelegWiederAbwaehlen()
    {
        QTemporaryDir ordner;
        MerkWaehler waehler;
        waehler.antwort = {kostenDatei(ordner, QStringLiteral("Rechnung.pdf"))};
        plattform::setzeDateiWaehler(&waehler);
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        // Choosing a kind alone does not report: the next change of another input does.
        waehle(static_cast<KleineAuswahl<QString> *>(ww(u, "neue-kosten-art"))->feld()->box(), QStringLiteral("Catering"));
        QVERIFY(!u.screen->hatUngespeichertes());
        // The form already holds the new kind here, although the screen has not been told of any
        // change.
        QCOMPARE(static_cast<NeueKosten *>(ww(u, "neue-kosten"))->felder().art, "catering");
        // Back to the kind the form started with, so that from here on the file alone decides
        // whether there is unsaved input.
        waehle(static_cast<KleineAuswahl<QString> *>(ww(u, "neue-kosten-art"))->feld()->box(), QStringLiteral("Transport"));
        klicke(ww(u, "neue-kosten-datei"));
        QVERIFY(warteBis([&] { return u.screen->hatUngespeichertes(); }));
        // The button for dropping the file is built once a file has been chosen, so the test waits
        // for it instead of expecting it at once.
        QVERIFY(u.warteAuf(QStringLiteral("neue-kosten-datei-weg")));
        QCOMPARE(wtext(u, "neue-kosten-datei"), "Rechnung.pdf");
        QCOMPARE(ww(u, "neue-kosten-datei-weg")->toolTip(), "Datei wieder abwählen");
        klicke(ww(u, "neue-kosten-datei-weg"));
        QVERIFY(warteBis([&] { return !u.screen->hatUngespeichertes(); }));
        QVERIFY(warteBis([&] { return wtext(u, "neue-kosten-datei") == u"Datei wählen …"; }));
        // The recorded request holds filter name, extensions and mode. The extensions stand there
        // in both cases, so a name ending in PDF also fits where filters mind the case.
        QCOMPARE(waehler.gefragt.first(), "PDF oder Bild|pdf,png,jpg,jpeg,PDF,PNG,JPG,JPEG|eine");
        plattform::setzeDateiWaehler(nullptr);
    }

    // A reload compares stored values line by line: rows whose values are the same survive with
    // their input, a row whose values differ is replaced.
    void neuLaden()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        ersetze(ww(u, "kosten-titel-6"), QStringLiteral("Brötchen und Kaffee"));
        // A QPointer turns null when its widget is destroyed. That shows a replaced row, which the
        // key alone could not, since the new row has the same one.
        const QPointer<QWidget> fuenf = ww(u, "kosten-zeile-5");
        const QPointer<QWidget> sechs = ww(u, "kosten-zeile-6");
        // Same stored values: both rows stay, with what was typed.
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        QVERIFY(warteBis([&] { return wanzahl(u, wSeitePfad) == 2; }));
        // The count rises when the request reaches the server, before the page has worked in the
        // answer. The pause gives it time to do so.
        QTest::qWait(50);
        QCOMPARE(wfeld(u, "kosten-titel-6")->text(), "Brötchen und Kaffee");
        // Line 5's total changed on the server: a fresh row for it, row 6 keeps its input.
        QByteArray anders = weitereSeite();
        anders.replace("\"unit_cost\":150,", "\"unit_cost\":150,\"total\":280,");
        u.server.route("GET", wSeitePfad, Antwort::json(anders));
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        QVERIFY(warteBis([&] { return fuenf.isNull(); }));
        QCOMPARE(wfeld(u, "kosten-gesamt-5")->text(), "280,00");
        // The same object, not merely a row with the same key, so cursor and input were never
        // touched.
        QCOMPARE(ww(u, "kosten-zeile-6"), sechs.data());
        QCOMPARE(wfeld(u, "kosten-titel-6")->text(), "Brötchen und Kaffee");
        QVERIFY(u.screen->hatUngespeichertes());
    }

    void zeileSpeichern()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        // The delay of 200 ms keeps the answer away long enough to see the button disabled while
        // the save is running.
        u.server.route("POST", "/api/v1/projekte/42/kosten/zeile/5", Antwort::json(weitereAntwort).verzoegert(200));
        klicke(ww(u, "kosten-speichern-5"));
        QVERIFY(!u.warteAuf(QStringLiteral("kosten-speichern-5"))->isEnabled());
        QVERIFY(warteBis([&] { return wanzahl(u, wSeitePfad) == 2; }));
        // The values go out as the texts shown in the fields: 2,00 and not 2, an empty total, and
        // the note with its blanks. The supplier is 23 although the box shows no selection.
        const QString erwartet = QStringLiteral(R"(/projekte/42/kosten/zeile/5 {"kind":"transport","title":"Miet-LKW",)"
                                                R"("quantity":"2,00","days":"1,00","unit_cost":"150,00","total":"",)"
                                                R"("supplier_id":"23","note":" x "})");
        QCOMPARE(schreibwege(u.server), QStringList{erwartet});
        QCOMPARE(Meldungsleiste::von(u.screen)->text(), "Kosten gespeichert.");
    }

    // With a receipt the fields travel as form parts next to the file instead of as JSON, and a
    // blocking dialog covers the page during the upload.
    void zeileSpeichernMitBeleg()
    {
        QTemporaryDir ordner;
        MerkWaehler waehler;
        waehler.antwort = {kostenDatei(ordner, QStringLiteral("Rechnung.pdf"))};
        plattform::setzeDateiWaehler(&waehler);
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        // Without the delay the upload could be over before the test looks for the dialog.
        u.server.route("POST", "/api/v1/projekte/42/kosten/zeile/6", Antwort::json(weitereAntwort).verzoegert(300));
        klicke(ww(u, "kosten-beleg-waehlen-6"));
        QVERIFY(warteBis([&] { return wtext(u, "kosten-beleg-waehlen-6") == u"Rechnung.pdf"; }));
        klicke(ww(u, "kosten-speichern-6"));
        QDialog *sperre = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(sperre);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), sperre)), "Wird gespeichert …");
        QVERIFY(warteBis([&] { return wanzahl(u, wSeitePfad) == 2; }));
        const FakeServer::Anfrage *a = wLetzteNach(u, QStringLiteral("/api/v1/projekte/42/kosten/zeile/6"));
        QVERIFY(a);
        QCOMPARE(a->teileKurz(), (QStringList{"kind=catering", "title=Brötchen", "quantity=40,00", "days=2,00",
                                              "unit_cost=2,50", "total=180,00", "supplier_id=801", "note=",
                                              "beleg@Rechnung.pdf"}));
        plattform::setzeDateiWaehler(nullptr);
    }

    // After a refusal the user must be able to correct and try again: the input stays, the button
    // works again and no reload replaces the row.
    void zeileSpeichernAbgelehnt()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        u.server.route("POST", "/api/v1/projekte/42/kosten/zeile/6",
                       Antwort::fehler(422, QStringLiteral("validation"), {"Menge fehlt."}));
        // An empty quantity is not held back by the page. It goes out, and the server's answer
        // decides.
        ersetze(ww(u, "kosten-menge-6"), QString());
        klicke(ww(u, "kosten-speichern-6"));
        QVERIFY(warteBis([&] { return Meldungsleiste::von(u.screen)->text() == u"Menge fehlt."; }));
        QCOMPARE(wfeld(u, "kosten-menge-6")->text(), "");
        QVERIFY(u.screen->hatUngespeichertes());
        QVERIFY(u.warteAuf(QStringLiteral("kosten-speichern-6"))->isEnabled());
        // Still the one request of the first display.
        QCOMPARE(wanzahl(u, wSeitePfad), 1);
    }

    void loeschen_data()
    {
        QTest::addColumn<bool>("bestaetigt");
        QTest::newRow("abgelehnt") << false;
        QTest::newRow("bestätigt") << true;
    }
    // Deleting has to be confirmed first. Both rows open the same question, and they part at the
    // answer.
    void loeschen()
    {
        QFETCH(bool, bestaetigt);
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        klicke(ww(u, "kosten-loeschen-5"));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), frage)), "Zeile löschen");
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-text"), frage)), "Zeile wirklich löschen?");
        auto *ja = finde<Knopf>(QStringLiteral("frage-bestaetigen"), frage);
        QCOMPARE(angezeigterText(ja), "Löschen");
        // Reads a pixel near the left edge at half height, where the button's fill is expected
        // rather than its label.
        QCOMPARE(QColor(ja->grab().toImage().pixel(5, ja->height() / 2)), quorvel::farbe::c(quorvel::farbe::fehler));
        if (!bestaetigt) {
            klicke(finde(QStringLiteral("frage-abbrechen"), frage));
            // Proving that nothing is sent needs some time in which a request could have arrived.
            QTest::qWait(100);
            QVERIFY(schreibwege(u.server).isEmpty());
            return;
        }
        klicke(ja);
        QVERIFY(warteBis([&] { return wanzahl(u, wSeitePfad) == 2; }));
        // The blank at the end separates the path from the body, which is empty for this write.
        QCOMPARE(schreibwege(u.server), QStringList{"/projekte/42/kosten/zeile/5/weg "});
        QCOMPARE(Meldungsleiste::von(u.screen)->text(), "Kosten gespeichert.");
    }

    // The link shows the stored file name or, without one, a general word. The local file gets a
    // matching name with a prefix before the dash.
    void belegAnsehen_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QString>("verweis");
        QTest::addColumn<QString>("datei");
        QTest::newRow("mit Namen") << QByteArray("'beleg_name':'Tankbeleg.jpg'") << "Tankbeleg.jpg" << "-Tankbeleg.jpg";
        // The pair with x is a filler: the fragment is put in after a comma, so something has to
        // follow for the JSON to stay valid.
        QTest::newRow("ohne Namen") << QByteArray("'x':1") << "ansehen" << "-Beleg.pdf";
    }
    void belegAnsehen()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QString, verweis);
        QFETCH(QString, datei);
        // Records the addresses handed to it, so no program is started for the file.
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        KostenSeitenTest u;
        u.server.route("GET", "/api/v1/projekte/42/kosten/zeile/5/beleg", Antwort::daten("%PDF", "application/pdf"));
        const QByteArray json = "'frei':[{'id':5,'hat_beleg':1," + zeile + "}]";
        QVERIFY(u.zeigeKosten(kostenJson(nullptr, json.constData())));
        QCOMPARE(wtext(u, "kosten-beleg-5"), verweis);
        klicke(ww(u, "kosten-beleg-5"));
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 1; }));
        // Compares the end alone, because the part before the dash is not fixed.
        QVERIFY(oeffner.geoeffnet.at(0).toLocalFile().endsWith(datei));
        plattform::setzeOeffner(nullptr);
    }

    // After a successful creation the form returns to its starting values, ready for the next
    // line, and no unsaved input is left.
    void anlegen()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        ersetze(ww(u, "neue-kosten-titel"), QStringLiteral(" Miet-LKW 7,5 t "));
        ersetze(ww(u, "neue-kosten-satz"), QStringLiteral("120"));
        waehle(static_cast<KleineAuswahl<qint64> *>(ww(u, "neue-kosten-vonwem"))->feld()->box(), QStringLiteral("Rigging Nord"));
        QVERIFY(u.screen->hatUngespeichertes());
        klicke(ww(u, "neue-kosten-anlegen"));
        QVERIFY(warteBis([&] { return wanzahl(u, wSeitePfad) == 2; }));
        // Quantity and days were not touched and go out as the plain 1 of a new form. The rate
        // stays 120 as typed, the title loses its blanks, and the supplier is sent by id.
        const QString erwartet = QStringLiteral(R"(/projekte/42/kosten/zeile {"kind":"transport","title":"Miet-LKW 7,5 t",)"
                                                R"("quantity":"1","days":"1","unit_cost":"120","total":"",)"
                                                R"("supplier_id":"801","note":""})");
        QCOMPARE(schreibwege(u.server), QStringList{erwartet});
        QCOMPARE(Meldungsleiste::von(u.screen)->text(), "Kosten gespeichert.");
        QCOMPARE(wfeld(u, "neue-kosten-titel")->text(), "");
        QCOMPARE(wfeld(u, "neue-kosten-satz")->text(), "");
        QCOMPARE(static_cast<KleineAuswahl<qint64> *>(ww(u, "neue-kosten-vonwem"))->feld()->box()->currentText(), "–");
        QVERIFY(!u.screen->hatUngespeichertes());
    }

    void anlegenMitBeleg()
    {
        QTemporaryDir ordner;
        MerkWaehler waehler;
        waehler.antwort = {kostenDatei(ordner, QStringLiteral("Rechnung.pdf"))};
        plattform::setzeDateiWaehler(&waehler);
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        u.server.route("POST", "/api/v1/projekte/42/kosten/zeile", Antwort::json(weitereAntwort).verzoegert(300));
        klicke(ww(u, "neue-kosten-datei"));
        QVERIFY(u.warteAuf(QStringLiteral("neue-kosten-datei-weg")));
        klicke(ww(u, "neue-kosten-anlegen"));
        QDialog *sperre = findeDialog(QStringLiteral("sperre-dialog"));
        QVERIFY(sperre);
        QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), sperre)), "Wird angelegt …");
        QVERIFY(warteBis([&] { return wanzahl(u, wSeitePfad) == 2; }));
        const FakeServer::Anfrage *a = wLetzteNach(u, QStringLiteral("/api/v1/projekte/42/kosten/zeile"));
        QVERIFY(a);
        // A file is enough to send the form: title and rate go out empty, and the blank supplier
        // entry becomes 0.
        QCOMPARE(a->teileKurz(), (QStringList{"kind=transport", "title=", "quantity=1", "days=1", "unit_cost=", "total=",
                                              "supplier_id=0", "note=", "beleg@Rechnung.pdf"}));
        // The chosen file has to be dropped after success too, or the next line would carry the
        // same receipt.
        QVERIFY(warteBis([&] { return wtext(u, "neue-kosten-datei") == u"Datei wählen …"; }));
        plattform::setzeDateiWaehler(nullptr);
    }

    // A refusal lands in the form's box; nothing typed or chosen is lost, no snack bar.
    void anlegenAbgelehnt()
    {
        QTemporaryDir ordner;
        MerkWaehler waehler;
        waehler.antwort = {kostenDatei(ordner, QStringLiteral("Rechnung.pdf"))};
        plattform::setzeDateiWaehler(&waehler);
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        // The answer has an error code but no message for the user, so the box has to build a
        // general text from code and HTTP status.
        u.server.route("POST", "/api/v1/projekte/42/kosten/zeile", Antwort::json(R"({"error":"zu_gross"})", 413));
        ersetze(ww(u, "neue-kosten-titel"), QStringLiteral("Hotel"));
        klicke(ww(u, "neue-kosten-datei"));
        QVERIFY(u.warteAuf(QStringLiteral("neue-kosten-datei-weg")));
        klicke(ww(u, "neue-kosten-anlegen"));
        auto *kasten = u.warteAuf<Fehlerkasten>(QStringLiteral("neue-kosten-fehler"));
        QVERIFY(kasten);
        QVERIFY(warteBis([&] { return kasten->text() == u"• Unbekannter Fehler (zu_gross, HTTP 413)."; }));
        QVERIFY(Meldungsleiste::von(u.screen)->text().isEmpty());
        QCOMPARE(wfeld(u, "neue-kosten-titel")->text(), "Hotel");
        QCOMPARE(wtext(u, "neue-kosten-datei"), "Rechnung.pdf");
        QVERIFY(u.screen->hatUngespeichertes());
        QVERIFY(ww(u, "neue-kosten-anlegen")->isEnabled());
        QCOMPARE(wanzahl(u, wSeitePfad), 1);
        plattform::setzeDateiWaehler(nullptr);

        // Then a failure that is no refusal of the server: the box stays as it was.
        waehler.antwort = {ordner.filePath(QStringLiteral("weg.pdf"))};
        // This path was never created in the folder, so the upload fails on this side before the
        // server could refuse it.
        plattform::setzeDateiWaehler(&waehler);
        klicke(ww(u, "neue-kosten-datei"));
        // The label is made from the path alone, so it shows the name although there is no such
        // file.
        QVERIFY(warteBis([&] { return wtext(u, "neue-kosten-datei") == u"weg.pdf"; }));
        klicke(ww(u, "neue-kosten-anlegen"));
        QVERIFY(warteBis([&] {
            return Meldungsleiste::von(u.screen)->text() == u"Unerwarteter Fehler. Die Änderung wurde nicht gespeichert.";
        }));
        QCOMPARE(kasten->text(), "• Unbekannter Fehler (zu_gross, HTTP 413).");
        QCOMPARE(wfeld(u, "neue-kosten-titel")->text(), "Hotel");
        plattform::setzeDateiWaehler(nullptr);
    }

    // An answer that is no JSON object still counts as done: the line is not created twice.
    void anlegenOhneObjekt()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeWeitere(u));
        // Valid JSON, but a list instead of the usual object, so there is no message to read from
        // it.
        u.server.route("POST", "/api/v1/projekte/42/kosten/zeile", Antwort::json("[]"));
        ersetze(ww(u, "neue-kosten-titel"), QStringLiteral("Hotel"));
        klicke(ww(u, "neue-kosten-anlegen"));
        QVERIFY(warteBis([&] { return wanzahl(u, wSeitePfad) == 2; }));
        QCOMPARE(wfeld(u, "neue-kosten-titel")->text(), "");
        QVERIFY(static_cast<NeueKosten *>(ww(u, "neue-kosten"))->fehler().isEmpty());
    }
};

// The .moc file below is included because a class with Q_OBJECT is defined in this .cpp file;
// without it the class's meta object would be missing at link time.
QUORVEL_TEST(KostenWeitereTest)
#include "test_kosten_weitere.moc"
