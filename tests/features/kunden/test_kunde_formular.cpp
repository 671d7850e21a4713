/*
 * Tests the form for creating and editing a customer or supplier, first on its own screen and then
 * inside the dialog used while a project is being created. A scripted server stands in for the
 * real one: each test sets its answers, signs a user in, opens the form and works it through
 * clicks and keys. The results are read from three places: the navigation target, the message bar
 * and the requests the server has recorded. Routes that differ from the default ones must be set
 * before the form opens or before the step that sends the request, because the form reads its data
 * while opening. Waits between the steps matter, since loading and saving run asynchronously.
 */
#include "kundentest.h"

#include "core/async/warten.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "features/kunden/presentation/kunde_formular.h"
#include "features/kunden/presentation/kunde_formular_screen.h"
#include "features/kunden/presentation/neuer_kunde_dialog.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "support/frage.h"
#include "support/jsontest.h"
#include "support/seitentest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Holds "customers.delete" as well, without which the form shows no delete button; ohneLoeschRecht
// signs in with the same rights minus that one.
const QByteArray formularNutzer =
    R"({"id":1,"role":"buero","rechte":["customers.view","customers.edit","customers.delete"]})";

// Customer 12 as the detail sends it; `aenderung` (JSON with ') replaces or adds keys.
QByteArray kundeZwoelf(const char *aenderung = "{}")
{
    // The discount is the number 10 here but appears in the form as "10,00", and the letterhead is
    // the text '1' although the options list ids as numbers. Several tests rest on these
    // differences not counting as a change.
    JsonObjekt kunde = hochkommaJson(
        "{'id':12,'company':'Nordlicht GmbH','number':'K-10012','street':'Kai 1','zip':'24103','city':'Kiel',"
        "'country':'Deutschland','email':'info@nordlicht.example','phone':'0431 123','discount_percent':10,"
        "'einvoice_format':'pdf','tax_mode':'','language':'de','letterhead_id':'1','is_active':1,'is_supplier':0,"
        "'is_private':0}").toMap();
    // Keys can be replaced or added but not removed: "{'discount_percent':3}" changes the discount
    // and leaves the rest. A test that needs a key to be missing has to rebuild the object, as
    // gespeicherteWerte does.
    for (const auto &[schluessel, wert] : hochkommaJson(aenderung).toMap())
        kunde.setze(schluessel, wert);
    // The same body also answers the POST requests for creating and saving, so a newly created
    // customer comes back with id 12 and the tests expect to land on KundeZiel{12}.
    return JsonWert::objekt({{QStringLiteral("kunde"), kunde}, {QStringLiteral("kontakte"), JsonListe()},
                             {QStringLiteral("projekte"), JsonListe()}})
        .alsJson();
}

const QString optionenPfad = QStringLiteral("/api/v1/kunden/optionen");

// Fresh surroundings for one test or one data row: server, session and window come from
// SeitenTest, the default routes from the constructor. Tests call route() again for the same path
// to put another answer in place of a default one.
struct KundeFormularUmgebung : SeitenTest
{
    KundeFormularUmgebung()
    {
        // Ids 1 and 2 are the only letterheads on offer. Customer 12 uses 1 and so matches an
        // entry; briefkoepfe stores 7 to get one that does not.
        server.route("GET", optionenPfad,
                     Antwort::json(ausHochkomma("{'briefkoepfe':[{'id':1,'name':'Nordlicht Technik'},{'id':2,'name':'Rental'}]}")));
        server.route("GET", "/api/v1/kunden/12", Antwort::json(kundeZwoelf()));
    }

    // Signs in, then opens the form for `id`, or an empty one for a new record if there is no id.
    // Returns null when the sign-in fails, so callers check the result before going on. The form
    // is found by its object name: id 12 gives "kunde-12", no id gives "kunde-neu" or
    // "lieferant-neu".
    KundeFormular *oeffne(std::optional<qint64> id, bool lieferant = false, const QByteArray &rechte = formularNutzer)
    {
        if (!sitzung.meldeAn(rechte))
            return nullptr;
        // The navigation has to stand on the form as well, because the screen is built directly
        // below and not by the navigation. Otherwise ziel() would not name the form, and a test
        // could not tell staying on it from leaving it.
        nav().zeigeKundenFormular(id, lieferant);
        zeige<KundeFormularScreen>([&] { return new KundeFormularScreen(id, lieferant, nullptr, container); }, {1100, 900});
        return warteAuf<KundeFormular>(id ? QStringLiteral("kunde-%1").arg(*id)
                                          : (lieferant ? QStringLiteral("lieferant-neu") : QStringLiteral("kunde-neu")));
    }

