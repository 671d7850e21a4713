/*
 * Drives the order dialog of a rental request against a fake server and checks the shown texts,
 * the PDF preview and the exact request that is sent. Each test builds its own AuftragUmgebung,
 * calls zeige() to register the success answer, sign in and open a page, then oeffne() to start
 * the dialog on that page. Clicks go to widgets found by key, and the test then awaits the
 * dialog's result in lauf. A filled result means the order was sent, an empty one that the dialog
 * was closed without mail.
 */
#include "core/platform/dienste.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/hinweiskasten.h"
#include "core/ui/meldungsleiste.h"
#include "features/kosten/presentation/auftrag_dialog.h"
#include "kostentest.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;
using Meldungen = std::optional<QList<kosten::Meldung>>;

// 42 is the project number given to the dialog in oeffne(), 77 the request id in the JSON of the
// tests. If one of them changes, this path must follow, or the routes and the counts in posts() no
// longer match.
const QString bestellPfad = QStringLiteral("/api/v1/projekte/42/zumiete/77/bestellung");

// An award of Licht & Ton: general address, two contacts (Anna asked, in other letter case),
// two competitors to cancel, a part delivery and no price yet.
const char *const auftragJson =
    "{'anfrage':{'id':77,'title':'Truss 3 m','quantity':5,'offered_qty':3},"
    "'lieferant':{'company':'Licht & Ton GmbH','email':'info@lt.de'},'menge':3,"
    "'kontakte':[{'id':1,'name':'Anna Berg','email':'anna@lt.de','position':'Disposition'},"
    "{'id':2,'name':'Ole Falk','email':'ole@lt.de'}],'gewaehlt':['ANNA@LT.DE'],"
    "'betreff':'Bestellung Truss ','text':'Hallo,\\nbitte liefern. ','hat_vorlage':true,"
    "'abgesagt':[{'rid':12,'firma':'Rigging Nord','mails':['a@rn.de','b@rn.de']},{'rid':13,'firma':'Bühnenbau Süd','mails':{'x':'c@bs.de'}}],"
    "'preis':'noch offen','anmietung':'18.–22.03.2026','einsatzort':'Halle 3','luecke':{'gedeckt':4,'gesamt':10}}";

// The JSON is written with single quotes to stay readable in C++ and is converted before parsing.
// The pointer is only needed during the call.
Auftrag auftragAus(const char *json = auftragJson)
{
    return Auftrag::fromJson(JsonWert::ausJson(ausHochkomma(json)).toMap());
}

// A page of project 42 in a window, signed in, from which the dialog opens.
struct AuftragUmgebung : SeitenTest
{
    bool zeige()
    {
        // Success is the default answer. A test that needs another one registers the same method
        // and path again after zeige().
        server.route("POST", bestellPfad, Antwort::json(ausHochkomma("{'meldungen':[{'text':'Bestellung verschickt.'}]}")));
        if (!sitzung.meldeAn(KostenSeitenTest::editor))
            return false;
        seite = SeitenTest::zeige<QWidget>([] { return new QWidget; }, {1100, 900});
        return seite != nullptr;
    }

    // Needs seite, so zeige() must have succeeded before. Returns null if no dialog with the key
    // "auftrag" is found, which callers catch with QVERIFY.
    QDialog *oeffne(const Auftrag &auftrag = auftragAus())
    {
        // The running call is kept in the struct because its result only arrives once the dialog
        // is finished, long after this method has returned.
        lauf.emplace(starte(AuftragDialog::zeige(seite, 42, auftrag, container)));
        dialog = static_cast<AuftragDialog *>(findeDialog(QStringLiteral("auftrag")));
        return dialog;
    }

    QWidget *w(const QString &schluessel) const { return finde(schluessel, dialog); }
    Haken *haken(const QString &schluessel) const { return finde<Haken>(schluessel, dialog); }

    // Presses "Bestellung schicken" and answers the question.
    QString schicke(bool ja = true)
    {
        // Returns the text of the question so that callers can compare it, or an empty string if
        // no question appeared. With ja = false the question is cancelled and nothing should be
        // sent.
        klicke(w(QStringLiteral("auftrag-schicken")));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        if (!frage)
            return {};
        // The text is read before the click, since the answer ends the question.
        const QString text = angezeigterText(finde(QStringLiteral("frage-text"), frage));
        klicke(finde(ja ? QStringLiteral("frage-bestaetigen") : QStringLiteral("frage-abbrechen"), frage));
        return text;
    }

    // Counts sent orders by their recorded idempotency keys, so a refused attempt counts too.
    int posts() const { return int(idempotenzSchluessel(server, bestellPfad).size()); }

