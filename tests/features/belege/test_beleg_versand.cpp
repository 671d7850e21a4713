/*
 * Drives the dialog that mails a document, with a fake server behind it, and checks both what the
 * dialog shows and what it posts. A test opens the dialog with a form built by versandFormular,
 * whose argument adds JSON fields that select the case, and then reaches the widgets by their
 * object names. The form comes from a GET on formPfad, and the mail goes out as a POST to the same
 * path once the confirmation dialog has been answered with yes. Request counts on that path
 * therefore include the GET. Much of this runs asynchronously, so the tests wait for a state with
 * warteBis before they compare.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/beleg_versand.h"
#include "features/belege/presentation/empfaenger_block.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/widgets.h"
#include "versandtest.h"

#include <QLineEdit>
#include <QTextEdit>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::test::versand;

// Each test builds its own VersandTest, so window, dialog and fake server start fresh. A slot
// ending in _data fills the rows for the slot of the same name without that ending.
class BelegVersandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "box" says whether the checkbox exists at all, "angehakt" whether it starts ticked. The
    // offer starts ticked and the invoice does not, so the start state depends on the kind of
    // document and not on the link alone.
    void knopfNurMitLink_data()
    {
        QTest::addColumn<QByteArray>("mehr");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("angehakt");
        // The extra fields begin with a comma because they are appended to fields that the form
        // already has.
        QTest::newRow("Angebot mit Link")
            << QByteArray(",'beleg':{'id':31,'type':'angebot','number':'AN-1'},'link':'https://a.de/x'") << true << true;
        QTest::newRow("Rechnung mit Link") << QByteArray(",'link':'https://a.de/x'") << true << false;
        QTest::newRow("ohne Link") << QByteArray() << false << false;
    }
    // The button box follows the link; "mit_knopf" goes only with a link and a ticked box.
    void knopfNurMitLink()
    {
        QFETCH(QByteArray, mehr);
        QFETCH(bool, box);
        QFETCH(bool, angehakt);
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular(mehr.constData())));
        auto *haken = finde<Haken>(QStringLiteral("versand-mit-knopf"), u.dialog);
        QCOMPARE(haken != nullptr, box);
        // Without a link there is no checkbox to ask, so the pointer has to be checked before its
        // state is read.
        if (haken)
            QCOMPARE(haken->an(), angehakt);
        // The POST gets its answer before the button is pressed, so the send cannot run into a
        // path without a route.
        u.server.route("POST", formPfad, Antwort::json(R"({"meldung":"Unterwegs."})"));
        klicke(u.absenden());
        imDialog(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-ja"));
        // Two requests are the GET that loaded the form and the POST after the yes. Without this
        // wait letzteNach could still return the GET, which has no body to compare.
        QVERIFY(warteBis([&] { return u.anfragenNach(formPfad).size() == 2; }));
        const QJsonObject body = u.letzteNach(formPfad).json.object();
        // An unticked or absent box has to leave the key out altogether; sending it with a false
        // value would fail here. When it is sent, it is the string "1" and not a JSON boolean.
        QCOMPARE(body.contains("mit_knopf"), angehakt);
        if (angehakt)
            QCOMPARE(body.value("mit_knopf").toString(), "1");
    }

    // A subject of blanks keeps "Absenden" disabled; an empty message does not.
    void betreffPflichtNachrichtNicht()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        QVERIFY(u.absenden()->isEnabled());
        u.schreibe(u.feld("versand-nachricht"), QString());
        QVERIFY(u.absenden()->isEnabled());
        // Three blanks are not an empty string, so the button goes dark only if the subject is
        // judged without its surrounding blanks.
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("   "));
        QVERIFY(!u.absenden()->isEnabled());
    }

    // A template replaces subject and message; typing afterwards keeps the choice.
    void vorlageErsetzt()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        auto *vorlage = finde<AuswahlFeld>(QStringLiteral("versand-vorlage"), u.dialog);
        // The form already arrives with a chosen template, and the entry at index 1 carries the
        // addition "(allgemein)" after its name. The choice below has to use that full label.
        QCOMPARE(vorlage->box()->currentText(), "Standard");
        QCOMPARE(vorlage->box()->itemText(1), "Kurz (allgemein)");
        // An own subject is typed first, so the comparison with "S2" proves that choosing a
        // template overwrites typed text and does not merely fill empty fields.
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("Eigenes"));
        waehle(vorlage->box(), QStringLiteral("Kurz (allgemein)"));
        QCOMPARE(u.feld("versand-betreff")->text(), "S2");
        QCOMPARE(u.feld("versand-nachricht")->text(), "B2");
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("S2 und mehr"));
        // wert() gives the id of the template and not its label. The subject now differs from
        // "S2", yet the choice stays at "2".
        QCOMPARE(vorlage->wert(), "2");
    }

    // "gewaehlt" that no template has shows the dropdown without a value.
    void gewaehltOhneVorlage()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular(",'gewaehlt':9")));
        // A combo box reports index -1 when nothing is selected. Any other index would name a
        // template that the form did not choose.
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("versand-vorlage"), u.dialog)->box()->currentIndex(), -1);
    }

    // The rows pair the suggestions of the form with the hint under the recipients. The hint
    // depends on which suggestions can be used for An, on their source and on whether CC is
    // possible.
    void hinweis_data()
    {
        QTest::addColumn<QByteArray>("mehr");
        QTest::addColumn<QString>("hinweis");
        // Neither suggestion can serve as the recipient: the first is for copies only and the
        // second cannot be chosen. A list that is not empty must therefore still lead to the hint
        // that no address is stored.
        QTest::newRow("keine Adresse für An")
            << QByteArray(",'vorschlaege':[{'mail':'wir@y.de','nur_kopie':true},{'name':'Eva','waehlbar':false}]")
            << "Für diesen Kunden ist keine E-Mail-Adresse hinterlegt. Tippt eine ein oder tragt sie beim Kunden nach.";
        QTest::newRow("Rechnungsadresse")
            << QByteArray(",'vorschlaege':[{'mail':'r@x.de','quelle':'rechnungsadresse'}]")
            << "Rechnungen, Zahlungserinnerungen und Mahnungen gehen an die Rechnungsadresse.";
        // The form without additions has no suggestion from the source "rechnungsadresse", so the
        // hint explains why the general address is used.
        QTest::newRow("ohne Rechnungsadresse")
            << QByteArray() << "Für diesen Kunden ist keine Rechnungsadresse hinterlegt – darum die allgemeine.";
        // An empty list alone would call for the hint about the missing address. With 'kann_cc'
        // false the hint stays empty all the same.
        QTest::newRow("ohne CC nie") << QByteArray(",'kann_cc':false,'vorschlaege':[]") << "";
    }
    void hinweis()
    {
        QFETCH(QByteArray, mehr);
        QFETCH(QString, hinweis);
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular(mehr.constData())));
        QCOMPARE(u.text("empf-hinweis"), hinweis);
    }

    // Checks the line about an earlier sending in two dialogs, one after the other: with a time of
    // sending the line is there, without one its widget does not exist at all.
    void bisher()
    {
        {
            VersandTest u;
            // The window size is passed only because the time of sending follows it as the third
            // argument. "2024-03-05T14:07:33" is shown as "05.03.2024 14:07", so the seconds are
            // dropped.
            QVERIFY(u.oeffne(versandFormular(), {1200, 900}, QStringLiteral("2024-03-05T14:07:33")));
            QCOMPARE(u.text("empf-bisher"), "Bereits versendet am 05.03.2024 14:07 an a@x.de, CC b@x.de.");
        }
        // The first VersandTest ended with its block, but the search here covers all windows by
        // name. The second dialog is opened only when the first is gone, so the two cannot be
        // mixed up.
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("beleg-versand")); }));
        VersandTest v;
        QVERIFY(v.oeffne(versandFormular()));
        QVERIFY(!finde(QStringLiteral("empf-bisher"), v.dialog));
    }

    // "Absenden": the trimmed address and subject, the message as typed, a key; then the dialog
    // closes, the page reads the server's message and the document is fetched anew.
    void absenden()
    {
        VersandTest u;
        // The document is watched before the dialog opens. That makes the first fetch, so a second
        // request to this path later can only come from fetching it anew.
        u.server.route("GET", "/api/v1/belege/31", Antwort::json(R"({"id":31})"));
        (void)u.zustand(belegDetailProvider(31));
        QVERIFY(u.oeffne(versandFormular()));
        // Address, subject and message are all typed with blanks around them, so the body of the
        // POST shows which of them are trimmed and which are not.
        u.tippeAdresse("empf-an-0", QStringLiteral("  b@x.de "));
        u.schreibe(u.feld("versand-betreff"), QStringLiteral(" Rechnung "));
        u.schreibe(u.feld("versand-nachricht"), QStringLiteral(" Hallo "));
        u.server.route("POST", formPfad, Antwort::json(R"({"meldung":"Die E-Mail ist unterwegs."})"));
        klicke(u.absenden());
        QDialog *frage = findeDialog(QStringLiteral("bestaetigen"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("bestaetigen-ja"), frage));
        // The run behind the dialog ends only once the dialog has closed, so from here on the POST
        // has been answered.
        QVERIFY(warteBis([&] { return u.lauf->fertig(); }));
        const FakeServer::Anfrage a = u.letzteNach(formPfad);
        QCOMPARE(a.methode, "POST");
        const QJsonObject body = a.json.object();
        QCOMPARE(body.value("to").toString(), "b@x.de");
        QCOMPARE(body.value("subject").toString(), "Rechnung");
        QCOMPARE(body.value("body").toString(), " Hallo ");
        // Only the presence of the key is checked here; that it is repeated for the same input is
        // the subject of gleicheEingabeGleicherSchluessel.
        QVERIFY(!a.header("Idempotency-Key").isEmpty());
        QCOMPARE(Meldungsleiste::von(u.fenster.get())->text(), "Die E-Mail ist unterwegs.");
        // The first request came from watching the document above, the second comes after the
        // sending. The new fetch may arrive after the dialog has closed, hence the wait.
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/belege/31")) >= 2; }));
    }

    // Declining keeps the dialog with what was typed, and the document is fetched anew.
    void ablehnenBehaeltEingabe()
    {
        VersandTest u;
        u.server.route("GET", "/api/v1/belege/31", Antwort::json(R"({"id":31})"));
        (void)u.zustand(belegDetailProvider(31));
        QVERIFY(u.oeffne(versandFormular()));
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("Mein Betreff"));
        klicke(u.absenden());
        imDialog(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-abbrechen"));
        // The dialog counts as sending from the press on "Absenden" on, so its state is looked at
        // only after the refusal has reached it.
        QVERIFY(warteBis([&] { return !u.dialog->sendet(); }));
        QVERIFY(u.dialog->isVisible());
        QCOMPARE(u.feld("versand-betreff")->text(), "Mein Betreff");
        QVERIFY(u.absenden()->isEnabled());
        // The one request is the GET that loaded the form. A POST before the answer to the
        // question would make it two.
        QCOMPARE(u.anfragenNach(formPfad).size(), 1);
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/belege/31")) >= 2; }));
    }

    // A press after an unanswered send with the same input repeats its key.
    void gleicheEingabeGleicherSchluessel()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        // The server answers that the same send is still being worked on, so the dialog cannot
        // tell whether the mail went out and asks whether to try again.
        u.server.route("POST", formPfad, Antwort::fehler(409, QStringLiteral("in_arbeit"), {QStringLiteral("Läuft noch.")}));
        // Both rounds say yes to the sending and no to the repetition, and nothing is typed in
        // between. Each round therefore makes exactly one POST with unchanged input.
        for (int i = 0; i < 2; ++i) {
            klicke(u.absenden());
            imDialog(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-ja"));
            imDialog(QStringLiteral("nochmal-frage"), QStringLiteral("nochmal-abbrechen"));
            // The next round needs "Absenden" to be enabled again, which it is not while the
            // dialog is still sending.
            QVERIFY(warteBis([&] { return !u.dialog->sendet(); }));
        }
        const auto anfragen = u.anfragenNach(formPfad);
        // The three requests are the GET of the form at index 0 and one POST from each round at 1
        // and 2, so the keys of the last two are compared.
        QCOMPARE(anfragen.size(), 3);
        QCOMPARE(anfragen.at(1).header("Idempotency-Key"), anfragen.at(2).header("Idempotency-Key"));
    }

    // A form that cannot be loaded turns the dialog into a plain message with a title and one
    // button: the error is shown and there is no "Absenden".
    void ladefehler()
    {
        VersandTest u;
        u.server.route("GET", formPfad, Antwort::fehler(403, QStringLiteral("forbidden"), {QStringLiteral("Nein.")}));
        auto *knopf = u.zeige(new QWidget, {1200, 900});
        Beleg b;
        b.id = 31;
        // u.oeffne takes a form to answer with, so a failing load is started by hand. The run is
        // kept in u.lauf so that its end can be checked after closing.
        u.lauf.emplace(starte(beleg_versand::zeigeVersand(knopf, b, false, u.container)));
        QDialog *d = findeDialog(QStringLiteral("beleg-versand"));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("versand-fehler"), d) != nullptr; }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), d)), "Dokument versenden");
        QVERIFY(!angezeigterText(finde(QStringLiteral("versand-fehler"), d)).isEmpty());
        QVERIFY(!finde(QStringLiteral("versand-absenden"), d));
        // The dialog's own frame: 22 at the sides, 18 above, 14 below; its one button at the right edge.
        QWidget *titel = finde(QStringLiteral("dialog-titel"), d);
        QWidget *schliessen = finde(QStringLiteral("versand-schliessen"), d);
        QCOMPARE(titel->mapTo(d, QPoint(0, 0)), QPoint(22, 18));
        // The button's place is mapped into the dialog, since its own position is relative to its
        // direct parent.
        const QRect lage(schliessen->mapTo(d, QPoint(0, 0)), schliessen->size());
        // QRect::right() is the last column inside the rectangle, so the outer edge is one
        // further: a button 100 wide at x 50 has right() 149 and ends at 150. The same holds for
        // bottom().
        QCOMPARE(d->width() - (lage.right() + 1), 22);
        QCOMPARE(d->height() - (lage.bottom() + 1), 14);
        klicke(schliessen);
        QVERIFY(warteBis([&] { return u.lauf->fertig(); }));
    }

    // 1200 has to give two columns and 700 has to stack them. The width at which the layout
    // changes lies somewhere between and is not fixed by this test.
    void spalten_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("nebeneinander");
        QTest::newRow("breit") << 1200 << true;
        QTest::newRow("schmal") << 700 << false;
    }
    void spalten()
    {
        QFETCH(int, breite);
        QFETCH(bool, nebeneinander);
        VersandTest u;
        // Offer, link and signature are all set, so the saved picture shows these parts together.
        // The doubled backslash puts \n into the JSON as an escape, which only the JSON parser
        // turns into a line break.
        QVERIFY(u.oeffne(versandFormular(",'beleg':{'id':31,'type':'angebot','number':'AN-1'},'link':'https://a.de/x',"
                                  "'signatur':{'aktiv':true,'marke':'Quorvel','text':'Quorvel GmbH\\nLeipzig'}"),
                         {breite, 900}));
        auto *spalten = finde<VersandSpalten>(QStringLiteral("versand-spalten"), u.dialog);
        // The columns settle only after the dialog has its size, so the arrangement is waited for
        // before the picture is taken.
        QVERIFY(warteBis([&] { return spalten->nebeneinander() == nebeneinander; }));
        speichereBild(u.dialog, QStringLiteral("beleg-versand-%1").arg(breite));
    }

    void signatur_data()
    {
        QTest::addColumn<QByteArray>("signatur");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("box");
        // The signature text ends in two blanks and a line break, while the box is expected to
        // show just "Nordlicht GmbH".
        QTest::newRow("mit Marke und Text")
            << QByteArray("{'aktiv':true,'marke':'Nordlicht Veranstaltungstechnik','text':'Nordlicht GmbH  \\n'}")
            << "Unter der Nachricht steht die Signatur von «Nordlicht Veranstaltungstechnik» (Briefkopf). Die Mail geht dann "
               "als HTML-Mail mit reinem Text als Rückfallebene raus; die Schlusszeilen mit Name und Marke entfallen "
               "deshalb in der Vorlage."
            << true;
        // An active signature without brand and text still gets the hint, in a general wording,
        // but no box.
        QTest::newRow("ohne Marke und Text")
            << QByteArray("{'aktiv':true}")
            << "Unter der Nachricht steht die Signatur des Briefkopfs. Die Mail geht dann als HTML-Mail mit reinem Text als "
               "Rückfallebene raus; die Schlusszeilen mit Name und Marke entfallen deshalb in der Vorlage."
            << false;
    }
    // The signature hint under the message: heading, the text by brand, the signature in its box.
    void signatur()
    {
        QFETCH(QByteArray, signatur);
        QFETCH(QString, text);
        QFETCH(bool, box);
        VersandTest u;
        // The joined QByteArray is a temporary that lives until the end of the whole expression,
        // so the pointer from constData() stays valid during the call.
        QVERIFY(u.oeffne(versandFormular((",'signatur':" + signatur).constData())));
        QWidget *hinweis = finde(QStringLiteral("signatur-hinweis"), u.dialog);
        QVERIFY(hinweis);
        const QStringList texte = gezeigteTexte(hinweis);
        // value() returns an empty string for an index outside the list, so a missing text fails
        // the comparison and does not abort the run.
        QCOMPARE(texte.value(0), "E-MAIL-SIGNATUR");
        QCOMPARE(texte.value(1), text);
        QWidget *signaturText = finde(QStringLiteral("signatur-text"), u.dialog);
        QCOMPARE(signaturText != nullptr, box);
        if (box)
            QCOMPARE(angezeigterText(signaturText), "Nordlicht GmbH");
    }

    // Two of the rows have no link, but for different reasons and with different texts. "knopf"
    // covers both the button to the page and the checkbox for the mail, which appear together.
    void annahme_data()
    {
        QTest::addColumn<QByteArray>("mehr");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("knopf");
        QTest::newRow("ohne PLZ") << QByteArray(",'kein_plz':true")
                                  << "Für diesen Kunden ist keine Postleitzahl hinterlegt – ohne sie gibt es keine Prüffrage "
                                     "und damit keinen Annahme-Link. Tragt die PLZ beim Kunden nach und schreibt das Angebot "
                                     "neu fest."
                                  << false;
        // Neither a link nor 'kein_plz' is given, and this combination is what the dialog reads as
        // a page that is switched off.
        QTest::newRow("abgeschaltet") << QByteArray() << "Die Annahmeseite ist in den Einstellungen abgeschaltet." << false;
        QTest::newRow("mit Link") << QByteArray(",'link':'https://annahme.example/a/0815'")
                                  << "Der Knopf führt auf eine Seite, auf der der Kunde zur Prüfung seine Postleitzahl eingibt "
                                     "und das Angebot dann annehmen kann. Ruft er den Link später erneut auf, findet er dort "
                                     "das PDF zum Herunterladen."
                                  << true;
    }
    // The card "Annahme durch den Kunden" of an offer in its three cases; "Seite ansehen" opens
    // exactly the link.
    void annahme()
    {
        QFETCH(QByteArray, mehr);
        QFETCH(QString, text);
        QFETCH(bool, knopf);
        MerkOeffner oeffner;
        // The recording opener takes the place of the system's, so pressing "Seite ansehen" notes
        // the address and starts no browser.
        plattform::setzeOeffner(&oeffner);
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular((",'beleg':{'id':31,'type':'angebot','number':'AN-1'}" + mehr).constData())));
        QCOMPARE(u.text("versandAnnahme-text"), text);
        auto *ansehen = finde(QStringLiteral("versandAnnahme-seite-ansehen"), u.dialog);
        QCOMPARE(ansehen != nullptr, knopf);
        QCOMPARE(finde(QStringLiteral("versand-mit-knopf"), u.dialog) != nullptr, knopf);
        // The name of the row becomes part of the file name, so the three cases do not overwrite
        // each other's picture.
        speichereBild(u.dialog, QStringLiteral("beleg-versand-annahme-") + QString::fromLatin1(QTest::currentDataTag()));
        if (knopf) {
            QCOMPARE(u.text("versandAnnahme-adresse"), "https://annahme.example/a/0815");
            klicke(ansehen);
            QVERIFY(warteBis([&] { return !oeffner.geoeffnet.isEmpty(); }));
            // Comparing the whole list checks two things at once: the address is unchanged, and it
            // was opened exactly once.
            QCOMPARE(oeffner.geoeffnet, QList<QUrl>{QUrl(QStringLiteral("https://annahme.example/a/0815"))});
        }
        plattform::setzeOeffner(nullptr);
    }

    // What was typed stays when the recipients change.
    void betreffBleibt()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("Eigener Betreff"));
        klicke(u.gezeigt("empf-plus-cc"));
        u.tippeAdresse("empf-cc-0", QStringLiteral("c@x.de"));
        // Shows that the recipients really changed; without it the unchanged subject below would
        // prove nothing.
        QCOMPARE(u.dialog->wahl()->cc(), QStringList{"c@x.de"});
        QCOMPARE(u.feld("versand-betreff")->text(), "Eigener Betreff");
    }

    // A message of the page stays under the dimmed layer of the open dialog, also when the
    // window gets a new child afterwards.
    void meldungUnterDemDialog()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        Meldungsleiste *leiste = Meldungsleiste::von(u.fenster.get());
        leiste->zeige({.text = QStringLiteral("Angebot AN-2026-040 festgeschrieben."), .dauerMs = 0});
        QWidget *dunkel = u.fenster->findChild<QWidget *>(QStringLiteral("abdunkelung"));
        QVERIFY(dunkel);
        // A new child is added at the end of the window's children and so lies above the dimmed
        // layer at first, which is what might disturb the order.
        new QWidget(u.fenster.get());
        // Qt stacks sibling widgets in the order of children(), so a higher index means lying
        // further up.
        const auto stelle = [&](QObject *o) { return u.fenster->children().indexOf(o); };
        QVERIFY(warteBis([&] { return stelle(dunkel) > stelle(leiste); }));
        // One more round of events, so that a raise still waiting in the queue would show up in
        // the second comparison.
        QCoreApplication::processEvents();
        QVERIFY(stelle(dunkel) > stelle(leiste));
    }

    // Closing before the form has come makes no recipients at all.
    void schliessenBeimLaden()
    {
        VersandTest u;
        // The GET is never answered, which keeps the dialog in its loading state for the whole
        // test.
        u.server.route("GET", formPfad, Antwort::haengen());
        auto *knopf = u.zeige(new QWidget, {1200, 900});
        Beleg b;
        b.id = 31;
        u.lauf.emplace(starte(beleg_versand::zeigeVersand(knopf, b, false, u.container)));
        // The dialog may be deleted when it closes, and a QPointer then becomes null and does not
        // dangle.
        QPointer<BelegVersand> d = qobject_cast<BelegVersand *>(findeDialog(QStringLiteral("beleg-versand")));
        QVERIFY(d);
        // The recipients come into being with the form, so wahl() has to be checked for null until
        // it has loaded.
        QVERIFY(!d->wahl());
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(warteBis([&] { return u.lauf->fertig(); }));
    }

    // While the mail goes out nothing can be changed and the dialog stays; after the refusal
    // everything is open again with the input kept.
    void waehrendDesAbsendens()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        u.schreibe(u.feld("versand-betreff"), QStringLiteral("Mein Betreff"));
        klicke(u.absenden());
        QDialog *frage = findeDialog(QStringLiteral("bestaetigen"));
        QVERIFY(frage);
        // The sending state already covers the open question, before anything has been posted.
        // This keeps the input from changing between asking and sending.
        QVERIFY(u.dialog->sendet());
        QVERIFY(!u.feld("versand-betreff")->eingabe()->isEnabled());
        QVERIFY(!u.gezeigt("empf-an-0")->isEnabled());
        QVERIFY(!u.gezeigt("versand-abbrechen")->isEnabled());
        // Escape ends in reject() as well, so calling it directly checks that the dialog refuses
        // to close by this way.
        u.dialog->reject();
        QVERIFY(u.dialog->isVisible());
        klicke(finde(QStringLiteral("bestaetigen-abbrechen"), frage));
        QVERIFY(warteBis([&] { return !u.dialog->sendet(); }));
        QVERIFY(u.feld("versand-betreff")->eingabe()->isEnabled());
        QVERIFY(u.gezeigt("empf-an-0")->isEnabled());
        QCOMPARE(u.feld("versand-betreff")->text(), "Mein Betreff");
    }

    // The block in the dialog: a broken address and a double stand under their rows and beside
    // "Absenden"; "+ CC" stops at the limit with its tooltip; removing rows frees it again.
    void empfaenger()
    {
        VersandTest u;
        QVERIFY(u.oeffne(versandFormular()));
        klicke(u.gezeigt("empf-plus-cc"));
        QVERIFY(warteBis([&] { return u.offeneListe() != nullptr; }));
        // Pressing "+ CC" opens the list of suggestions. Escape has to close only that list, as
        // the steps below still need the dialog.
        QTest::keyClick(u.offeneListe()->suche(), Qt::Key_Escape);
        // The address in An is written in small letters, so the double is found only if case is
        // ignored.
        u.tippeAdresse("empf-cc-0", QStringLiteral("A@X.DE"));
        QCOMPARE(u.text("empf-fehler-cc-0"), "Diese Adresse steht schon in An.");
        QCOMPARE(u.text("empf-grund"), "Eine Adresse in CC steht doppelt.");
        QVERIFY(!u.absenden()->isEnabled());
        // Backspace takes the finished address out of the row, so the same row can be filled
        // again.
        QTest::keyClick(u.gezeigt("empf-cc-0"), Qt::Key_Backspace);
        u.tippeAdresse("empf-cc-0", QStringLiteral("c@x"));
        QCOMPARE(u.text("empf-fehler-cc-0"), "„c@x“ ist keine vollständige Adresse.");
        // This makes the second row in CC. Rows count towards the limit of 2 even when they are
        // empty or hold a broken address.
        klicke(u.gezeigt("empf-plus-cc"));
        QWidget *plus = u.gezeigt("empf-plus-cc");
        QVERIFY(!plus->isEnabled());
        QCOMPARE(plus->toolTip(), "Höchstens 2 Adressen in CC.");
        // The rows are removed from the back, so "empf-weg-cc-0" still names the first row
        // afterwards.
        klicke(u.gezeigt("empf-weg-cc-1"));
        QVERIFY(warteBis([&] { return !finde(QStringLiteral("empf-cc-1"), u.dialog); }));
        klicke(u.gezeigt("empf-weg-cc-0"));
        // With the broken address gone nothing speaks against sending any more, so the button
        // comes back.
        QVERIFY(warteBis([&] { return u.absenden()->isEnabled(); }));
        klicke(u.gezeigt("empf-plus-bcc"));
        QVERIFY(u.gezeigt("empf-bcc-hinweis"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the output of moc has to be included after it.
QUORVEL_TEST(BelegVersandTest)
#include "test_beleg_versand.moc"
