/*
 * Runs the letterhead form from opening to saving and deleting and checks what goes to the server,
 * what the user is shown and which page is open afterwards. A test sets the answers of the fake
 * server, opens a form from a varied `briefkopfObjekt()`, edits it through its fields and then
 * reads the recorded requests. Saving an existing letterhead needs a change, so tests that expect
 * a request first type a value, click an option or choose a file. A plain save leads back to the
 * list, while cleaning notes or a newly sent sheet lead to the form of the saved letterhead.
 * Answers come through the event loop and are awaited with `warteBis`.
 */
#include "briefkopftest.h"

#include "core/ui/haken.h"
#include "core/ui/marke.h"
#include "core/ui/optionspunkt.h"
#include "core/ui/zeilentext.h"
#include "core/ui/zweispalten.h"
#include "features/verwaltung/presentation/briefkopf_providers.h"
#include "features/verwaltung/presentation/briefkopf_teile.h"
#include "support/testmain.h"

#include <QTextEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Without "/api/v1": `posts` adds the prefix, and the calls to `server.route` put it in front
// themselves.
const QString bearbeiten = QStringLiteral("/briefkoepfe/3/bearbeiten");

// The POSTs to `pfad` (with "/api/v1").
QList<FakeServer::Anfrage> posts(const FakeServer &server, const QString &pfad)
{
    // Keeps the order in which the server recorded the requests. Where a test takes `.first()`, a
    // wait before it has made sure that the request has arrived, since an empty list has no first
    // element.
    QList<FakeServer::Anfrage> liste;
    for (const FakeServer::Anfrage &a : server.anfragen()) {
        if (a.methode == "POST" && a.pfad == QStringLiteral("/api/v1") + pfad)
            liste << a;
    }
    return liste;
}

// Only the keys of the top level, so a test can tell a key that was not sent from one sent with an
// empty value.
QStringList schluesselVon(const JsonWert &koerper)
{
    QStringList liste;
    for (const JsonMitglied &m : koerper.toMap())
        liste << m.schluessel;
    return liste;
}

} // namespace

class BriefkopfFormularTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neuerBriefkopf()
    {
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1/briefkoepfe", briefkopfAntwort(briefkopfObjekt()));
        // Without "id" the form creates instead of edits. The empty name does not hold the request
        // back either: the form sends it and leaves the judgement to the server.
        BriefkopfFormular *form = u.oeffne(abgewandelt(briefkopfObjekt(), {{QStringLiteral("name"), QString()}}, {"id"}));
        QVERIFY(form);
        QCOMPARE(finde<ZeilenText>(QStringLiteral("brotkrumen-titel"), u.fenster.get())->text(), "Neu");
        QCOMPARE(finde<Knopf>(QStringLiteral("formular-speichern"), u.fenster.get())->text(), "Anlegen");
        // The delete button, the sample button and the logo image do not appear for a letterhead
        // that is not stored yet.
        QVERIFY(!u.sichtbar(QStringLiteral("briefkopf-loeschen")));
        QVERIFY(!u.sichtbar(QStringLiteral("muster-knopf")));
        QVERIFY(!u.sichtbar(QStringLiteral("logo-bild")));
        QVERIFY(!u.sichtbar(QStringLiteral("sig-html-bericht")));
        QTest::qWait(100);
        speichereBild(u.fenster.get(), QStringLiteral("briefkopf-neu"));
        // A new letterhead is sent also without a change.
        u.speichern();
        QVERIFY(warteBis([&u] { return u.meldung() == QStringLiteral("Briefkopf angelegt."); }));
        QCOMPARE(posts(u.server, QStringLiteral("/briefkoepfe")).size(), 1);
        // Without a chosen sheet, creating leads back to the list; `neuMitBogenOeffnetDenNeuen`
        // covers the other way.
        QCOMPARE(u.ziel(), zielText(BereichZiel{Bereich::briefkoepfe}));
    }

    void unveraendertSendetNichts()
    {
        BriefkopfUmgebung u;
        QVERIFY(u.oeffne(briefkopfObjekt()));
        // The form decides this without the server, so the message and the page are compared at
        // once. The wait below only gives a wrongly sent request time to show up.
        u.speichern();
        QCOMPARE(u.meldung(), "Keine Änderungen.");
        QCOMPARE(u.ziel(), zielText(BereichZiel{Bereich::briefkoepfe}));
        QTest::qWait(50);
        QVERIFY(posts(u.server, bearbeiten).isEmpty());
    }

    void gewaehlterBogenIstEineAenderung()
    {
        BriefkopfUmgebung u;
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        // First the opposite case: an untouched form may be left without a question, so the
        // question further down can only come from the chosen file.
        bool gefragt = false;
        QVERIFY(u.darfGehen(true, &gefragt));
        QVERIFY(!gefragt);
        const QString pfad = u.waehleDatei(QStringLiteral("Seite 2.pdf"));
        klicke(finde(QStringLiteral("bogen-2-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([form] { return !form->gewaehlteBoegen().isEmpty(); }));
        // The chooser was asked for a single PDF; the recorded text holds the label, the allowed
        // endings and the number of files, separated by "|".
        QCOMPARE(u.waehler.gefragt.last(), "PDF|pdf|eine");
        QCOMPARE(finde<QLabel>(QStringLiteral("bogen-2-datei"), u.fenster.get())->text(),
                 "Seite 2.pdf – geht mit «Speichern» hinaus; die Vorschau erscheint danach.");
        klicke(finde(QStringLiteral("formular-abbrechen"), u.fenster.get()));
        // Answering no keeps the user on the form, so the chosen file is still there for the next
        // step.
        QCOMPARE(u.beantworte(false), "Änderungen verwerfen?|Was hier eingetragen ist, wird nicht gespeichert.");
        QCOMPARE(u.ziel(), zielText(BriefkopfFormZiel{3}));
        // Dropping the choice leaves nothing changed.
        klicke(finde(QStringLiteral("bogen-2-verwerfen"), u.fenster.get()));
        QVERIFY(form->gewaehlteBoegen().isEmpty());
        QVERIFY(u.darfGehen(true, &gefragt));
        QVERIFY(!gefragt);
    }

    void zweimalDrueckenSendetEinmal()
    {
        BriefkopfUmgebung u;
        // The delay holds the form in its busy state long enough for the second press to fall into
        // it.
        u.server.route("POST", "/api/v1" + bearbeiten, briefkopfAntwort(briefkopfObjekt()).verzoegert(300));
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        // Needed because an unchanged form sends nothing, and the test would then have no request
        // to count.
        u.tippeIn(QStringLiteral("iban"), QStringLiteral("DE99"));
        u.speichern();
        // Busy is set as part of the save itself, before any answer: the save and sample buttons
        // are locked at once, and the second `speichern()` must not lead to another POST.
        QVERIFY(form->istBeschaeftigt());
        QVERIFY(!finde<Knopf>(QStringLiteral("formular-speichern"), u.fenster.get())->isEnabled());
        QVERIFY(!finde(QStringLiteral("muster-knopf"), u.fenster.get())->isEnabled());
        u.speichern();
        QVERIFY(warteBis([&u] { return u.ziel() == zielText(BereichZiel{Bereich::briefkoepfe}); }));
        QCOMPARE(posts(u.server, bearbeiten).size(), 1);
    }

    void meldungenInReihenfolge()
    {
        BriefkopfUmgebung u;
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        // The fields are filled in exactly the reverse of the order in which the messages are
        // expected, from the logo height to the left distance of the address. Messages listed in
        // the order of typing would therefore fail the checks.
        u.tippeIn(QStringLiteral("address_left"), QStringLiteral("x"));
        // Refused although "9,5" has the comma that the logo height asks for: the two fields do
        // not accept the same numbers.
        u.tippeIn(QStringLiteral("table_font_pct"), QStringLiteral("9,5"));
        u.tippeIn(QStringLiteral("address_top"), QStringLiteral("y"));
        u.tippeIn(QStringLiteral("margin_left"), QStringLiteral("abc"));
        u.tippeIn(QStringLiteral("sig_farbe"), QStringLiteral("rot"));
        // The point is what is wrong here; the message asks for the comma form, as in 12,5.
        u.tippeIn(QStringLiteral("logo_height"), QStringLiteral("12.5"));
        u.speichern();
        const QStringList fehler = u.fehler();
        QCOMPARE(fehler.size(), 6);
        QCOMPARE(fehler.at(0), "«Hoehe auf dem Dokument (mm)»: bitte als Zahl mit Komma eingeben, z. B. 12,5.");
        QVERIFY(fehler.at(1).startsWith(QStringLiteral("Die Farbe der Signatur")));
        QVERIFY(fehler.at(2).startsWith(QStringLiteral("Der Rand «Links»")));
        QVERIFY(fehler.at(3).startsWith(QStringLiteral("Die Lage der Anschrift")));
        QVERIFY(fehler.at(4).startsWith(QStringLiteral("Die Tabellenschrift")));
        QVERIFY(fehler.at(5).startsWith(QStringLiteral("Der Abstand der Anschrift vom linken Blattrand")));
        QTest::qWait(50);
        QVERIFY(posts(u.server, bearbeiten).isEmpty());
        // Refused entries stay as typed, so the user can correct them instead of starting over.
        QCOMPARE(u.text(QStringLiteral("logo_height")), "12.5");
        QCOMPARE(u.text(QStringLiteral("margin_left")), "abc");
        QTest::qWait(300);
        speichereBild(u.fenster.get(), QStringLiteral("briefkopf-meldungen"));
        // An edit of a margin empties the box; one of a sender field does not.
        u.tippeIn(QStringLiteral("margin_left"), QStringLiteral("25"));
        QVERIFY(u.fehler().isEmpty());
        // The other five entries are still wrong, so saving again fills the box once more, which
        // the IBAN check below needs as its starting point.
        u.speichern();
        QVERIFY(!u.fehler().isEmpty());
        u.tippeIn(QStringLiteral("iban"), QStringLiteral("DE99"));
        QVERIFY(!u.fehler().isEmpty());
    }

    void eigenesPapier()
    {
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1" + bearbeiten, briefkopfAntwort(briefkopfObjekt()));
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        QVERIFY(u.sichtbar(QStringLiteral("satz-an")));
        QVERIFY(!u.sichtbar(QStringLiteral("satz-aus")));
        // The file is chosen while the sheet card is still visible. Switching the option off
        // afterwards hides the card, and the choice must then stay out of the request.
        u.waehleDatei(QStringLiteral("Seite 1.pdf"));
        klicke(finde(QStringLiteral("bogen-1-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([form] { return form->gewaehlteBoegen().contains(1); }));
        klicke(finde(QStringLiteral("own_letterhead"), u.fenster.get()));
        QVERIFY(u.sichtbar(QStringLiteral("satz-aus")));
        // Appears because this letterhead has a stored sheet; the next test opens one without and
        // expects the sentence to be missing.
        QVERIFY(u.sichtbar(QStringLiteral("satz-bogen-bleibt")));
        QVERIFY(!u.sichtbar(QStringLiteral("satz-an")));
        QVERIFY(!u.sichtbar(QStringLiteral("karte-bogen")));
        u.speichern();
        QVERIFY(warteBis([&u] { return posts(u.server, bearbeiten).size() == 1; }));
        const FakeServer::Anfrage a = posts(u.server, bearbeiten).first();
        // No parts means that the request went out as plain JSON and not as a multipart form, so
        // the body can be parsed directly and no file is in it.
        QVERIFY(a.teile.isEmpty());
        const JsonWert koerper = JsonWert::ausJson(a.body);
        // The switch travels as the text "0", not as a JSON false.
        QCOMPARE(koerper["own_letterhead"].toText(), "0");
        QVERIFY(!koerper.enthaelt("paper1"));
        QVERIFY(warteBis([&u] { return u.ziel() == zielText(BereichZiel{Bereich::briefkoepfe}); }));
    }

    void ohneGespeichertenBogenKeinBleibeSatz()
    {
        BriefkopfUmgebung u;
        // An empty "bogen" object stands for no stored sheet, so there is nothing that could be
        // said to stay.
        QVERIFY(u.oeffne(abgewandelt(briefkopfObjekt(), {{QStringLiteral("bogen"), JsonObjekt{}}})));
        klicke(finde(QStringLiteral("own_letterhead"), u.fenster.get()));
        QVERIFY(u.sichtbar(QStringLiteral("satz-aus")));
        QVERIFY(!u.sichtbar(QStringLiteral("satz-bogen-bleibt")));
    }

    // The form that a save with notes opens again starts afresh: notes shown, not busy, no
    // chosen file, the buttons usable. A later save without notes removes them.
    void hinweiseNachDemSpeichern()
    {
        BriefkopfUmgebung u;
        const JsonObjekt gespeichert = abgewandelt(briefkopfObjekt(), {{QStringLiteral("sig_html"), QStringLiteral("<p>x</p>")}});
        // The second argument holds the cleaning notes. Both places that show them join them with
        // "; ", so "a" and "b" become "a; b".
        u.server.route("POST", "/api/v1" + bearbeiten,
                       briefkopfAntwort(gespeichert, {QStringLiteral("a"), QStringLiteral("b")}));
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        u.waehleDatei(QStringLiteral("logo.png"));
        klicke(finde(QStringLiteral("logo-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([form] { return form->gewaehltesLogo().has_value(); }));
        QCOMPARE(finde<QLabel>(QStringLiteral("logo-datei"), u.fenster.get())->text(), "logo.png");
        QCOMPARE(u.waehler.gefragt.last(), "Bilder|jpg,jpeg,png,webp|eine");
        // The answer for the form that opens after the save, so it has to be in place before
        // `speichern()`.
        u.server.route("GET", "/api/v1/briefkoepfe/3", briefkopfAntwort(gespeichert));
        const QPointer<BriefkopfFormular> alt(form);
        u.speichern();
        QVERIFY(warteBis([&u] {
            return u.meldung() == QStringLiteral("Briefkopf gespeichert. Beim Bereinigen der Signatur wurde entfernt: a; b.");
        }));
        // This first lookup can still find the old form. The loop below repeats it until a
        // different one turns up; `alt` turns null once the old form is destroyed, so a reused
        // address does not mislead the comparison.
        auto *neu = u.warteAuf<BriefkopfFormular>(QStringLiteral("briefkopf-3"));
        QVERIFY(warteBis([&] { return (neu = u.warteAuf<BriefkopfFormular>(QStringLiteral("briefkopf-3"))) && neu != alt; }));
        // With notes to read the user is led to the form, not to the list as after a plain save.
        QCOMPARE(u.ziel(), zielText(BriefkopfFormZiel{3}));
        QVERIFY(!neu->istBeschaeftigt());
        QVERIFY(!neu->gewaehltesLogo());
        QVERIFY(finde<Knopf>(QStringLiteral("formular-speichern"), u.fenster.get())->isEnabled());
        auto *bericht = u.warteAuf<Meldung>(QStringLiteral("sig-html-bericht"));
        QVERIFY(bericht);
        QCOMPARE(bericht->text(), "Beim Bereinigen entfernt: a; b.");
        QCOMPARE(finde<QTextEdit>(QStringLiteral("sig-html"), u.fenster.get())->toPlainText(), "<p>x</p>");
        // The snack bar stays 15 s.
        u.uhr.vorspulen(10000);
        QCOMPARE(u.meldung(), "Briefkopf gespeichert. Beim Bereinigen der Signatur wurde entfernt: a; b.");
        QTest::qWait(200);
        speichereBild(u.fenster.get(), QStringLiteral("briefkopf-hinweise"));

        // From here on the answer carries no notes. The save has to lead to the list and also
        // empty the provider, or the old notes would show up at the next opening.
        u.server.route("POST", "/api/v1" + bearbeiten, briefkopfAntwort(gespeichert));
        u.tippeIn(QStringLiteral("iban"), QStringLiteral("DE99"));
        u.speichern();
        QVERIFY(warteBis([&u] { return u.ziel() == zielText(BereichZiel{Bereich::briefkoepfe}); }));
        QVERIFY(u.container.read(signaturHinweiseProvider).isEmpty());
    }

    void neuMitBogenOeffnetDenNeuen()
    {
        BriefkopfUmgebung u;
        // The new id is known only from this answer. The form then opens letterhead 12, and for
        // that the GET route below must exist too.
        u.server.route("POST", "/api/v1/briefkoepfe", briefkopfAntwort(abgewandelt(briefkopfObjekt(), {{QStringLiteral("id"), 12}})));
        u.server.route("GET", "/api/v1/briefkoepfe/12", briefkopfAntwort(abgewandelt(briefkopfObjekt(), {{QStringLiteral("id"), 12}})));
        BriefkopfFormular *form = u.oeffne(abgewandelt(briefkopfObjekt(), {{QStringLiteral("bogen"), JsonObjekt{}}}, {"id"}));
        QVERIFY(form);
        u.waehleDatei(QStringLiteral("Bogen.pdf"));
        klicke(finde(QStringLiteral("bogen-1-waehlen"), u.fenster.get()));
        QVERIFY(warteBis([form] { return form->gewaehlteBoegen().contains(1); }));
        u.speichern();
        QVERIFY(warteBis([&u] { return u.ziel() == zielText(BriefkopfFormZiel{12}); }));
        const FakeServer::Anfrage a = posts(u.server, QStringLiteral("/briefkoepfe")).first();
        // Sheet 1 travels as the part "paper1", placed last in the multipart request.
        QCOMPARE(a.teile.last().name, "paper1");
        QCOMPARE(a.teile.last().dateiname, "Bogen.pdf");
        QCOMPARE(u.meldung(), "Briefkopf angelegt.");
    }

    // `kasten` is the error box in the form, `snack` the short message. A 422 with messages fills
    // the box; without messages a fixed sentence appears as the short message. A 500 leaves the
    // box empty even though it brings a message, and shows that one briefly instead.
    void fehlerBeimSpeichern_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QStringList>("kasten");
        QTest::addColumn<QString>("snack");
        QTest::newRow("Prüfung mit Meldungen") << 422 << "validation" << QStringList{"Name fehlt.", "IBAN falsch."}
                                               << QStringList{"Name fehlt.", "IBAN falsch."} << "";
        QTest::newRow("Prüfung ohne Meldungen") << 422 << "validation" << QStringList{} << QStringList{}
                                                << "Die Eingaben sind unvollständig oder ungültig.";
        QTest::newRow("Serverfehler") << 500 << "server_error" << QStringList{"Kaputt."} << QStringList{} << "Kaputt.";
    }
    void fehlerBeimSpeichern()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QStringList, meldungen);
        QFETCH(QStringList, kasten);
        QFETCH(QString, snack);
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1" + bearbeiten, Antwort::fehler(status, code, meldungen));
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        u.tippeIn(QStringLiteral("iban"), QStringLiteral("DE99"));
        u.speichern();
        // Both conditions are needed: "not busy" alone would also hold for a form that never sent
        // anything.
        QVERIFY(warteBis([&] { return !form->istBeschaeftigt() && posts(u.server, bearbeiten).size() == 1; }));
        QCOMPARE(u.fehler(), kasten);
        // An empty `snack` means that the row makes no demand on the short message; `contains`
        // would accept an empty text anyway.
        if (!snack.isEmpty())
            QVERIFY(u.meldung().contains(snack));
        QCOMPARE(u.text(QStringLiteral("iban")), "DE99");
        QCOMPARE(u.ziel(), zielText(BriefkopfFormZiel{3}));
    }

    void geschlossenZeigtNichts()
    {
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1" + bearbeiten, Antwort::fehler(500, QStringLiteral("server_error"), {"Kaputt."}).verzoegert(200));
        QVERIFY(u.oeffne(briefkopfObjekt()));
        u.tippeIn(QStringLiteral("iban"), QStringLiteral("DE99"));
        u.speichern();
        // The screen may go only after the requests have reached the server. The 200 ms delay then
        // leaves the failure on its way while the screen is deleted, and the 400 ms wait covers
        // its arrival.
        u.server.warteAufAnfragen(2);
        delete u.screen;
        QTest::qWait(400);
        QCOMPARE(u.meldung(), QString());
    }

    void loeschen()
    {
        BriefkopfUmgebung u;
        // Unlike `server.route`, this helper takes the path without "/api/v1".
        u.route("POST", "/briefkoepfe/3/loeschen", "{}");
        QVERIFY(u.oeffne(briefkopfObjekt()));
        klicke(finde(QStringLiteral("briefkopf-loeschen"), u.fenster.get()));
        QCOMPARE(u.beantworte(true), "Briefkopf löschen|Briefkopf löschen?");
        QVERIFY(warteBis([&u] { return u.meldung() == QStringLiteral("Briefkopf gelöscht."); }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/briefkoepfe/3/loeschen")), 1);
        QCOMPARE(u.ziel(), zielText(BereichZiel{Bereich::briefkoepfe}));
    }

    void loeschenAbgelehnt()
    {
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1/briefkoepfe/3/loeschen",
                       Antwort::fehler(409, QStringLiteral("briefkopf_standard"), {"Der Standardbriefkopf lässt sich nicht löschen."}));
        BriefkopfFormular *form = u.oeffne(briefkopfObjekt());
        QVERIFY(form);
        klicke(finde(QStringLiteral("briefkopf-loeschen"), u.fenster.get()));
        u.beantworte(true);
        // A refused deletion shows the server's own sentence, frees the form again and leaves the
        // user on it.
        QVERIFY(warteBis([&u] { return u.meldung().contains(QStringLiteral("Standardbriefkopf")); }));
        QVERIFY(!form->istBeschaeftigt());
        QCOMPARE(u.ziel(), zielText(BriefkopfFormZiel{3}));
    }

    void signaturOhneHtml()
    {
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1" + bearbeiten, briefkopfAntwort(briefkopfObjekt()));
        // The third argument takes keys out. Without these three the signature card stays but
        // offers neither the choice of kind nor the HTML field.
        QVERIFY(u.oeffne(abgewandelt(briefkopfObjekt(), {}, {"sig_art", "sig_html", "sig_bild_hosts"})));
        QVERIFY(u.sichtbar(QStringLiteral("karte-signatur")));
        QVERIFY(!u.sichtbar(QStringLiteral("sig-art")));
        QVERIFY(!u.sichtbar(QStringLiteral("sig-html")));
        u.tippeIn(QStringLiteral("sig_funktion"), QStringLiteral("Leitung"));
        u.speichern();
        QVERIFY(warteBis([&u] { return posts(u.server, bearbeiten).size() == 1; }));
        const QStringList schluessel = schluesselVon(JsonWert::ausJson(posts(u.server, bearbeiten).first().body));
        QVERIFY(schluessel.contains(QStringLiteral("sig_funktion")));
        // Keys that the server did not send must not come back in a save, not even with empty
        // values.
        for (const char *s : {"sig_art", "sig_html", "sig_bild_hosts"})
            QVERIFY(!schluessel.contains(QLatin1String(s)));
    }

    void signaturArtHtml()
    {
        BriefkopfUmgebung u;
        u.server.route("POST", "/api/v1" + bearbeiten, briefkopfAntwort(briefkopfObjekt()));
        QVERIFY(u.oeffne(briefkopfObjekt()));
        auto *html = u.warteAuf<Optionspunkt>(QStringLiteral("sig-art-html"));
        QVERIFY(html);
        QVERIFY(!html->gewaehlt());
        klicke(html);
        QVERIFY(html->gewaehlt());
        // The two options exclude each other: choosing one has to clear the other without a second
        // click.
        QVERIFY(!finde<Optionspunkt>(QStringLiteral("sig-art-felder"), u.fenster.get())->gewaehlt());
        // Masked because the policy may hold further bits, such as focus by click; only reaching
        // the option with the Tab key matters here.
        QCOMPARE(html->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        u.speichern();
        QVERIFY(warteBis([&u] { return posts(u.server, bearbeiten).size() == 1; }));
        const JsonWert koerper = JsonWert::ausJson(posts(u.server, bearbeiten).first().body);
        QCOMPARE(koerper["sig_art"].toText(), "html");
        // The unchanged HTML is not sent for cleaning again.
        QVERIFY(!koerper.enthaelt("sig_html"));
    }

    // Beside the left column the right one keeps its width: the long choices of the signature
    // wrap, so no card widens it and none gets room it does not fill.
    void rechteSpalteHaeltIhreBreite()
    {
        BriefkopfUmgebung u;
        u.server.route("GET", "/api/v1/briefkoepfe/3/logo", Antwort::daten("kein Bild", "image/png"));
        // Wide enough for two columns and far taller than the cards need. A layout that spread the
        // spare height over the cards would fail the height check at the end.
        QVERIFY(u.oeffne(briefkopfObjekt(), {1200, 3000}));
        QVERIFY(u.warteAuf<Optionspunkt>(QStringLiteral("sig-art-felder")));
        auto *spalten = u.fenster->findChild<ZweiSpalten *>();
        QVERIFY(spalten && spalten->nebeneinander());
        // Lets pending layout work finish; sizes read before that could still be the old ones.
        QCoreApplication::processEvents();
        speichereBild(spalten->rechts(), QStringLiteral("briefkopf-rechte-spalte"));
        QCOMPARE(spalten->rechts()->width(), 340);
        auto *signatur = finde(QStringLiteral("karte-signatur"), u.fenster.get());
        QVERIFY(signatur->width() <= 340);
        for (const char *schluessel : {"sig-art-felder", "sig_logo"}) {
            QWidget *w = finde(QString::fromLatin1(schluessel), signatur);
            // Maps the right edge of the widget into the card. The width alone would not show a
            // widget that is narrow enough but pushed out past the border.
            QVERIFY2(w->mapTo(signatur, QPoint(w->width(), 0)).x() <= signatur->width(), schluessel);
            // Its text whole: wrapped onto more than one line rather than cut.
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), schluessel);
            // Taller than its preferred height means that the text has wrapped; the check below
            // then ties the height to exactly what the text needs at this width.
            QVERIFY2(w->height() > w->sizeHint().height(), schluessel);
            QCOMPARE(w->height(), w->heightForWidth(w->width()));
        }
        for (const char *karte : {"karte-logo", "karte-bogen", "karte-raender", "karte-versand", "karte-signatur"}) {
            QWidget *k = finde(QString::fromLatin1(karte), spalten->rechts());
            QVERIFY2(k, karte);
            QCOMPARE(k->width(), 340);
            // Cards with wrapping text need a height that depends on their width, so their plain
            // size hint would be the wrong measure; the others are compared with the size hint.
            const int braucht = k->hasHeightForWidth() ? k->heightForWidth(k->width()) : k->sizeHint().height();
            QVERIFY2(k->height() == braucht, karte);
        }
    }

    void hinweiseBleibenUeberDasSchliessen()
    {
        BriefkopfUmgebung u;
        // The notes live in the container under the id of the letterhead, 3 here, and not in the
        // form. That is why they outlast the screen that is deleted below.
        u.container.read(signaturHinweiseProvider.notifier()).setze(3, {QStringLiteral("<img> entfernt")});
        QVERIFY(u.oeffne(briefkopfObjekt()));
        auto *bericht = u.warteAuf<Meldung>(QStringLiteral("sig-html-bericht"));
        QVERIFY(bericht);
        // The note holds a tag, and the report has to carry it with its angle brackets intact.
        QCOMPARE(bericht->text(), "Beim Bereinigen entfernt: <img> entfernt.");
        delete u.screen;
        QVERIFY(u.oeffne(briefkopfObjekt()));
        QVERIFY(u.warteAuf<Meldung>(QStringLiteral("sig-html-bericht")));
    }

    void standardMitPapierUndSignatur()
    {
        BriefkopfUmgebung u;
        u.server.route("GET", "/api/v1/briefkoepfe/3/logo", Antwort::daten("kein Bild", "image/png"));
        // Tall enough to show the cards in one picture; the logo route above delivers bytes that
        // are no image, and the cards must be visible all the same.
        QVERIFY(u.oeffne(briefkopfObjekt(), {900, 2600}));
        for (const char *karte : {"karte-briefpapier", "karte-absender", "karte-steuer", "karte-logo", "karte-bogen",
                                  "karte-raender", "karte-versand", "karte-signatur"})
            QVERIFY2(u.sichtbar(QString::fromLatin1(karte)), karte);
        QVERIFY(finde<Haken>(QStringLiteral("is_default"), u.fenster.get())->an());
        QCOMPARE(finde<QLabel>(QStringLiteral("bogen-1-text"), u.fenster.get())->text(), "Fertig umgerechnet.");
        // The number is shown with a decimal comma and one decimal place even when it is whole.
        QCOMPARE(u.text(QStringLiteral("logo_height")), "14,0");
        QTest::qWait(300);
        speichereBild(u.fenster.get(), QStringLiteral("briefkopf-standard"));
    }
};

// Q_OBJECT in a source file needs the generated moc code included in that same file, after the
// class it describes.
QUORVEL_TEST(BriefkopfFormularTest)
#include "test_briefkopf_formular.moc"