    QWidget *seite = nullptr;
    AuftragDialog *dialog = nullptr;
    // The outer optional is empty until oeffne() has run, so awaiting *lauf before that is not
    // allowed. The inner optional is the dialog's own result.
    std::optional<Lauf<std::optional<QList<kosten::Meldung>>>> lauf;
};

} // namespace

class KostenAuftragTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inhalt()
    {
        AuftragUmgebung u;
        QVERIFY(u.zeige());
        QVERIFY(u.oeffne());
        QCOMPARE(angezeigterText(u.w(QStringLiteral("dialog-titel"))), "Bestellung an Licht & Ton GmbH");
        QCOMPARE(finde<Hinweiskasten>(QStringLiteral("auftrag-bestaetigt"), u.dialog)->text(),
                 "Bestätigt – der Einkauf steht jetzt in der Position. Jetzt fehlt nur noch die Nachricht.");
        // Both numbers come from 'luecke' (gedeckt 4, gesamt 10), not from 'menge', which is 3.
        QCOMPARE(finde<Hinweiskasten>(QStringLiteral("auftrag-luecke"), u.dialog)->text(),
                 "Diese Firma liefert 4 von 10 Stück. Die übrigen Anfragen zu der Position bleiben deshalb offen – ihr könnt "
                 "eine zweite Firma dazu bestätigen, die Mengen addieren sich.");
        QVERIFY(!u.w(QStringLiteral("auftrag-ohne-vorlage")));
        // Recipients are numbered in display order: the general address takes 0 and the contacts
        // follow from 1. Without a general address the first contact moves up to 0, as
        // wenigerInhalt() checks.
        QCOMPARE(u.haken(QStringLiteral("auftrag-an-0"))->text(), "allgemeine Adresse (info@lt.de)");
        QCOMPARE(u.haken(QStringLiteral("auftrag-an-1"))->text(), "Anna Berg (Disposition)");
        QCOMPARE(u.haken(QStringLiteral("auftrag-an-2"))->text(), "Ole Falk");
        QVERIFY(!u.haken(QStringLiteral("auftrag-an-0"))->an());
        QVERIFY(u.haken(QStringLiteral("auftrag-an-1"))->an());
        // Cancellations are keyed by their 'rid', not by position. The addresses of 12 come as a
        // list and those of 13 as an object, and both forms must yield a ticked entry.
        QCOMPARE(u.haken(QStringLiteral("auftrag-absage-12"))->text(), "Rigging Nord · a@rn.de, b@rn.de");
        QVERIFY(u.haken(QStringLiteral("auftrag-absage-13"))->an());
        QCOMPARE(finde<Feld>(QStringLiteral("auftrag-betreff"), u.dialog)->text(), "Bestellung Truss ");
        // 'menge' 3 differs from the requested 'quantity' 5, so the line gets the second row
        // naming the 5.
        QVERIFY(texteIn(u.w(QStringLiteral("auftrag-pdf-zeilen"))).contains(QStringLiteral("3 × Truss 3 m\ngefragt waren 5")));
        QCOMPARE(finde<Hinweiskasten>(QStringLiteral("auftrag-preis-warnung"), u.dialog)->text(),
                 "Es ist kein Preis hinterlegt. Auf dem PDF steht dann 0,00 € – tragt erst Tagessatz oder Gesamtpreis ein.");
        // The dialog may still be growing to its content, so the picture is taken only once it has
        // reached its size hint.
        QVERIFY(warteBis([&] { return u.dialog->height() >= u.dialog->sizeHint().height(); }));
        speichereBild(u.dialog, QStringLiteral("kosten-auftrag"));
        // A click beside it does not close it.
        QTest::mouseClick(finde(QStringLiteral("abdunkelung"), u.fenster.get()), Qt::LeftButton, {}, QPoint(5, 5));
        // There is no event to wait for when nothing should happen, so a short fixed time gives a
        // wrong close the chance to show.
        QTest::qWait(50);
        QVERIFY(u.dialog->isVisible());
        klicke(u.w(QStringLiteral("auftrag-ohne-mail")));
        QVERIFY(!warteAuf(*u.lauf));
        QCOMPARE(u.posts(), 0);
    }

    // A firm without general address, template or competitors.
    void wenigerInhalt()
    {
        AuftragUmgebung u;
        QVERIFY(u.zeige());
        // 'menge', 'gewaehlt', 'luecke', 'abgesagt' and the firm's 'email' are left out on
        // purpose, so the checks below show what the dialog does when each is missing.
        QVERIFY(u.oeffne(auftragAus("{'anfrage':{'id':77,'title':'Truss','quantity':2},'lieferant':{'company':'X'},"
                                    "'kontakte':[{'id':1,'name':'Anna','email':'anna@x.de'}],'preis':'120,00 €'}")));
        QCOMPARE(u.haken(QStringLiteral("auftrag-an-0"))->text(), "Anna");
        QVERIFY(!u.haken(QStringLiteral("auftrag-an-1")));
        QCOMPARE(finde<Hinweiskasten>(QStringLiteral("auftrag-ohne-vorlage"), u.dialog)->text(),
                 "Es gibt noch keine Vorlage für Bestellungen. Legt sie unter E-Mail-Vorlagen an, oder schreibt den Text "
                 "hier von Hand.");
        QVERIFY(!u.w(QStringLiteral("auftrag-luecke")));
        QVERIFY(!u.w(QStringLiteral("auftrag-absagen")));
        QVERIFY(!u.w(QStringLiteral("auftrag-preis-warnung")));
        const QStringList pdf = texteIn(u.w(QStringLiteral("auftrag-pdf-zeilen")));
        // contains() on a string list compares whole entries, so this needs a cell holding nothing
        // but the dash. The missing 'menge' gives 0 in the next check.
        QVERIFY(pdf.contains(QStringLiteral("–")));
        QVERIFY(pdf.contains(QStringLiteral("0 × Truss")));
        QVERIFY(pdf.contains(QStringLiteral("–")) && pdf.contains(QStringLiteral("120,00 €")));
        // Nobody is ticked, so the question names the firm without an address in brackets and
        // without a part about cancellations.
        QCOMPARE(u.schicke(), "Die Bestellung geht sofort an X.");
        QVERIFY(warteAuf(*u.lauf));
        // The body is compared as text, so field order counts. With nothing chosen, "mail" stays
        // an empty list and "absage" an empty object.
        QCOMPARE(schreibwege(u.server).value(0),
                 R"(/projekte/42/zumiete/77/bestellung {"mail":[],"subject":"","body":"","absage":{}})");
    }

    void pdfAnsehen_data()
    {
        // nummer is a JSON fragment with its own leading comma, inserted right after the id. If it
        // is empty, the file name falls back to the request id 77.
        QTest::addColumn<QByteArray>("nummer");
        QTest::addColumn<bool>("da");
        QTest::addColumn<QString>("datei");
        QTest::newRow("ohne Bestellnummer") << QByteArray() << true << "Bestellung-77.pdf";
        QTest::newRow("mit Bestellnummer") << QByteArray(",'order_number':'B-2026-7'") << true << "Bestellung-B-2026-7.pdf";
        QTest::newRow("Fehler") << QByteArray() << false << "";
    }
    void pdfAnsehen()
    {
        QFETCH(QByteArray, nummer);
        QFETCH(bool, da);
        QFETCH(QString, datei);
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        AuftragUmgebung u;
        QVERIFY(u.zeige());
        u.server.route("GET", "/api/v1/projekte/42/zumiete/77/bestellung.pdf",
                       da ? Antwort::daten("%PDF", "application/pdf") : Antwort::fehler(500, QStringLiteral("server_error")));
        // For the second row this gives
        // {'anfrage':{'id':77,'order_number':'B-2026-7'},'lieferant':{'company':'X'}}. The named
        // variable keeps the bytes alive while auftragAus() reads them.
        const QByteArray json = "{'anfrage':{'id':77" + nummer + "},'lieferant':{'company':'X'}}";
        QVERIFY(u.oeffne(auftragAus(json.constData())));
        klicke(u.w(QStringLiteral("auftrag-pdf")));
        if (da) {
            QVERIFY(warteBis([&] { return oeffner.geoeffnet.size() == 1; }));
            // Only the end of the local name is checked, because something precedes the dash, as
            // in "…-Bestellung-77.pdf".
            QVERIFY(oeffner.geoeffnet.at(0).toLocalFile().endsWith(u'-' + datei));
        } else {
            QVERIFY(warteBis([&] { return !Meldungsleiste::von(u.dialog)->text().isEmpty(); }));
            QVERIFY(oeffner.geoeffnet.isEmpty());
        }
        QVERIFY(u.dialog->isVisible());
        plattform::setzeOeffner(nullptr);
        klicke(u.w(QStringLiteral("auftrag-ohne-mail")));
        QVERIFY(!warteAuf(*u.lauf));
    }

    void schicken_data()
    {
        // klicks holds key endings that are added to "auftrag-". An empty koerper marks the row in
        // which the question is declined.
        QTest::addColumn<QStringList>("klicks");
        QTest::addColumn<QString>("frage");
        QTest::addColumn<QString>("koerper");
        QTest::newRow("Adresse und zwei Absagen")
            << QStringList{"an-0", "an-1"} << "Die Bestellung geht sofort an Licht & Ton GmbH (info@lt.de), dazu 2 Absagen."
            << R"({"mail":["info@lt.de"],"subject":"Bestellung Truss ","body":"Hallo,\nbitte liefern. ","absage":{"12":"1","13":"1"}})";
        // Unticking 12 leaves only 13, so the question must use the singular "1 Absage".
        QTest::newRow("eine Absage") << QStringList{"absage-12"}
                                     << "Die Bestellung geht sofort an Licht & Ton GmbH (anna@lt.de), dazu 1 Absage."
                                     << R"({"mail":["anna@lt.de"],"subject":"Bestellung Truss ","body":"Hallo,\nbitte liefern. ","absage":{"13":"1"}})";
        QTest::newRow("abgelehnt") << QStringList() << "Die Bestellung geht sofort an Licht & Ton GmbH (anna@lt.de), dazu 2 Absagen."
                                   << "";
    }
    void schicken()
    {
        QFETCH(QStringList, klicks);
        QFETCH(QString, frage);
        QFETCH(QString, koerper);
        AuftragUmgebung u;
        QVERIFY(u.zeige());
        QVERIFY(u.oeffne());
        for (const QString &k : klicks)
            klicke(u.w(QStringLiteral("auftrag-") + k));
        QCOMPARE(u.schicke(!koerper.isEmpty()), frage);
        if (koerper.isEmpty()) {
            QTest::qWait(50);
            QCOMPARE(u.posts(), 0);
            QVERIFY(u.dialog->isVisible());
            klicke(u.w(QStringLiteral("auftrag-ohne-mail")));
            QVERIFY(!warteAuf(*u.lauf));
            return;
        }
        const Meldungen meldungen = warteAuf(*u.lauf);
        QVERIFY(meldungen);
        QCOMPARE(meldungen->value(0).text, "Bestellung verschickt.");
        // Comparing with a list of one entry also proves that no second write request was made.
        QCOMPARE(schreibwege(u.server), QStringList{QStringLiteral("/projekte/42/zumiete/77/bestellung ") + koerper});
        QVERIFY(!idempotenzSchluessel(u.server, bestellPfad).value(0).isEmpty());
    }

    // A refusal stays in the dialog with every choice and text; it can be sent again.
    void ablehnung()
    {
        AuftragUmgebung u;
        QVERIFY(u.zeige());
        // The two messages must appear in the error box as one bullet line each.
        u.server.route("POST", bestellPfad, Antwort::fehler(422, QStringLiteral("validation"),
                                                            {QStringLiteral("Keine Adresse."), QStringLiteral("Kein Text.")}));
        QVERIFY(u.oeffne());
        // Changes a tick away from its default, so the check after the refusal can tell a kept
        // choice from a rebuilt dialog.
        klicke(u.w(QStringLiteral("auftrag-absage-12")));
        u.schicke();
        QVERIFY(warteBis([&] {
            auto *kasten = finde<Fehlerkasten>(QStringLiteral("auftrag-fehler"), u.dialog);
            return kasten && kasten->text() == u"• Keine Adresse.\n• Kein Text.";
        }));
        QVERIFY(u.dialog->isVisible());
        QVERIFY(!u.haken(QStringLiteral("auftrag-absage-12"))->an());
        QVERIFY(u.haken(QStringLiteral("auftrag-an-1"))->an());
        // The dialog must be free again after the refusal, or the second schicke() below could not
        // send.
        QVERIFY(!u.dialog->beschaeftigt());
        u.server.route("POST", bestellPfad, Antwort::json(ausHochkomma("{'meldungen':[{'text':'Bestellung verschickt.'}]}")));
        u.schicke();
        QVERIFY(warteAuf(*u.lauf));
        QCOMPARE(u.posts(), 2);
    }

    // A lost answer: the retry question, then the same key.
    void wiederholung()
    {
        AuftragUmgebung u;
        QVERIFY(u.zeige());
        u.server.route("POST", bestellPfad, Antwort::abbrechen());
        QVERIFY(u.oeffne());
        u.schicke();
        // The question comes only after the request has failed, hence the larger limit than for
        // other dialogs.
        QDialog *nochmal = findeDialog(QStringLiteral("nochmal-frage"), 10000);
        QVERIFY(nochmal);
        // The answer is exchanged while the question is still open, so the retry started by the
        // next click meets the success route.
        u.server.route("POST", bestellPfad, Antwort::json(ausHochkomma("{'meldungen':[{'text':'Bestellung verschickt.'}]}")));
        klicke(finde(QStringLiteral("nochmal-erneut"), nochmal));
        QVERIFY(warteAuf(*u.lauf));
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, bestellPfad);
        // At least two, not exactly two, since only the keys matter here. The set must shrink to
        // one key, because a repeat under a new key could be taken for a second order.
        QVERIFY(schluessel.size() >= 2);
        QCOMPARE(QSet<QByteArray>(schluessel.begin(), schluessel.end()).size(), 1);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included below, after the
// class it refers to.
QUORVEL_TEST(KostenAuftragTest)
#include "test_kosten_auftrag.moc"
