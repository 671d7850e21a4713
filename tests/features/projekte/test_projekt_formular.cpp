/*
 * Drives the project form end to end against a fake server and checks what the user sees, what is
 * sent and where the navigation lands. Each test builds its own FormularTest, replaces server
 * routes where the stock answers don't fit, and opens the form with a project id to edit or with
 * nullopt to create. Fields are then reached by their object names, typed into or chosen from, and
 * saved. A route or provider has to be replaced before the step that uses it, and results that
 * arrive asynchronously are awaited before they are compared.
 */
#include "core/api/einmalig.h"
#include "core/ui/fehlerkasten.h"
#include "features/kunden/presentation/neuer_kunde_dialog.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "projektformulartest.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QSet>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Collects the entries in display order, special entries included, so a test can compare the whole
// list or ask for a position in it.
QStringList eintraege(QComboBox *box)
{
    QStringList texte;
    for (int i = 0; i < box->count(); ++i)
        texte << box->itemText(i);
    return texte;
}

// Whether leaving the form is allowed without a question (none may open).
bool darfOhneFrage(ProviderContainer &container)
{
    // The check runs as a task that would stay suspended while a question is open, so it gets at
    // most 2000 ms. The dialog lookup follows only after a yes, to rule out that the yes came with
    // a question on screen.
    auto lauf = starte(navigation::darfVerlassen(container));
    const bool darf = warteAuf(lauf, 2000);
    return darf && !findeDialog(QStringLiteral("frage"), 100);
}

} // namespace

