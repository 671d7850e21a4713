/*
 * Tests the card in which positions of a project are marked as hired from a supplier, with
 * quantity, day rate, total and an offer on file. The page tests register answers at a fake
 * server, show the page and then type, choose or click in widgets found by their key. Saving sends
 * all positions in one request, while an offer is stored or removed through a request for its own
 * position. Whether a write took effect is read from the recorded requests, from the message bar
 * and from a second GET of the page. Further tests cover the list that builds its rows while
 * scrolling, and a picture of the full page.
 */
#include "core/platform/dienste.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/knopf.h"
#include "core/ui/kompaktfelder.h"
#include "core/ui/marke.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/zeilenstapel.h"
#include "features/kosten/presentation/zumietung_karte.h"
#include "kostentest.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Three positions: 7 hired with the offer on file, 8 hired from a firm that is no supplier any
// more, 9 not hired.
const char *const zumieteJson =
    "'ergebnis':{'nach_art':[{'art':'zumietung','betrag':1250,'label':'Zumietung'}]},"
    "'positionen':["
    "{'id':7,'name':'Truss F34, 3 m','quantity':12,'factor':1.5,'subhire_qty':6,'purchase_day_rate':1234.5,"
    "'supplier_id':801,'supplier_name':'Rigging Nord','hat_angebot':1,'offer_name':'Angebot_Rigging.pdf','kosten':540},"
    "{'id':8,'name':'Kettenzug 500 kg','quantity':4,'subhire_qty':2,'supplier_id':23},"
    "{'id':9,'name':'Moving Head','quantity':16,'subhire_qty':0}],"
    "'lieferanten':[{'id':801,'name':'Rigging Nord'},{'id':802,'name':'Bühnenbau Süd'}]";

// Used for successful writes of the sub-hire and of offers alike, so their tests expect the same
// message text.
const QByteArray zumietAntwort = ausHochkomma("{'projekt':{'id':42},'meldungen':[{'text':'Zumietung gespeichert.'}]}");
// The tests count GETs of this path: 1 is the first display, 2 means that the page was loaded
// again.
const QString zSeitePfad = QStringLiteral("/api/v1/projekte/42/kosten");

// Gives null when no such widget exists, which is how the tests check that something is not built.
// In the long list this also holds for rows that are scrolled far away.
QWidget *zw(KostenSeitenTest &u, const QString &schluessel)
{
    return finde(schluessel, u.fenster.get());
}

QString ztext(KostenSeitenTest &u, const QString &schluessel)
{
    return angezeigterText(zw(u, schluessel));
}

// Unchecked cast: the key has to name a KleinesFeld, not a choice box or a label.
KleinesFeld *zfeld(KostenSeitenTest &u, const QString &schluessel)
{
    return static_cast<KleinesFeld *>(zw(u, schluessel));
}

// Path and method both have to match. Reading is the default, because counting page loads is the
// usual purpose.
int zanzahl(KostenSeitenTest &u, const QString &pfad, const QByteArray &methode = "GET")
{
    int n = 0;
    for (const FakeServer::Anfrage &a : u.server.anfragen())
        n += a.pfad == pfad && a.methode == methode;
    return n;
}

// The right to edit is changed in the finished JSON by replacing text. The search text has to
// match the output of kostenJson exactly, otherwise the page silently remains editable.
QByteArray zumieteSeite(bool darf = true, const char *json = zumieteJson)
{
    QByteArray seite = kostenJson(nullptr, json);
    if (!darf)
        seite.replace("\"darf_bearbeiten\":true", "\"darf_bearbeiten\":false");
    return seite;
}

// The sub-hire page of project 42; writes and the reloads of project and positions answer.
bool zeigeZumiete(KostenSeitenTest &u, bool darf = true, QSize groesse = {1100, 1400})
{
    // Covers paths with one more segment, such as the one for saving the sub-hire. The offers lie
    // deeper and have their own two routes. Tests replace single answers after this call.
    u.server.route("POST", "/api/v1/projekte/42/kosten/*", Antwort::json(zumietAntwort));
    u.server.route("POST", "/api/v1/projekte/42/kosten/pos/*/beleg", Antwort::json(zumietAntwort));
    u.server.route("POST", "/api/v1/projekte/42/kosten/pos/*/beleg/weg", Antwort::json(zumietAntwort));
    u.server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma("{'projekt':{'id':42}}")));
    u.server.route("GET", "/api/v1/projekte/42/positionen", Antwort::json(ausHochkomma("{'positionen':[]}")));
    return u.zeigeKosten(zumieteSeite(darf), groesse);
}