    NavigationController &nav() { return container.read(navigationProvider.notifier()); }
    QString ziel() { return zielText(container.read(navigationProvider).aktuell); }
    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }
    // Looks for the name on the inner input, not on the Feld around it; the name is the JSON key,
    // such as "discount_percent". Returns null if no field carries that key.
    Feld *feld(const QString &schluessel)
    {
        for (Feld *f : fenster->findChildren<Feld *>()) {
            if (f->eingabe()->objectName() == schluessel)
                return f;
        }
        return nullptr;
    }
    void tippeIn(const QString &schluessel, const QString &text)
    {
        // The cast is unchecked, so `schluessel` must name a field whose input is a QLineEdit; the
        // choices are reached through box() instead.
        auto *zeile = static_cast<QLineEdit *>(feld(schluessel)->eingabe());
        zeile->setFocus();
        // The selection makes the typed text replace the old one: on a new form "0,00" becomes
        // "1.000,5" and not a mixture of both.
        zeile->selectAll();
        // Typing an empty text would press no key and leave the old value standing, so the
        // selection is deleted with a key press. The row "leer" of pruefungen needs this to turn
        // "0,00" into nothing.
        if (text.isEmpty())
            QTest::keyClick(zeile, Qt::Key_Delete);
        else
            tippe(zeile, text);
    }
    // Is also used to wait for "letterhead_id", which has no box until the options have been
    // loaded.
    QComboBox *box(const QString &schluessel) { return finde<QComboBox>(schluessel, fenster.get()); }
    Haken *haken(const char *schluessel) { return finde<Haken>(QString::fromLatin1(schluessel), fenster.get()); }
    void speichern() { klicke(finde(QStringLiteral("formular-speichern"), fenster.get())); }
    QList<FakeServer::Anfrage> posts(const QString &pfad)
    {
        // Collects copies of the requests, so the list does not grow with later ones; a waiting
        // test has to call this again on each try. An empty list means that nothing was sent, and
        // callers check or wait for that before first().
        QList<FakeServer::Anfrage> liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.methode == "POST" && a.pfad == pfad)
                liste.append(a);
        }
        return liste;
    }
    int anfragenAn(const QString &pfad)
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise. The method is not looked at, so a GET
        // and a POST to the same path both count.
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.pfad == pfad;
        return n;
    }
};

// Whether leaving is allowed without a question (none may open).
bool darfOhneFrage(ProviderContainer &container)
{
    // The check is started first and its result awaited for up to 2 seconds. Only if it allows
    // leaving does the search for the "frage" dialog follow, with 100 ms for a late one to show
    // up.
    auto lauf = starte(navigation::darfVerlassen(container));
    const bool darf = warteAuf(lauf, 2000);
    return darf && !findeDialog(QStringLiteral("frage"), 100);
}

} // namespace