// Slots ending in _data feed the slot of the same name, which Qt Test runs once per row. Since the
// fixture is a local variable, no server route, request log or navigation state passes from one
// row or test to the next.
class ProjektFormularTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Customer 501 is handed over on opening, so the discount of 10,00 and the contacts have to
    // appear without a choice made by hand.
    void neuesProjektMitKundenrabatt()
    {
        FormularTest u;
        ProjektFormular *formular = u.oeffne(std::nullopt, 501);
        QVERIFY(formular);
        QCOMPARE(u.text(QStringLiteral("discount_percent")), "10,00");
        QCOMPARE(u.text(QStringLiteral("vat_percent")), "19,00");
        QCOMPARE(u.box(QStringLiteral("customer_id"))->currentText(), "Stadtwerke Lindenau (K-10031)");
        // jetzt() gives the values as the form holds them, dates in ISO order, whereas text()
        // reads what a field displays.
        QCOMPARE(formular->jetzt()[QStringLiteral("reserve_start")], "2026-03-02");
        QCOMPARE(finde<QLabel>(QStringLiteral("formular-titel"), u.fenster.get())->text(), "Neues Projekt");
        // The contacts of the preselected customer are offered.
        QVERIFY(warteBis([&] { return u.box(QStringLiteral("contact_id"))->count() == 3; }));
        // The entry for no contact comes first, which is why the customer's two contacts make a
        // count of three above.
        QCOMPARE(eintraege(u.box(QStringLiteral("contact_id"))),
                 (QStringList{"– keiner –", "Sabine Krüger – Kommunikation", "Jonas Weber"}));
        // The preset is no change: leaving asks nothing.
        QVERIFY(darfOhneFrage(u.container));
        speichereBild(u.fenster.get(), QStringLiteral("projekt-formular-neu"));
    }

    // The flag tippen separates an untouched field from one the user emptied: both rows have an
    // empty text to type, but only the second one really edits the field.
    void rabattVorschlag_data()
    {
        QTest::addColumn<bool>("tippen");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("danach");
        QTest::newRow("unberührt") << false << QString() << "5,00";
        QTest::newRow("eigener Wert") << true << "7,5" << "7,5";
        QTest::newRow("Null") << true << "0" << "5,00";
        QTest::newRow("Nullen") << true << "00" << "5,00";
        QTest::newRow("Null mit Komma") << true << "0,0" << "5,00";
        QTest::newRow("leer") << true << "" << "5,00";
    }
    // A customer's discount is a proposal that must not overwrite a value of the user's own. The
    // form starts with 10,00 from customer 501, and Nordbank AG proposes 5,00. Left alone, the
    // field follows to 5,00; a typed 7,5 stays. Empty input and spellings of zero such as 00 or
    // 0,0 count as no value of one's own, so they give way to 5,00 as well.
    void rabattVorschlag()
    {
        QFETCH(bool, tippen);
        QFETCH(QString, getippt);
        QFETCH(QString, danach);
        FormularTest u;
        QVERIFY(u.oeffne(std::nullopt, 501));
        if (tippen)
            u.tippeIn(QStringLiteral("discount_percent"), getippt);
        // The typing has to come before this choice, because the choice is the moment at which the
        // form decides between the proposal and the present text.
        u.waehleIn(QStringLiteral("customer_id"), QStringLiteral("Nordbank AG"));
        QCOMPARE(u.text(QStringLiteral("discount_percent")), danach);
        // A customer without a discount changes nothing.
        u.waehleIn(QStringLiteral("customer_id"), QStringLiteral("Brauerei Kessler"));
        QCOMPARE(u.text(QStringLiteral("discount_percent")), danach);
    }

    void bestehendesProjekt()
    {
        FormularTest u;
        // Overrides three fields of the stored project with values that the choices don't contain.
        // The route must stand before the form opens, since opening reads the project.
        u.server.route("GET", "/api/v1/projekte/12",
                       Antwort::json(formularProjektJson("{'letterhead_id':9,'tax_mode':'alt','manager_contact_id':77}")));
        ProjektFormular *formular = u.oeffne(12);
        QVERIFY(formular);
        QCOMPARE(finde<QLabel>(QStringLiteral("formular-titel"), u.fenster.get())->text(), "Projekt bearbeiten");
        QCOMPARE(angezeigterText(finde(QStringLiteral("projekt-krume"), u.fenster.get())), "P-2026-014 Frühjahrsgala");
        QCOMPARE(u.text(QStringLiteral("discount_percent")), "5,00");
        // Stored values that no option has stay visible.
        QCOMPARE(u.box(QStringLiteral("letterhead_id"))->currentText(), "(gespeicherter Wert: 9)");
        QCOMPARE(u.box(QStringLiteral("tax_mode"))->currentText(), "(gespeicherter Wert: alt)");
        // The contacts come with a separate answer after the form is built, so their text is
        // awaited. The check for the manager contact relies on this wait: only with the contacts
        // loaded does it show that 77 stays unmatched and gets the neutral text.
        QVERIFY(warteBis([&] { return u.box(QStringLiteral("contact_id"))->currentText() == u"Sabine Krüger – Kommunikation"; }));
        QCOMPARE(u.box(QStringLiteral("manager_contact_id"))->currentText(), "gespeicherter Kontakt");
        QVERIFY(finde(QStringLiteral("status"), u.fenster.get()));
        QVERIFY(finde(QStringLiteral("projekt-loeschen"), u.fenster.get()));
        // The same customer again keeps the contacts; another one clears them and leaves the discount.
        u.waehleIn(QStringLiteral("customer_id"), QStringLiteral("Stadtwerke Lindenau (K-10031)"));
        // Choosing the customer that is already set must not count as a change of customer, or the
        // stored contact 5011 would be lost.
        QCOMPARE(formular->jetzt()[QStringLiteral("contact_id")], "5011");
        u.waehleIn(QStringLiteral("customer_id"), QStringLiteral("Nordbank AG"));
        // Contacts belong to a customer, so a real change empties both contact fields. An empty
        // string stands for no choice.
        QCOMPARE(formular->jetzt()[QStringLiteral("contact_id")], "");
        QCOMPARE(formular->jetzt()[QStringLiteral("manager_contact_id")], "");
        QCOMPARE(u.text(QStringLiteral("discount_percent")), "5,00");
        QCOMPARE(u.box(QStringLiteral("contact_id"))->count(), 1);
        speichereBild(u.fenster.get(), QStringLiteral("projekt-formular-bearbeiten"));
    }

    // The lists are compared with their order, so the messages must come as listed: the unreadable
    // number first, then the missing name, then the missing period. The second row lacks the
    // period message because pure service work has no reservation.
    void pruefungen_data()
    {
        QTest::addColumn<QString>("abrechnung");
        QTest::addColumn<QStringList>("fehler");
        QTest::newRow("beides") << "Dienstleistung und Technik"
                                << QStringList{"«MwSt. %»: bitte als Zahl mit Komma eingeben, z. B. 19,5.",
                                               "Bitte einen Projektnamen angeben.",
                                               "Bitte Beginn und Ende des Reservierungszeitraums angeben."};
        QTest::newRow("Dienstleistung") << "Nur Dienstleistung"
                                        << QStringList{"«MwSt. %»: bitte als Zahl mit Komma eingeben, z. B. 19,5.",
                                                       "Bitte einen Projektnamen angeben."};
    }
    // Makes three mistakes at once and expects one save to report them together. A name of three
    // spaces counts as missing, and 2.5 is refused because the form takes a decimal comma.
    void pruefungen()
    {
        QFETCH(QString, abrechnung);
        QFETCH(QStringList, fehler);
        FormularTest u;
        ProjektFormular *formular = u.oeffne(std::nullopt);
        QVERIFY(formular);
        u.tippeIn(QStringLiteral("name"), QStringLiteral("   "));
        u.tippeIn(QStringLiteral("vat_percent"), QStringLiteral("2.5"));
        // The reservation fields exist only while the billing includes equipment. This type is
        // therefore chosen first so that the start date can be removed, and the row's own type
        // follows afterwards. In the second row the gap is then hidden and must not be reported.
        u.waehleIn(QStringLiteral("billing_type"), QStringLiteral("Dienstleistung und Technik"));
        // The remove button is looked up inside the field for the start date, because its name
        // says nothing about which date it belongs to. Removing the start alone is enough for the
        // message that asks for both dates.
        klicke(finde(QStringLiteral("datum-entfernen"), finde(QStringLiteral("reserve_start"), u.fenster.get())));
        u.waehleIn(QStringLiteral("billing_type"), abrechnung);
        u.speichern();
        QCOMPARE(formular->fehler(), fehler);
        // The error box has to show the same list that the form keeps, in the same order.
        QCOMPARE(u.fenster->findChild<Fehlerkasten *>()->fehler(), fehler);
        // The errors are found before anything is sent, so no write request may have reached the
        // server.
        QVERIFY(u.schreibwege().isEmpty());
    }

    // Saving an untouched form still leads back to the project and says so, but skips the write
    // request.
    void ohneAenderungKeinWeg()
    {
        FormularTest u;
        QVERIFY(u.oeffne(12));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(ProjektZiel{12}); }));
        QCOMPARE(u.meldung(), "Keine Änderungen.");
        QVERIFY(u.schreibwege().isEmpty());
    }

    // Back to the project is back to the tab of its page that showed before the form: the form is
    // the last page of the project's tab by then.
    void krumenFuehrenZurueck()
    {
        FormularTest u;
        u.nav().oeffneProjekt(Projekt::fromJson(hochkommaJson("{'id':12,'number':'P-2026-014','name':'Frühjahrsgala'}")));
        // The personnel tab has to be showing before the form opens. Going back must restore it
        // instead of the tab a project starts with.
        u.nav().zeigeProjekt(12, Reiter::personal);
        QVERIFY(u.oeffne(12));
        klicke(finde(QStringLiteral("projekt-krume"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.ziel() == zielText(ProjektZiel{12, Reiter::personal}); }));
        // The first click has left the form, so it is opened again to try the second breadcrumb,
        // which leads to the project area.
        QVERIFY(u.oeffne(12));
        klicke(finde(QStringLiteral("brotkrumen-bereich"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::projekte}); }));
    }

    // Editing sends the difference to the stored project, not the whole form. With one field
    // touched, the body holds exactly that field, so untouched fields are not written back.
    void nurDieNotizGehtHin()
    {
        FormularTest u;
        u.server.route("POST", "/api/v1/projekte/12/bearbeiten", Antwort::json(formularProjektJson("{'notes':'Neu'}")));
        QVERIFY(u.oeffne(12));
        u.tippeIn(QStringLiteral("notes"), QStringLiteral("Neu"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(ProjektZiel{12}); }));
        // schreibwege() gives path and body as one string, without the /api/v1 prefix that the
        // route above carries.
        QCOMPARE(u.schreibwege(), QStringList{R"(/projekte/12/bearbeiten {"notes":"Neu"})"});
        QCOMPARE(u.meldung(), "Projekt gespeichert.");
    }

    // A refusal by the server ends up in the same list as the form's own errors. The form must
    // stop being busy and keep the typed note, so that the user can correct it and save again.
    void serverMeldungenImFehlerkasten()
    {
        FormularTest u;
        u.server.route("POST", "/api/v1/projekte/12/bearbeiten",
                       Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Der Zeitraum ist zu lang.")}));
        ProjektFormular *formular = u.oeffne(12);
        QVERIFY(formular);
        u.tippeIn(QStringLiteral("notes"), QStringLiteral("Neu"));
        u.speichern();
        QVERIFY(warteBis([&] { return !formular->fehler().isEmpty(); }));
        QCOMPARE(formular->fehler(), QStringList{"Der Zeitraum ist zu lang."});
        QVERIFY(!formular->beschaeftigt());
        QCOMPARE(u.text(QStringLiteral("notes")), "Neu");
    }

    // Creating differs from editing in what is sent: the full set of fields goes out, including
    // those the user never touched. The answer's id and number then decide the navigation target
    // and the message.
    void anlegen()
    {
        FormularTest u;
        u.server.route("POST", "/api/v1/projekte",
                       Antwort::json(ausHochkomma("{'projekt':{'id':88,'number':'P-2026-088','name':'Kundentag'}}"), 201));
        QVERIFY(u.oeffne(std::nullopt, 502));
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Kundentag"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(ProjektZiel{88}); }));
        QCOMPARE(u.meldung(), "Projekt P-2026-088 angelegt.");
        const auto anfrage = u.server.letzteAnfrage();
        QCOMPARE(anfrage.pfad, "/api/v1/projekte");
        // Only the length is checked here. Whether the key stays or changes between two attempts
        // is the subject of the two key tests below.
        QCOMPARE(anfrage.header("Idempotency-Key").size(), 36);
        const JsonWert body = JsonWert::ausJson(anfrage.body);
        // The count pins the whole field set, so a field added to or dropped from the request
        // changes this number.
        QCOMPARE(body.size(), 34);
        QCOMPARE(body["name"].toText(), "Kundentag");
        // Values travel as text: the customer id as 502, the discount with its decimal comma and
        // the unticked box as 0. The discount was not typed; it came with the preselected
        // customer.
        QCOMPARE(body["customer_id"].toText(), "502");
        QCOMPARE(body["discount_percent"].toText(), "5,00");
        QCOMPARE(body["cover_new_page"].toText(), "0");
        // The new project is also entered among the open projects, with the number that the server
        // assigned.
        const auto offene = u.container.read(navigationProvider).offene;
        QCOMPARE(offene.size(), 1);
        QCOMPARE(offene.first().nummer, "P-2026-088");
    }

    // A lost answer, the repetition declined, and "Anlegen" again: the server sees one key.
    void einSchluesselBisZurAbsage()
    {
        FormularTest u;
        // This route takes the request and never answers, so the client can't know whether the
        // project was created.
        u.server.route("POST", "/api/v1/projekte", Antwort::haengen());
        ProjektFormular *formular = u.oeffne(std::nullopt);
        QVERIFY(formular);
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Kundentag"));
        u.speichern();
        // The request must have arrived before the clock moves, otherwise the jump in time would
        // not meet a request that is waiting for its answer.
        QVERIFY(warteBis([&] { return u.server.anfragenNach(QStringLiteral("/api/v1/projekte")).size() == 1; }));
        u.sitzung.zugang.nachziehen(u.server);
        // The fake clock skips 16 seconds, which takes the attempt past its time limit and brings
        // up the question whether to repeat it.
        u.uhr.vorspulen(16000);
        QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("nochmal-abbrechen"), frage));
        // Saving again makes sense only after the declined attempt has finished and released the
        // form.
        QVERIFY(warteBis([formular] { return !formular->beschaeftigt(); }));

        // Replaces the silent route, so the second attempt gets its answer.
        u.server.route("POST", "/api/v1/projekte",
                       Antwort::json(ausHochkomma("{'projekt':{'id':88,'number':'P-2026-088','name':'Kundentag'}}"), 201));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(ProjektZiel{88}); }));
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, QStringLiteral("/api/v1/projekte"));
        // Two requests but one distinct key: the set folds equal keys together. This lets the
        // server recognise the second request as the same creation, even if the first one had
        // already succeeded.
        QCOMPARE(schluessel.size(), 2);
        QCOMPARE(QSet<QByteArray>(schluessel.begin(), schluessel.end()).size(), 1);
    }

    // An answer that definitely created nothing makes the next "Anlegen" a new one.
    void absageGibtNeuenSchluessel()
    {
        // Counterpart to the test above: a 422 settles that nothing was created, so the next save
        // is a new creation and needs a key of its own.
        FormularTest u;
        u.server.route("POST", "/api/v1/projekte",
                       Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Der Name ist vergeben.")}));
        ProjektFormular *formular = u.oeffne(std::nullopt);
        QVERIFY(formular);
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Kundentag"));
        u.speichern();
        QVERIFY(warteBis([formular] { return !formular->fehler().isEmpty(); }));
        u.speichern();
        // Both attempts get the same refusal, so the wait counts requests instead of watching the
        // messages.
        u.server.warteAufAnfragen(u.server.anfragen().size() + 1);
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, QStringLiteral("/api/v1/projekte"));
        QCOMPARE(QSet<QByteArray>(schluessel.begin(), schluessel.end()).size(), 2);
    }

    // mitBelegen wins over unlesbar when the route is chosen; with both false the answer is an
    // empty 200. The last column is the message the user must see in the end.
    void loeschen_data()
    {
        QTest::addColumn<bool>("mitBelegen");
        QTest::addColumn<bool>("unlesbar");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("leere Antwort") << false << false << "Projekt gelöscht.";
        QTest::newRow("hat Belege") << true << false
                                    << "Zu diesem Projekt gibt es 2 festgeschriebene Dokumente. Projekte mit Dokumenten "
                                       "werden nicht gelöscht – setzt den Status stattdessen auf «Abgesagt».";
        // Deleted, but the answer is a proxy's page: the project is gone all the same.
        QTest::newRow("Antwort unlesbar") << false << true << einmalig::erledigtOhneAntwort();
    }
    void loeschen()
    {
        QFETCH(bool, mitBelegen);
        QFETCH(bool, unlesbar);
        QFETCH(QString, meldung);
        FormularTest u;
        // In the 409 answer the list of messages is empty, so the form has to build its text from
        // the code and the count: belege 2 becomes "2 festgeschriebene Dokumente". The HTML page
        // has status 200 but can't be read as JSON.
        u.server.route("POST", "/api/v1/projekte/12/loeschen",
                       mitBelegen ? Antwort::json(ausHochkomma("{'error':'hat_belege','messages':[],'belege':2}"), 409)
                       : unlesbar ? Antwort::daten("<html>Portal</html>", "text/html")
                                  : Antwort::leer(200));
        // Enters the project among the open ones first, so that its removal after the deletion can
        // be observed.
        u.nav().oeffneProjekt(Projekt::fromJson(hochkommaJson("{'id':12,'number':'P-2026-014','name':'Frühjahrsgala'}")));
        ProjektFormular *formular = u.oeffne(12);
        QVERIFY(formular);
        klicke(finde(QStringLiteral("projekt-loeschen"), u.fenster.get()));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), frage)->text(),
                 "Projekt wirklich löschen? Das lässt sich nicht rückgängig machen.");
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        // A refused deletion changes nothing: the form stays open and usable. In the other two
        // cases the project is gone, so the navigation goes to the project area and drops the open
        // entry.
        if (mitBelegen) {
            QVERIFY(!formular->beschaeftigt());
            QCOMPARE(u.ziel(), zielText(ProjektFormZiel{12}));
        } else {
            QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::projekte}); }));
            QVERIFY(u.container.read(navigationProvider).offene.isEmpty());
        }
    }

    // This user may view and edit projects but has no right concerning customers, so the entry for
    // creating one must be absent from the choices.
    void neuerKundeNurMitRecht()
    {
        FormularTest u;
        QVERIFY(u.oeffne(std::nullopt, std::nullopt, R"({"id":1,"role":"buero","rechte":["projects.view","projects.edit"]})"));
        QVERIFY(!eintraege(u.box(QStringLiteral("customer_id"))).contains("+ Neuen Kunden anlegen …"));
    }

    void neuerKundeAusDemDialog_data()
    {
        QTest::addColumn<bool>("angelegt");
        QTest::newRow("angelegt") << true;
        QTest::newRow("abgebrochen") << false;
    }
    void neuerKundeAusDemDialog()
    {
        QFETCH(bool, angelegt);
        FormularTest u;
        // Puts a coroutine in place of the dialog that finishes without a window: it returns the
        // new customer's id 503, or nullopt for a cancelled dialog. It is set before the form
        // opens.
        u.container.ueberschreibe(neuerKundeDialogProvider, NeuerKundeDialog([angelegt](QWidget *, ProviderContainer &) -> QCoro::Task<std::optional<qint64>> {
            co_return angelegt ? std::optional<qint64>(503) : std::nullopt;
        }));
        ProjektFormular *formular = u.oeffne(std::nullopt, 501);
        QVERIFY(formular);
        QCOMPARE(eintraege(u.box(QStringLiteral("customer_id"))).at(1), "+ Neuen Kunden anlegen …");
        // The count is taken before the choice, so the later wait for one more request can't be
        // met by the requests made while opening.
        const int gelesen = int(u.server.anfragen().size());
        u.waehleIn(QStringLiteral("customer_id"), QStringLiteral("+ Neuen Kunden anlegen …"));
        if (angelegt) {
            QVERIFY(warteBis([&] { return formular->jetzt()[QStringLiteral("customer_id")] == u"503"; }));
            QCOMPARE(u.box(QStringLiteral("customer_id"))->currentText(), "Brauerei Kessler");
            QCOMPARE(formular->jetzt()[QStringLiteral("contact_id")], "");
            // The choices are asked again.
            u.server.warteAufAnfragen(gelesen + 1);
        } else {
            // A cancelled dialog gives no signal to wait for, so a short pause lets a late change
            // show itself. Afterwards customer 501 must be selected again, not the entry that
            // opened the dialog.
            QTest::qWait(50);
            QCOMPARE(formular->jetzt()[QStringLiteral("customer_id")], "501");
            QCOMPARE(u.box(QStringLiteral("customer_id"))->currentText(), "Stadtwerke Lindenau (K-10031)");
        }
    }

    void eingabenUeberstehenNeuesLesen()
    {
        FormularTest u;
        ProjektFormular *formular = u.oeffne(12);
        QVERIFY(formular);
        u.tippeIn(QStringLiteral("name"), QStringLiteral("Gala 2026"));
        // Two providers are invalidated below, and each has to read again; hence the wait for two
        // requests beyond this count.
        const int gelesen = int(u.server.anfragen().size());
        u.container.invalidate(projektDetailProvider(12));
        u.container.invalidateAll(formularOptionenProvider);
        u.server.warteAufAnfragen(gelesen + 2);
        QTest::qWait(50);
        // Comparing the pointers shows that the form was kept and not rebuilt. A rebuilt form
        // would start from the stored values and lose the typed name.
        QCOMPARE(finde<ProjektFormular>(QStringLiteral("projekt-12"), u.fenster.get()), formular);
        QCOMPARE(u.text(QStringLiteral("name")), "Gala 2026");
        // Leaving now asks first.
        auto lauf = starte(navigation::darfVerlassen(u.container));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("frage-abbrechen"), frage));
        QVERIFY(!warteAuf(lauf));
    }

    void anschreibenUndAbrechnung()
    {
        FormularTest u;
        ProjektFormular *formular = u.oeffne(12);
        QVERIFY(formular);
        auto *haken = finde<QCheckBox>(QStringLiteral("cover_new_page"), u.fenster.get());
        QVERIFY(haken);
        klicke(haken);
        QCOMPARE(formular->jetzt()[QStringLiteral("cover_new_page")], "1");
        QVERIFY(finde(QStringLiteral("service_start"), u.fenster.get()));
        // The billing type decides which periods are offered: equipment alone needs the
        // reservation, service alone needs the service period. Switching back must bring the
        // service period in again.
        u.waehleIn(QStringLiteral("billing_type"), QStringLiteral("Nur Technik (Dry-Hire)"));
        QVERIFY(!finde(QStringLiteral("service_start"), u.fenster.get()));
        QVERIFY(finde(QStringLiteral("reserve_start"), u.fenster.get()));
        u.waehleIn(QStringLiteral("billing_type"), QStringLiteral("Nur Dienstleistung"));
        QVERIFY(finde(QStringLiteral("service_start"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("reserve_start"), u.fenster.get()));
        // The field for charge_days still exists as a widget, so the test asks for its visibility
        // instead of its presence. isVisibleTo() judges this relative to the window.
        QVERIFY(!u.feld(QStringLiteral("charge_days"))->isVisibleTo(u.fenster.get()));
    }
};

// The include that follows is needed because a class with Q_OBJECT defined in a .cpp file gets its
// meta-object code from there.
QUORVEL_TEST(ProjektFormularTest)
#include "test_projekt_formular.moc"