// A page of `n` positions with ids 1 … n, every third one hired.
QByteArray vielePositionen(int n)
{
    QByteArray json = "'positionen':[";
    // Hired are the ids with remainder 1, so 1, 4, 7 and so on, each with a quantity of 2. Ids 2
    // and 300, which the scrolling test looks at, are not hired and start with 0.
    for (int i = 1; i <= n; ++i)
        json += (i > 1 ? "," : "") + QByteArray("{'id':") + QByteArray::number(i) + ",'name':'Position " + QByteArray::number(i)
                + "','quantity':12,'subhire_qty':" + (i % 3 == 1 ? "2" : "0") + "}";
    json += "],'lieferanten':[{'id':801,'name':'Rigging Nord'}]";
    return kostenJson(nullptr, json.constData());
}

} // namespace

// Slots run as separate tests, and a _data slot supplies the rows of the one it is named after.
// Page and server are built anew in the tests, so their order does not matter.
class KostenZumietungTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Compares the three kinds of positions: hired with an offer, hired without one, and not
    // hired. Badge, costs and offer line follow the stored state, the fields show what can be
    // edited.
    void zeilen()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeZumiete(u));
        QCOMPARE(ztext(u, "zumiet-hinweis"),
                 "Tragt je Position ein, wie viele Stück davon ihr nicht selbst habt, sondern zumietet. Die Ampel rechnet "
                 "dann nur noch die Eigenmenge gegen euren Bestand. Der Einkauf rechnet wie der Verkauf: Menge × Preis je "
                 "Tag × Faktor. Habt ihr vom Vermieter einen Pauschalpreis, tragt ihn unter «Gesamt» ein – der schlägt "
                 "die Rechnung.");
        QCOMPARE(ztext(u, "zumiet-name-7"), "Truss F34, 3 m");
        QCOMPARE(static_cast<KleineMarke *>(zw(u, "zumiet-marke-7"))->text(), "Zumietung");
        QCOMPARE(int(static_cast<KleineMarke *>(zw(u, "zumiet-marke-7"))->art()), int(MarkenArt::warn));
        QCOMPARE(ztext(u, "zumiet-faktor-7"), "Faktor 1,50");
        // Quantity 12 is the position's whole quantity, not the 6 that are hired. The 540 comes
        // from the server and is not worked out in the card.
        QCOMPARE(ztext(u, "zumiet-kosten-7"), "Menge 12 · Kosten 540,00 €");
        QCOMPARE(zfeld(u, "zumiet-menge-7")->text(), "6");
        // Numbers are shown with a point for thousands and a decimal comma: 1234.5 becomes
        // 1.234,50.
        QCOMPARE(zfeld(u, "zumiet-satz-7")->text(), "1.234,50");
        // No total is stored for this position, so the field is empty and its placeholder says
        // that the costs are worked out.
        QCOMPARE(zfeld(u, "zumiet-gesamt-7")->text(), "");
        QCOMPARE(zfeld(u, "zumiet-gesamt-7")->einzeilig()->placeholderText(), "gerechnet");
        // Hired, but no costs worked out yet.
        QCOMPARE(ztext(u, "zumiet-kosten-8"), "Menge 4 · Kosten –");
        // The sum is the 1250 of the result's entry for sub-hire. Adding up the positions would
        // give 540, since position 8 has no costs yet.
        QCOMPARE(ztext(u, "zumiet-summe"), "Zusammen 1.250,00 € Einkauf.");
        QCOMPARE(ztext(u, "zumiet-speichern"), "Zumietung speichern");

        // A stored supplier that is no supplier any more comes last, under its id.
        auto *vonWem = static_cast<KleineAuswahl<qint64> *>(zw(u, "zumiet-lieferant-8"));
        QCOMPARE(eintraege(vonWem->feld()->box()), (QStringList{"– offen –", "Rigging Nord", "Bühnenbau Süd", "Lieferant 23"}));
        QCOMPARE(vonWem->feld()->box()->currentText(), "Lieferant 23");
        // Position 9 has no supplier in the JSON and shows the entry for an open choice, so such a
        // field is never left without a selection.
        QCOMPARE(static_cast<KleineAuswahl<qint64> *>(zw(u, "zumiet-lieferant-9"))->feld()->box()->currentText(), "– offen –");

        // Not hired: no badge, no costs and no offer, also once a quantity is typed.
        QVERIFY(!zw(u, "zumiet-marke-9"));
        QCOMPARE(ztext(u, "zumiet-kosten-9"), "Menge 16 · Kosten –");
        QVERIFY(!zw(u, "zumiet-angebotszeile-9"));
        // Typing a quantity changes the field alone. What depends on a stored sub-hire must wait
        // until the server has it.
        ersetze(zw(u, "zumiet-menge-9"), QStringLiteral("3"));
        QVERIFY(!zw(u, "zumiet-marke-9"));
        QCOMPARE(ztext(u, "zumiet-kosten-9"), "Menge 16 · Kosten –");
        QVERIFY(!zw(u, "zumiet-angebotszeile-9"));
        // Position 8 is hired but has no offer and gets the button for adding one; position 7 has
        // one and gets a link with its name.
        QCOMPARE(ztext(u, "zumiet-ablegen-8"), "Ablegen …");
        QCOMPARE(ztext(u, "zumiet-angebot-7"), "Angebot_Rigging.pdf");
        speichereBild(zw(u, "karte-zumietung"), QStringLiteral("kosten-zumietung"));
    }

    // Of many positions only those near the view are built, the others as the page scrolls to
    // them; a position typed in and scrolled away shows what was typed when it comes back, and a
    // reload with the same sub-hire builds no row.
    void vielePositionenBauenBeimRollen()
    {
        // Registers just the reads, since this test never saves.
        KostenSeitenTest u;
        u.server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma("{'projekt':{'id':42}}")));
        u.server.route("GET", "/api/v1/projekte/42/positionen", Antwort::json(ausHochkomma("{'positionen':[]}")));
        QVERIFY(u.zeigeKosten(vielePositionen(300), {1100, 900}));
        QVERIFY(u.warteAuf(QStringLiteral("zumiet-menge-1")));
        auto *stapel = finde<ZeilenStapel>(QStringLiteral("zumiet-zeilen"), u.fenster.get());
        QVERIFY(stapel);
        // The stack counts all 300 positions, built or not, so the scroll range fits the whole
        // list.
        QCOMPARE(stapel->anzahl(), 300);
        // 40 is a loose upper bound for a window 900 px high, not an exact number of visible rows.
        // The message prints the real count on failure.
        QVERIFY2(stapel->gebauteZeilen().size() < 40, qPrintable(QString::number(stapel->gebauteZeilen().size())));
        QVERIFY(!zw(u, "zumiet-300"));
        // Position 2 is on the first screen and not hired, so 5 differs clearly from its stored 0
        // when the row returns.
        ersetze(zw(u, "zumiet-menge-2"), QStringLiteral("5"));
        QVERIFY(u.screen->hatUngespeichertes());

        // The rows just below the first screen come right after it is painted; the reload is
        // counted from the page as it then stands.
        QTest::qWait(50);
        // The counter belongs to the class and not to this stack, so the test compares with the
        // value before the reload instead of with zero.
        const quint64 gebaut = ZeilenStapel::zaehlung().gebaut;
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        QVERIFY(warteBis([&] { return zanzahl(u, zSeitePfad) == 2; }));
        // The request is counted before its answer has been worked in, so the page gets a moment
        // in which it could build rows.
        QTest::qWait(50);
        QCOMPARE(ZeilenStapel::zaehlung().gebaut, gebaut);

        QScrollBar *leiste = stapel->rollbereich()->verticalScrollBar();
        // Moves the focus to the window before scrolling, so that no field of the list is in use
        // while its row is taken down.
        u.fenster->setFocus();
        leiste->setValue(leiste->maximum());
        QVERIFY(u.warteAuf(QStringLiteral("zumiet-menge-300")));
        QCOMPARE(ztext(u, "zumiet-name-300"), "Position 300");
        // The row typed in is gone from the window. What was typed therefore has to be kept
        // outside the row's widgets, or the 5 expected below would be lost.
        QVERIFY(!zw(u, "zumiet-2"));
        leiste->setValue(0);
        QVERIFY(u.warteAuf(QStringLiteral("zumiet-menge-2")));
        QCOMPARE(zfeld(u, "zumiet-menge-2")->text(), "5");
        // A row that was not touched comes back with its stored value, here the 2 of a hired
        // position.
        QCOMPARE(zfeld(u, "zumiet-menge-1")->text(), "2");
        // Unsaved input has to be known for the whole list, including rows that are not built at
        // the moment.
        QVERIFY(u.screen->hatUngespeichertes());
    }

    // With nothing to enter, the explanation stays, but the button for saving and the sum are left
    // out.
    void ohnePositionen()
    {
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson()));
        QCOMPARE(ztext(u, "zumiet-leer"), "Das Projekt hat noch keine Artikelpositionen.");
        QVERIFY(zw(u, "zumiet-hinweis"));
        QVERIFY(!zw(u, "zumiet-speichern"));
        QVERIFY(!zw(u, "zumiet-summe"));
    }

    // A reader sees the same values in disabled fields. Whatever would write is missing: saving,
    // adding an offer and removing one.
    void nurLesen()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeZumiete(u, false));
        QVERIFY(!zfeld(u, "zumiet-menge-7")->eingabe()->isEnabled());
        QVERIFY(!zfeld(u, "zumiet-satz-8")->eingabe()->isEnabled());
        QVERIFY(!static_cast<KleineAuswahl<qint64> *>(zw(u, "zumiet-lieferant-8"))->feld()->box()->isEnabled());
        QVERIFY(!zw(u, "zumiet-speichern"));
        QVERIFY(!zw(u, "zumiet-summe"));
        // Where an editor gets the button for adding an offer, a reader gets this text. The link
        // to a stored offer stays for both.
        QCOMPARE(ztext(u, "zumiet-kein-angebot-8"), "Kein Angebot hinterlegt.");
        QVERIFY(!zw(u, "zumiet-ablegen-8"));
        QCOMPARE(ztext(u, "zumiet-angebot-7"), "Angebot_Rigging.pdf");
        QVERIFY(!zw(u, "zumiet-entfernen-7"));
        speichereBild(u.fenster.get(), QStringLiteral("kosten-seite-nurlesen"));
    }

    // Every position goes out, changed or not, as typed without the blanks around it.
    void speichern()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeZumiete(u));
        // The delay leaves time to see the button disabled, which keeps a second click from
        // sending the same save twice.
        u.server.route("POST", "/api/v1/projekte/42/kosten/zumiete", Antwort::json(zumietAntwort).verzoegert(300));
        // Turns null if the card is destroyed, so the comparison at the end shows whether the
        // reload kept it.
        const QPointer<QWidget> karte = zw(u, "karte-zumietung");
        // The number is the stored one, yet the blanks around it already count as unsaved, because
        // the text itself is compared.
        ersetze(zw(u, "zumiet-menge-8"), QStringLiteral(" 2 "));
        QVERIFY(u.screen->hatUngespeichertes());
        klicke(zw(u, "zumiet-speichern"));
        QVERIFY(!zw(u, "zumiet-speichern")->isEnabled());
        QVERIFY(warteBis([&] { return zanzahl(u, zSeitePfad) == 2; }));
        const QStringList wege = schreibwege(u.server);
        QCOMPARE(wege.size(), 1);
        // Positions are keyed by id and carry the shown texts, so the rate is 1.234,50. The typed
        // 2 arrives without blanks, an open supplier is 0, and a rate that was never stored is
        // empty.
        QCOMPARE(wege.at(0), R"(/projekte/42/kosten/zumiete {"zum":{)"
                             R"("7":{"qty":"6","supplier":"801","rate":"1.234,50","total":""},)"
                             R"("8":{"qty":"2","supplier":"23","rate":"","total":""},)"
                             R"("9":{"qty":"0","supplier":"0","rate":"","total":""}}})");
        QCOMPARE(Meldungsleiste::von(u.screen)->text(), "Zumietung gespeichert.");
        // The field still holds the 2 with its blanks, as checked below. After a save, what was
        // typed has to count as the saved state, or the page would warn for no reason.
        QVERIFY(!u.screen->hatUngespeichertes());
        QVERIFY(zw(u, "zumiet-speichern")->isEnabled());
        // The server stored nothing new: the same card, the fields as typed.
        QTest::qWait(50);
        QCOMPARE(zw(u, "karte-zumietung"), karte.data());
        QCOMPARE(zfeld(u, "zumiet-menge-8")->text(), " 2 ");
    }

    // A refused save keeps the input and the unsaved state and frees the button, so the user can
    // correct the number and try again.
    void speichernAbgelehnt()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeZumiete(u));
        u.server.route("POST", "/api/v1/projekte/42/kosten/zumiete",
                       Antwort::fehler(422, QStringLiteral("validation"), {"Menge zu gross.", "Lieferant fehlt."}));
        ersetze(zw(u, "zumiet-menge-8"), QStringLiteral("20"));
        klicke(zw(u, "zumiet-speichern"));
        // Several messages in one answer are joined by line breaks, in the order in which the
        // server sent them.
        QVERIFY(warteBis([&] { return Meldungsleiste::von(u.screen)->text() == u"Menge zu gross.\nLieferant fehlt."; }));
        QVERIFY(zw(u, "zumiet-speichern")->isEnabled());
        QCOMPARE(zfeld(u, "zumiet-menge-8")->text(), "20");
        QVERIFY(u.screen->hatUngespeichertes());
        // No second load: reading the page again after a refusal would serve no purpose and could
        // put the input at risk.
        QCOMPARE(zanzahl(u, zSeitePfad), 1);
    }

    // First part: returning to the stored value clears the unsaved state, for a typed quantity as
    // well as for a chosen supplier. Second part: what a reload does to input that is still
    // unsaved.
    void ungespeichert()
    {
        KostenSeitenTest u;
        QVERIFY(zeigeZumiete(u));
        ersetze(zw(u, "zumiet-menge-9"), QStringLiteral("2"));
        QVERIFY(u.screen->hatUngespeichertes());
        ersetze(zw(u, "zumiet-menge-9"), QStringLiteral("0"));
        QVERIFY(!u.screen->hatUngespeichertes());
        waehle(static_cast<KleineAuswahl<qint64> *>(zw(u, "zumiet-lieferant-9"))->feld()->box(), QStringLiteral("Bühnenbau Süd"));
        QVERIFY(u.screen->hatUngespeichertes());
        waehle(static_cast<KleineAuswahl<qint64> *>(zw(u, "zumiet-lieferant-9"))->feld()->box(), QStringLiteral("– offen –"));
        QVERIFY(!u.screen->hatUngespeichertes());
        ersetze(zw(u, "zumiet-menge-9"), QStringLiteral("3"));
        QVERIFY(u.screen->hatUngespeichertes());

        // A reload with the same stored sub-hire keeps the card and what was typed.
        const QPointer<QWidget> karte = zw(u, "karte-zumietung");
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        QVERIFY(warteBis([&] { return zanzahl(u, zSeitePfad) == 2; }));
        // Without this pause the checks below could run before the answer has been worked in and
        // would then prove nothing.
        QTest::qWait(50);
        QCOMPARE(zfeld(u, "zumiet-menge-9")->text(), "3");
        QVERIFY(u.screen->hatUngespeichertes());

        // Another user changed a stored value: a new card, and the typed input is gone unasked.
        QByteArray anders = zumieteSeite();
        // The change concerns position 7, the typed quantity position 9. The card is nevertheless
        // replaced as a whole, so input in untouched positions goes too.
        anders.replace("\"purchase_day_rate\":1234.5", "\"purchase_day_rate\":99");
        // Has to be registered before the reload, which would otherwise fetch the old values and
        // keep the card.
        u.server.route("GET", zSeitePfad, Antwort::json(anders));
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        // Waits for the old card to be destroyed; the new one has the same key, so looking it up
        // would not show the change.
        QVERIFY(warteBis([&] { return karte.isNull(); }));
        QCOMPARE(zfeld(u, "zumiet-menge-9")->text(), "0");
        QCOMPARE(zfeld(u, "zumiet-satz-7")->text(), "99,00");
        QVERIFY(!u.screen->hatUngespeichertes());
    }

    void angebotAblegen_data()
    {
        QTest::addColumn<bool>("gewaehlt");
        QTest::newRow("abgebrochen") << false;
        QTest::newRow("gewählt") << true;
    }
    void angebotAblegen()
    {
        QFETCH(bool, gewaehlt);
        QTemporaryDir ordner;
        MerkWaehler waehler;
        // Without a file the answer list stays empty, which is how the picker reports that the
        // user cancelled.
        if (gewaehlt)
            waehler.antwort = {kostenDatei(ordner, QStringLiteral("Angebot Kettenzug.pdf"))};
        plattform::setzeDateiWaehler(&waehler);
        KostenSeitenTest u;
        QVERIFY(zeigeZumiete(u));
        // The delay keeps the upload running while the test reads the text of the blocking dialog.
        u.server.route("POST", "/api/v1/projekte/42/kosten/pos/8/beleg", Antwort::json(zumietAntwort).verzoegert(300));
        klicke(zw(u, "zumiet-ablegen-8"));
        if (gewaehlt) {
            QDialog *sperre = findeDialog(QStringLiteral("sperre-dialog"));
            QVERIFY(sperre);
            QCOMPARE(angezeigterText(finde(QStringLiteral("sperre-text"), sperre)), "Angebot wird abgelegt …");
            QVERIFY(warteBis([&] { return zanzahl(u, zSeitePfad) == 2; }));
            // Kept in a variable because the search needs begin and end of the same list, and the
            // iterator is still used afterwards.
            const QList<FakeServer::Anfrage> hoch = u.server.anfragen();
            const auto it = std::find_if(hoch.cbegin(), hoch.cend(), [](const FakeServer::Anfrage &a) {
                return a.pfad == u"/api/v1/projekte/42/kosten/pos/8/beleg";
            });
            QVERIFY(it != hoch.cend());
            // The upload consists of the file alone. Fields of the card do not travel with it.
            QCOMPARE(it->teileKurz(), QStringList{"beleg@Angebot Kettenzug.pdf"});
            QCOMPARE(Meldungsleiste::von(u.screen)->text(), "Zumietung gespeichert.");
        } else {
            // Leaves time for a request that must not come after the cancelled choice.
            QTest::qWait(100);
            QVERIFY(schreibwege(u.server).isEmpty());
        }
        // Holds for both rows: the picker is asked exactly once, even if the user cancels.
        QCOMPARE(waehler.gefragt, QStringList{"PDF oder Bild|pdf,png,jpg,jpeg,PDF,PNG,JPG,JPEG|eine"});
        plattform::setzeDateiWaehler(nullptr);
    }

    // A refused upload shows the server's message and leaves the page as it is, without loading it
    // again.
    void angebotAblegenScheitert()
    {
        QTemporaryDir ordner;
        MerkWaehler waehler;
        waehler.antwort = {kostenDatei(ordner, QStringLiteral("riesig.pdf"))};
        plattform::setzeDateiWaehler(&waehler);
        KostenSeitenTest u;
        QVERIFY(zeigeZumiete(u));
        u.server.route("POST", "/api/v1/projekte/42/kosten/pos/8/beleg",
                       Antwort::fehler(413, QStringLiteral("zu_gross"), {"Die Datei ist zu gross."}));
        klicke(zw(u, "zumiet-ablegen-8"));
        QVERIFY(warteBis([&] { return Meldungsleiste::von(u.screen)->text() == u"Die Datei ist zu gross."; }));
        // The dialog blocks the whole page, so it has to close after a failure as well as after
        // success.
        QVERIFY(warteBis([&] { return !findeDialog(QStringLiteral("sperre-dialog"), 0); }));
        QTest::qWait(100);
        QCOMPARE(zanzahl(u, zSeitePfad), 1);
        plattform::setzeDateiWaehler(nullptr);
    }

    // The stored name serves as link text and as the end of the local file's name. Without one,
    // general words take its place.
    void angebotAnsehen_data()
    {
        QTest::addColumn<QByteArray>("position");
        QTest::addColumn<QString>("verweis");
        QTest::addColumn<QString>("datei");
        QTest::newRow("mit Namen") << QByteArray("'offer_name':'Angebot_Rigging.pdf'") << "Angebot_Rigging.pdf"
                                   << "-Angebot_Rigging.pdf";
        // The pair with x fills the place after the comma, which the JSON would not allow to stay
        // empty.
        QTest::newRow("ohne Namen") << QByteArray("'x':1") << "ansehen" << "-Angebot.pdf";
    }
    void angebotAnsehen()
    {
        QFETCH(QByteArray, position);
        QFETCH(QString, verweis);
        QFETCH(QString, datei);
        // Notes what would be opened instead of starting a program, so the test can look at the
        // local file's address.
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        KostenSeitenTest u;
        u.server.route("GET", "/api/v1/projekte/42/kosten/pos/7/beleg", Antwort::daten("%PDF rigging", "application/pdf"));
        const QByteArray json = "'positionen':[{'id':7,'name':'Truss','subhire_qty':2,'hat_angebot':1," + position + "}]";
        QVERIFY(u.zeigeKosten(kostenJson(nullptr, json.constData())));
        QCOMPARE(ztext(u, "zumiet-angebot-7"), verweis);
        klicke(zw(u, "zumiet-angebot-7"));
        QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 1; }));
        // A prefix comes before the dash and is not fixed, so the check covers the end of the
        // path.
        QVERIFY(oeffner.geoeffnet.at(0).toLocalFile().endsWith(datei));
        // One click leads to exactly one download.
        QCOMPARE(zanzahl(u, QStringLiteral("/api/v1/projekte/42/kosten/pos/7/beleg")), 1);
        plattform::setzeOeffner(nullptr);
    }

    void angebotEntfernen_data()
    {
        QTest::addColumn<bool>("bestaetigt");
        QTest::newRow("abgelehnt") << false;
        QTest::newRow("bestätigt") << true;
    }
    // Both rows reach the same question. Refusing must send nothing, confirming must send one
    // request and load the page again.
    void angebotEntfernen()
    {
        QFETCH(bool, bestaetigt);
        KostenSeitenTest u;
        QVERIFY(zeigeZumiete(u));
        klicke(zw(u, "zumiet-entfernen-7"));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), frage)), "Angebot entfernen");
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-text"), frage)), "Angebot wirklich entfernen?");
        auto *ja = finde<Knopf>(QStringLiteral("frage-bestaetigen"), frage);
        QCOMPARE(angezeigterText(ja), "Entfernen");
        // Filled in the error colour.
        QCOMPARE(QColor(ja->grab().toImage().pixel(5, ja->height() / 2)), quorvel::farbe::c(quorvel::farbe::fehler));
        if (!bestaetigt) {
            klicke(finde(QStringLiteral("frage-abbrechen"), frage));
            QTest::qWait(100);
            QVERIFY(schreibwege(u.server).isEmpty());
            return;
        }
        klicke(ja);
        QVERIFY(warteBis([&] { return zanzahl(u, zSeitePfad) == 2; }));
        // The expected text ends with a blank because path and body are joined by one and this
        // request has no body.
        QCOMPARE(schreibwege(u.server), QStringList{"/projekte/42/kosten/pos/7/beleg/weg "});
        QCOMPARE(Meldungsleiste::von(u.screen)->text(), "Zumietung gespeichert.");
    }

    // The whole page at 1000 px with every card filled.
    void bild()
    {
        KostenSeitenTest u;
        // Joins fragments for all cards into one, so each of them needs a comma before the next.
        // Positions, staff and further costs then appear on one page.
        const QByteArray mehr = QByteArray(zumieteJson) + "," + personalJson
                                + ",'frei':[{'id':5,'kind':'transport','title':'Miet-LKW','quantity':1,'days':1,'betrag':300}]";
        u.server.route("GET", "/api/v1/projekte/42", Antwort::json(ausHochkomma("{'projekt':{'id':42}}")));
        QByteArray seite = kostenJson(nullptr, mehr.constData());
        // Replaces the short result with a full one whose numbers agree: 1250 + 1330 + 300 + 0 are
        // the costs of 2880, 9800 less 2880 leaves 6920, and that is 70.61 percent of 9800. The
        // search text has to match the written JSON exactly, or nothing is replaced.
        seite.replace("{\"nach_art\":[{\"art\":\"zumietung\",\"betrag\":1250,\"label\":\"Zumietung\"}]}",
                      "{\"umsatz\":9800,\"kosten\":2880,\"db\":6920,\"prozent\":70.61,\"nach_art\":["
                      "{\"art\":\"zumietung\",\"betrag\":1250,\"label\":\"Zumietung\"},"
                      "{\"art\":\"personal\",\"betrag\":1330,\"label\":\"Personal\"},"
                      "{\"art\":\"transport\",\"betrag\":300,\"label\":\"Transport\"},"
                      "{\"art\":\"hotel\",\"betrag\":0,\"label\":\"Hotel\"}]}");
        QVERIFY(u.zeigeKosten(seite, {1100, 1500}));
        // Confirms that the replaced result reached the page, as transport occurs in no other
        // result. Costs are shown with a minus sign before the amount.
        QCOMPARE(ztext(u, "ergebnis-art-transport-betrag"), "− 300,00 €");
        speichereBild(u.fenster.get(), QStringLiteral("kosten-seite-alle-1000"));
    }
};

QUORVEL_TEST(KostenZumietungTest)
#include "test_kosten_zumietung.moc"
