/*
 * Checks the tab that reads a bank statement, proposes invoices for the incoming payments and
 * books the ticked ones. A fixture environment answers the file chooser and the upload, so a test
 * can start from a finished set of proposals. From there the tests edit ticks, invoices and
 * amounts, press the booking button and compare the message, the posted body and what is left on
 * the page. The invoice choices come from a second source, the items list, and several tests
 * change or reload it while the lines are open. The last test runs the shared check for repeated
 * writes against the booking.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/haken.h"
#include "core/ui/karte.h"
#include "core/ui/kleinfeld.h"
#include "features/finanzen/presentation/finanzen_providers.h"
#include "support/einmalroute.h"
#include "support/schreibregel.h"
#include "support/testmain.h"
#include "finanzentest.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// A green payment split over RE-1 and RE-2, a yellow one proposed for RE-4, a grey one without invoice.
const QByteArray auszugJson = ausHochkomma(
    "{'format':'camt','von':'2024-05-01','bis':'2024-05-31','hinweise':['Ein Eingang ohne Verwendungszweck.'],"
    "'vorschlaege':["
    "{'wertstellung':'2024-05-03','betrag':202.5,'zweck':'RE-1 RE-2','ampel':'gruen','grund':'Nummern im Zweck',"
    "'teile':[{'document_id':1,'betrag':12.5},{'document_id':2,'betrag':190}]},"
    "{'wertstellung':'2024-05-10','betrag':300,'zweck':'Nordbank','ampel':'gelb','grund':'Betrag passt',"
    "'teile':[{'document_id':4,'betrag':300}]},"
    "{'wertstellung':'2024-05-20','betrag':1234.5,'zweck':'','ampel':'grau'}]}");

// Adds to the finance environment a chooser that hands over one file and an upload that returns
// the proposals above. Both are set in the constructor, before any page exists; a test can still
// replace a route afterwards, as lesefehler does.
struct AuszugUmgebung : FinanzUmgebung
{
    explicit AuszugUmgebung(const QByteArray &nutzer = finanzAdmin) : FinanzUmgebung(nutzer)
    {
        server.route("POST", "/api/v1/finanzen/auszug", Antwort::json(auszugJson));
        waehler.antwort = {datei(QStringLiteral("AUSZUG.XML"), "<Document>camt</Document>")};
    }

    // Opens the tab and reads the statement through the open panel.
    FinanzenInhalt *liesAuszug()
    {
        FinanzenInhalt *seite = zeigeReiter(QStringLiteral("zahlungen"));
        // The invoice fields are filled from the items list, so the list is asked for before the
        // statement is read.
        warteBis([&] { return anfragenAn(QStringLiteral("/api/v1/finanzen/posten")) > 0; });
        klicke(finde(QStringLiteral("auszug-waehlen"), seite));
        // The first line stands for the finished reading. A test that expects the reading to fail
        // cannot use this helper and opens the tab itself.
        if (!warteBis([&] { return finde(QStringLiteral("buchung-0"), seite) != nullptr; }))
            haengt("Vorschläge");
        return seite;
    }

    Haken *haken(QWidget *seite, int i) { return finde<Haken>(QStringLiteral("ziel-buchen"), finde(QStringLiteral("buchung-%1").arg(i), seite)); }
    KleinAuswahl *rechnung(QWidget *seite, int i)
    {
        return finde<KleinAuswahl>(QStringLiteral("ziel-rechnung"), finde(QStringLiteral("buchung-%1").arg(i), seite));
    }
    // Gives the field itself and not its text, so tests can type into it and also compare whether
    // it is still the same object.
    KleinFeld *betrag(QWidget *seite, int i)
    {
        return finde<KleinFeld>(QStringLiteral("ziel-betrag"), finde(QStringLiteral("buchung-%1").arg(i), seite));
    }
};

// Replaces the text of an amount field as a user does.
void ersetze(KleinFeld *feld, const QString &text)
{
    // Everything is selected first, so the typed text replaces the old amount instead of being
    // added to it.
    feld->setFocus();
    feld->selectAll();
    // An empty text has no key to press, so the selection is deleted with Backspace.
    if (text.isEmpty())
        QTest::keyClick(feld, Qt::Key_Backspace);
    else
        tippe(feld, text);
}

} // namespace

class ZahlungenZuordnenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void einlesen()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        FinanzenInhalt *seite = u.liesAuszug();
        // The chooser's request is recorded as one string with its title and the accepted endings.
        // They are listed in both cases, and the file offered here, AUSZUG.XML, relies on that.
        QCOMPARE(u.waehler.gefragt, QStringList{"Kontoauszug|xml,XML,txt,TXT,sta,STA,csv,CSV,940|eine"});
        const FakeServer::Anfrage anfrage = u.letzteNach(QStringLiteral("/api/v1/finanzen/auszug"));
        // The file must reach the server under the form name "auszug" with its own file name and
        // its bytes unchanged.
        QCOMPARE(anfrage.teileKurz(), QStringList{"auszug@AUSZUG.XML"});
        QCOMPARE(anfrage.teile.first().daten, "<Document>camt</Document>");

        auto *karte = finde<Karte>(QStringLiteral("auszug-vorschlaege"), seite);
        // The card's title is looked up among the accessible names of its child widgets, not among
        // the visible texts.
        const auto titel = [karte] {
            QStringList namen;
            for (QWidget *w : karte->findChildren<QWidget *>())
                namen << w->accessibleName();
            return namen;
        };
        // The title counts payments, so it says 3 although four lines are shown.
        QVERIFY(titel().contains(u"Vorschläge camt.053 (XML) · 3 Eingänge · 01.05.2024–31.05.2024"));
        QVERIFY(texteIn(karte).contains(u"Ein Eingang ohne Verwendungszweck."));
        // The green proposal: two ticked lines; only the first shows its light, date, amount and purpose.
        QVERIFY(u.haken(seite, 0)->an());
        QVERIFY(u.haken(seite, 1)->an());
        QCOMPARE(u.rechnung(seite, 0)->currentText(), "RE-1 · Müller GmbH · offen 12,50 €");
        // The field holds the part meant for this invoice, 190,00. The first line shows the whole
        // payment next to it: 12.50 + 190 = 202.50.
        QCOMPARE(u.betrag(seite, 1)->text(), "190,00");
        QVERIFY(finde(QStringLiteral("buchung-ampel-0"), seite));
        QVERIFY(!finde(QStringLiteral("buchung-ampel-1"), seite));
        QVERIFY(finde(QStringLiteral("buchung-zweck-0"), seite));
        QVERIFY(!finde(QStringLiteral("buchung-zweck-1"), seite));
        QVERIFY(gezeigteTexte(finde(QStringLiteral("buchung-0"), seite)).contains(u"202,50 €"));
        // Yellow with a part: the invoice chosen, unticked. Grey without parts: no invoice, "–".
        QVERIFY(!u.haken(seite, 2)->an());
        // The proposal stands although the payment of 300 is far above the open cent. Yellow
        // leaves the decision to the user, so the tick is off but can be set.
        QCOMPARE(u.rechnung(seite, 2)->currentText(), "RE-4 · Nordbank AG · offen 0,01 €");
        QCOMPARE(u.rechnung(seite, 3)->currentText(), "– Rechnung wählen –");
        // Without an invoice there is nothing to book on, so the tick is locked and not merely
        // off.
        QVERIFY(!u.haken(seite, 3)->isEnabled());
        // With no parts to go by, the amount field is filled with the whole payment.
        QCOMPARE(u.betrag(seite, 3)->text(), "1.234,50");
        QCOMPARE(angezeigterText(finde(QStringLiteral("buchung-zweck-3"), seite)), "–");
        // The light: green in the primary colour, yellow in the tertiary one, anything else in the outline colour.
        const auto ampel = [&](int i) {
            QWidget *punkt = finde(QStringLiteral("buchung-ampel-%1").arg(i), seite);
            QWidget *kreis = punkt ? punkt->findChild<QWidget *>() : nullptr;
            return kreis ? kreis->grab().toImage().pixelColor(kreis->width() / 2, kreis->height() / 2).rgba() : QRgb(0);
        };
        QCOMPARE(ampel(0), farbe::primaer);
        QCOMPARE(ampel(2), farbe::tertiaer);
        QCOMPARE(ampel(3), farbe::textSekundaer);
        // Settled invoices are not offered.
        QVERIFY(!eintraege(u.rechnung(seite, 0)).join(u'|').contains(u"RE-3"));
        SeitenUmgebung::ruhe(200);
        speichereBild(u.fenster.get(), QStringLiteral("finanzen-zahlungen"));
    }

    // When the statement cannot be read, the page shows its own sentence and keeps the server's
    // wording back.
    void lesefehler()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        // Takes the place of the successful upload route that the environment has set up.
        u.server.route("POST", "/api/v1/finanzen/auszug", Antwort::fehler(422, QStringLiteral("validation"), {"Kaputt."}));
        FinanzenInhalt *seite = u.zeigeReiter(QStringLiteral("zahlungen"));
        klicke(finde(QStringLiteral("auszug-waehlen"), seite));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("auszug-fehler"), seite) != nullptr; }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("auszug-fehler"), seite)), "Der Auszug liess sich nicht lesen.");
        QVERIFY(!texteIn(seite).contains(u"Kaputt."));
    }

    void buchen()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        // The reply reports 2 as passed over although one line is sent. That way the message shows
        // whether its numbers come from the server or from the page.
        u.server.route("POST", "/api/v1/finanzen/zuordnen", Antwort::json("{\"gebucht\":1,\"summe\":100,\"uebergangen\":2}"));
        FinanzenInhalt *seite = u.liesAuszug();
        // "– Rechnung wählen –" unticks the second line; the first is booked with its typed amount.
        waehle(u.rechnung(seite, 1), QStringLiteral("– Rechnung wählen –"));
        QVERIFY(!u.haken(seite, 1)->an());
        QVERIFY(!u.haken(seite, 1)->isEnabled());
        // The typed 100 replaces the proposed 12,50 and is booked as it is, even though it exceeds
        // the open amount.
        ersetze(u.betrag(seite, 0), QStringLiteral("100"));
        const int posten = u.anfragenAn(QStringLiteral("/api/v1/finanzen/posten"));
        klicke(finde(QStringLiteral("auszug-buchen"), seite));
        QVERIFY(warteBis([&] { return u.meldung() == u"1 Zahlung über zusammen 100,00 € zugeordnet. 2 übergangen."; }));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/finanzen/zuordnen")).body,
                 ausHochkomma("{'zeilen':[{'document_id':1,'betrag':'100.00','wertstellung':'2024-05-03','zweck':'RE-1 RE-2',"
                              "'quelle':'camt'}]}"));
        // After a booking the proposals are removed, so the same lines cannot be booked a second
        // time from this page.
        QVERIFY(warteBis([&] { return !finde(QStringLiteral("buchung-0"), seite); }));
        QVERIFY(!finde(QStringLiteral("auszug-vorschlaege"), seite));
        // The items are loaded again, because the booking has changed what is open on them.
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/finanzen/posten")) > posten; }));
    }

    void nichtsAngehakt()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        FinanzenInhalt *seite = u.liesAuszug();
        klicke(u.haken(seite, 0));
        klicke(u.haken(seite, 1));
        klicke(finde(QStringLiteral("auszug-buchen"), seite));
        QVERIFY(warteBis([&] { return u.meldung() == u"Nichts angehakt."; }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/finanzen/zuordnen")), 0);
    }

    // Mended: a ticked line without an amount is not left out unseen: the message names it,
    // nothing is booked, and the reading with its lines stays for the user to fix.
    void angehaktOhneBetrag_data()
    {
        QTest::addColumn<QString>("betrag");
        QTest::newRow("null") << "0,00";
        QTest::newRow("leer") << "";
    }

    void angehaktOhneBetrag()
    {
        QFETCH(QString, betrag);
        AuszugUmgebung u;
        QVERIFY(u.ok);
        FinanzenInhalt *seite = u.liesAuszug();
        klicke(u.haken(seite, 0));
        ersetze(u.betrag(seite, 1), betrag);
        klicke(finde(QStringLiteral("auszug-buchen"), seite));
        QVERIFY(warteBis([&] {
            return u.meldung()
                   == u"Bei «RE-1 RE-2» ist kein Betrag über 0 eingetragen – bitte eintragen oder den Haken entfernen. "
                      u"Es wurde nichts gebucht.";
        }));
        // The message alone would not prove that booking was stopped, so the requests are counted
        // as well.
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/finanzen/zuordnen")), 0);
        QVERIFY(finde(QStringLiteral("buchung-1"), seite));
        QVERIFY(u.haken(seite, 1)->an());
        QVERIFY(finde(QStringLiteral("auszug-vorschlaege"), seite));
    }

    // Mended: a ticked amount that reads two ways stops the booking with a message.
    void mehrdeutigerBetrag()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        FinanzenInhalt *seite = u.liesAuszug();
        // In the German notation the message asks for, the point separates thousands, but "1.90"
        // also looks like a decimal. Guessing could book a wrong amount.
        ersetze(u.betrag(seite, 1), QStringLiteral("1.90"));
        klicke(finde(QStringLiteral("auszug-buchen"), seite));
        QVERIFY(warteBis([&] {
            return u.meldung() == u"Betrag «1.90» ist keine eindeutige Zahl – bitte wie 1.234,50 schreiben. Es wurde nichts gebucht.";
        }));
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/finanzen/zuordnen")), 0);
        QVERIFY(u.haken(seite, 0)->an());
        QCOMPARE(u.betrag(seite, 1)->text(), "1.90");
    }

    // A refused booking must cost the user no work: the lines, the ticks from the proposal and the
    // tick set by hand all stay. Here the server's own text becomes the message, unlike when
    // reading a statement.
    void gescheitertesBuchenBehaeltZeilen()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        u.server.route("POST", "/api/v1/finanzen/zuordnen", Antwort::fehler(422, QStringLiteral("validation"), {"Zu viel."}));
        FinanzenInhalt *seite = u.liesAuszug();
        // Sets the yellow line's tick by hand, so the checks below cover a choice that did not
        // come from the proposal.
        klicke(u.haken(seite, 2));
        klicke(finde(QStringLiteral("auszug-buchen"), seite));
        QVERIFY(warteBis([&] { return u.meldung() == u"Zu viel."; }));
        QVERIFY(u.haken(seite, 0)->an());
        QVERIFY(u.haken(seite, 2)->an());
        QVERIFY(finde(QStringLiteral("auszug-vorschlaege"), seite));
    }

    // Leaving the tab drops the edits; coming back shows the server's proposal again.
    void rueckkehrStelltVorschlagHer()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        FinanzenInhalt *seite = u.liesAuszug();
        klicke(u.haken(seite, 0));
        QVERIFY(!u.haken(seite, 0)->an());
        klicke(finde(QStringLiteral("reiter-posten"), seite));
        klicke(finde(QStringLiteral("reiter-zahlungen"), seite));
        QVERIFY(warteBis([&] { return u.haken(seite, 0) && u.haken(seite, 0)->isVisible(); }));
        QVERIFY(u.haken(seite, 0)->an());
        // The statement was uploaded once. The proposals outlive the change of tab, and just the
        // edits are dropped.
        QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/finanzen/auszug")), 1);
    }

    // Mended: a line whose invoice drops out of the offered ones is not booked on it; its choice
    // returns when the invoice is offered again.
    void nichtAngeboteneRechnung()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        FinanzenInhalt *seite = u.liesAuszug();
        // An open amount of 0 settles RE-1, and settled invoices are not offered. The items are
        // changed in a copy, so the original can be served again further down.
        u.server.route("GET", "/api/v1/finanzen/posten", Antwort::json(QByteArray(postenJson).replace("\"offen\":12.5", "\"offen\":0")));
        u.container.invalidate(postenListeProvider);
        QVERIFY(warteBis([&] { return u.rechnung(seite, 0)->currentText() == u"– Rechnung wählen –"; }));
        QVERIFY(!u.haken(seite, 0)->an());
        QVERIFY(!u.haken(seite, 0)->isEnabled());
        klicke(u.haken(seite, 1));
        klicke(finde(QStringLiteral("auszug-buchen"), seite));
        QVERIFY(warteBis([&] { return u.meldung() == u"Nichts angehakt."; }));

        u.server.route("GET", "/api/v1/finanzen/posten", Antwort::json(postenJson));
        u.container.invalidate(postenListeProvider);
        QVERIFY(warteBis([&] { return u.rechnung(seite, 0)->currentText() == u"RE-1 · Müller GmbH · offen 12,50 €"; }));
        // The tick returns together with the invoice without a click. So the line had kept its
        // choice and was merely shown as not bookable in between.
        QVERIFY(u.haken(seite, 0)->an());
    }

    // Typing into one line's amount leaves the other lines as the user left them: their
    // fields, choices and ticks, the very controls (nothing is built anew), and the focus stays
    // in the field being typed into.
    void tippenLaesstAndereZeilen()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        FinanzenInhalt *seite = u.liesAuszug();
        // The other lines are first moved away from their proposals. If typing reset them to the
        // server's values, the comparison at the end would show it.
        klicke(u.haken(seite, 1));
        klicke(u.haken(seite, 2));
        ersetze(u.betrag(seite, 2), QStringLiteral("250"));
        waehle(u.rechnung(seite, 3), QStringLiteral("RE-1 · Müller GmbH · offen 12,50 €"));
        // Takes down the four things a user can see in a line: invoice, amount, tick, and whether
        // the tick can be set.
        const auto stand = [&](int i) {
            return QStringList{u.rechnung(seite, i)->currentText(), u.betrag(seite, i)->text(),
                               u.haken(seite, i)->an() ? QStringLiteral("an") : QStringLiteral("aus"),
                               u.haken(seite, i)->isEnabled() ? QStringLiteral("frei") : QStringLiteral("gesperrt")};
        };
        const QList<QStringList> vorher{stand(1), stand(2), stand(3)};
        // RE-2 has no customer name, which leaves the gap between the two dots.
        QCOMPARE(vorher.at(0), QStringList({"RE-2 ·  · offen 190,00 €", "190,00", "aus", "frei"}));
        QCOMPARE(vorher.at(1), QStringList({"RE-4 · Nordbank AG · offen 0,01 €", "250", "an", "frei"}));
        // Choosing an invoice unlocks the tick but does not set it; the user still has to confirm
        // the line.
        QCOMPARE(vorher.at(2), QStringList({"RE-1 · Müller GmbH · offen 12,50 €", "1.234,50", "aus", "frei"}));
        // The pointers are kept to compare identity. Equal texts alone would not show whether a
        // control had been replaced by a new one.
        const QList<QWidget *> felder{u.betrag(seite, 1), u.betrag(seite, 2), u.betrag(seite, 3), u.rechnung(seite, 1)};

        KleinFeld *feld = u.betrag(seite, 0);
        feld->setFocus();
        feld->selectAll();
        // Typed one character at a time with a pause after each, so that every update caused by a
        // key has run before the next one. A rebuild after the first key would lose the focus and
        // the rest of the text.
        for (const QString &zeichen : {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral(","), QStringLiteral("5")}) {
            tippe(feld, zeichen);
            SeitenUmgebung::ruhe(20);
        }
        QCOMPARE(u.betrag(seite, 0), feld);
        // The text stays as typed and is not completed to "10,50" while the user is still in the
        // field.
        QCOMPARE(feld->text(), "10,5");
        QVERIFY(feld->hasFocus());
        QCOMPARE(u.rechnung(seite, 0)->currentText(), "RE-1 · Müller GmbH · offen 12,50 €");
        QVERIFY(u.haken(seite, 0)->an());
        QCOMPARE((QList<QStringList>{stand(1), stand(2), stand(3)}), vorher);
        QCOMPARE((QList<QWidget *>{u.betrag(seite, 1), u.betrag(seite, 2), u.betrag(seite, 3), u.rechnung(seite, 1)}), felder);
    }

    void ohneRechtOhneZiel()
    {
        AuszugUmgebung u(finanzLeser);
        QVERIFY(u.ok);
        // This user's choose button is disabled, so the reading is started directly on the
        // provider. It uses the same file that the chooser would have returned.
        u.container.read(auszugProvider.notifier()).lesen(u.waehler.antwort.first());
        FinanzenInhalt *seite = u.zeigeReiter(QStringLiteral("zahlungen"));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("buchung-0"), seite) != nullptr; }));
        // The payment is listed, but the part of the line for choosing an invoice and booking is
        // left out.
        QVERIFY(!finde(QStringLiteral("buchung-ziel-0"), seite));
        QVERIFY(!finde(QStringLiteral("auszug-waehlen"), seite)->isEnabled());
    }

    // The one rule of writes: the ticked payments are booked once, however the answer gets lost;
    // a changed amount is another booking.
    void schreibregel_data() { schreibregel::tabelle(); }
    // Hands the booking over to the shared check as a set of callbacks: how to press, how to
    // change the input, when the page is ready again and which message it shows.
    void schreibregel()
    {
        AuszugUmgebung u;
        QVERIFY(u.ok);
        EinmalRoute route(u.server, "POST", QStringLiteral("/api/v1/finanzen/zuordnen"),
                          Antwort::json("{\"gebucht\":1,\"summe\":100,\"uebergangen\":0}"));
        FinanzenInhalt *seite = u.liesAuszug();
        klicke(u.haken(seite, 1)); // one line of the green proposal
        // Looked up anew at each use, since the button can disappear with the proposals after a
        // successful booking and a kept pointer would then dangle. For the same reason the
        // readiness check below accepts an absent button.
        const auto knopf = [&] { return finde<Knopf>(QStringLiteral("auszug-buchen"), seite); };
        schreibregel::pruefe({.route = route,
                              .server = u.server,
                              .zugang = u.sitzung.zugang,
                              .uhr = u.uhr,
                              .grenzeMs = 120000,
                              .druecke = [&] { klicke(knopf()); },
                              .aendere = [&] { ersetze(u.betrag(seite, 0), QStringLiteral("90")); },
                              .bereit = [&] { return !knopf() || knopf()->isEnabled(); },
                              .meldung = [&] { return u.meldung(); }});
    }
};

QUORVEL_TEST(ZahlungenZuordnenTest)

#include "test_zahlungen_zuordnen.moc"