// The form on its own screen. Each function ending in _data feeds the test of the same name, which
// Qt runs once per row; as the surroundings are a local variable, no row sees the requests or
// input of another.
class KundeFormularTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neuesFormular_data()
    {
        QTest::addColumn<bool>("lieferant");
        QTest::newRow("Kunde") << false;
        QTest::newRow("Lieferant") << true;
    }
    void neuesFormular()
    {
        QFETCH(bool, lieferant);
        KundeFormularUmgebung u;
        QVERIFY(u.oeffne(std::nullopt, lieferant));
        // The title is the same for both rows; a new supplier differs only in the object name of
        // the form and in the ticked "kunde-lieferant" below.
        QCOMPARE(finde<QLabel>(QStringLiteral("formular-titel"), u.fenster.get())->text(), "Neuer Kunde");
        QCOMPARE(u.feld(QStringLiteral("country"))->text(), "Deutschland");
        QCOMPARE(u.feld(QStringLiteral("discount_percent"))->text(), "0,00");
        QCOMPARE(u.box(QStringLiteral("einvoice_format"))->currentText(), "PDF wie bisher");
        QCOMPARE(u.box(QStringLiteral("tax_mode"))->currentText(), "– automatisch aus der Adresse –");
        QCOMPARE(u.box(QStringLiteral("language"))->currentText(), "Deutsch");
        QVERIFY(u.haken("kunde-aktiv")->an());
        QVERIFY(!u.haken("kunde-privat")->an());
        QCOMPARE(u.haken("kunde-lieferant")->an(), lieferant);
        // The signed-in user may delete, so the button is missing because there is no stored
        // record yet, not for want of the right.
        QVERIFY(!finde(QStringLiteral("kunde-loeschen"), u.fenster.get()));
        // The box is added when the options arrive. Waiting for it first lets the next check show
        // that its arrival does not count as a change by the user.
        QVERIFY(warteBis([&] { return u.box(QStringLiteral("letterhead_id")) != nullptr; }));
        QVERIFY(darfOhneFrage(u.container));
        if (!lieferant)
            speichereBild(u.fenster.get(), QStringLiteral("kunde-formular-neu"));
    }

    // The start of a stored record's form at its edges: the discount with two decimals (none
    // reads as 0), the language by its label, a missing "is_active" as inactive, and a missing
    // "is_private" as not reported.
    void gespeicherteWerte_data()
    {
        QTest::addColumn<QByteArray>("aenderung");
        QTest::addColumn<QStringList>("weg");
        QTest::addColumn<QString>("rabatt");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<bool>("privatGemeldet");
        QTest::newRow("Rabatt 3") << QByteArray("{'discount_percent':3}") << QStringList() << "3,00" << "Deutsch" << true << true;
        QTest::newRow("ohne Rabatt") << QByteArray("{}") << QStringList{"discount_percent"} << "0,00" << "Deutsch" << true << true;
        QTest::newRow("Englisch") << QByteArray("{'language':'en'}") << QStringList() << "10,00" << "English" << true << true;
        QTest::newRow("ohne Aktiv und Privat") << QByteArray("{}") << QStringList{"is_active", "is_private"} << "10,00" << "Deutsch"
                                               << false << false;
    }
    void gespeicherteWerte()
    {
        QFETCH(QByteArray, aenderung);
        QFETCH(QStringList, weg);
        QFETCH(bool, aktiv);
        QFETCH(bool, privatGemeldet);
        KundeFormularUmgebung u;
        JsonObjekt antwort = JsonWert::ausJson(kundeZwoelf(aenderung.constData())).toMap();
        // Builds the record anew without the keys in `weg`, since a key that is missing must be
        // told apart from one that is empty or 0. The last row drops "is_active" and "is_private"
        // and keeps everything else.
        JsonObjekt kunde;
        for (const auto &[schluessel, wert] : antwort["kunde"].toMap()) {
            if (!weg.contains(schluessel))
                kunde.setze(schluessel, wert);
        }
        antwort.setze(QStringLiteral("kunde"), kunde);
        // Replaces the constructor's route and therefore has to come before oeffne(), which loads
        // the record.
        u.server.route("GET", "/api/v1/kunden/12", Antwort::json(JsonWert(antwort).alsJson()));
        QVERIFY(u.oeffne(12));
        QTEST(u.feld(QStringLiteral("discount_percent"))->text(), "rabatt");
        QTEST(u.box(QStringLiteral("language"))->currentText(), "sprache");
        QCOMPARE(u.haken("kunde-aktiv")->an(), aktiv);
        // Exactly one of the two may exist: the tick box if the server reported the value, the
        // "unbekannt" widget if it did not. A plain unticked box would pass off a missing value as
        // "no".
        QCOMPARE(u.haken("kunde-privat") != nullptr, privatGemeldet);
        QCOMPARE(finde(QStringLiteral("kunde-privat-unbekannt"), u.fenster.get()) != nullptr, !privatGemeldet);
        // Turning 3 into "3,00" or a missing discount into "0,00" must not make the untouched form
        // look changed.
        QVERIFY(darfOhneFrage(u.container));
    }

    void pruefungen_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("rabatt");
        QTest::addColumn<QStringList>("fehler");
        // A company of blanks counts as empty, and both errors are reported at once, the company
        // first. The point in "5.5" is refused, while the next row accepts it in "1.000,5", where
        // it separates thousands.
        QTest::newRow("beide") << "  " << "5.5"
                               << QStringList{"Bitte einen Firmen- oder Kundennamen angeben.",
                                              "«Standardrabatt %»: bitte als Zahl mit Komma eingeben, z. B. 5,5."};
        QTest::newRow("Tausender") << "Nordlicht GmbH" << "1.000,5" << QStringList{};
        QTest::newRow("leer") << "Nordlicht GmbH" << "" << QStringList{};
    }
    void pruefungen()
    {
        QFETCH(QString, firma);
        QFETCH(QString, rabatt);
        QFETCH(QStringList, fehler);
        KundeFormularUmgebung u;
        u.server.route("POST", "/api/v1/kunden", Antwort::json(kundeZwoelf()));
        KundeFormular *formular = u.oeffne(std::nullopt);
        QVERIFY(formular);
        u.tippeIn(QStringLiteral("company"), firma);
        u.tippeIn(QStringLiteral("discount_percent"), rabatt);
        u.speichern();
        if (fehler.isEmpty()) {
            QVERIFY(warteBis([&] { return u.ziel() == zielText(KundeZiel{12}); }));
            QCOMPARE(u.meldung(), "Kunde angelegt.");
            // The discount goes out as the text that was typed, so "1.000,5" keeps its point and
            // an emptied field is sent as "" and not as "0,00".
            QCOMPARE(JsonWert::ausJson(u.posts(QStringLiteral("/api/v1/kunden")).first().body)["discount_percent"].toText(),
                     rabatt);
            return;
        }
        QCOMPARE(formular->fehler(), fehler);
        QCOMPARE(u.fenster->findChild<Fehlerkasten *>()->fehler(), fehler);
        // Gives a request sent by mistake time to reach the server; without the pause the check
        // for no requests could pass too early.
        QTest::qWait(100);
        QVERIFY(u.posts(QStringLiteral("/api/v1/kunden")).isEmpty());
        QVERIFY(!formular->beschaeftigt());
    }

    void unveraendertNichts()
    {
        KundeFormularUmgebung u;
        QVERIFY(u.oeffne(12));
        QCOMPARE(finde<QLabel>(QStringLiteral("formular-titel"), u.fenster.get())->text(), "Kunde bearbeiten");
        // Saving waits for the letterheads so that the comparison with the stored record covers
        // that box too.
        QVERIFY(warteBis([&] { return u.box(QStringLiteral("letterhead_id")) != nullptr; }));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(KundeZiel{12}); }));
        QCOMPARE(u.meldung(), "Keine Änderungen.");
        QVERIFY(u.posts(QStringLiteral("/api/v1/kunden/12/bearbeiten")).isEmpty());
    }

    void speichernSendetAlles()
    {
        KundeFormularUmgebung u;
        u.server.route("POST", "/api/v1/kunden/12/bearbeiten", Antwort::json(kundeZwoelf()));
        QVERIFY(u.oeffne(12));
        QVERIFY(warteBis([&] { return u.box(QStringLiteral("letterhead_id")) != nullptr; }));
        u.tippeIn(QStringLiteral("phone"), QStringLiteral("0431 999"));
        // Record 12 is active, so the click takes the tick away.
        klicke(u.haken("kunde-aktiv"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(KundeZiel{12}); }));
        QCOMPARE(u.meldung(), "Kunde gespeichert.");
        const JsonWert body = JsonWert::ausJson(u.posts(QStringLiteral("/api/v1/kunden/12/bearbeiten")).first().body);
        QCOMPARE(body.size(), 21); // twenty keys and "is_private"; unticked "Aktiv" sends no "is_active"
        QCOMPARE(body["phone"].toText(), "0431 999");
        // The field was not touched and still goes along, in the form's notation: the stored 10 is
        // sent as "10,00".
        QCOMPARE(body["discount_percent"].toText(), "10,00");
        QCOMPARE(body["letterhead_id"].toText(), "1");
        // The two ticks are sent differently: inactive is told by leaving the key out, while "not
        // private" is an explicit "0".
        QVERIFY(!body.toMap().enthaelt("is_active"));
        QCOMPARE(body["is_private"].toText(), "0");
    }

    // A stored code outside the fixed choices stays as it is.
    void gespeicherterCodeBleibt()
    {
        KundeFormularUmgebung u;
        u.server.route("GET", "/api/v1/kunden/12", Antwort::json(kundeZwoelf("{'einvoice_format':'peppol'}")));
        u.server.route("POST", "/api/v1/kunden/12/bearbeiten", Antwort::json(kundeZwoelf()));
        QVERIFY(u.oeffne(12));
        QVERIFY(warteBis([&] { return u.box(QStringLiteral("letterhead_id")) != nullptr; }));
        // The box shows the unknown code as an entry of its own. Falling back to the first choice
        // would overwrite "peppol" at the next save.
        QCOMPARE(u.box(QStringLiteral("einvoice_format"))->currentText(), "(gespeicherter Wert: peppol)");
        QVERIFY(darfOhneFrage(u.container));
        // A form without changes sends nothing, as unveraendertNichts shows, so another field has
        // to change before the code in the request can be checked.
        u.tippeIn(QStringLiteral("phone"), QStringLiteral("0431 999"));
        u.speichern();
        QVERIFY(warteBis([&] { return !u.posts(QStringLiteral("/api/v1/kunden/12/bearbeiten")).isEmpty(); }));
        const JsonWert body = JsonWert::ausJson(u.posts(QStringLiteral("/api/v1/kunden/12/bearbeiten")).first().body);
        QCOMPARE(body["einvoice_format"].toText(), "peppol");
    }

    // A dropped answer, "Erneut versuchen", then the repetition declined and "Anlegen" again:
    // one key for all three.
    void einSchluesselFuerDasFormular()
    {
        KundeFormularUmgebung u;
        u.server.route("POST", "/api/v1/kunden", Antwort::abbrechen());
        KundeFormular *formular = u.oeffne(std::nullopt);
        QVERIFY(formular);
        u.tippeIn(QStringLiteral("company"), QStringLiteral("Nordlicht GmbH"));
        u.speichern();
        QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"), 5000);
        QVERIFY(frage);
        klicke(finde(QStringLiteral("nochmal-erneut"), frage));
        // The second question may only be looked for once the repetition has reached the server;
        // otherwise the first dialog could still be found.
        QVERIFY(warteBis([&] { return u.posts(QStringLiteral("/api/v1/kunden")).size() >= 2; }));
        frage = findeDialog(QStringLiteral("nochmal-frage"), 5000);
        QVERIFY(frage);
        klicke(finde(QStringLiteral("nochmal-abbrechen"), frage));
        QVERIFY(warteBis([formular] { return !formular->beschaeftigt(); }));

        // The working answer is set only now, after both attempts were cut off and the form is
        // idle again, so the third save is the first one that can succeed.
        u.server.route("POST", "/api/v1/kunden", Antwort::json(kundeZwoelf()));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(KundeZiel{12}); }));
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, QStringLiteral("/api/v1/kunden"));
        QVERIFY(schluessel.size() >= 3); // Qt may repeat a request on a dropped connection by itself
        // A set drops duplicates, so size 1 means that all requests carried the same key. That
        // makes it enough to check the length on the first one below.
        QCOMPARE(QSet<QByteArray>(schluessel.begin(), schluessel.end()).size(), 1);
        QCOMPARE(schluessel.first().size(), 36);
    }

    void schreibfehler_data()
    {
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QStringList>("kasten");
        QTest::addColumn<QString>("snack");
        // Messages from the server go to the error box and leave the message bar empty; without
        // any, the box stays empty and the bar shows a general sentence. The rows guard against
        // both showing at once, and against neither.
        QTest::newRow("mit Meldungen") << QStringList{"«info» ist keine E-Mail-Adresse."}
                                       << QStringList{"«info» ist keine E-Mail-Adresse."} << "";
        QTest::newRow("ohne Meldungen") << QStringList{} << QStringList{} << "Die Eingaben sind unvollständig oder ungültig.";
    }
    void schreibfehler()
    {
        QFETCH(QStringList, meldungen);
        QFETCH(QStringList, kasten);
        QFETCH(QString, snack);
        KundeFormularUmgebung u;
        u.server.route("POST", "/api/v1/kunden/12/bearbeiten", Antwort::fehler(422, QStringLiteral("validation"), meldungen));
        KundeFormular *formular = u.oeffne(12);
        QVERIFY(formular);
        u.tippeIn(QStringLiteral("email"), QStringLiteral("info"));
        u.speichern();
        QVERIFY(warteBis([&] { return !u.posts(QStringLiteral("/api/v1/kunden/12/bearbeiten")).isEmpty(); }));
        // Comes after the wait for the request on purpose: the form is also idle before the save
        // starts, so this check alone could pass too soon.
        QVERIFY(warteBis([formular] { return !formular->beschaeftigt(); }));
        QCOMPARE(formular->fehler(), kasten);
        QCOMPARE(u.meldung(), snack);
        // After a refusal the rejected input stays and the button works again, so the user can
        // correct it and save once more.
        QCOMPARE(u.feld(QStringLiteral("email"))->text(), "info");
        QVERIFY(finde(QStringLiteral("formular-speichern"), u.fenster.get())->isEnabled());
    }

    void briefkoepfe_data()
    {
        QTest::addColumn<bool>("geladen");
        QTest::addColumn<QString>("gesendet");
        // Both rows store letterhead 7. If the options cannot be loaded there is no box, and the 7
        // is sent back unchanged so that a failed request does not erase it. If they load without
        // a 7, the box falls to the default letterhead and "" is sent.
        QTest::newRow("nicht ladbar") << false << "7";
        QTest::newRow("nicht mehr da") << true << "";
    }
    void briefkoepfe()
    {
        QFETCH(bool, geladen);
        QFETCH(QString, gesendet);
        KundeFormularUmgebung u;
        u.server.route("GET", "/api/v1/kunden/12", Antwort::json(kundeZwoelf("{'letterhead_id':'7'}")));
        if (!geladen)
            u.server.route("GET", optionenPfad, Antwort::fehler(500, QStringLiteral("server_error")));
        u.server.route("POST", "/api/v1/kunden/12/bearbeiten", Antwort::json(kundeZwoelf()));
        QVERIFY(u.oeffne(12));
        QVERIFY(warteBis([&] { return u.anfragenAn(optionenPfad) == 1; }));
        // The count above only shows that the request arrived. The answer still needs time to take
        // effect, and in the failing row no box appears that could be waited for.
        QTest::qWait(100);
        QCOMPARE(u.box(QStringLiteral("letterhead_id")) != nullptr, geladen);
        if (geladen)
            QCOMPARE(u.box(QStringLiteral("letterhead_id"))->currentText(), "– Standardbriefkopf –");
        u.tippeIn(QStringLiteral("phone"), QStringLiteral("0431 999"));
        u.speichern();
        QVERIFY(warteBis([&] { return !u.posts(QStringLiteral("/api/v1/kunden/12/bearbeiten")).isEmpty(); }));
        const JsonWert body = JsonWert::ausJson(u.posts(QStringLiteral("/api/v1/kunden/12/bearbeiten")).first().body);
        QCOMPARE(body["letterhead_id"].toText(), gesendet);
    }

    // Every form reads the letterheads anew.
    void jedesFormularFragtBriefkoepfe()
    {
        KundeFormularUmgebung u;
        QVERIFY(u.oeffne(12));
        QVERIFY(warteBis([&] { return u.anfragenAn(optionenPfad) == 1; }));
        // The second form uses the same container, so a list kept there from the first form would
        // leave the count at 1.
        u.zeige<KundeFormularScreen>([&] { return new KundeFormularScreen(std::nullopt, false, nullptr, u.container); });
        QVERIFY(u.warteAuf<KundeFormular>(QStringLiteral("kunde-neu")));
        QVERIFY(warteBis([&] { return u.anfragenAn(optionenPfad) == 2; }));
    }

    void loeschen_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("gelöscht") << QByteArray(R"({"geloescht":true})") << "Kunde gelöscht."
                                  << zielText(BereichZiel{Bereich::kunden});
        // A customer with projects still exists afterwards, so the user lands on its page and the
        // number 2 from the answer appears in the message. After a real deletion that page would
        // have nothing to show, hence the list as target in the first row.
        QTest::newRow("stillgelegt") << QByteArray(R"({"geloescht":false,"stillgelegt":true,"projekte":2})")
                                     << "Der Kunde hat 2 Projekte und wurde daher nur stillgelegt statt gelöscht."
                                     << zielText(KundeZiel{12});
    }
    void loeschen()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        QFETCH(QString, ziel);
        KundeFormularUmgebung u;
        u.server.route("POST", "/api/v1/kunden/12/loeschen", Antwort::json(antwort));
        QVERIFY(u.oeffne(12));
        // Takes the path a user would, from the customer's page to its form. A deletion must then
        // end in the list and not on the page just visited.
        u.nav().zeigeKunde(12);
        u.nav().zeigeKundenFormular(12);
        klicke(finde(QStringLiteral("kunde-loeschen"), u.fenster.get()));
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        // frage() gives title and text joined by "|"; other tests cut at that sign to compare the
        // title alone.
        QCOMPARE(frage(), "Kunde löschen|Kunde wirklich löschen? Mit Projekten wird er stattdessen stillgelegt.");
        antworte(true);
        QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        QCOMPARE(u.ziel(), ziel);
        QCOMPARE(u.posts(QStringLiteral("/api/v1/kunden/12/loeschen")).size(), 1);
    }

    void ohneLoeschRecht()
    {
        KundeFormularUmgebung u;
        QVERIFY(u.oeffne(12, false, R"({"id":1,"role":"buero","rechte":["customers.view","customers.edit"]})"));
        QVERIFY(!finde(QStringLiteral("kunde-loeschen"), u.fenster.get()));
    }

    void abbrechen_data()
    {
        QTest::addColumn<qint64>("id"); // 0: a new supplier
        QTest::addColumn<QString>("ziel");
        // A new record has no page of its own, so cancelling leads to the customer list, for a
        // supplier too; an existing one leads back to its page.
        QTest::newRow("neuer Lieferant") << qint64(0) << zielText(BereichZiel{Bereich::kunden});
        QTest::newRow("bestehend") << qint64(12) << zielText(KundeZiel{12});
    }
    void abbrechen()
    {
        QFETCH(qint64, id);
        QFETCH(QString, ziel);
        KundeFormularUmgebung u;
        // Id 0 becomes "no id" and sets the supplier flag at the same time: 0 opens
        // "lieferant-neu", 12 opens "kunde-12".
        QVERIFY(u.oeffne(id ? std::optional(id) : std::nullopt, id == 0));
        klicke(finde(QStringLiteral("formular-abbrechen"), u.fenster.get()));
        QVERIFY(warteBis([&] { return u.ziel() == ziel; }));
    }

    void abbrechenMitAenderungFragt()
    {
        KundeFormularUmgebung u;
        KundeFormular *formular = u.oeffne(12);
        QVERIFY(formular);
        u.tippeIn(QStringLiteral("city"), QStringLiteral("Lübeck"));
        klicke(finde(QStringLiteral("formular-abbrechen"), u.fenster.get()));
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        QCOMPARE(frage().section(u'|', 0, 0), "Änderungen verwerfen?");
        // Declining must keep both the place and the input: the target is still the form and
        // "Lübeck" is still in the field.
        antworte(false);
        QCOMPARE(u.ziel(), zielText(KundeFormZiel{12, false}));
        QCOMPARE(u.feld(QStringLiteral("city"))->text(), "Lübeck");
    }
};

// The form as the dialog that creates a customer while a project is being created.
class NeuerKundeDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ende_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<qint64>("id"); // 0: none
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<int>("angelegt");
        // Only this button hands the id to the caller. "kunde-nur-anlegen" creates the customer as
        // well, with one POST, but returns no id, so the project stays without it; cancelling
        // sends nothing.
        QTest::newRow("zurück zum Projekt") << "kunde-anlegen-zurueck" << qint64(12)
                                            << "Kunde «Nordlicht GmbH» angelegt und im Projekt eingesetzt." << 1;
        QTest::newRow("nur anlegen") << "kunde-nur-anlegen" << qint64(0) << "Kunde angelegt." << 1;
        QTest::newRow("abbrechen") << "kunde-dialog-abbrechen" << qint64(0) << "" << 0;
    }
    void ende()
    {
        QFETCH(QString, knopf);
        QFETCH(qint64, id);
        QFETCH(QString, meldung);
        QFETCH(int, angelegt);
        KundeFormularUmgebung u;
        u.server.route("POST", "/api/v1/kunden", Antwort::json(kundeZwoelf()));
        QVERIFY(u.sitzung.meldeAn(formularNutzer));
        // The dialog needs just a window to lie over, so an empty widget replaces the screen that
        // oeffne() would show; that is also why the sign-in is done by hand. The window is larger
        // than the 1000 x 760 form.
        u.zeige<QWidget>([] { return new QWidget; }, {1280, 900});
        // Only starts the dialog; its result comes when it closes. The test therefore keeps
        // `lauf`, works the buttons and waits for it afterwards.
        auto lauf = starte(kunde_formular::zeigeNeuerKundeDialog(u.fenster.get(), u.container));
        QDialog *dialog = findeDialog(QStringLiteral("neuer-kunde-dialog"), 5000);
        QVERIFY(dialog);
        auto *formular = finde<KundeFormular>(QStringLiteral("kunde-neu"), dialog);
        QVERIFY(formular);
        QCOMPARE(formular->size(), QSize(1000, 760));
        QVERIFY(finde(QStringLiteral("kunde-aus-projekt"), dialog));
        QVERIFY(!finde(QStringLiteral("kunde-loeschen"), dialog));
        QVERIFY(!finde(QStringLiteral("brotkrumen-bereich"), dialog)); // no link back to the list
        // In the dialog the form must not enter a check in the shared leave guard, which belongs
        // to the page below.
        QVERIFY(!u.container.read(verlassenSchutzProvider)->hatPruefung());
        u.tippeIn(QStringLiteral("company"), QStringLiteral("Nordlicht GmbH"));
        if (knopf == u"kunde-anlegen-zurueck")
            speichereBild(dialog->window(), QStringLiteral("kunde-dialog"));
        // The company is already filled in at this point, in the row "abbrechen" too, so
        // cancelling the dialog has to end it without a question to answer.
        klicke(finde(knopf, dialog));
        const std::optional<qint64> ergebnis = warteAuf(lauf, 5000);
        // An empty result becomes 0, which is how the rows write "no id".
        QCOMPARE(ergebnis.value_or(0), id);
        QCOMPARE(u.meldung(), meldung);
        QCOMPARE(u.posts(QStringLiteral("/api/v1/kunden")).size(), angelegt);
    }

    // Escape closes the dialog like "Abbrechen", a click beside it does not.
    void escapeBricktAb()
    {
        KundeFormularUmgebung u;
        QVERIFY(u.sitzung.meldeAn(formularNutzer));
        u.zeige<QWidget>([] { return new QWidget; }, {1280, 900});
        auto lauf = starte(kunde_formular::zeigeNeuerKundeDialog(u.fenster.get(), u.container));
        QDialog *dialog = findeDialog(QStringLiteral("neuer-kunde-dialog"), 5000);
        QVERIFY(dialog);
        // childAt() gives null where no child widget lies, and the click then goes to the window
        // itself.
        QWidget *daneben = u.fenster->childAt(QPoint(5, 5));
        QTest::mouseClick(daneben ? daneben : u.fenster.get(), Qt::LeftButton, {}, QPoint(5, 5));
        // Leaves time for a wrong closing to take effect before the dialog is checked to be still
        // visible.
        QTest::qWait(50);
        QVERIFY(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Also proves that the started call ends after Escape, with no id, as it does after
        // cancelling.
        QCOMPARE(warteAuf(lauf, 5000), std::optional<qint64>());
    }
};

// Both classes declare Q_OBJECT inside a .cpp, so the .moc include below has to stay, after the
// class definitions it refers to.
QUORVEL_TEST(KundeFormularTest)
QUORVEL_TEST(NeuerKundeDialogTest)

#include "test_kunde_formular.moc"
